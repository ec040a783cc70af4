// The push service's calls as the game makes them. No push service exists
// here: registration, tags and local notifications are logged, so a run
// shows what the game asked for. A device token is never logged, only its
// length.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class HVPush {
 public:
  static void startApp(uint32_t accessId, const std::string& appKey);
  static void initForReregister(std::function<void()> callback);
  static bool isUnRegisterStatus();
  static void handleLaunching(const std::vector<std::string>& launchOptions, std::function<void()> success,
                              std::function<void()> error);
  static std::string registerDevice(const std::vector<uint8_t>& deviceToken);
  static void registerDevice(const std::string& tokenText, std::function<void()> success,
                             std::function<void()> error);
  static void handleReceiveNotification(const std::string& userInfo);
  static void setTag(const std::string& tag);
  static void delTag(const std::string& tag);
  // `fireDate` in Unix seconds.
  static void localNotification(int64_t fireDate, const std::string& alertBody, int badge,
                                const std::string& alertAction, const std::string& userInfo);
  static void clearLocalNotifications();

  // What was asked, for tests.
  static bool Started();
  static size_t PendingLocalNotifications();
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
