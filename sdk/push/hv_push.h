// The push service as the game calls it, in two copies from one code base:
// `HVPush` (the application's, started at launch) and `HVMPush` (the game
// SDK's, started by its push glue). Each network call opens its own short
// connection to the copy's push server once the copy is started and the
// network is reachable; the registration rule decides from the stored
// record whether a device registers again. Device tokens are never logged,
// only their lengths.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lb {
struct LocalNotification;
}
struct HVPushRoute;

// Turns the system's token bytes into the token text and keeps the stored
// token current: a different stored token is unregistered first, so the
// server forgets it.
class HVDeviceBase {
 public:
  // Lower-case hex of the bytes; nil for none.
  std::optional<std::string> getDeviceToken(const std::optional<std::vector<uint8_t>>& deviceToken);
  std::optional<std::string> getLocalDeviceToken() const;
  std::string getDeviceTokenErrorInfo(const std::string& error) const { return error; }

 protected:
  explicit HVDeviceBase(const HVPushRoute& route) : route_(route) {}
  const HVPushRoute& route_;
};

class HVDevice : public HVDeviceBase {
 public:
  static HVDevice* getInstance();

 private:
  HVDevice();
};

class HVMDevice : public HVDeviceBase {
 public:
  static HVMDevice* getInstance();

 private:
  HVMDevice();
};

class HVPush {
 public:
  using Block = std::function<void()>;

  static void startApp(uint32_t accessId, const std::string& appKey);
  // Maps the game SDK's application id to a push access id; an id outside
  // the table logs "[hvpush error]appId is not valid" and starts nothing.
  static void startAppForOrvik(uint32_t appId, const std::string& appKey);
  // The access id of a game SDK application id, or nil when it has none.
  static std::optional<uint32_t> AccessIdForOrvik(uint32_t appId);
  static uint32_t getAccessID();
  // The block runs on the main thread once status 0 is stored.
  static void initForReregister(Block callback);
  static bool isUnRegisterStatus();
  static void setAccount(const std::string& account);

  // HVDevice's token text.
  static std::optional<std::string> getDeviceToken(const std::vector<uint8_t>& deviceToken);
  // The registration rule; returns the token text (the stored token when
  // the service is not started or the network is unreachable).
  static std::optional<std::string> registerDevice(const std::vector<uint8_t>& deviceToken, Block success,
                                                   Block error);
  static std::optional<std::string> registerDevice(const std::vector<uint8_t>& deviceToken);
  static std::optional<std::string> registerDeviceStr(const std::string& token);
  static void unRegisterDevice(Block success = nullptr, Block error = nullptr);
  // The description of a failed token request.
  static std::string registerError(const std::string& error) { return error; }

  static void setTag(const std::string& tag, Block success = nullptr, Block error = nullptr);
  static void delTag(const std::string& tag, Block success = nullptr, Block error = nullptr);

  // `payload` is a JSON object whose "hv" entry holds "bid" and "ts".
  static std::string getBid(const std::optional<std::string>& payload);
  static void handleReceiveNotification(const std::string& payload, Block success = nullptr, Block error = nullptr,
                                        Block completion = nullptr);
  // `launchOptions` is a JSON object; its "remoteNotification" entry is the
  // payload the game was opened from.
  static void handleLaunching(const std::string& launchOptions, Block success = nullptr, Block error = nullptr);
  // Whether the game is in front (kept by lb::Notif): a notification that
  // arrives then was received, any other was opened by the player.
  static void SetApplicationActive(bool active);

  // `fireDate` in Unix seconds; `userInfo` a JSON object or empty. Badge -1
  // leaves the badge alone.
  static void localNotification(int64_t fireDate, const std::string& alertBody, int badge,
                                const std::string& alertAction, const std::string& userInfo);
  // While the game is in front, shows `notification` as the game's message
  // box when its user info holds `value` under `key`.
  static void localNotificationAtFrontEnd(const lb::LocalNotification* notification, const std::string& key,
                                          const std::string& value);
  // Cancels the scheduled notifications whose user info holds `value`
  // under `key`.
  static void delLocalNotification(const std::string& key, const std::string& value);
  static void delLocalNotification(const lb::LocalNotification& notification);
  static void clearLocalNotifications();

  // For tests.
  static bool Started();
  static size_t PendingLocalNotifications();
  static void SetNowForTesting(std::function<std::chrono::system_clock::time_point()> now);
  static void ResetForTesting();
};

// The game SDK's copy: its own configuration, keychain items, database
// file and defaults keys ("HVLastAccessID", "HVLastReportIP"), its push
// server set when it is started, and "[HVMpush" log lines. A changed push
// server makes the next registration check register once, as a changed
// access id does.
class HVMPush {
 public:
  using Block = std::function<void()>;

  // Without an address, the push server of the information file serves.
  static void startAppForOrvik(uint32_t appId, const std::string& appKey);
  // A non-empty address ("host" or "host:port") is kept first, even when
  // the id then proves invalid.
  static void startAppForOrvik(uint32_t appId, const std::string& appKey, const std::string& domainOrIp);
  static void startApp(uint32_t accessId, const std::string& appKey);
  static uint32_t getAccessID();
  static void initForReregister(Block callback);
  // Asks the system for remote notifications unless the player unregistered.
  static void registerPush();
  static void setAccount(const std::string& account);
  static std::optional<std::string> getDeviceToken(const std::vector<uint8_t>& deviceToken);
  // The token text the service keeps: lower-case hexadecimal.
  static std::string registerDevice(const std::vector<uint8_t>& deviceToken, Block success = nullptr,
                                    Block error = nullptr);
  static void unRegisterDevice(Block success = nullptr, Block error = nullptr);
  static std::string registerError(const std::string& error) { return error; }
  static void setTag(const std::string& tag, Block success = nullptr, Block error = nullptr);
  static void delTag(const std::string& tag, Block success = nullptr, Block error = nullptr);
  static std::string getBid(const std::optional<std::string>& payload);
  // `launchOptions` and `payload` are JSON texts.
  static void handleLaunching(const std::string& launchOptions, Block success = nullptr, Block error = nullptr);
  static void handleReceiveNotification(const std::string& payload, Block success = nullptr, Block error = nullptr,
                                        Block completion = nullptr);
  static void localNotification(int64_t fireDate, const std::string& alertBody, int badge,
                                const std::string& alertAction, const std::string& userInfo);
  static void localNotificationAtFrontEnd(const lb::LocalNotification* notification, const std::string& key,
                                          const std::string& value);
  static void delLocalNotification(const std::string& key, const std::string& value);
  static void delLocalNotification(const lb::LocalNotification& notification);
  static void clearLocalNotifications();

  // For tests: the last bound account, how many bindings were asked, and
  // one line per call the glue made ("startAppForOrvik 1 host",
  // "registerDevice 4 bytes", ...).
  static bool Started();
  static const std::string& Account();
  static int AccountBindings();
  static const std::vector<std::string>& Calls();
  static void ResetForTesting();
};
