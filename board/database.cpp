// What both databases share: the values of a row read back.
#include <charconv>

#include "board/database.h"

namespace korrandel::board {

// from_chars stops at the first character it cannot use, so the end check is what refuses "12a";
// an empty text fails with an error, and a NULL has already thrown in Text.
std::int64_t Row::Int(std::size_t column) const {
  const std::string& text = Text(column);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw DatabaseError("the database gave \"" + text + "\" for a number");
  }
  return number;
}

// A column past the row's end throws std::out_of_range from at().
const std::string& Row::Text(std::size_t column) const {
  const std::optional<std::string>& value = values.at(column);
  if (!value) {
    throw DatabaseError("the database gave NULL for a value");
  }
  return *value;
}

}  // namespace korrandel::board
