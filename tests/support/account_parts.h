// The local server's account file as the tests read it back: an account's
// parts ("part" -> JSON) straight from the SQLite file, beside what the
// game shows of them.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace lbtest {

// The parts of `openId` in `stateDir`/accounts.sqlite; empty when the file
// or the account is not there.
inline std::map<std::string, nlohmann::json> AccountOf(const std::string& stateDir, const std::string& openId) {
  std::map<std::string, nlohmann::json> parts;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((stateDir + "/accounts.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return parts;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT part, value FROM parts WHERE open_id = ?", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, openId.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW)
    parts[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
        nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return parts;
}

// Waits until `holds` (which reads the account afresh) is true, or the bound
// (only there so a broken server fails instead of hanging) runs out; true
// when it held. The server logs what it decides before its transaction
// ends: a test that reads the account waits for the record itself, never
// for a log line.
template <class Holds>
bool RecordComes(Holds holds, int boundMs = 20000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  for (;;) {
    if (holds()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace lbtest
