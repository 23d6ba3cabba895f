#include "input/speed_text.h"

#include <algorithm>
#include <string>

#include "game/game_error.h"

namespace korrandel {

namespace {

constexpr std::int32_t kLowest = -32768;  // the 16-bit range the game counts in
constexpr std::int32_t kHighest = 32767;
// Whole parts above this are out of range whatever follows; counting stops
// there so that a long run of digits cannot overflow.
constexpr std::int32_t kCountLimit = 100000;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A text longer than this, in characters, is quoted by its beginning, so that
// the message box stays the size of a message.
constexpr std::size_t kQuotedCharacters = 24;

bool StartsCharacter(char c) {
  // UTF-8: every byte but the continuation bytes 10xxxxxx begins a character.
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

[[noreturn]] void Reject(std::string_view text, std::string_view boxName) {
  std::string message(boxName);
  message += ": \"";
  message += SpeedTextInMessage(text);
  message += "\" is not a number from -32768 to 32767";
  throw GameError(message);
}

}  // namespace

std::string SpeedTextInMessage(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (StartsCharacter(text[at]) && ++characters > kQuotedCharacters) {
      return std::string(text.substr(0, at)) + "…";
    }
  }
  return std::string(text);
}

std::int16_t SpeedFromText(std::string_view text, std::string_view boxName) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }

  std::int32_t whole = 0;
  std::size_t digits = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
    whole = std::min(whole * 10 + (text[at] - '0'), kCountLimit);
  }

  // The fraction matters only as below, at or above one half.
  int firstFractionDigit = 0;
  bool moreAfterFirst = false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    for (std::size_t place = 0; at < text.size() && IsDigit(text[at]); ++at, ++place, ++digits) {
      if (place == 0) {
        firstFractionDigit = text[at] - '0';
      } else if (text[at] != '0') {
        moreAfterFirst = true;
      }
    }
  }

  while (at < text.size() && IsBlank(text[at])) {
    ++at;
  }
  if (digits == 0 || at != text.size()) {
    Reject(text, boxName);
  }

  const bool roundUp =
      firstFractionDigit > 5 || (firstFractionDigit == 5 && (moreAfterFirst || whole % 2 == 1));
  const std::int32_t magnitude = whole + (roundUp ? 1 : 0);
  const std::int32_t value = negative ? -magnitude : magnitude;
  if (value < kLowest || value > kHighest) {
    Reject(text, boxName);
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace korrandel
