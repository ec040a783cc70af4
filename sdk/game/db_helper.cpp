/*
 * Turns JSON dictionaries into SQLite statements and keeps one helper object per table on top of
 * them. A table helper declares its schema in its constructor, then passes calls to the shared
 * DBHelper, which checks names, builds the text with ? marks and hands text and values to Run. Run
 * opens a connection, works under the queue mutex and closes again, so no connection or open
 * transaction outlives a call. Names have to pass IsPlainIdentifier because they are joined into
 * the SQL text, while values are bound. The helpers keep a raw pointer to the shared DBHelper, so
 * it must outlive them.
 */
#include "sdk/game/db_helper.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <memory>

#include "platform/defaults.h"
#include "platform/paths.h"
#include "sdk/game/advertisement_store.h"
#include "sdk/game/orvik_logger.h"

// [SECTION] DBHelper

namespace {

// Holds the shared instance in a function static and returns it by reference, so shareInstance can
// fill and ResetForTesting can empty the same slot.
std::unique_ptr<DBHelper>& SharedDb() {
  static std::unique_ptr<DBHelper> db;
  return db;
}

// Puts the glue between parts only: {"a","b"} with "," gives "a,b", and an empty list gives an
// empty string.
std::string Joined(const std::vector<std::string>& parts, const char* glue) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? glue : "") + parts[i];
  return out;
}

// Parameter indexes start at 1. A boolean is stored as 0 or 1 and therefore comes back from
// ReadRow as an integer. The false returned for an object or array makes Run fail the whole
// statement.
bool Bind(sqlite3_stmt* stmt, int index, const Dict& v) {
  if (v.is_null()) return sqlite3_bind_null(stmt, index) == SQLITE_OK;
  if (v.is_boolean()) return sqlite3_bind_int64(stmt, index, v.get<bool>() ? 1 : 0) == SQLITE_OK;
  if (v.is_number_integer()) return sqlite3_bind_int64(stmt, index, v.get<int64_t>()) == SQLITE_OK;
  if (v.is_number_float()) return sqlite3_bind_double(stmt, index, v.get<double>()) == SQLITE_OK;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // The length is passed, so a zero byte inside the string does not cut it short.
    // SQLITE_TRANSIENT makes SQLite take its own copy, independent of the JSON string's lifetime.
    return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
  }
  return false;  // objects and arrays are not values of a column
}

Dict ReadRow(sqlite3_stmt* stmt) {
  Dict row = Dict::object();
  const int n = sqlite3_column_count(stmt);
  for (int i = 0; i < n; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    // The switch is on the type of the stored value, not the declared column type, so one column
    // can give a number in one row and null in the next.
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER:
        row[name] = static_cast<int64_t>(sqlite3_column_int64(stmt, i));
        break;
      case SQLITE_FLOAT:
        row[name] = sqlite3_column_double(stmt, i);
        break;
      case SQLITE_NULL:
        row[name] = nullptr;
        break;
      default: {
        // The text must be fetched before its byte count, because fetching may convert the value
        // and change its length. Blobs take this branch too and come back as strings.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        row[name] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
      }
    }
  }
  return row;
}

