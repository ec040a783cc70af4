// Two companions of the share road (lumo_api.h):
//
// The web share: a link share without a capable Lumo app opens the
// platform's share page in the browser ("LumoSharePageURL" of the
// information file) with the share's texts; the browser comes back on the
// game's "karvane<app id>" scheme, which reads as a send response.
//
// The preview tasks: one HTTP step before a link share is sent again. The
// download task fetches the preview picture of a link that has only its
// address (5 s, then the share goes without it); the upload task sends a
// preview picture, cut to 140 x 140, and keeps the address it gets back.
// One task runs at a time; a task posted meanwhile waits its turn, so
// every share that was answered "7" still goes out.
//
// Main thread only: requests, time-outs and posted starts arrive through
// the main timers and platform/http.
//
// [SECTION] LumoWebViewKit
// [SECTION] LumoApiTask
// [SECTION] LumoApiCropImageToFill
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/picture_codec.h"
#include "sdk/social1/karvane_request.h"
#include "sdk/social1/lumo_api_objects.h"

// [SECTION] LumoWebViewKit

class LumoWebViewKit {
 public:
  static constexpr size_t kMaxSummary = 200;
  static constexpr size_t kMaxTitle = 40;

  static LumoWebViewKit* instance();

  // Whether the share page was opened.
  bool shareToFriend(const LumoApiMessage* message);
  // The share page's address for `message`; none when there is no page
  // or the object is exactly an extend object.
  static std::optional<std::string> SharePageURL(const LumoApiMessage* message);

  // The browser's return: the game's "karvane<app id>" scheme, from the
  // platform's web site.
  static bool canHanleOpenUrlFromBrowser(const std::string& url);
  // A message of type 6, or none.
  static std::shared_ptr<LumoApiMessage> messageWithBrowserUrl(const std::string& url);
  static std::optional<nlohmann::json> JSONValue(const std::string& text);
  // The "&"-separated "key=value" pairs after the first `separator`,
  // percent-unescaped; pieces that are not exactly two parts are dropped.
  static nlohmann::json dictionaryByParseUrlFromSeparator(const std::string& text, const std::string& separator);
};

// [SECTION] LumoApiTask

class LumoApiTask : public std::enable_shared_from_this<LumoApiTask>, public KarvaneRequestDelegate {
 public:
  static constexpr int64_t kTimeoutMs = 5000;

  explicit LumoApiTask(std::shared_ptr<LumoApiMessage> message) : urlMsg(std::move(message)) {}
  ~LumoApiTask() override;
  LumoApiTask(const LumoApiTask&) = delete;
  LumoApiTask& operator=(const LumoApiTask&) = delete;

  // Starts the task at the next main-thread timer run.
  void postOnMainThread();
  // Takes the slot and runs; waits behind the task that holds it.
  void internalMain();
  void cancel() {}

  // The task holding the slot, and those waiting (tests).
  static LumoApiTask* Current();
  static size_t WaitingCount();
  static void ResetForTesting();

  void onTimeout();
  // Sends the held link share again (once), then gives up the slot.
  void resendShareMessage();

  std::shared_ptr<LumoApiMessage> urlMsg;
  std::shared_ptr<KarvaneRequest> request;

 protected:
  virtual void main() = 0;
  void dropRequest();
  void Connect(KarvaneParams params, const std::string& method, const std::string& url);
  // Releases the slot and starts the next waiting task.
  void Finish();

  int timeout_ = 0;
};

class LumoApiTaskDownloadURLObjectPreviewData : public LumoApiTask {
 public:
  using LumoApiTask::LumoApiTask;
  static std::shared_ptr<LumoApiTaskDownloadURLObjectPreviewData> initWithURLMessage(
      std::shared_ptr<LumoApiMessage> message);

  void requestDidLoadRawResponse(KarvaneRequest* request, const std::string& data) override;
  void requestDidFailWithError(KarvaneRequest* request, const KarvaneError& error) override;
  // The raw picture is all it wants.
  bool takesOutcome() const override { return false; }

 protected:
  void main() override;
};

class LumoApiTaskUploadURLObjectPreviewData : public LumoApiTask {
 public:
  static constexpr int kSide = 140;
  static constexpr int kJpegQuality = 80;

  using LumoApiTask::LumoApiTask;
  static std::shared_ptr<LumoApiTaskUploadURLObjectPreviewData> initWithURLMessage(
      std::shared_ptr<LumoApiMessage> message);
  // "<open-API server>/lumoconnectopen/upload_share_image".
  static std::string UploadURL();

  void requestDidLoad(KarvaneRequest* request, const nlohmann::json* result, const std::string& data) override;
  void requestDidFailWithError(KarvaneRequest* request, const KarvaneError& error) override;

 protected:
  void main() override;
};

// [SECTION] LumoApiCropImageToFill

// The picture brought down until its shorter side fits its maximum, then
// its centre at most maxWidth x maxHeight; a picture that fits already is
// returned as it is. None for a negative maximum or an empty picture.
std::optional<lb::picture::Rgba> LumoApiCropImageToFill(const lb::picture::Rgba& picture, int maxWidth, int maxHeight);
