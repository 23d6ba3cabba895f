// The speed boxes' texts: the numbers they give and the texts they refuse.
#include "input/speed_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "game/game_error.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

// A case's name spelled out from its text: runs of letters and digits as they
// are, every other character by its name, so that "4.5" and "4,5" stay apart.
struct SpelledText {
  // Takes any case type with a `text` member, so both tables below share it. Google Test wants
  // names that are unique and made of letters, digits and underscores: "4.5" becomes "4_point_5"
  // and "- 4" becomes "minus_blank_4".
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    const std::string_view text = info.param.text;
    // The loop below would leave the name empty for this text, and Google Test refuses an empty
    // name.
    if (text.empty()) {
      return "empty";
    }
    std::string name;
    bool inWord = false;
    for (const char ch : text) {
      // A plain char may be negative for bytes from 0x80 up, which std::isalnum must not be given;
      // the unsigned value also gives the number spelled in the default case.
      const auto byte = static_cast<unsigned char>(ch);
      // The bound keeps out bytes that some locale might count as letters, as they may not stand
      // in a test name.
      if (std::isalnum(byte) != 0 && byte < 0x80) {
        // Only the first character of a run gets an underscore before it, so "007" stays "007".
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
          // Works byte by byte, so a character of several bytes gives several parts: a full-width
          // 4 in UTF-8 is spelled "x239_x188_x148".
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

// Texts that are not a number from -32768 to 32767 once rounded: every one
// gives the same message, naming the box and quoting the text.
struct Refused {
  const char* text;
};

class SpeedTextRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(SpeedTextRefuses, ThrowsNamingTheBoxAndTheText) {
  const std::string text = GetParam().text;
  try {
    SpeedFromText(text, "玉速度");
    // Without this a text wrongly accepted would throw nothing and the test would pass.
    FAIL() << "accepted \"" << text << "\"";
  } catch (const GameError& error) {
    EXPECT_EQ(std::string(error.what()),
              "玉速度: \"" + text + "\" is not a number from -32768 to 32767");
  }
}

// The limits mirror the accepted table: 32767.5 is a tie whose even neighbour is 32768, and
// -32768.6 rounds to -32769, so both fall outside. The twenty nines exceed even 64 bits and must
// be refused, not wrapped into the range.
INSTANTIATE_TEST_SUITE_P(Table, SpeedTextRefuses,
                         ::testing::Values(Refused{""}, Refused{"   "}, Refused{"abc"},
                                           Refused{"4a"}, Refused{"x4"}, Refused{"-"}, Refused{"+"},
                                           Refused{"."}, Refused{"1e3"}, Refused{"1E3"},
                                           Refused{"1,000"}, Refused{"4,5"}, Refused{"1 000"},
                                           Refused{"--4"}, Refused{"- 4"}, Refused{"4.5.6"},
                                           Refused{"0x10"}, Refused{"４"}, Refused{"32768"},
                                           Refused{"32767.5"}, Refused{"-32769"},
                                           Refused{"-32768.6"}, Refused{"99999999999999999999"}),
                         SpelledText());

// A long text is quoted by its first 24 characters, never cut inside one.
struct LongTextCase {
  const char* name;
  std::string text;
  // What stands between the quotes in the message, with the "…" included where the text was cut.
  std::string quoted;
};

// The piece is a string and not a char because a full-width digit takes several bytes.
std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

class SpeedTextQuotes : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(SpeedTextQuotes, ByItsBeginning) {
  try {
    SpeedFromText(GetParam().text, "バー速度");
    FAIL() << "accepted";
  } catch (const GameError& error) {
    EXPECT_EQ(std::string(error.what()),
              "バー速度: \"" + GetParam().quoted + "\" is not a number from -32768 to 32767");
  }
}

// Exactly 24 letters are quoted whole and without "…"; the 25th brings the cut. The full-width
// digits show that characters are counted, not bytes: 24 of them are 72 bytes in UTF-8, and a
// limit of 24 bytes would keep only 8.
INSTANTIATE_TEST_SUITE_P(
    Texts, SpeedTextQuotes,
    ::testing::Values(LongTextCase{"twenty four letters", Repeat("a", 24), Repeat("a", 24)},
                      LongTextCase{"twenty five letters", Repeat("a", 25), Repeat("a", 24) + "…"},
                      LongTextCase{"a long run of digits", Repeat("9", 100000),
                                   Repeat("9", 24) + "…"},
                      LongTextCase{"full-width digits", Repeat("４", 30), Repeat("４", 24) + "…"}),
    CaseName());

}  // namespace
}  // namespace korrandel
