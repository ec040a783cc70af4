// The players' accounts: one SQLite file (STATE/accounts.sqlite) holding,
// per open id, the parts each area keeps as JSON ("wallet", "items",
// "rewards", "wheel", "mail", ...), and the request serials already
// answered. Every answer runs inside one transaction (Consume opens it and
// ends it): what the answer changed is written when it ends, or dropped
// whole when the answer was refused or carried a forced result code, so a
// kill at any moment leaves every account as it was before or after one
// answer, never between.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr const char* kFormat = "lanebeat local server accounts 1";
constexpr const char* kFileName = "accounts.sqlite";

struct Cached {
  std::shared_ptr<void> object;
  std::string stored;  // the row as read ("" when there was none)
  std::function<std::string()> dump;
  bool damaged = false;
};

struct WorldState {
  std::string part;
  std::function<nlohmann::json()> save;
  std::function<void(const nlohmann::json&)> load;
  std::string last;  // as stored
};

constexpr const char* kWorldId = "*";  // no open id is a lone star

struct Store {
  sqlite3* db = nullptr;
  std::string path;
  bool inAnswer = false;
  bool refused = false;
  bool damaged = false;  // the answer read a part that cannot be read
  std::string player;
  std::map<std::string, Cached> parts;
  std::string serial;  // the request's "<key id>:<serial>", empty when none
  std::vector<WorldState> world;
  std::set<std::string> written;  // the parts the last kept answer wrote
};

Store& S() {
  static Store store;
  return store;
}

bool Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(S().db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  std::printf("localserver: %s: %s: %s\n", S().path.c_str(), sql, error ? error : "error");
  sqlite3_free(error);
  return false;
}

// A statement with text parameters bound in order; steps it once. Returns
// the first column of the first row through `out` when given.
bool Run(const char* sql, std::initializer_list<std::string> values, std::string* out = nullptr, bool* found = nullptr) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(S().db, sql, -1, &st, nullptr) != SQLITE_OK) {
    std::printf("localserver: %s: %s\n", S().path.c_str(), sqlite3_errmsg(S().db));
    return false;
  }
  int i = 1;
  for (const std::string& v : values) sqlite3_bind_text(st, i++, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st);
  if (found) *found = rc == SQLITE_ROW;
  if (rc == SQLITE_ROW && out) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    *out = text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(st, 0)))
                : std::string();
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    std::printf("localserver: %s: %s\n", S().path.c_str(), sqlite3_errmsg(S().db));
    return false;
  }
  return true;
}

// Why the open file is not an account file of this server; empty when it is
// one (or a new, empty database, which gets its tables).
std::string CheckFile() {
  std::string check;
  if (!Run("PRAGMA quick_check", {}, &check)) return "it is not a readable SQLite database";
  if (check != "ok") return "its check says \"" + check + "\"";
  std::string tables;
  if (!Run("SELECT count(*) FROM sqlite_master", {}, &tables)) return "its tables cannot be listed";
  if (tables == "0") {
    if (!Exec("CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
              "CREATE TABLE parts(open_id TEXT NOT NULL, part TEXT NOT NULL, value TEXT NOT NULL,"
              " PRIMARY KEY(open_id, part));"
              "CREATE TABLE answered(open_id TEXT NOT NULL, request TEXT NOT NULL, PRIMARY KEY(open_id, request));") ||
        !Run("INSERT INTO meta(key, value) VALUES('format', ?)", {kFormat}))
      return "its tables cannot be made";
    return {};
  }
  std::string format;
  bool found = false;
  if (!Run("SELECT value FROM meta WHERE key = 'format'", {}, &format, &found) || !found)
    return "it holds no account format line (another program's database?)";
  if (format != kFormat) return "its format is \"" + format + "\", not \"" + kFormat + "\"";
  return {};
}

void Close() {
  if (S().db) sqlite3_close(S().db);
  S().db = nullptr;
}

}  // namespace

