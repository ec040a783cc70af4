/*
 * Keeps the push client's local state in three places: settings in memory and user defaults,
 * one-entry JSON dictionaries in the keychain file, and one SQLite table. Both copies run the same
 * base-class code; the HVCopy given at construction picks the item, key and file names. Table
 * writes are queued on task_queue and go through StepKept, while reads go through QueryRow on the
 * calling thread. Both take ZedaLock() and then handleMutex_, and reach the file through getDB(),
 * which opens it on first use. Row type 2 holds the registration and type 3 the unregistration
 * status.
 */
#include "sdk/push/hv_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/defaults.h"
#include "platform/keychain_file.h"
#include "platform/log.h"
#include "platform/named_lock.h"
#include "platform/paths.h"
#include "platform/serial_queue.h"
#include "sdk/push/hv_helper.h"

namespace {

// Any fixed text serves: only this service reads its items back.
#define HV_DOMAIN "net.lanebeat"

// The values are positional and nearly all plain strings, so a swapped pair still compiles; keep
// the order of HVCopy's fields. Changing an item, key or file name makes data already stored under
// the old one unreachable.
const HVCopy kFirst{
    "[hvpush",
    HV_DOMAIN ".lumo.hv.sdk.token", "hvtoken",
    HV_DOMAIN ".lumo.hv.sdk.appkey", "hvappkey",
    HV_DOMAIN ".lumo.hv.sdk.registered", "hvdevicetokenregistered",
    HV_DOMAIN ".lumo.hv.sdk.registered.retrynum", "hvdevicetokenretrynum",
    ".karvane_analysis.db", "karvane_analysis.db",
    "LastAccessID", nullptr, true,
};

const HVCopy kSecond{
    "[HVMpush",
    "com.lumo.HVM.sdk.token", "HVMtoken",
    "com.lumo.HVM.sdk.appkey", "HVMappkey",
    "com.lumo.HVM.sdk.registered", "HVMdevicetokenregistered",
    "com.lumo.HVM.sdk.registered.retrynum", "HVMdevicetokenretrynum",
    ".karvane_analysis_orvik.db", "karvane_analysis_orvik.db",
    "HVLastAccessID", "HVLastReportIP", false,
};

// type is the primary key, so the table holds at most one row for each type and a replace
// overwrites it.
constexpr const char* kCreate =
    "create table if not exists register_tag_model(type INTEGER,account TEXT,is_registered INTEGER,"
    "update_time TEXT,PRIMARY KEY(type))";
// SQLite numbers named parameters by first appearance: type is 1, account 2, is_registered 3,
// update_time 4. The binds below rely on these numbers.
constexpr const char* kReplace =
    "replace into register_tag_model(type,account,is_registered,update_time) "
    "values(@type,@account,@is_registered,@update_time)";
// Here is_registered is parameter 1 and type is 2, the reverse of their order in kReplace. With no
// row of that type the statement changes nothing and still succeeds; update_time stays as it was.
constexpr const char* kUpdate = "update register_tag_model set is_registered = @is_registered where type = @type";

// SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because some callers pass a
// temporary string that is gone before the statement is stepped.
bool BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

const HVCopy& HVCopy::First() { return kFirst; }
const HVCopy& HVCopy::Second() { return kSecond; }

// The lock has to be recursive: StepKept and QueryRow hold it when they call getDB(), which takes
// it again, as does initDB().
std::recursive_mutex& ZedaLock() { return lb::NamedLock::Get(kZedaLockName); }

// --- configuration -------------------------------------------------------

bool HVConfigBase::isStarted() const {
  // Both the id and the key are needed, but only a missing id is logged. A key that is set but
  // empty counts as present.
  if (appId == 0) LB_LOG("%s] appID is not inited", copy_.logPrefix);
  return appId != 0 && appkey.has_value();
}

void HVConfigBase::saveKeyValue(const std::string& key, const std::string& value) {
  lb::Defaults::Standard().SetString(key, value);
  lb::Defaults::Standard().Synchronize();
}

std::optional<std::string> HVConfigBase::loadValueByKey(const std::string& key) {
  return lb::Defaults::Standard().GetString(key);
}

// Clears the memory copy only; values in user defaults and the keychain stay, and so does
// HVMConfig's REPORT_STAT_URL.
void HVConfigBase::Reset() {
  appId = 0;
  appkey.reset();
  account.reset();
  deviceToken.reset();
}

HVConfig* HVConfig::getInstance() {
  static HVConfig* instance = new HVConfig();
  return instance;
}

HVMConfig* HVMConfig::getInstance() {
  static HVMConfig* instance = new HVMConfig();
  return instance;
}

HVSetting* HVSetting::getInstance() {
  static HVSetting* instance = new HVSetting();
  return instance;
}

// --- keychain ------------------------------------------------------------

bool HVKeyChain::save(const std::string& item, const std::string& key, const std::string& value) {
  auto& chain = lb::KeychainFile::Standard();
  // Deleting first means a save replaces the whole dictionary instead of merging keys into it.
  chain.Delete(item);
  lb::KeychainItem entry;
  entry.identifier = item;
  entry.attributes = {{"service", item}, {"account", item}, {"accessible", "afterFirstUnlock"}};
  // Key "hvtoken" with value "abc" becomes {"hvtoken":"abc"}. Both must be valid UTF-8, since
  // dump() throws otherwise.
  const std::string bytes = nlohmann::json{{key, value}}.dump();
  entry.value.assign(bytes.begin(), bytes.end());
  return chain.Add(entry);
}

std::optional<std::string> HVKeyChain::load(const std::string& item, const std::string& key) {
  lb::KeychainItem entry;
  if (!lb::KeychainFile::Standard().Find(item, &entry)) return std::nullopt;
  // With exceptions turned off, unreadable bytes give a discarded value, which is not an object,
  // so they take the same path as valid JSON of another kind.
  const auto dict = nlohmann::json::parse(entry.value.begin(), entry.value.end(), nullptr, false);
  if (!dict.is_object()) {
    LB_LOG("Unarchive of %s failed: %s", item.c_str(), "not a dictionary");
    return std::nullopt;
  }
  auto it = dict.find(key);
  // A missing key or a value that is not text gives nil without a log line.
  if (it == dict.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void HVKeyChain::remove(const std::string& item) { lb::KeychainFile::Standard().Delete(item); }

std::optional<std::string> HVStoreBase::getLocalToken() const {
  // The fixed token wins over the keychain here, so a token saved on such a device is never
  // returned.
  if (HVHelper::getInstance()->IsSimulatorDevice()) return std::string(kSimulatorToken);
  return HVKeyChain::load(copy_.tokenItem, copy_.tokenKey);
}

void HVStoreBase::saveToken(const std::optional<std::string>& token) {
  // Nil and empty are ignored rather than stored, so they leave an earlier token in place;
  // clearing it takes delToken().
  if (!token || token->empty()) return;
  HVKeyChain::save(copy_.tokenItem, copy_.tokenKey, *token);
}

void HVStoreBase::delToken() { HVKeyChain::remove(copy_.tokenItem); }

std::optional<std::string> HVStoreBase::getLocalAppKey() const {
  return HVKeyChain::load(copy_.appKeyItem, copy_.appKeyKey);
}

void HVStoreBase::saveAppKey(const std::optional<std::string>& key) {
  if (!key || key->empty()) return;
  HVKeyChain::save(copy_.appKeyItem, copy_.appKeyKey, *key);
}

bool HVStoreBase::ifDeviceTokenRegistered() const {
  // Only the item's presence counts, not its value "1". delToken() does not remove this marker.
  return HVKeyChain::load(copy_.registeredItem, copy_.registeredKey).has_value();
}

void HVStoreBase::saveDeviceTokenRegistered() { HVKeyChain::save(copy_.registeredItem, copy_.registeredKey, "1"); }

int HVStoreBase::getDeviceTokenRetryNum() const {
  const auto text = HVKeyChain::load(copy_.retryItem, copy_.retryKey);
  return text ? std::atoi(text->c_str()) : 0;
}

void HVStoreBase::saveDeviceTokenRetryNum(int count) {
  HVKeyChain::save(copy_.retryItem, copy_.retryKey, std::to_string(count));
}

HVStore* HVStore::getInstance() {
  static HVStore* instance = new HVStore();
  return instance;
}

HVMStore* HVMStore::getInstance() {
  static HVMStore* instance = new HVMStore();
  return instance;
}

// --- database ------------------------------------------------------------

HVSqliteBase::HVSqliteBase(const HVCopy& copy) : copy_(copy), task_queue(std::make_unique<lb::SerialQueue>("StatStore")) {}

HVSqliteBase::~HVSqliteBase() {
  // The queue goes first because its tasks hold this object and use the handle and statements that
  // closeDB() releases.
  task_queue.reset();
  closeDB();
}

std::string HVSqliteBase::HiddenPath() const { return GetDocumentsPath() + "/" + copy_.dbFile; }
std::string HVSqliteBase::OldPath() const { return GetDocumentsPath() + "/" + copy_.oldDbFile; }

sqlite3* HVSqliteBase::getDB() {
  // The shared lock first, always, so no order of the two can deadlock.
  std::lock_guard<std::recursive_mutex> lock(ZedaLock());
  std::lock_guard<std::recursive_mutex> guard(handleMutex_);
  // Set before the attempt, so opening is tried once. After a failed open, or after closeDB() or
  // deleteDB(), the handle stays null until ResetForTesting() clears the flag.
  if (!opened_) {
    opened_ = true;
    initDB();
  }
  return db_;
}

sqlite3* HVSqliteBase::OpenLocked() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string hidden = HiddenPath();
  const std::string old = OldPath();
  fs::create_directories(GetDocumentsPath(), ec);
  // With both files present the hidden one is the newer: keep it and leave
  // the old one where it is rather than lose the newer records.
  if (fs::exists(old, ec) && !fs::exists(hidden, ec)) {
    fs::rename(old, hidden, ec);
    if (ec) LB_LOG("%s]Unable to move file: %s", copy_.logPrefix, ec.message().c_str());
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(hidden.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    LB_LOG("%s]Failed to open database: %s", copy_.logPrefix, db ? sqlite3_errmsg(db) : "out of memory");
    // SQLite usually hands back a handle even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // The registration record is the player's: private to this user.
  ::chmod(hidden.c_str(), 0600);
  return db;
}

void HVSqliteBase::initDB() {
  std::lock_guard<std::recursive_mutex> lock(ZedaLock());
  db_ = OpenLocked();
  if (!db_) {
    LB_LOG("%s]NULL database to init table.", copy_.logPrefix);
    return;
  }
  // Written only while the stored version reads 0, so a nonzero one already there is kept.
  if (copy_.sharesAnalyticsDb && lb::Defaults::Standard().GetInt("ZEDA_SDK_DB_VER") == 0) {
    lb::Defaults::Standard().SetInt("ZEDA_SDK_DB_VER", 1);
    lb::Defaults::Standard().Synchronize();
  }
  char* error = nullptr;
  if (sqlite3_exec(db_, kCreate, nullptr, nullptr, &error) != SQLITE_OK) {
    LB_LOG("%s]Failed to execute sql:%s for reason:%s", copy_.logPrefix, kCreate, error ? error : "");
  }
  sqlite3_free(error);
}

// Must run before sqlite3_close, which refuses to close a connection with unfinalized statements.
// Finalizing null is harmless, and the cleared pointers make StepKept prepare anew.
void HVSqliteBase::FinalizeStatements() {
  sqlite3_finalize(replaceStmt_);
  sqlite3_finalize(updateStmt_);
  replaceStmt_ = nullptr;
  updateStmt_ = nullptr;
}

void HVSqliteBase::closeDB() {
  std::lock_guard<std::recursive_mutex> lock(ZedaLock());
  std::lock_guard<std::recursive_mutex> guard(handleMutex_);
  FinalizeStatements();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void HVSqliteBase::deleteDB() {
  closeDB();
  std::error_code ec;
  // A file that is already gone is not an error to remove(), so nothing is logged for it.
  std::filesystem::remove(HiddenPath(), ec);
  if (ec) LB_LOG("%s]Delete database failed reason:%s", copy_.logPrefix, ec.message().c_str());
}

// Runs one write on a statement that is prepared at first use and then kept in *kept, so each slot
// must always be paired with the same sql. True only when the step reaches SQLITE_DONE.
bool HVSqliteBase::StepKept(sqlite3_stmt** kept, const char* sql, const char* prepareFailure,
                            const std::function<bool(sqlite3_stmt*)>& bind) {
  std::lock_guard<std::recursive_mutex> lock(ZedaLock());
  std::lock_guard<std::recursive_mutex> guard(handleMutex_);
  sqlite3* db = getDB();
  if (!db) return false;
  if (!*kept && sqlite3_prepare_v2(db, sql, -1, kept, nullptr) != SQLITE_OK) {
    LB_LOG("%s]%s", copy_.logPrefix, prepareFailure);
    *kept = nullptr;
    return false;
  }
  if (!bind(*kept)) {
    // A failed bind leaves the statement itself usable, so it is cleaned and kept for the next
    // write.
    sqlite3_clear_bindings(*kept);
    sqlite3_reset(*kept);
    return false;
  }
  if (sqlite3_step(*kept) == SQLITE_DONE) {
    sqlite3_clear_bindings(*kept);
    // Without the reset, the next bind on this statement would fail with SQLITE_MISUSE.
    sqlite3_reset(*kept);
    return true;
  }
  // After a failed step the statement is dropped and the next write prepares a new one; this write
  // is not retried.
  sqlite3_finalize(*kept);
  *kept = nullptr;
  LB_LOG("%s]Failed to exec satement to insert configs.", copy_.logPrefix);
  return false;
}

void HVSqliteBase::storeRegisterModel(HVRegisterModel model) {
  // The bind below dereferences Account, and QueryRow skips rows whose first column is NULL, so
  // nil is stored as "" to stay readable.
  if (!model.Account) model.Account = std::string();
  task_queue->Async([this, model] {
    // The time is taken when the task runs; the UpdateTime in the caller's model is not used.
    const std::string now = HVHelper::getInstance()->getCurrentTime();
    StepKept(&replaceStmt_, kReplace, "Failed to prepare replace register_tag_model", [&](sqlite3_stmt* s) {
      return sqlite3_bind_int(s, 1, 2) == SQLITE_OK && BindText(s, 2, *model.Account) &&
             sqlite3_bind_int(s, 3, model.IsRegistered) == SQLITE_OK && BindText(s, 4, now);
    });
  });
}

void HVSqliteBase::updateRegisterStatus(uint8_t status) {
  task_queue->Async([this, status] {
    StepKept(&updateStmt_, kUpdate, "Failed to prepare update register_tag_model", [&](sqlite3_stmt* s) {
      return sqlite3_bind_int(s, 1, status) == SQLITE_OK && sqlite3_bind_int(s, 2, 2) == SQLITE_OK;
    });
  });
}

void HVSqliteBase::storeUnRegisterStatus(uint8_t status, std::function<void()> successCallback) {
  task_queue->Async([this, status, successCallback = std::move(successCallback)] {
    const std::string now = HVHelper::getInstance()->getCurrentTime();
    StepKept(&replaceStmt_, kReplace, "Failed to prepare replace register_tag_model", [&](sqlite3_stmt* s) {
      // Type 3 keeps this status apart from the registration in row 2, which stays untouched.
      return sqlite3_bind_int(s, 1, 3) == SQLITE_OK && BindText(s, 2, "") &&
             sqlite3_bind_int(s, 3, status) == SQLITE_OK && BindText(s, 4, now);
    });
    // Runs on the queue with both locks released, and also after a write that failed, since
    // StepKept's result is not looked at.
    if (successCallback) successCallback();
  });
}

std::optional<std::vector<std::string>> HVSqliteBase::QueryRow(const char* sql) {
  std::lock_guard<std::recursive_mutex> lock(ZedaLock());
  std::lock_guard<std::recursive_mutex> guard(handleMutex_);
  sqlite3* db = getDB();
  if (!db) return std::nullopt;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    LB_LOG("%s]Failed to execute sql:%s for reason:%s", copy_.logPrefix, sql, sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> found;
  int rc;
  // Steps to the end even once a row is found, so that the last code tells a normal finish from an
  // error. An error is logged, but a row already found is still returned.
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) continue;
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      // The text is fetched before its byte count, so the count is that of the UTF-8 form. NULL
      // becomes "".
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      row.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, i))) : "");
    }
    if (!found && row.size() == 3) found = std::move(row);
  }
  if (rc != SQLITE_DONE) {
    LB_LOG("%s]Failed to execute sql:%s for reason:%s", copy_.logPrefix, sql, sqlite3_errmsg(db));
  }
  sqlite3_finalize(stmt);
  return found;
}

