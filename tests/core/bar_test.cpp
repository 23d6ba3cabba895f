// The bar: drawn before it moves, stepped by Left or Right, and its stops at
// both ends of the field.
#include "play/play.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

// Columns: what the case shows; bar x and speed before; the keys held in
// every frame; the bar's x after each frame.
struct BarCase {
  const char* name;
  std::int16_t barX, speed;
  std::set<Key> keys;
  std::vector<std::int16_t> after;
};

const BarCase kBarCases[] = {
    {"LeftToTheStop", 76, 4, {Key::Left}, {72, 68, 64, 60, 60}},
    {"LeftBelowTheLimit", 65, 4, {Key::Left}, {61, 60, 60}},
    {"RightJumpsBack", 366, 4, {Key::Right}, {370, 374, 378, 382, 370, 374, 378, 382, 370}},
    {"RightAt379", 379, 4, {Key::Right}, {370}},
    {"RightAt378", 378, 4, {Key::Right}, {382}},
    {"StageThreeSpeed", 377, 1, {Key::Right}, {378, 379, 370, 371}},
    {"BothKeysMoveLeft", 300, 4, {Key::Left, Key::Right}, {296, 292}},
    {"NoKeys", 300, 4, {}, {300, 300}},
    {"SpeedZero", 300, 0, {Key::Left}, {300, 300}},
    {"SpeedZeroAtTheLeftEnd", 64, 0, {Key::Left}, {60, 60}},
    {"NegativeSpeedSwapsKeys", 300, -4, {Key::Left}, {304, 308}},
    {"NegativeSpeedHasNoEnd", 376, -4, {Key::Left}, {380, 384, 388}},
};

class Bar : public GameTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(Bar, MovesBetweenItsStops) {
  const BarCase& c = GetParam();
  Load();
  game.state.barX = c.barX;
  game.state.barSpeed = c.speed;
  platform.heldKeys = c.keys;
  std::vector<std::int16_t> after;
  for (std::size_t frame = 0; frame < c.after.size(); ++frame) {
    game.MoveBar();
    after.push_back(game.state.barX);
  }
  EXPECT_EQ(after, c.after);
}

// The core's query (what the judge asks) moves the bar as MoveBar does.
TEST_P(Bar, IsWhereBarAfterKeysSaysItGoes) {
  const BarCase& c = GetParam();
  std::int16_t barX = c.barX;
  std::vector<std::int16_t> after;
  for (std::size_t frame = 0; frame < c.after.size(); ++frame) {
    barX = BarAfterKeys(barX, c.speed, c.keys.contains(Key::Left), c.keys.contains(Key::Right));
    after.push_back(barX);
  }
  EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bar, ::testing::ValuesIn(kBarCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Bar, DrawnBeforeItMovesAndRightPolledOnlyWithoutLeft) {
  Load();
  game.state.barSpeed = 4;
  platform.heldKeys = {Key::Left};
  game.MoveBar();
  platform.heldKeys = {};
  game.MoveBar();
  const std::vector<std::string> trace = Trace(platform.calls);
  EXPECT_THAT(trace, ::testing::ElementsAre("BlitSprite(300,480,67,16,5,32)", "KeyActive(37)",
                                            "RefreshWindow()", "BlitSprite(296,480,67,16,5,32)",
                                            "KeyActive(37)", "KeyActive(39)", "RefreshWindow()"));
}

}  // namespace
}  // namespace korrandel::testing
