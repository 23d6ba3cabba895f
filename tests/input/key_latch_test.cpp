// The key poll: a key counts while it is down, and a press counts once even
// when it was released before the next poll; while the pointer leads, Left
// and Right count as it holds them. A peek before each poll tells its answer
// and takes nothing from it.
#include "input/key_latch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace korrandel {
namespace {

// A poll, looked at twice beforehand: the peeks must tell the poll's answer.
char PeekAndPoll(KeyLatch& keys, Key key) {
  const bool first = keys.Peek(key);
  const bool second = keys.Peek(key);
  const bool polled = keys.Poll(key);
  EXPECT_EQ(first, polled) << "a peek told another answer than the poll";
  EXPECT_EQ(second, polled) << "a peek took the press";
  return polled ? '1' : '0';
}

// A script of steps on Enter: 'p' press, 'r' release, 'a' all released (the
// window lost the keyboard), 'f' all forgotten (a dialog of the window's own
// had the keys), '?' a poll whose answer is the next character of `answers`
// ('1' active, '0' not).
struct LatchCase {
  const char* name;
  std::string steps;
  std::string answers;
};

class KeyLatchTest : public ::testing::TestWithParam<LatchCase> {};

TEST_P(KeyLatchTest, AnswersEachPoll) {
  KeyLatch keys;
  std::string answers;
  for (const char step : GetParam().steps) {
    switch (step) {
      case 'p':
        keys.Press(Key::Enter);
        break;
      case 'r':
        keys.Release(Key::Enter);
        break;
      case 'a':
        keys.ReleaseAll();
        break;
      case 'f':
        keys.ForgetAll();
        break;
      case '?':
        answers += PeekAndPoll(keys, Key::Enter);
        break;
    }
  }
  EXPECT_EQ(answers, GetParam().answers) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyLatchTest,
    ::testing::Values(LatchCase{"never pressed", "??", "00"},
                      LatchCase{"held across polls", "p???r?", "1110"},
                      LatchCase{"pressed and released between polls", "?pr??", "010"},
                      LatchCase{"two presses between polls count once", "prpr??", "10"},
                      LatchCase{"released while unpolled, then polled", "p?r?", "10"},
                      LatchCase{"window lost the keyboard while held", "p?a??", "100"},
                      LatchCase{"lost the keyboard before the press was polled", "pa??", "10"},
                      LatchCase{"a dialog had the press, not yet polled", "prf??", "00"},
                      LatchCase{"a dialog closed with the key held", "p?f?", "10"},
                      LatchCase{"pressed again after a dialog", "pfp?r?", "10"}),
    CaseName());

TEST(KeyLatchKeysTest, KeepEachKeyApart) {
  KeyLatch keys;
  keys.Press(Key::Left);
  EXPECT_FALSE(keys.Poll(Key::Right));
  EXPECT_FALSE(keys.Poll(Key::Enter));
  EXPECT_TRUE(keys.Poll(Key::Left));
  keys.Press(Key::Right);
  keys.Release(Key::Left);
  EXPECT_FALSE(keys.Poll(Key::Left));
  EXPECT_TRUE(keys.Poll(Key::Right));
  EXPECT_TRUE(keys.Poll(Key::Right));
}

// A script of steps on Left with the pointer: 'L', 'R', 'n' the pointer
// leads, holding Left, Right or neither; 'p' and 'r' Left pressed and
// released on the keyboard, 'P' Right pressed; 'a' all released; '?' a poll
// of Left, as in KeyLatchTest.
class KeyLatchSteerTest : public ::testing::TestWithParam<LatchCase> {};

TEST_P(KeyLatchSteerTest, AnswersLeftAsThePointerOrTheKeyboardHoldsIt) {
  KeyLatch keys;
  std::string answers;
  for (const char step : GetParam().steps) {
    switch (step) {
      case 'L':
        keys.Steer(Key::Left);
        break;
      case 'R':
        keys.Steer(Key::Right);
        break;
      case 'n':
        keys.Steer(std::nullopt);
        break;
      case 'p':
        keys.Press(Key::Left);
        break;
      case 'r':
        keys.Release(Key::Left);
        break;
      case 'P':
        keys.Press(Key::Right);
        break;
      case 'a':
        keys.ReleaseAll();
        break;
      case '?':
        answers += PeekAndPoll(keys, Key::Left);
        break;
    }
  }
  EXPECT_EQ(answers, GetParam().answers) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyLatchSteerTest,
    ::testing::Values(
        LatchCase{"the pointer's Left held across polls", "L??n?", "110"},
        LatchCase{"the pointer holding neither outweighs a key held down", "p?n??", "100"},
        LatchCase{"the pointer leading outweighs a press not yet polled", "prR?", "0"},
        LatchCase{"a press of Left takes the bar back", "R?p?", "01"},
        LatchCase{"a press of Right takes the bar back", "L?P?", "10"},
        LatchCase{"a release is no press and leaves the pointer leading", "L?r?", "11"},
        LatchCase{"all released ends the pointer's lead", "L?a?", "10"}),
    CaseName());

TEST(KeyLatchSteerEnterTest, ThePointerNeverHoldsEnterNorHidesIt) {
  KeyLatch keys;
  keys.Steer(Key::Left);
  EXPECT_FALSE(keys.Poll(Key::Enter));
  keys.Press(Key::Enter);
  EXPECT_TRUE(keys.Steering()) << "Enter took the bar back";
  EXPECT_TRUE(keys.Poll(Key::Enter));
  EXPECT_TRUE(keys.Poll(Key::Left));
}

}  // namespace
}  // namespace korrandel
