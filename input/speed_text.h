// The speed boxes of the settings panel hold free text; this turns such a text
// into the 16-bit whole number the game plays with, or says why it cannot.
// Standard C++ only, shared by the window and the tests' platforms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korrandel {

// The number written in `text`: optional blanks (spaces, tabs), an optional
// sign, decimal digits with an optional decimal fraction ("4", "-2", "+1.5",
// ".5", "3."), optional blanks. A fraction goes to the nearest whole number, a
// half to the even one (4.5 gives 4, 5.5 gives 6, -0.5 gives 0). When the
// text is empty, is not such a number (letters, an exponent, a thousands
// separator) or lies outside -32768 to 32767 after rounding, throws GameError
// `<boxName>: "<text>" is not a number from -32768 to 32767`, quoting a text
// of more than 24 characters by its first 24 and "…".
std::int16_t SpeedFromText(std::string_view text, std::string_view boxName);

// `text` as that message quotes it, without the quotation marks: whole, or its
// first 24 characters and "…". For the window's translations of the message.
std::string SpeedTextInMessage(std::string_view text);

}  // namespace korrandel