std::optional<HVRegisterModel> HVSqliteBase::loadRegisterModel() {
  auto row = QueryRow("select account,is_registered,update_time from register_tag_model where type = 2;");
  if (!row) return std::nullopt;
  HVRegisterModel model;
  model.Account = (*row)[0];
  // Keeps the low byte only: "1" gives 1, "257" also gives 1, and text that is not a number gives
  // 0.
  model.IsRegistered = static_cast<uint8_t>(std::atoll((*row)[1].c_str()) & 0xFF);
  model.UpdateTime = (*row)[2];
  return model;
}

uint8_t HVSqliteBase::loadUnRegisterStatus() {
  auto row = QueryRow("select account,is_registered,update_time from register_tag_model where type = 3;");
  if (!row) return 2;
  // A row whose status is NULL arrives as "" and gives 0, unlike a missing row, which gives 2.
  return static_cast<uint8_t>(std::atoll((*row)[1].c_str()) & 0xFF);
}

void HVSqliteBase::Drain() { task_queue->Drain(); }

void HVSqliteBase::ResetForTesting() {
  // Draining comes before closing, because a queued write that ran after closeDB() would find no
  // handle and be dropped.
  Drain();
  closeDB();
  std::lock_guard<std::recursive_mutex> lock(ZedaLock());
  std::lock_guard<std::recursive_mutex> guard(handleMutex_);
  opened_ = false;
}

// The instance is never deleted, so its destructor does not run at exit; writes still queued then
// need Drain().
HVSqlite* HVSqlite::getInstance() {
  static HVSqlite* instance = new HVSqlite();
  return instance;
}

HVMSqlite* HVMSqlite::getInstance() {
  static HVMSqlite* instance = new HVMSqlite();
  return instance;
}