bool OpenAccounts(const AccountSwitches& sw) {
  Store& s = S();
  s.path = sw.stateDir + "/" + kFileName;
  if (::mkdir(sw.stateDir.c_str(), 0755) != 0 && errno != EEXIST) {
    std::printf("localserver: cannot make the state folder %s: %s\n", sw.stateDir.c_str(), std::strerror(errno));
    return false;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string why;
    if (sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      why = s.db ? sqlite3_errmsg(s.db) : "cannot open";
    } else {
      sqlite3_busy_timeout(s.db, 2000);
      why = CheckFile();
    }
    if (why.empty()) break;
    Close();
    if (!sw.resetAll || attempt > 0) {
      std::printf("localserver: the account file %s cannot be used: %s; nothing was changed. Move it away, or "
                  "start with --reset-accounts to set it aside and begin a new one\n",
                  s.path.c_str(), why.c_str());
      return false;
    }
    // Set aside, never deleted: the accounts in it may still be wanted.
    const std::string aside = s.path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (std::rename(s.path.c_str(), aside.c_str()) != 0) {
      std::printf("localserver: cannot move %s aside: %s\n", s.path.c_str(), std::strerror(errno));
      return false;
    }
    for (const char* tail : {"-wal", "-shm", "-journal"}) std::rename((s.path + tail).c_str(), (aside + tail).c_str());
    std::printf("localserver: the account file %s (%s) was moved to %s; a new one begins\n", s.path.c_str(),
                why.c_str(), aside.c_str());
  }
  if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL")) {
    Close();
    return false;
  }
  if (sw.resetAll) {
    if (!Exec("BEGIN; DELETE FROM parts; DELETE FROM answered; COMMIT;")) return false;
    std::printf("localserver: every account reset\n");
  }
  for (const std::string& id : sw.resetPlayers) {
    if (!Exec("BEGIN") || !Run("DELETE FROM parts WHERE open_id = ?", {id}) ||
        !Run("DELETE FROM answered WHERE open_id = ?", {id}) || !Exec("COMMIT"))
      return false;
    std::printf("localserver: the account of %s reset\n", id.c_str());
  }
  for (WorldState& w : s.world) {
    std::string text;
    bool found = false;
    Run("SELECT value FROM parts WHERE open_id = ? AND part = ?", {kWorldId, w.part}, &text, &found);
    if (!found) {
      w.last = w.save().dump();
      continue;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    bool ok = !j.is_discarded();
    try {
      if (ok) w.load(j);
    } catch (const nlohmann::json::exception&) {
      ok = false;
    }
    if (!ok) {
      std::printf("localserver: the %s state in %s cannot be read; nothing was changed. Move the file away, or start "
                  "with --reset-accounts\n",
                  w.part.c_str(), s.path.c_str());
      Close();
      return false;
    }
    w.last = w.save().dump();
  }
  std::printf("localserver: accounts in %s\n", s.path.c_str());
  return true;
}

void KeepWorldState(const std::string& part, std::function<nlohmann::json()> save,
                    std::function<void(const nlohmann::json&)> load) {
  S().world.push_back(WorldState{part, std::move(save), std::move(load), {}});
}

bool AccountsOpen() { return S().db != nullptr; }

