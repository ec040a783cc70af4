// The game SDK's local database: one SQLite file, Documents/ORVIKINFO.sqlite
// (0600), turned into statements from dictionaries (JSON objects):
//
//   schema     {"tableName": T, "structure": {column: "text"|"integer"},
//               "primaryKey": [columns]}
//   row        {column: value}; columns of the structure only
//   condition  {column: value or [values]}; an array matches any of its
//              values, case-insensitively
//   order      {"by": column, "type": "desc"|"asc"}
//
// Values only ever travel as bound arguments. Table and column names must
// be plain identifiers ([A-Za-z_][A-Za-z0-9_]*): any other fails the
// statement with a log line, so no term of a condition is ever dropped.
// One mutex is the database queue: each operation opens, runs and closes
// inside it; an operation must not be started from inside another.
//
// [SECTION] DBHelper
// [SECTION] OrvikDBHelper and the table helpers
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using Dict = nlohmann::json;

// [SECTION] DBHelper

class DBHelper {
 public:
  static DBHelper* shareInstance();
  // Tests: the next shareInstance opens the current data folder's file.
  static void ResetForTesting();

  explicit DBHelper(std::string path);

  // Creates the table, or adds the columns the stored table lacks (exact
  // names); YES only when every statement succeeded.
  bool createTable(const Dict& schema);
  // The stored CREATE text; nullopt when the table does not exist.
  std::optional<std::string> tableSql(const std::string& table);
  bool insert(const Dict& schema, const Dict& row);
  // Rows as an array of objects (text as strings, integers as numbers,
  // NULL as null); empty on any failure.
  Dict query(const std::string& sql);
  Dict query(const std::string& table, const Dict& condition, const Dict& order);
  // NO without a condition: an UPDATE must name its rows.
  bool update(const Dict& schema, const Dict& values, const Dict& condition);
  // A null condition deletes every row.
  bool remove(const std::string& table, const Dict& condition);
  Dict sqlQueryOperation(const std::string& sql, const Dict& arguments);
  bool sqlUpdateOperation(const std::string& sql, const Dict& arguments);
  // Rebuilds the table under `schema`, copying the rows by position, all in
  // one transaction: when the copy fails the old table stays as it was.
  bool migrateTable(const Dict& schema);

  const std::string& path() const { return path_; }

 private:
  struct Statement {
    std::string sql;
    Dict arguments;
  };
  // Runs the statements in order on one connection; with `transaction` all
  // or none take effect. Rows of the last statement go to `rows`.
  bool Run(const std::vector<Statement>& statements, bool transaction, Dict* rows, const char* operation);

  std::mutex queue_;
  std::string path_;
};

bool IsPlainIdentifier(const std::string& name);

// [SECTION] OrvikDBHelper and the table helpers

class OrvikDBHelper {
 public:
  virtual ~OrvikDBHelper() = default;

  Dict query(const std::string& sql);
  Dict query(const Dict& condition, const Dict& order);
  bool insert(const Dict& row);
  bool update(const Dict& values, const Dict& condition);
  // Null deletes every row.
  bool deleteWith(const Dict& condition);
  // Updates the rows with the newest "updateTime"; NO on an empty table.
  bool updateWith(const Dict& values);
  bool migrateTable();

  DBHelper* dbHelper = nullptr;
  Dict schema;
  std::string tableName;
  Dict structure;

 protected:
  // The schema; the table is created (or extended) unless `create` is NO.
  void Declare(const std::string& table, const Dict& columns, const std::vector<std::string>& primaryKey,
               const std::vector<std::string>& addtion = {}, bool create = true);
  // Migrates a stored table whose statement holds `olderLayoutMark`, else
  // creates or extends it.
  void MigrateOrCreate(const std::string& olderLayoutMark);
};

// One helper per class, made on first use under a lock.
template <class H>
std::unique_ptr<H>& TableHelperSlot() {
  static std::unique_ptr<H> helper;
  return helper;
}
template <class H>
H* TableHelperShared() {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  if (!TableHelperSlot<H>()) TableHelperSlot<H>() = std::make_unique<H>();
  return TableHelperSlot<H>().get();
}

// The login tables.
class GuestDBHelper : public OrvikDBHelper {
 public:
  static GuestDBHelper* shareInstance();
  GuestDBHelper();
};
class LumoDBHelper : public OrvikDBHelper {
 public:
  static LumoDBHelper* shareInstance();
  LumoDBHelper();
};
class NRDBHelper : public OrvikDBHelper {
 public:
  static NRDBHelper* shareInstance();
  NRDBHelper();
};
// The calls the SDK server allows: one row, inserted once per install.
class PermissionDBHeper : public OrvikDBHelper {
 public:
  static PermissionDBHeper* shareInstance();
  PermissionDBHeper();
  static const std::vector<std::string>& PermissionColumns();
};
class AdvertisementPicDBHelper : public OrvikDBHelper {
 public:
  static AdvertisementPicDBHelper* shareInstance();
  AdvertisementPicDBHelper();
};
// The stored notices, one row per notice and account.
class MessageDBHelper : public OrvikDBHelper {
 public:
  static MessageDBHelper* shareInstance();
  MessageDBHelper();
};
// The pictures of notices and advertisements, one row per picture and
// message.
class PicDBHelper : public OrvikDBHelper {
 public:
  static PicDBHelper* shareInstance();
  PicDBHelper();
};

// Tests: the helpers are made again over the current database.
void ResetTableHelpersForTesting();
