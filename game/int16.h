// Checked 16-bit arithmetic. Every member of GameState is a 16-bit signed
// integer, and every sum, difference, product and negation on one is taken in
// 16 bits with a range check: a result outside -32768..32767 is the fatal
// error "Overflow", never a silent wrap.
#pragma once

#include <cstdint>

#include "game/game_error.h"

namespace korrandel {

// The value as a 16-bit integer, or OverflowError.
constexpr std::int16_t Checked16(std::int32_t value) {
  if (value < INT16_MIN || value > INT16_MAX) {
    throw OverflowError();
  }
  return static_cast<std::int16_t>(value);
}

constexpr std::int16_t Add16(std::int16_t a, std::int16_t b) {
  return Checked16(std::int32_t{a} + b);
}
constexpr std::int16_t Sub16(std::int16_t a, std::int16_t b) {
  return Checked16(std::int32_t{a} - b);
}
constexpr std::int16_t Mul16(std::int16_t a, std::int16_t b) {
  return Checked16(std::int32_t{a} * b);
}
constexpr std::int16_t Neg16(std::int16_t a) {
  return Checked16(-std::int32_t{a});
}

}  // namespace korrandel
