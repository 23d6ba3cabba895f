// Fuzzing the speed boxes' conversion: any bytes as the text of a box. A text
// is either turned into the nearest whole number in the 16-bit range or
// rejected with the game's own fatal error naming the box; the answer is
// checked against a plain reading of the same text. Anything else (another
// exception, a wrong number, a crash, a sanitizer report) is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/game_error.h"
#include "input/speed_text.h"

namespace {

constexpr std::string_view kBoxName = "fuzzed box";
constexpr std::string_view kBlanks = " \t";
// How close a value may come to a half before the rounding direction is left
// unchecked: a double holds only about 16 significant digits of the text.
constexpr double kTieMargin = 1e-6;

[[noreturn]] void Fault(const char* what, std::string_view text) {
  std::fprintf(stderr, "speed text fault: %s for \"%.*s\"\n", what, static_cast<int>(text.size()),
               text.data());
  __builtin_trap();
}

bool AllDigits(std::string_view part) {
  for (const char c : part) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

// The text without its blanks, when it is a plain decimal number: a sign,
// digits, a point with more digits, at least one digit in all. `half` tells
// whether its fraction is exactly one half (a 5 and nothing but 0s after it).
bool PlainNumber(std::string_view text, std::string& number, bool& half) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return false;
  }
  const std::string_view core = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  std::string_view unsignedPart = core;
  if (unsignedPart.front() == '+' || unsignedPart.front() == '-') {
    unsignedPart.remove_prefix(1);
  }
  const std::size_t point = unsignedPart.find('.');
  const std::string_view whole = unsignedPart.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : unsignedPart.substr(point + 1);
  if (!AllDigits(whole) || !AllDigits(fraction) || whole.size() + fraction.size() == 0) {
    return false;
  }
  number.assign(core);
  half = !fraction.empty() && fraction.front() == '5' &&
         fraction.find_first_not_of('0', 1) == std::string_view::npos;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string number;
  bool half = false;
  const bool plain = PlainNumber(text, number, half);
  // The value the text means, as closely as a double holds it.
  const double meant = plain ? std::strtod(number.c_str(), nullptr) : 0.0;
  const double nearest = std::nearbyint(meant);  // halves to even
  // Exact halves are held exactly and rounded to even by nearbyint; only a
  // text that lies within a hair of a half without being one is left open.
  const bool nearTie = !half && std::fabs(std::fabs(meant - std::trunc(meant)) - 0.5) < kTieMargin;

  try {
    const std::int16_t value = korrandel::SpeedFromText(text, kBoxName);
    if (!plain) {
      Fault("accepted a text that is not a plain number", text);
    }
    if (std::fabs(value - meant) > 0.5 + kTieMargin) {
      Fault("accepted with a value that is not the nearest", text);
    }
    if (!nearTie && value != nearest) {
      Fault("rounded the wrong way", text);
    }
  } catch (const korrandel::GameError& error) {
    if (std::string_view(error.what()).find(kBoxName) == std::string_view::npos) {
      Fault("rejected without naming the box", text);
    }
    const bool inRange = nearest >= -32768.0 && nearest <= 32767.0;
    if (plain && inRange && !nearTie) {
      Fault("rejected a plain number in range", text);
    }
  } catch (...) {
    Fault("threw something other than GameError", text);
  }
  return 0;
}
