// The stored logins: one table per platform in the SDK database (NR,
// Lumo, guest), the permission table the SDK server writes, and the guest
// account's keychain items. Answers which login is stored for the current
// platform, whether its tokens are still valid and whether a named call is
// allowed. Everything runs on the caller's (main) thread.
//
// A row is the dictionary form of a LoginRet (LoginRetToDict). Rows keep
// their tokens and pf keys: the server answers and the ad store read them;
// the database file is private to the user (0600 in a 0700 folder).
// Expirations are 64-bit seconds all the way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/game/lq_records.h"

class LQAuthRecord {
 public:
  static constexpr int64_t kGuestTokenLifetime = 86400;

  // The newest row of the current platform's table into `ret` (left as it
  // is for a platform without a table); answers the record's platform.
  static int LoadLoginRecord(LoginRet& ret);
  static int loadLumoLoginInfo(LoginRet& ret);
  static int loadNRLoginInfo(LoginRet& ret);
  // A guest login always exists while the platform is 5: the keychain's id
  // and token stand in for a missing row (and are then saved as one).
  static int loadGuestLoginInfo(LoginRet& ret);
  // Inserts into the platform's table; on success the facade's current
  // platform becomes the record's. Binds the push account where the
  // SDK's own push channel does not serve the device.
  static bool SaveLoginRecord(const LoginRet& ret);
  // May set an expiry flag (1006, 1007, 2007, 2008, 4001); a valid token
  // never clears one set before. A token expiring this second is valid.
  static bool CheckTokens(LoginRet& ret);
  static void CheckAndReport(LoginRet& ret);
  // An empty permission table grants everything.
  static bool CheckPermission(const char* name);

  // Missing or wrong-typed fields read as the typed getters' defaults.
  static void FillLoginRetFromDict(const nlohmann::json& row, LoginRet& ret);
  static nlohmann::json LoginRetToDict(const LoginRet& ret);
  static bool IsSameAccount(const LoginRet& a, const LoginRet& b);
  // 2 for a text that starts with "Lumo" or "karvane", 1 for "nr", else 0.
  static int PlatformOfUrl(const std::string& url);

  static std::string GetGuestID();
  static void SetGuestID(const std::string& id);
  static std::string GetGuestToken();
  static void SetGuestToken(const std::string& token);
  static bool HasGuestKey();
  // Makes and keeps a new key when none is stored; none when the item
  // holds no text at all.
  static std::optional<std::string> GetGuestKey();
  static void SetGuestKey(const std::string& key);
  static void ResetGuest();
  // Once per installation: the guest items of earlier versions move under
  // the application's prefix.
  static void MigrateGuestKeychain();
  static std::string NewUUIDString();
};

// "Palaver", "Lumo", "Guest" or "None": the login type analytics events
// carry.
const char* LoginTypeName(int platform);

// A dictionary as a log line may show it: its key names in order, with the
// length of every value whose key names a token, a key or a code (and
// nothing of the other values).
std::string DescribeKeysForLog(const nlohmann::json& dict);
// A URL as a log line may show it (lb::UrlForLog): the values of its
// secret parameters as their lengths.
std::string DescribeUrlForLog(const std::string& url);
// An id from outside as a log line may show it: printable ASCII kept, every
// other byte "?", cut at 64 bytes with "..." (so no id can forge a line).
std::string DescribeIdForLog(const std::string& id);
