// The board's database, as small as the board needs it: one connection that
// runs statements with their values bound apart from the text, in
// transactions. SQLite in one file (the default) and PostgreSQL stand
// behind it alike; the board's own statements are written once, in the SQL
// both speak (board/store.h), with $1, $2 ... for the values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/game_error.h"

namespace korrandel::board {

// The database could not be reached or refused a statement: the board
// answers 503 while it lasts.
class DatabaseError : public GameError {
 public:
  explicit DatabaseError(const std::string& what, bool uniqueKeyBroken = false)
      : GameError(what), duplicate(uniqueKeyBroken) {}
  // The statement would have made a second row of a unique key.
  bool duplicate;
};

// Bytes kept as they are (a replay's file), not as text.
struct Bytes {
  std::string bytes;
};
// A value bound to a statement: NULL, a whole number, a text or bytes.
using Value = std::variant<std::monostate, std::int64_t, std::string, Bytes>;

// One row of a result; each column NULL or its value as the database gave
// it (a number in decimal, a text or bytes as they are).
class Row {
 public:
  explicit Row(std::vector<std::optional<std::string>> columns) : values(std::move(columns)) {}
  bool IsNull(std::size_t column) const { return !values.at(column).has_value(); }
  std::int64_t Int(std::size_t column) const;
  const std::string& Text(std::size_t column) const;

 private:
  std::vector<std::optional<std::string>> values;
};
using Rows = std::vector<Row>;

// What a dialect names differently in a table's definition.
struct Dialect {
  const char* key;    // a table's own whole-number key, given by the database
  const char* bytes;  // the type of a column of bytes
};

class Connection {
 public:
  virtual ~Connection() = default;
  virtual const Dialect& Names() const = 0;
  // Runs one statement with `values` bound to $1, $2 ...; the rows it gives.
  virtual Rows Run(std::string_view sql, const std::vector<Value>& values = {}) = 0;
  // Rows changed by the last statement run.
  virtual std::int64_t Changed() = 0;
  // A transaction: Begin, then Commit, or Rollback when anything failed.
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
};

// The SQLite database in the file `file`, made when missing.
std::unique_ptr<Connection> OpenSqlite(const std::string& file);
// The PostgreSQL database of the connection text `uri`
// (postgresql://user@host:port/name, or libpq's key=value form).
std::unique_ptr<Connection> OpenPostgres(const std::string& uri);

}  // namespace korrandel::board
