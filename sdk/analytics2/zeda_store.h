// The analytics SDK's local store. Its tables live in the same file as the
// first push copy's registration table, so every statement runs under the
// process-wide lock "__ZEDA_LOCK__" that the push store takes too.
#pragma once

#include <mutex>
#include <string>

struct sqlite3;

class ZedaStore {
 public:
  static ZedaStore* getInstance();

  // Opens Documents/.karvane_analysis.db on first use (nullptr on failure)
  // and marks the shared file's version 1 when it finds 0.
  sqlite3* getDB();
  // One statement under the shared lock; false (logged) when it fails.
  bool execute(const std::string& sql);
  void ResetForTesting();

 private:
  ZedaStore() = default;
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  bool opened_ = false;
};
