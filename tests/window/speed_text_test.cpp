// The speed boxes' texts: the numbers they give and the texts they refuse.
#include "window/speed_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "game/game_error.h"

namespace korrandel {
namespace {

// A case's name spelled out from its text: runs of letters and digits as they
// are, every other character by its name, so that "4.5" and "4,5" stay apart.
struct SpelledText {
  // Takes any case type with a `text` member, so that both tables below share it. GoogleTest wants
  // names that are unique in a suite and made of letters, digits and underscores, hence the
  // spelling out: "4.5" becomes "4_point_5" and "- 4" becomes "minus_blank_4".
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    const std::string_view text = info.param.text;
    // An empty text would otherwise give an empty name, which GoogleTest refuses.
    if (text.empty()) {
      return "empty";
    }
    std::string name;
    bool inWord = false;
    for (const char ch : text) {
      // isalnum is undefined for negative values, which a plain char may hold for bytes from 0x80
      // up; the second test below keeps such bytes out whatever the C locale calls a letter.
      const auto byte = static_cast<unsigned char>(ch);
      if (std::isalnum(byte) != 0 && byte < 0x80) {
        // Only the first character of a run gets an underscore before it, so "12" stays whole
        // while the 5 of "4.5" is set off from "point".
        if (!inWord && !name.empty()) {
          name += '_';
        }
        name += ch;
        inWord = true;
        continue;
      }
      if (!name.empty()) {
        name += '_';
      }
      inWord = false;
      switch (ch) {
        case ' ':
          name += "blank";
          break;
        case '\t':
          name += "tab";
          break;
        case '.':
          name += "point";
          break;
        case ',':
          name += "comma";
          break;
        case '-':
          name += "minus";
          break;
        case '+':
          name += "plus";
          break;
        default:
          // Works byte by byte, so a character of several bytes gives several parts: the
          // full-width ４ in UTF-8 becomes "x239_x188_x148".
          name += "x" + std::to_string(byte);
      }
    }
    return name;
  }
};

struct Accepted {
  const char* text;
  std::int16_t value;
};

class SpeedTextAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(SpeedTextAccepts, GivesTheRoundedNumber) {
  EXPECT_EQ(SpeedFromText(GetParam().text, "bar speed"), GetParam().value)
      << "text \"" << GetParam().text << "\"";
}

// Halves go to the even neighbour: 4.5 gives 4, 5.5 gives 6 and -2.5 gives -2, while 4.50000001 is
// past the half and gives 5. The range is judged after rounding, so 32767.4 and -32768.5 still fit
// in 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, SpeedTextAccepts,
    ::testing::Values(Accepted{"4", 4}, Accepted{"0", 0}, Accepted{"-4", -4}, Accepted{"+7", 7},
                      Accepted{"  12\t", 12}, Accepted{"\t-3 ", -3}, Accepted{"007", 7},
                      Accepted{"4.5", 4}, Accepted{"5.5", 6}, Accepted{"0.5", 0},
                      Accepted{"1.5", 2}, Accepted{"-0.5", 0}, Accepted{"-1.5", -2},
                      Accepted{"-2.5", -2}, Accepted{"4.50000001", 5}, Accepted{"4.49999", 4},
                      Accepted{"4.6", 5}, Accepted{"-4.6", -5}, Accepted{".5", 0},
                      Accepted{".6", 1}, Accepted{"3.", 3}, Accepted{"32767", 32767},
                      Accepted{"32767.4", 32767}, Accepted{"-32768", -32768},
                      Accepted{"-32768.5", -32768}, Accepted{"000000000000000001", 1}),
    SpelledText());

struct Refused {
  const char* text;
  const char* why;  // part of the message
};

class SpeedTextRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(SpeedTextRefuses, ThrowsNamingTheBoxAndTheText) {
  // A std::string, so that the quotes can be joined to it below and the message searched for the
  // text exactly as typed, blanks included.
  const std::string text = GetParam().text;
  try {
    SpeedFromText(text, "玉速度 (ball speed)");
    // Reached only if nothing was thrown. An exception of another type passes the handler and
    // fails the test in GoogleTest itself.
    FAIL() << "accepted \"" << text << "\"";
  } catch (const GameError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("玉速度 (ball speed)"), std::string::npos) << message;
    EXPECT_NE(message.find("\"" + text + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().why), std::string::npos) << message;
  }
}

// Exponents, hex, grouping and decimal commas are refused as not being numbers, whereas a plain
// number of twenty digits is one and is only out of range. At the edges 32767.5 rounds to the even
// 32768 and -32768.6 to -32769, both one step too far.
INSTANTIATE_TEST_SUITE_P(
    Table, SpeedTextRefuses,
    ::testing::Values(Refused{"", "not a number"}, Refused{"   ", "not a number"},
                      Refused{"abc", "not a number"}, Refused{"4a", "not a number"},
                      Refused{"x4", "not a number"}, Refused{"-", "not a number"},
                      Refused{"+", "not a number"}, Refused{".", "not a number"},
                      Refused{"1e3", "not a number"}, Refused{"1E3", "not a number"},
                      Refused{"1,000", "not a number"}, Refused{"4,5", "not a number"},
                      Refused{"1 000", "not a number"}, Refused{"--4", "not a number"},
                      Refused{"- 4", "not a number"}, Refused{"4.5.6", "not a number"},
                      Refused{"0x10", "not a number"}, Refused{"４", "not a number"},
                      Refused{"32768", "outside"}, Refused{"32767.5", "outside"},
                      Refused{"-32769", "outside"}, Refused{"-32768.6", "outside"},
                      Refused{"99999999999999999999", "outside"}),
    SpelledText());

}  // namespace
}  // namespace korrandel
