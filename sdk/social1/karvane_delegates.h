// The Lumo SDK's delegate interfaces and the weak handles through which
// the SDK holds them.
//
// The SDK never owns a delegate: the application may drop one while a
// login is under way (the player leaves the login screen, the adapter is
// made anew). A delegate carries a life token; the SDK keeps a
// KarvaneWeak<T>, which answers null once the delegate is gone, so a late
// reply is dropped instead of calling into freed memory. The target is a
// virtual base: an object that is several kinds of delegate has one life.
//
// Methods with a default body are the optional ones: the default is what
// the SDK does when the delegate does not answer them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class APIResponse;
class KarvaneOAuth;

// [SECTION] weak handles

class KarvaneWeakTarget {
 public:
  KarvaneWeakTarget() = default;
  // A copy is another object: it gets a life of its own.
  KarvaneWeakTarget(const KarvaneWeakTarget&) : KarvaneWeakTarget() {}
  KarvaneWeakTarget& operator=(const KarvaneWeakTarget&) { return *this; }
  virtual ~KarvaneWeakTarget() = default;

  std::weak_ptr<const void> LifeToken() const { return life_; }

 private:
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

template <class T>
class KarvaneWeak {
 public:
  KarvaneWeak() = default;
  KarvaneWeak(T* target)  // NOLINT: a handle is made wherever a pointer is given
      : target_(target), life_(target != nullptr ? target->LifeToken() : std::weak_ptr<const void>()) {}
  // Null once the target has gone.
  T* get() const { return target_ != nullptr && !life_.expired() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = KarvaneWeak(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> life_;
};

// [SECTION] KarvaneLoginDelegate, KarvaneSessionDelegate

class KarvaneLoginDelegate : public virtual KarvaneWeakTarget {
 public:
  virtual void karvaneDidLogin() = 0;
  virtual void karvaneDidNotLogin(bool cancelled) = 0;
  virtual void karvaneDidNotNetWork() = 0;
  // A replacement for the permissions an authorisation asks; none keeps them.
  virtual std::optional<std::vector<std::string>> getAuthorizedPermissions(
      const std::vector<std::string>& permissions, const nlohmann::json& extraParams) {
    (void)permissions;
    (void)extraParams;
    return std::nullopt;
  }
};

class KarvaneSessionDelegate : public KarvaneLoginDelegate {
 public:
  virtual void karvaneDidLogout() {}
  // Whether to ask the player for the permissions an open-API call lacked;
  // none when the delegate has no opinion (the call is then passed on).
  virtual std::optional<bool> karvaneNeedPerformIncrAuth(KarvaneOAuth* login,
                                                         const std::vector<std::string>& permissions) {
    (void)login;
    (void)permissions;
    return std::nullopt;
  }
  virtual std::optional<bool> karvaneNeedPerformReAuth(KarvaneOAuth* login) {
    (void)login;
    return std::nullopt;
  }
  virtual void karvaneDidUpdate(KarvaneOAuth* login) { (void)login; }
  // 1 failed, 2 cancelled, 3 no network.
  virtual void karvaneFailedUpdate(int reason) { (void)reason; }
  // A story share's reply, as the Lumo app or the story page returned it.
  virtual void sendStoryResponse(const APIResponse& response) { (void)response; }

  // The open-API calls' answers, one method a call.
  virtual void getUserInfoResponse(const APIResponse& response) { (void)response; }
  virtual void getListAlbumResponse(const APIResponse& response) { (void)response; }
  virtual void getListPhotoResponse(const APIResponse& response) { (void)response; }
  virtual void addShareResponse(const APIResponse& response) { (void)response; }
  virtual void uploadPicResponse(const APIResponse& response) { (void)response; }
  virtual void addAlbumResponse(const APIResponse& response) { (void)response; }
  virtual void addOneBlogResponse(const APIResponse& response) { (void)response; }
  virtual void checkPageFansResponse(const APIResponse& response) { (void)response; }
  virtual void addTopicResponse(const APIResponse& response) { (void)response; }
  virtual void getVipInfoResponse(const APIResponse& response) { (void)response; }
  virtual void getVipRichInfoResponse(const APIResponse& response) { (void)response; }
  virtual void matchNickTipsResponse(const APIResponse& response) { (void)response; }
  virtual void getIntimateFriendsResponse(const APIResponse& response) { (void)response; }
  virtual void setUserHeadpicResponse(const APIResponse& response) { (void)response; }
  // Upload progress of a picture call.
  virtual void karvaneOAuthDidSendBodyData(KarvaneOAuth* login, int bytesWritten, int totalBytesWritten,
                                           int totalBytesExpectedToWrite, const nlohmann::json& userData) {
    (void)login;
    (void)bytesWritten;
    (void)totalBytesWritten;
    (void)totalBytesExpectedToWrite;
    (void)userData;
  }
  // The head-picture screen handed out as a controller is to be closed.
  virtual void karvaneOAuthDoCloseViewController(KarvaneOAuth* login, class SetHeadImageViewController* controller) {
    (void)login;
    (void)controller;
  }
};
