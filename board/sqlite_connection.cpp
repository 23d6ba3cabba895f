// The board's database in one SQLite file: written ahead (WAL) and synced at
// every commit, so that a board killed at any moment finds every committed
// transaction whole and nothing of one left open.
#include <sqlite3.h>

#include <string>

#include "board/database.h"

namespace korrandel::board {

namespace {

constexpr Dialect kSqlite{"INTEGER PRIMARY KEY", "BLOB"};
// How long a statement waits for another program that holds the file.
constexpr int kBusyMs = 10000;

class SqliteConnection : public Connection {
 public:
  explicit SqliteConnection(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      // The message belongs to the handle, so it is copied before the close.
      const std::string why = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
      sqlite3_close(db);
      throw DatabaseError("cannot open the database " + file + ": " + why);
    }
    sqlite3_busy_timeout(db, kBusyMs);
    Run("PRAGMA journal_mode=WAL", {});
    Run("PRAGMA synchronous=FULL", {});
    // SQLite checks foreign keys only on connections that ask for it; without this the schema's
    // REFERENCES would not be enforced.
    Run("PRAGMA foreign_keys=ON", {});
  }
  ~SqliteConnection() override { sqlite3_close(db); }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  const Dialect& Names() const override { return kSqlite; }

  Rows Run(std::string_view sql, const std::vector<Value>& values) override {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
      Fail();
    }
    struct Finalize {
      sqlite3_stmt* s;
      ~Finalize() { sqlite3_finalize(s); }
    } finalize{statement};
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string name = "$" + std::to_string(i + 1);
      // SQLite takes $1 as a name and numbers parameters by first appearance, so each value is
      // placed by name. In the games insert of Store::Verify, $2 comes first and has index 1,
      // while $1 comes last and has index 7. Index 0 means that the statement does not use the
      // value.
      const int index = sqlite3_bind_parameter_index(statement, name.c_str());
      if (index == 0) {
        continue;
      }
      int bound = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
        bound = sqlite3_bind_int64(statement, index, *number);
      } else if (const auto* text = std::get_if<std::string>(&values[i])) {
        // SQLITE_TRANSIENT makes SQLite copy the value, so the binding does not depend on how long
        // the caller's string lives.
        bound = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
      } else if (const auto* bytes = std::get_if<Bytes>(&values[i])) {
        bound = sqlite3_bind_blob64(statement, index, bytes->bytes.data(), bytes->bytes.size(),
                                    SQLITE_TRANSIENT);
      } else {
        bound = sqlite3_bind_null(statement, index);
      }
      if (bound != SQLITE_OK) {
        Fail();
      }
    }
    Rows rows;
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) {
        break;
      }
      if (step != SQLITE_ROW) {
        Fail();
      }
      std::vector<std::optional<std::string>> columns;
      const int count = sqlite3_column_count(statement);
      for (int column = 0; column < count; ++column) {
        if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
          columns.emplace_back();
          continue;
        }
        // A number comes out as its decimal text, 42 as "42", and the size is asked after that
        // conversion. A blob of no length gives a null pointer, kept as an empty string and so
        // distinct from NULL's empty optional.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        columns.emplace_back(data == nullptr ? std::string() : std::string(data, size));
      }
      rows.emplace_back(std::move(columns));
    }
    return rows;
  }

  std::int64_t Changed() override { return sqlite3_changes64(db); }
  // Takes the write lock at the start, so no other writer can come between a transaction's reads
  // and its writes.
  void Begin() override { Run("BEGIN IMMEDIATE", {}); }
  void Commit() override { Run("COMMIT", {}); }
  // Some errors make SQLite roll back by itself, leaving nothing open to undo. The result is
  // ignored so that the error being handled stays the one reported.
  void Rollback() override {
    if (sqlite3_get_autocommit(db) == 0) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }

 private:
  [[noreturn]] void Fail() const {
    // The extended code tells a duplicate key from other broken constraints, such as a foreign
    // key.
    const int code = sqlite3_extended_errcode(db);
    throw DatabaseError(std::string("the database: ") + sqlite3_errmsg(db),
                        code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY);
  }

  sqlite3* db = nullptr;
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& file) {
  return std::make_unique<SqliteConnection>(file);
}

}  // namespace korrandel::board