// The escape of LIKE's wildcards, so a value matches only itself.
std::string LikeLiteral(const std::string& v) {
  std::string out;
  for (char c : v) {
    // The backslash is escaped as well, since it is the escape sign named in the query's ESCAPE
    // clause. For example, a_1 becomes a\_1, and 50% becomes 50\%.
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

// Accepts _id2 and refuses an empty name, 2id and a-b. Only the characters are tested, so an SQL
// keyword passes here. The casts matter because isalpha and isalnum are undefined for negative
// char values.
bool IsPlainIdentifier(const std::string& name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

// The lock makes two first callers share one instance. The pointer stays owned by the slot:
// callers must not delete it, and it is dead after ResetForTesting.
DBHelper* DBHelper::shareInstance() {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  if (!SharedDb()) {
    // The rows hold tokens and keys: the folder is the user's alone.
    const std::string folder = GetDocumentsPath();
    lb::MakeDirs(folder);
    ::chmod(folder.c_str(), 0700);
    SharedDb() = std::make_unique<DBHelper>(folder + "/ORVIKINFO.sqlite");
  }
  return SharedDb().get();
}

void DBHelper::ResetForTesting() { SharedDb().reset(); }

// Only stores the path. The file is opened, and created if absent, by Run at the first operation.
DBHelper::DBHelper(std::string path) : path_(std::move(path)) {}

// Takes the non-recursive mutex for the whole open, run and close, so calling it again from inside
// would deadlock. Methods that need several operations, such as createTable, call it one after
// another. Any failure stops the remaining statements and leaves rows as an empty array.
bool DBHelper::Run(const std::vector<Statement>& statements, bool transaction, Dict* rows, const char* operation) {
  std::lock_guard<std::mutex> guard(queue_);
  if (rows) *rows = Dict::array();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    OrvikLogf("%s*** sql is %s and database errorMessage = %s", operation,
              statements.empty() ? "" : statements[0].sql.c_str(), db ? sqlite3_errmsg(db) : "cannot open");
    // SQLite usually hands back a connection even when opening failed, and it has to be closed to
    // free it. Closing a null one does nothing.
    sqlite3_close(db);
    return false;
  }
  ::chmod(path_.c_str(), 0600);
  // Without a transaction each statement commits on its own. When BEGIN itself fails, ok is false
  // and the loop below runs nothing.
  bool ok = !transaction || sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  std::string failedSql = ok ? std::string() : "BEGIN";
  for (size_t s = 0; ok && s < statements.size(); ++s) {
    const Statement& st = statements[s];
    sqlite3_stmt* stmt = nullptr;
    ok = sqlite3_prepare_v2(db, st.sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
    // Arguments are bound in array order to the ? marks from left to right, so the callers must
    // append values in the order they write the marks. After the first failed bind the rest are
    // skipped.
    if (ok && st.arguments.is_array()) {
      int index = 1;
      for (const Dict& v : st.arguments) ok = ok && Bind(stmt, index++, v);
    }
    // Steps until SQLite reports done, even when rows are not wanted, because a statement left
    // halfway has not finished its work. Any code other than a row or done is a failure.
    while (ok) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        // Only the last statement delivers rows; those of earlier ones are stepped over and
        // dropped.
        if (rows && s + 1 == statements.size()) rows->push_back(ReadRow(stmt));
        continue;
      }
      ok = rc == SQLITE_DONE;
      break;
    }
    // Runs on failure too, since an unfinished statement would keep the connection from closing.
    // Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(stmt);
    if (!ok) failedSql = st.sql;
  }
  // Logging comes before ROLLBACK, because the next call on the connection would replace the error
  // message. Rows read before the failure are discarded, so a caller gets no partial result.
  if (!ok) {
    // The statement and the database's words, never the bound values.
    OrvikLogf("%s*** sql is %s and database errorMessage = %s", operation, failedSql.c_str(), sqlite3_errmsg(db));
    if (rows) *rows = Dict::array();
  }
  if (transaction) sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ok;
}

// A failed query and one that matches nothing both give an empty array; the log line is the only
// difference.
Dict DBHelper::sqlQueryOperation(const std::string& sql, const Dict& arguments) {
  Dict rows;
  Run({{sql, arguments}}, false, &rows, "-[DBHelper sqlQueryOperation:arguments:]");
  return rows;
}

bool DBHelper::sqlUpdateOperation(const std::string& sql, const Dict& arguments) {
  return Run({{sql, arguments}}, false, nullptr, "-[DBHelper sqlUpdateOperation:arugments:]");
}

Dict DBHelper::query(const std::string& sql) { return sqlQueryOperation(sql, Dict::array()); }

// Reads the CREATE text SQLite keeps in sqlite_master. MigrateOrCreate searches that text to
// recognise an older layout, so its wording matters beyond mere existence.
std::optional<std::string> DBHelper::tableSql(const std::string& table) {
  if (table.empty()) return std::nullopt;
  Dict rows = sqlQueryOperation("select sql from sqlite_master where tbl_name=? and type='table'", Dict::array({table}));
  if (rows.empty() || !rows[0]["sql"].is_string()) return std::nullopt;
  return rows[0]["sql"].get<std::string>();
}

namespace {
// Checks the schema and fills both outputs. The type must be exactly text or integer because it is
// joined into the SQL like the name. JSON objects iterate in key order, so columns come out
// alphabetically, not in the order of declaration. On false the outputs may be partly filled.
bool SchemaNames(const Dict& schema, std::string* table, std::vector<std::pair<std::string, std::string>>* columns) {
  if (!schema.is_object() || !schema.contains("tableName") || !schema["tableName"].is_string()) return false;
  *table = schema["tableName"].get<std::string>();
  if (!IsPlainIdentifier(*table)) return false;
  if (!schema.contains("structure") || !schema["structure"].is_object()) return false;
  for (auto& [name, type] : schema["structure"].items()) {
    const std::string t = type.is_string() ? type.get<std::string>() : "";
    if (!IsPlainIdentifier(name) || (t != "text" && t != "integer")) return false;
    columns->emplace_back(name, t);
  }
  return !columns->empty();
}
}  // namespace

// Expects schema, table and columns to exist in the calling method, fills the last two and returns
// ret from that method when the check fails.
#define DB_NAMES_OR(ret, op)                                                              \
  do {                                                                                    \
    if (!SchemaNames(schema, &table, &columns)) {                                         \
      OrvikLogf("%s*** refused: a table or column name is not a plain identifier", op);   \
      return ret;                                                                         \
    }                                                                                     \
  } while (0)

namespace {
// "CREATE TABLE <prefix><table>(definitions[, PRIMARY KEY(...)][, additions])";
// none when a key column or an addition is not what the code declares.
std::optional<std::string> CreateStatement(const Dict& schema, const std::string& table,
                                           const std::vector<std::pair<std::string, std::string>>& columns,
                                           const char* prefix) {
  // Structure {"id":"integer","name":"text"} with key ["id"] on table T gives T(id integer, name
  // text, PRIMARY KEY(id)) after the prefix. The key columns are joined by a bare comma, a
  // spelling MessageDBHelper's search for an older key relies on.
  std::vector<std::string> defs;
  for (const auto& [name, type] : columns) defs.push_back(name + " " + type);
  if (schema.contains("primaryKey") && schema["primaryKey"].is_array() && !schema["primaryKey"].empty()) {
    std::vector<std::string> key;
    for (const Dict& k : schema["primaryKey"]) {
      if (!k.is_string() || !IsPlainIdentifier(k.get<std::string>())) return std::nullopt;
      key.push_back(k.get<std::string>());
    }
    defs.push_back("PRIMARY KEY(" + Joined(key, ",") + ")");
  }
  // Table constraints the code itself declares (never outside text): one
  // clause each, so no clause can end the statement or open another.
  if (schema.contains("addtion") && schema["addtion"].is_array()) {
    for (const Dict& a : schema["addtion"]) {
      if (!a.is_string()) return std::nullopt;
      const std::string clause = a.get<std::string>();
      // Refuses a clause with a semicolon, a quote or a hyphen; even a single hyphen is enough,
      // which also rules out the -- comment.
      if (clause.empty() || clause.find_first_of(";'\"-") != std::string::npos) return std::nullopt;
      defs.push_back(clause);
    }
  }
  return std::string(prefix) + table + "(" + Joined(defs, ", ") + ")";
}
}  // namespace

// Checks the stored table first, because CREATE TABLE IF NOT EXISTS would leave an existing one
// untouched. For an existing table only absent columns are added; a changed primary key or
// constraint is not applied, which takes migrateTable.
bool DBHelper::createTable(const Dict& schema) {
  std::string table;
  std::vector<std::pair<std::string, std::string>> columns;
  DB_NAMES_OR(false, "-[DBHelper createTable:]");
  std::optional<std::string> stored = tableSql(table);
  if (!stored || stored->empty()) {
    std::optional<std::string> sql = CreateStatement(schema, table, columns, "CREATE TABLE IF NOT EXISTS ");
    if (!sql) {
      OrvikLogf("-[DBHelper createTable:]*** refused: a key column or a constraint of %s is malformed", table.c_str());
      return false;
    }
    return sqlUpdateOperation(*sql, Dict::array());
  }
  // Exact names: a column whose name is part of another's is still added.
  Dict info = query("PRAGMA table_info(" + table + ")");
  bool all = true;
  for (const auto& [name, type] : columns) {
    bool present = false;
    for (const Dict& c : info) present = present || (c.contains("name") && c["name"] == name);
    // The call stands before && all on purpose: with the operands swapped, one failed column would
    // keep the later ones from being tried.
    if (!present) all = sqlUpdateOperation("ALTER TABLE " + table + " ADD " + name + " " + type, Dict::array()) && all;
  }
  return all;
}

// OR REPLACE deletes a row with the same primary key and writes a new one. Columns not given here
// therefore become NULL instead of keeping their old values; use update to change single columns.
// Keys of the row outside the structure are ignored.
bool DBHelper::insert(const Dict& schema, const Dict& row) {
  std::string table;
  std::vector<std::pair<std::string, std::string>> columns;
  DB_NAMES_OR(false, "-[DBHelper insert:data:]");
  std::vector<std::string> names, marks;
  Dict args = Dict::array();
  for (const auto& [name, type] : columns) {
    // A null value is left out like an absent one, which stores NULL all the same. If nothing
    // remains, the insert is refused.
    if (!row.is_object() || !row.contains(name) || row[name].is_null()) continue;
    names.push_back(name);
    marks.push_back("?");
    args.push_back(row[name]);
  }
  if (names.empty()) return false;
  return sqlUpdateOperation("INSERT OR REPLACE INTO " + table + "(" + Joined(names, ",") + ") VALUES (" +
                                Joined(marks, ",") + ")",
                            args);
}

// A null or empty condition selects every row. The terms are joined by AND, and a malformed name
// anywhere returns an empty array instead of running a wider query.
Dict DBHelper::query(const std::string& table, const Dict& condition, const Dict& order) {
  if (!IsPlainIdentifier(table)) {
    OrvikLogf("-[DBHelper query:target:condiction:order:]*** refused: the table name is not a plain identifier");
    return Dict::array();
  }
  std::string sql = "SELECT * FROM " + table + " ";
  Dict args = Dict::array();
  if (condition.is_object() && !condition.empty()) {
    std::vector<std::string> terms;
    for (auto& [column, value] : condition.items()) {
      if (!IsPlainIdentifier(column)) {
        OrvikLogf("-[DBHelper query:target:condiction:order:]*** refused: a condition column is not a plain identifier");
        return Dict::array();
      }
      // For {"messageId":["a_1","b"],"openId":"x"} the text becomes WHERE (messageId like ? OR
      // messageId like ?) AND openId = ?, each like with its ESCAPE clause, and the bound values
      // are a\_1, b and x. A single value uses = and so compares text with its case, unlike the
      // list.
      if (value.is_array()) {
        // No value can match an empty list.
        if (value.empty()) return Dict::array();
        std::vector<std::string> any;
        for (const Dict& v : value) {
          any.push_back(column + " like ? ESCAPE '\\'");
          args.push_back(v.is_string() ? Dict(LikeLiteral(v.get<std::string>())) : v);
        }
        terms.push_back("(" + Joined(any, " OR ") + ")");
      } else {
        terms.push_back(column + " = ?");
        args.push_back(value);
      }
    }
    sql += "WHERE " + Joined(terms, " AND ");
  }
  if (order.is_object() && order.contains("by") && order["by"].is_string()) {
    const std::string by = order["by"].get<std::string>();
    const std::string type = order.contains("type") && order["type"].is_string() ? order["type"].get<std::string>() : "";
    // The direction is joined into the text, so only the lower-case words asc and desc are taken.
    // Without one SQLite sorts ascending.
    if (!IsPlainIdentifier(by) || !(type.empty() || type == "desc" || type == "asc")) return Dict::array();
    sql += " ORDER BY " + by + (type.empty() ? "" : " " + type);
  }
  return sqlQueryOperation(sql, args);
}

// Returns true when the statement ran, even if no row matched. Unlike in insert, a null value is
// kept and sets its column to NULL.
bool DBHelper::update(const Dict& schema, const Dict& values, const Dict& condition) {
  std::string table;
  std::vector<std::pair<std::string, std::string>> columns;
  DB_NAMES_OR(false, "-[DBHelper update:newData:condiction:]");
  if (!condition.is_object() || condition.empty()) return false;
  std::vector<std::string> sets, terms;
  Dict args = Dict::array();
  for (const auto& [name, type] : columns) {
    if (!values.is_object() || !values.contains(name)) continue;
    sets.push_back(name + " = ?");
    args.push_back(values[name]);
  }
  if (sets.empty()) return false;
  // The condition's values are appended after the new values, because the SET marks come before
  // the WHERE marks in the statement.
  for (auto& [column, value] : condition.items()) {
    if (!IsPlainIdentifier(column)) return false;
    terms.push_back(column + " = ?");
    args.push_back(value);
  }
  return sqlUpdateOperation("UPDATE " + table + " SET " + Joined(sets, ",") + " WHERE " + Joined(terms, " AND "), args);
}

// A malformed column returns before any SQL runs. Leaving out just that term would widen the
// delete to more rows.
bool DBHelper::remove(const std::string& table, const Dict& condition) {
  if (!IsPlainIdentifier(table)) return false;
  std::string sql = "DELETE FROM " + table;
  Dict args = Dict::array();
  if (condition.is_object() && !condition.empty()) {
    std::vector<std::string> terms;
    for (auto& [column, value] : condition.items()) {
      if (!IsPlainIdentifier(column)) return false;
      terms.push_back(column + " = ?");
      args.push_back(value);
    }
    sql += " WHERE " + Joined(terms, " AND ");
  }
  return sqlUpdateOperation(sql, args);
}

// Renames the table, creates the new one, copies the shared columns and drops the old one. Columns
// the new schema does not name are lost with the old table.
bool DBHelper::migrateTable(const Dict& schema) {
  std::string table;
  std::vector<std::pair<std::string, std::string>> columns;
  DB_NAMES_OR(false, "-[OrvikDBHelper migrateTable]");
  std::optional<std::string> create = CreateStatement(schema, table, columns, "CREATE TABLE ");
  if (!create) return false;
  // The rows move by column name: an older table has its own column order
  // (and may lack later columns), so a copy by position would put values
  // into the wrong columns. Columns the old table lacks stay NULL.
  std::vector<std::string> common;
  const Dict info = query("PRAGMA table_info(" + table + ")");
  for (const auto& [name, type] : columns) {
    for (const Dict& c : info)
      if (c.contains("name") && c["name"] == name) common.push_back(name);
  }
  // With no shared column there is nothing to copy, and dropping the old table would lose its
  // rows. This is also the result when the table does not exist.
  if (common.empty()) {
    OrvikLogf("-[OrvikDBHelper migrateTable]*** %s shares no column with its schema: kept as it is", table.c_str());
    return false;
  }
  const std::string names = Joined(common, ",");
  const Dict none = Dict::array();
  // The rename has to come first to free the name for the plain CREATE TABLE, and the drop last,
  // once the rows are copied. SQLite can roll back table changes too, so a failed step brings the
  // old table back under its own name.
  return Run({{"ALTER TABLE " + table + " RENAME TO " + table + "_old", none},
              {*create, none},
              {"insert into " + table + "(" + names + ") select " + names + " from " + table + "_old", none},
              {"drop table " + table + "_old", none}},
             true, nullptr, "-[OrvikDBHelper migrateTable]");
}

// [SECTION] OrvikDBHelper and the table helpers

void OrvikDBHelper::Declare(const std::string& table, const Dict& columns, const std::vector<std::string>& primaryKey,
                            const std::vector<std::string>& addtion, bool create) {
  tableName = table;
  structure = columns;
  schema = Dict{{"tableName", table}, {"structure", columns}};
  if (!primaryKey.empty()) schema["primaryKey"] = primaryKey;
  if (!addtion.empty()) schema["addtion"] = addtion;
  // Fetched at declaration, so the shared database exists before any other method of the helper
  // uses the pointer.
  dbHelper = DBHelper::shareInstance();
  if (create) dbHelper->createTable(schema);
}

// The mark is searched as a plain substring of the whole stored statement, table and column names
// included. It must not occur in the statement the current schema produces, or the table would be
// rebuilt each time the helper is made.
void OrvikDBHelper::MigrateOrCreate(const std::string& olderLayoutMark) {
  std::optional<std::string> stored = dbHelper->tableSql(tableName);
  if (stored && stored->find(olderLayoutMark) != std::string::npos) {
    OrvikLogf("-[OrvikDBHelper migrateTable]*** %s has an older layout: migrated", tableName.c_str());
    // A finished migration has every declared column already. After a failed one, control falls
    // through to createTable, which still adds the missing columns under the old key.
    if (migrateTable()) return;
  }
  dbHelper->createTable(schema);
}

Dict OrvikDBHelper::query(const std::string& sql) { return dbHelper->query(sql); }
Dict OrvikDBHelper::query(const Dict& condition, const Dict& order) {
  return dbHelper->query(tableName, condition, order);
}
bool OrvikDBHelper::insert(const Dict& row) { return dbHelper->insert(schema, row); }
bool OrvikDBHelper::update(const Dict& values, const Dict& condition) {
  return dbHelper->update(schema, values, condition);
}
bool OrvikDBHelper::deleteWith(const Dict& condition) { return dbHelper->remove(tableName, condition); }
bool OrvikDBHelper::migrateTable() { return dbHelper->migrateTable(schema); }

// Finds the newest time first, then updates by that value rather than by row. With times 100, 200
// and 200, both rows at 200 change.
bool OrvikDBHelper::updateWith(const Dict& values) {
  Dict rows = query(Dict::object(), Dict{{"by", "updateTime"}, {"type", "desc"}});
  if (rows.empty()) return false;
  int64_t newest = rows[0].contains("updateTime") && rows[0]["updateTime"].is_number_integer()
                       ? rows[0]["updateTime"].get<int64_t>()
                       : 0;
  return update(values, Dict{{"updateTime", newest}});
}

namespace {

// The flag chooses between refresh token columns and pay token columns with user_id. Both sets
// include updateTime, which updateWith needs.
Dict LoginColumns(bool nr) {
  Dict c = {{"openId", "text"},          {"platform", "integer"},       {"pf", "text"},
            {"pfKey", "text"},           {"flag", "integer"},           {"accessTokenType", "integer"},
            {"accessTokenValue", "text"}, {"accessTokenExpiration", "integer"}, {"updateTime", "integer"}};
  if (nr) {
    c["refreshTokenType"] = "integer";
    c["refreshTokenValue"] = "text";
    c["refreshTokenExpiration"] = "integer";
  } else {
    c["user_id"] = "text";
    c["payTokenType"] = "integer";
    c["payTokenValue"] = "text";
    c["payTokenExpiration"] = "integer";
  }
  return c;
}

}  // namespace

GuestDBHelper* GuestDBHelper::shareInstance() { return TableHelperShared<GuestDBHelper>(); }
// openId is the primary key, so inserting a login for a known openId replaces its row, while
// another openId gets a row of its own.
GuestDBHelper::GuestDBHelper() { Declare("GUESTLOGININFO", LoginColumns(false), {"openId"}); }
LumoDBHelper* LumoDBHelper::shareInstance() { return TableHelperShared<LumoDBHelper>(); }
LumoDBHelper::LumoDBHelper() { Declare("LUMOLOGININFO", LoginColumns(false), {"openId"}); }
NRDBHelper* NRDBHelper::shareInstance() { return TableHelperShared<NRDBHelper>(); }
NRDBHelper::NRDBHelper() { Declare("NRLOGININFO", LoginColumns(true), {"openId"}); }

const std::vector<std::string>& PermissionDBHeper::PermissionColumns() {
  // The server grants seven calls; the push statistics call is the seventh.
  static const std::vector<std::string> columns = {"LQLoginLumo",      "LQLoginNR",
                                                   "LQSendToLumo",     "LQSendToPalaver",
                                                   "LQSendToPalaverWithPhoto", "LQRefreshNRToken",
                                                   "LQPushOrvik"};
  return columns;
}

PermissionDBHeper* PermissionDBHeper::shareInstance() { return TableHelperShared<PermissionDBHeper>(); }
// The table has no primary key, so a second insert would add a row instead of replacing the first.
// The flag in the defaults is what keeps this to one insert. It is set only after the insert
// succeeded, so a failure is tried again when the helper is next made. The row starts with 0 for
// every call.
PermissionDBHeper::PermissionDBHeper() {
  Dict columns = {{"updateTime", "integer"}};
  for (const std::string& c : PermissionColumns()) columns[c] = "integer";
  Declare("ORVIKPERMISSIONINFO", columns, {});
  lb::Defaults& defaults = lb::Defaults::Standard();
  if (defaults.GetBool("ORVIKPermissionInited")) return;
  Dict row = {{"updateTime", static_cast<int64_t>(std::time(nullptr))}};
  for (const std::string& c : PermissionColumns()) row[c] = 0;
  if (insert(row)) {
    defaults.SetBool("ORVIKPermissionInited", true);
    defaults.Synchronize();
  }
}

AdvertisementPicDBHelper* AdvertisementPicDBHelper::shareInstance() { return TableHelperShared<AdvertisementPicDBHelper>(); }
AdvertisementPicDBHelper::AdvertisementPicDBHelper() {
  Declare("ADPICINFO",
          {{"picUrl", "text"}, {"screenDir", "integer"}, {"hashValue", "text"}, {"messageId", "text"},
           {"picName", "text"}, {"localHashValue", "text"}, {"picStatus", "text"}},
          {"hashValue", "messageId"});
}

MessageDBHelper* MessageDBHelper::shareInstance() { return TableHelperShared<MessageDBHelper>(); }
MessageDBHelper::MessageDBHelper() {
  // Passes false for create, so the table is left alone until MigrateOrCreate has looked at its
  // stored statement.
  Declare("MESSAGEINFO",
          {{"messageId", "text"}, {"appid", "text"}, {"messageContent", "text"}, {"messageUrl", "text"},
           {"messageTitle", "text"}, {"messageType", "integer"}, {"showTime", "integer"}, {"noticeType", "integer"},
           {"showStyle", "integer"}, {"beginTime", "integer"}, {"endTime", "integer"}, {"updateTime", "integer"},
           {"openId", "text"}, {"scene", "text"}, {"contentType", "integer"}, {"contentUrl", "text"}},
          {"messageId", "openId"}, {}, false);
  // An earlier version keyed a notice by its id alone, so one account's
  // copy replaced another's.
  static const std::string idOnlyKey = "PRIMARY KEY(messageId)";
  // The closing bracket in the mark tells the layouts apart: the current key reads PRIMARY
  // KEY(messageId,openId), where a comma follows messageId, so a migrated table is not matched
  // again.
  MigrateOrCreate(idOnlyKey);
}

PicDBHelper* PicDBHelper::shareInstance() { return TableHelperShared<PicDBHelper>(); }
PicDBHelper::PicDBHelper() {
  Declare("PICINFO",
          {{"picUrl", "text"}, {"screenDir", "integer"}, {"hashValue", "text"}, {"messageId", "text"},
           {"picName", "text"}, {"localHashValue", "text"}, {"picStatus", "text"}},
          {"hashValue", "messageId"}, {}, false);
  // Test builds wrote a table of another layout, whose statement names it.
  MigrateOrCreate("test");
}

// The helpers go before the database because they point into it. Pointers obtained earlier from
// any shareInstance are dead afterwards and must be fetched again.
void ResetTableHelpersForTesting() {
  TableHelperSlot<MessageDBHelper>().reset();
  TableHelperSlot<PicDBHelper>().reset();
  TableHelperSlot<AdvertisementDBHelper>().reset();
  TableHelperSlot<GuestDBHelper>().reset();
  TableHelperSlot<LumoDBHelper>().reset();
  TableHelperSlot<NRDBHelper>().reset();
  TableHelperSlot<PermissionDBHeper>().reset();
  TableHelperSlot<AdvertisementPicDBHelper>().reset();
  DBHelper::ResetForTesting();
}
