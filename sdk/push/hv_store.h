// The push service's local state, for both copies from one code base: the
// configuration in memory, keychain items (the device token and three
// markers), and the registration table in a hidden SQLite file under
// Documents. `HVCopy` holds what differs between the copies (names of
// items, files and keys, log prefix); each class comes as `HV...` for the
// first copy and `HVM...` for the second.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace lb {
class SerialQueue;
}

struct HVCopy {
  const char* logPrefix;         // "[hvpush" / "[HVMpush"
  const char* tokenItem;         // keychain item names and dictionary keys
  const char* tokenKey;
  const char* appKeyItem;
  const char* appKeyKey;
  const char* registeredItem;
  const char* registeredKey;
  const char* retryItem;
  const char* retryKey;
  const char* dbFile;            // hidden name in Documents
  const char* oldDbFile;         // the name an older build used
  const char* lastAccessIdKey;   // user defaults
  const char* lastReportIpKey;   // nullptr when the copy keeps none
  bool sharesAnalyticsDb;        // the analytics store's version key lives in this file

  static const HVCopy& First();
  static const HVCopy& Second();
};

// The lock every statement on the push and analytics database files is run
// under, in both copies and in the analytics store.
inline constexpr const char* kZedaLockName = "__ZEDA_LOCK__";
std::recursive_mutex& ZedaLock();

// The token a desktop machine is given: it has no push token of its own.
inline constexpr const char* kSimulatorToken = "3c7e0a9f51d28b46e3f07a1c95d6b28e4f1a07c3b95e2d86f0a4c17b3e9d52a8";

class HVConfigBase {
 public:
  uint32_t appId = 0;
  std::optional<std::string> appkey;
  std::optional<std::string> account;
  std::optional<std::string> deviceToken;

  bool isStarted() const;
  static void saveKeyValue(const std::string& key, const std::string& value);
  static std::optional<std::string> loadValueByKey(const std::string& key);
  void Reset();

 protected:
  explicit HVConfigBase(const HVCopy& copy) : copy_(copy) {}
  const HVCopy& copy_;
};

class HVConfig : public HVConfigBase {
 public:
  static HVConfig* getInstance();

 private:
  HVConfig() : HVConfigBase(HVCopy::First()) {}
};

class HVMConfig : public HVConfigBase {
 public:
  static HVMConfig* getInstance();
  // The push server the second copy reports to ("host"), unset until the
  // game SDK's glue starts it.
  std::optional<std::string> REPORT_STAT_URL;

 private:
  HVMConfig() : HVConfigBase(HVCopy::Second()) {}
};

// Keychain items holding one-entry dictionaries (kept as a JSON object).
class HVKeyChain {
 public:
  static bool save(const std::string& item, const std::string& key, const std::string& value);
  // Nil when there is no item, or its data is not a dictionary holding
  // `key` as text ("Unarchive of <item> failed: <why>" then).
  static std::optional<std::string> load(const std::string& item, const std::string& key);
  static void remove(const std::string& item);
};

class HVStoreBase {
 public:
  std::optional<std::string> getLocalToken() const;
  void saveToken(const std::optional<std::string>& token);
  void delToken();
  std::optional<std::string> getLocalAppKey() const;
  void saveAppKey(const std::optional<std::string>& key);
  bool ifDeviceTokenRegistered() const;
  void saveDeviceTokenRegistered();
  int getDeviceTokenRetryNum() const;
  void saveDeviceTokenRetryNum(int count);
  std::optional<std::string> getLocalDeviceID() const { return std::nullopt; }

 protected:
  explicit HVStoreBase(const HVCopy& copy) : copy_(copy) {}
  const HVCopy& copy_;
};

class HVStore : public HVStoreBase {
 public:
  static HVStore* getInstance();

 private:
  HVStore() : HVStoreBase(HVCopy::First()) {}
};

class HVMStore : public HVStoreBase {
 public:
  static HVMStore* getInstance();

 private:
  HVMStore() : HVStoreBase(HVCopy::Second()) {}
};

// Two optional strings the registration sends; nothing here sets them.
class HVSetting {
 public:
  static HVSetting* getInstance();
  std::optional<std::string> Channel;
  std::optional<std::string> GameServer;
};

struct HVRegisterModel {
  std::optional<std::string> Account;
  uint8_t IsRegistered = 0;
  std::string UpdateTime;
};
using HVMRegisterModel = HVRegisterModel;

// The registration table. Writes run on the queue "StatStore" in order;
// reads run on the caller's thread and may overtake a queued write.
class HVSqliteBase {
 public:
  ~HVSqliteBase();

  // The open handle, opened on first use; nullptr when opening failed.
  sqlite3* getDB();
  void closeDB();
  void deleteDB();

  void storeRegisterModel(HVRegisterModel model);
  void updateRegisterStatus(uint8_t status);
  void storeUnRegisterStatus(uint8_t status, std::function<void()> successCallback);
  std::optional<HVRegisterModel> loadRegisterModel();
  // 2 when there is no database, no row or the query fails.
  uint8_t loadUnRegisterStatus();

  std::string HiddenPath() const;
  std::string OldPath() const;
  // Waits for the queued writes (tests, and a clean exit).
  void Drain();
  // Closes the file and forgets it, so the next use opens the database of
  // the current data folder.
  void ResetForTesting();

 protected:
  explicit HVSqliteBase(const HVCopy& copy);

 private:
  void initDB();
  sqlite3* OpenLocked();
  void FinalizeStatements();
  bool StepKept(sqlite3_stmt** kept, const char* sql, const char* prepareFailure,
                const std::function<bool(sqlite3_stmt*)>& bind);
  std::optional<std::vector<std::string>> QueryRow(const char* sql);

  const HVCopy& copy_;
  std::recursive_mutex handleMutex_;
  sqlite3* db_ = nullptr;
  bool opened_ = false;
  sqlite3_stmt* replaceStmt_ = nullptr;
  sqlite3_stmt* updateStmt_ = nullptr;
  std::unique_ptr<lb::SerialQueue> task_queue;
};

class HVSqlite : public HVSqliteBase {
 public:
  static HVSqlite* getInstance();

 private:
  HVSqlite() : HVSqliteBase(HVCopy::First()) {}
};

class HVMSqlite : public HVSqliteBase {
 public:
  static HVMSqlite* getInstance();

 private:
  HVMSqlite() : HVSqliteBase(HVCopy::Second()) {}
};
