// The game SDK's go-between for notices and push reports on its own
// servers: the device-and-user report to the notice service (gated by the
// "NeedNotice" switch), the push device report, the reader and the cleaner
// of the stored notices, and the start-up note naming test servers.
//
// The received-message and badge reports go out when the push glue hands
// them over (the SDK's own push channel).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/game/push_message_data_model.h"

class PushHelper {
 public:
  static PushHelper* sharedInstance();

  // The facts every device report and the advertisement query carry:
  // "appid", "openid", "matid", "os", "osVersion", "tradeMark",
  // "screenDpi", "resolution", "apn" (empty values left out).
  static nlohmann::json DeviceFacts(const std::optional<std::string>& openId);

  void sendDeviceAndUserInfo(const std::optional<std::string>& openId);
  void sendPushDeviceInfoWithopenId(const std::optional<std::string>& openId);
  // A notification received, or the launch options it came with: its
  // "custom" object's message id goes to the push-statistics endpoint.
  void handlePushWithMessage(const nlohmann::json& message);
  void cleanBadgeNumber();
  // The newest update time of the player's stored notices of the app id.
  int64_t getLastUpdateTime(const std::string& appId);
  // The player's notices of a type (2: 0 and 1) and scene that run now,
  // newest first; picture notices only once their pictures are ready.
  std::vector<PushMessageDataModel> getMSGDataModelArrayWithOpenId(const std::optional<std::string>& openId,
                                                                   int type,
                                                                   const std::optional<std::string>& scene);
  // Every notice that ended before `now` goes, with its pictures.
  void cleanExpiredMSGWithCurrentTime(int64_t now);
  // The SDK server's address is named when it is a test or development
  // server (no system alert below the game: the note is logged).
  void alertMessage();

 private:
  PushHelper() = default;
};
