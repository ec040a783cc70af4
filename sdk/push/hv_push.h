// The push service as the game calls it. Each network call opens its own
// short connection to the push server ("HVPushServer" in the information
// file) once the service is started and the network is reachable; the
// registration rule decides from the stored record whether a device
// registers again. Device tokens are never logged, only their lengths.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

  // The token text (lower-case hex); storing a new token first unregisters
  // the one stored before.
  static std::optional<std::string> getDeviceToken(const std::vector<uint8_t>& deviceToken);
  // The registration rule; returns the token text (the stored token when
  // the service is not started or the network is unreachable).
  static std::optional<std::string> registerDevice(const std::vector<uint8_t>& deviceToken, Block success,
                                                   Block error);
  static std::optional<std::string> registerDevice(const std::vector<uint8_t>& deviceToken);
  static std::optional<std::string> registerDeviceStr(const std::string& token);
  static void unRegisterDevice(Block success = nullptr, Block error = nullptr);

  static void setTag(const std::string& tag, Block success = nullptr, Block error = nullptr);
  static void delTag(const std::string& tag, Block success = nullptr, Block error = nullptr);

  // `payload` is a JSON object whose "hv" entry holds "bid" and "ts".
  static std::string getBid(const std::optional<std::string>& payload);
  static void handleReceiveNotification(const std::string& payload, Block success = nullptr, Block error = nullptr,
                                        Block completion = nullptr);
  // `launchOptions` is a JSON object; its "remoteNotification" entry is the
  // payload the game was opened from.
  static void handleLaunching(const std::string& launchOptions, Block success = nullptr, Block error = nullptr);
  // Whether the game is in front: a notification that arrives then was
  // received, any other was opened by the player.
  static void SetApplicationActive(bool active);

  // `fireDate` in Unix seconds.
  static void localNotification(int64_t fireDate, const std::string& alertBody, int badge,
                                const std::string& alertAction, const std::string& userInfo);
  static void clearLocalNotifications();

  // For tests.
  static bool Started();
  static size_t PendingLocalNotifications();
  static void SetNowForTesting(std::function<std::chrono::system_clock::time_point()> now);
  static void ResetForTesting();
};

// The push service's second copy, which the game SDK drives. No push
// service exists here either: every call is logged (device tokens as
// lengths) and recorded, and the blocks it is given are answered as a
// service that took the call would answer them.
class HVMPush {
 public:
  static void startAppForOrvik(int appId, const std::string& appKey);
  static void startAppForOrvik(int appId, const std::string& appKey, const std::string& domainOrIp);
  static void initForReregister(std::function<void()> callback);
  // The token text the service keeps: lower-case hexadecimal.
  static std::string registerDevice(const std::vector<uint8_t>& deviceToken);
  // `launchOptions` and `payload` are JSON texts.
  static void handleLaunching(const std::string& launchOptions, std::function<void()> success,
                              std::function<void()> error);
  static void handleReceiveNotification(const std::string& payload, std::function<void()> success,
                                        std::function<void()> error, std::function<void()> completion);
  static void setAccount(const std::string& account);
  // The last bound account and how many bindings were asked, for tests;
  // one line per call ("startAppForOrvik 1 key host", "registerDevice 4
  // bytes", ...).
  static const std::string& Account();
  static int AccountBindings();
  static const std::vector<std::string>& Calls();
  static void ResetForTesting();
};
