// The public entry of the exchange with the Lumo app: registering the
// game, asking what the app supports, sending a share, and turning the
// URLs by which the app calls the game back into calls of a delegate.
//
// The app is asked through URL probes (platform/url_router.h): an app that
// exists on this machine registers the schemes it answers.
//
//   isLumoInstalled                                 "mlumo://"
//   isLumoSupportApi                                "mlumoapi://"
//   isLumoSupportAddFriend                          "mlumoopensdkfriend://"
//   isLumoSupportApiForWPA                          "mlumowpa://"
//   isLumoSupportApiForGameConsortiumBindingGroup   "mlumogamebindinggroup://"
//
// Main thread only.
//
// [SECTION] LumoApi
// [SECTION] LumoApiInterface
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/social1/lumo_api_objects.h"

// [SECTION] LumoApi

class LumoApi {
 public:
  static constexpr size_t kMaxIcons = 2;

  static void registerLumoConnectOpenId(const std::string& openId);
  static void registerLumoUin(const std::string& uin);
  static void registerLumoConnectAppId(const std::string& appId);
  // Registers the game for the app with its callback scheme: the registry
  // entry (identifier, version, name, at most two icons of the bundle).
  static void registerPluginWithId(const std::string& scheme);

  static bool checkLumoApiURLMessage(const LumoApiMessage* message);
  // A send code of LumoApiInterface.
  static int sendMessage(const std::shared_ptr<LumoApiMessage>& message);
  static std::shared_ptr<LumoApiMessage> handleOpenURL(const std::string& url);
  static std::optional<std::vector<LumoApiAdItem>> getAdItemArray();

  static bool isLumoInstalled();
  static bool isLumoSupportApi();
  static bool isLumoSupportAddFriend();
  static bool isLumoSupportApiForWPA();
  static bool isLumoSupportApiForGameConsortiumBindingGroup();

  // The app's page in the store ("LumoInstallURL" of the information file).
  static std::string getLumoInstallURL();
  static bool openLumoApp();
};

// [SECTION] LumoApiInterface

class LumoApiInterfaceDelegate {
 public:
  virtual ~LumoApiInterfaceDelegate() = default;
  virtual void onReq(const LumoBaseReq& request) = 0;
  virtual void onResp(const LumoBaseResp& response) = 0;
};

class LumoApiInterface {
 public:
  // Send codes.
  static constexpr int kSent = 0;
  static constexpr int kNotInstalled = 1;
  static constexpr int kApiNotSupported = 2;
  static constexpr int kMessageTypeInvalid = 3;
  static constexpr int kContentMissing = 4;
  static constexpr int kContentInvalid = 5;
  static constexpr int kSchemeNotRegistered = 6;
  static constexpr int kSendingInBackground = 7;
  static constexpr int kAppNotOpened = -1;

  // -1 for a null request or one of another class or type.
  static int sendReq(const LumoBaseReq* request);
  static int sendMessageToLumoWithReq(const LumoBaseReq* request);
  static int SendMessageToLumoRequest(const std::shared_ptr<LumoApiMessage>& message);
  static int sendResp(const LumoBaseResp* response);
  static int sendGetMessageFromLumoResp(const LumoBaseResp* response);
  static int sendShowMessageFromLumoResp(const LumoBaseResp* response);

  // Whether `url` was a message of the app (or the share page's return);
  // `delegate` has then heard of it.
  static bool handleOpenURL(const std::string& url, LumoApiInterfaceDelegate* delegate);
  static void showMessageRequestFromLumo(std::shared_ptr<LumoApiObject> object, LumoApiInterfaceDelegate* delegate);
  static void getMessageRequestFromLumo(LumoApiInterfaceDelegate* delegate);
  static bool responseToSendMessageToLumo(const LumoApiObject* object, LumoApiInterfaceDelegate* delegate);

  static bool isLumoInstalled() { return LumoApi::isLumoInstalled(); }
  static bool isLumoSupportApi() { return LumoApi::isLumoSupportApi(); }
  static bool openLumo() { return LumoApi::openLumoApp(); }
  static std::string getLumoInstallUrl() { return LumoApi::getLumoInstallURL(); }
};
