/*
 * Opens one SQLite database on first use and runs statements on it. Two locks are taken in a fixed
 * order, first the process-wide one and then the store's own mutex, and new code must keep that
 * order.
 */
#include "sdk/analytics2/zeda_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/named_lock.h"
#include "platform/paths.h"

namespace {
// It must be recursive: execute holds it while getDB takes it again on the same thread.
std::recursive_mutex& SharedLock() { return lb::NamedLock::Get("__ZEDA_LOCK__"); }
}  // namespace

ZedaStore* ZedaStore::getInstance() {
  static ZedaStore* instance = new ZedaStore();
  return instance;
}

sqlite3* ZedaStore::getDB() {
  std::lock_guard<std::recursive_mutex> lock(SharedLock());
  std::lock_guard<std::mutex> guard(mutex_);
  if (opened_) return db_;
  // Set before the attempt, so a failed open is not retried and later calls get nullptr.
  opened_ = true;
  std::error_code ec;
  std::filesystem::create_directories(GetDocumentsPath(), ec);
  const std::string path = GetDocumentsPath() + "/.karvane_analysis.db";
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    LB_LOG("ZedaStore::getDB cannot open the store: %s", db_ ? sqlite3_errmsg(db_) : "out of memory");
    // SQLite can hand back a handle even when opening fails, and it must be closed; closing null
    // does nothing.
    sqlite3_close(db_);
    db_ = nullptr;
    return nullptr;
  }
  ::chmod(path.c_str(), 0600);
  if (lb::Defaults::Standard().GetInt("ZEDA_SDK_DB_VER") == 0) {
    lb::Defaults::Standard().SetInt("ZEDA_SDK_DB_VER", 1);
    lb::Defaults::Standard().Synchronize();
  }
  return db_;
}

bool ZedaStore::execute(const std::string& sql) {
  std::lock_guard<std::recursive_mutex> lock(SharedLock());
  sqlite3* db = getDB();
  if (!db) return false;
  char* error = nullptr;
  const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
  if (!ok) LB_LOG("ZedaStore::execute failed: %s", error ? error : "");
  // The message is allocated by SQLite and must go back through its own free, which accepts null.
  sqlite3_free(error);
  return ok;
}

void ZedaStore::ResetForTesting() {
  std::lock_guard<std::recursive_mutex> lock(SharedLock());
  std::lock_guard<std::mutex> guard(mutex_);
  // Handles returned by getDB earlier are dead after this.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  opened_ = false;
}