bool BeginAccountAnswer(const MessageRecord& req, bool changes) {
  Store& s = S();
  s.player.assign(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
  s.parts.clear();
  s.refused = false;
  s.damaged = false;
  s.serial.clear();
  if (!s.db) return true;
  s.inAnswer = Exec("BEGIN IMMEDIATE");
  if (!s.inAnswer || !changes || req.head.word0 == 0) return true;
  s.serial = std::to_string(req.KeyId()) + ":" + std::to_string(req.head.word0);
  bool seen = false;
  Run("SELECT 1 FROM answered WHERE open_id = ? AND request = ?", {s.player, s.serial}, nullptr, &seen);
  if (seen) {
    std::printf("localserver: request %s of %s was answered before\n", s.serial.c_str(), s.player.c_str());
    s.serial.clear();
    return false;
  }
  return true;
}

void RefuseAccountChanges() { S().refused = true; }

bool AccountDamaged() { return S().damaged; }

bool EndAccountAnswer(bool keep) {
  Store& s = S();
  if (!s.inAnswer) {
    s.parts.clear();
    return true;
  }
  s.inAnswer = false;
  keep = keep && !s.refused;
  bool ok = true;
  s.written.clear();
  if (keep) {
    for (auto& [part, cached] : s.parts) {
      if (cached.damaged) continue;
      const std::string now = cached.dump();
      if (now == cached.stored) continue;
      s.written.insert(part);
      ok = ok && Run("INSERT OR REPLACE INTO parts(open_id, part, value) VALUES(?, ?, ?)", {s.player, part, now});
    }
    if (ok && !s.serial.empty())
      ok = Run("INSERT OR IGNORE INTO answered(open_id, request) VALUES(?, ?)", {s.player, s.serial});
    for (WorldState& w : s.world) {
      if (!ok) break;
      const std::string now = w.save().dump();
      if (now != w.last) ok = Run("INSERT OR REPLACE INTO parts(open_id, part, value) VALUES(?, ?, ?)", {kWorldId, w.part, now});
    }
  }
  bool dropped = false;
  if (!keep)
    for (auto& [part, cached] : s.parts) dropped = dropped || (!cached.damaged && cached.dump() != cached.stored);
  s.parts.clear();
  if (keep && ok && Exec("COMMIT")) {
    for (WorldState& w : s.world) w.last = w.save().dump();
    return true;
  }
  s.written.clear();
  Exec("ROLLBACK");
  // What the answer changed in memory goes back to what the file holds.
  for (WorldState& w : s.world)
    if (w.save().dump() != w.last) w.load(nlohmann::json::parse(w.last));
  if (keep) std::printf("localserver: the answer's account changes could not be written; none was kept\n");
  else if (dropped) std::printf("localserver: the account of %s stays as it was\n", s.player.c_str());
  return !keep;
}

const std::string& AccountPlayer() { return S().player; }

bool ReadPlayerPart(const std::string& openId, const std::string& part, std::string& text) {
  bool found = false;
  text.clear();
  if (S().db) Run("SELECT value FROM parts WHERE open_id = ? AND part = ?", {openId, part}, &text, &found);
  return found;
}

bool AccountPartWritten(const std::string& part) { return S().written.count(part) != 0; }

bool ChangesAccount(int32_t keyId) {
  // Claims, purchases, spins, exchanges, guild actions and the plays that
  // spend items or record progress.
  static const std::set<int32_t> kChanging = {
      107, 120, 214, 310, 312, 314, 320, 322, 326, 329, 332, 359, 371, 375, 385, 387, 391, 403, 409, 420,
      425, 433, 434, 438, 445, 454, 461, 463, 465, 470, 482, 486, 490, 502, 504, 508, 510, 514, 518, 520, 524, 526,
      540, 545, 555, 559, 561};
  return kChanging.count(keyId) != 0;
}

namespace account_detail {

bool InAnswer() { return S().inAnswer; }

void* FindPart(const std::string& part) {
  auto it = S().parts.find(part);
  return it == S().parts.end() ? nullptr : it->second.object.get();
}

bool ReadPart(const std::string& part, std::string& text) {
  text.clear();
  // An answer begins only on an open file, so within one the player's read
  // is the same as any open id's.
  return S().inAnswer && ReadPlayerPart(S().player, part, text);
}

void KeepPart(const std::string& part, std::shared_ptr<void> object, std::string stored,
              std::function<std::string()> dump, bool damaged) {
  if (damaged) {
    std::printf("localserver: part %s of %s's account cannot be read; the answer keeps nothing\n", part.c_str(),
                S().player.c_str());
    S().refused = true;
    S().damaged = true;
  }
  S().parts[part] = Cached{std::move(object), std::move(stored), std::move(dump), damaged};
}

}  // namespace account_detail

std::string DescribeAccount(const std::string& openId) {
  std::string all;
  if (!S().db) return all;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(S().db, "SELECT part, value FROM parts WHERE open_id = ? ORDER BY part", -1, &st, nullptr) !=
      SQLITE_OK)
    return all;
  sqlite3_bind_text(st, 1, openId.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW)
    all += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "=" +
           reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + "\n";
  sqlite3_finalize(st);
  return all;
}

}  // namespace localserver
