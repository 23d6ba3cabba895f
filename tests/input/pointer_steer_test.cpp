// The pointer's key for the bar: towards the pointer at the bar's own speed,
// never past it, never into the jump back at the right end; and the bar of a
// real game, led by it frame after frame, coming to rest under the pointer.
#include "input/pointer_steer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"

namespace korrandel {
namespace {

// The pointer at `pointerX` (field pixels) over the bar at `barX` moving
// `speed` pixels a frame: the key the game is to see held. The bar's middle
// is 34 pixels right of its left edge.
struct SteerCase {
  const char* name;
  int pointerX;
  std::int16_t barX;
  std::int16_t speed;
  std::optional<Key> key;
};

class PointerSteerTest : public ::testing::TestWithParam<SteerCase> {};

TEST_P(PointerSteerTest, HoldsTheKeyTowardsThePointer) {
  const SteerCase& c = GetParam();
  PointerSteer steer;
  steer.Aim(c.pointerX);
  GameState state;
  state.barX = c.barX;
  state.barSpeed = c.speed;
  EXPECT_EQ(steer.KeyFor(state), c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PointerSteerTest,
    ::testing::Values(
        SteerCase{"left of the bar", 200, 300, 4, Key::Left},
        SteerCase{"right of the bar", 400, 300, 4, Key::Right},
        SteerCase{"under its middle", 334, 300, 4, std::nullopt},
        SteerCase{"within one step to the right", 337, 300, 4, std::nullopt},
        SteerCase{"within one step to the left", 331, 300, 4, std::nullopt},
        SteerCase{"one whole step to the right", 338, 300, 4, Key::Right},
        SteerCase{"one whole step to the left", 330, 300, 4, Key::Left},
        SteerCase{"past the right wall, the bar far from it", 500, 300, 4, Key::Right},
        SteerCase{"past the right wall, one step would reach the jump back", 500, 376, 4,
                  std::nullopt},
        SteerCase{"past the right wall, the last step that keeps clear of it", 500, 374, 4,
                  Key::Right},
        SteerCase{"past the right wall at the slow stage 3 bar", 500, 377, 1, Key::Right},
        SteerCase{"past the right wall, the slow bar at the last place", 500, 378, 1, std::nullopt},
        SteerCase{"past the right wall, the bar crept past the last place", 500, 382, 4, Key::Left},
        SteerCase{"the jump back would land under the pointer but is never taken", 404, 382, 4,
                  Key::Left},
        SteerCase{"left of the field", -40, 300, 4, Key::Left},
        SteerCase{"left of the field, the bar a step from the left stop", 10, 64, 4, Key::Left},
        SteerCase{"left of the field, the bar short of the stop by less than a step", 10, 62, 7,
                  Key::Left},
        SteerCase{"left of the field, the bar at the left stop", 0, 60, 4, std::nullopt},
        SteerCase{"a backwards speed takes Right to go left", 200, 300, -4, Key::Right},
        SteerCase{"a backwards speed takes Left to go right", 400, 300, -4, Key::Left},
        SteerCase{"a bar standing still", 200, 300, 0, std::nullopt},
        SteerCase{"a bar whose step passes every place", 100, 300, 1000, std::nullopt}),
    CaseName());

// The pointer held at `pointerX` over a real game with the bar speed
// `speed`: where the bar comes to rest.
struct FollowCase {
  const char* name;
  int pointerX;
  std::int16_t speed;
  std::int16_t rest;
};

class PointerFollowTest : public testing::GameTest,
                          public ::testing::WithParamInterface<FollowCase> {};

TEST_P(PointerFollowTest, TheBarComesToRestUnderThePointerByItsOwnSteps) {
  const FollowCase& c = GetParam();
  WriteMap("men1.map", {"0000000"});
  Load();
  platform.speedBoxes[0] = c.speed;
  PointerSteer steer;
  steer.Aim(c.pointerX);
  platform.keyPolicy = [this, &steer] {
    const std::optional<Key> key = steer.KeyFor(game.state);
    return std::optional(key ? std::set<Key>{*key} : std::set<Key>{});
  };
  std::vector<std::int16_t> path;
  platform.eachFrame = [this, &path] { path.push_back(game.state.barX); };
  // Long enough for the slowest case to cross and wait; the ball is still
  // on its first way up.
  constexpr int kFrames = 100;
  platform.CloseAfterFrame(kFrames);
  game.ゲーム開始_Click();
  game.Timer1_Timer();

  ASSERT_EQ(path.size(), std::size_t{kFrames + 1});
  EXPECT_EQ(path.back(), c.rest);
  // One way only, each frame one step of the bar's speed (or onto the left
  // stop), and still for the last frames.
  std::int16_t from = kBarStartX;
  for (const std::int16_t at : path) {
    EXPECT_LE(std::abs(at - c.rest), std::abs(from - c.rest)) << "went back at " << at;
    EXPECT_TRUE(at == from || std::abs(at - from) == std::abs(c.speed) || at == kBarLeftStop)
        << from << " to " << at;
    EXPECT_GE(at, kSteerLeftmost);
    EXPECT_LE(at, kSteerRightmost);
    from = at;
  }
  EXPECT_TRUE(
      std::all_of(path.end() - 10, path.end(), [&](std::int16_t at) { return at == c.rest; }));
}

INSTANTIATE_TEST_SUITE_P(
    Places, PointerFollowTest,
    ::testing::Values(FollowCase{"left, stopping a part step short", 200, 4, 168},
                      FollowCase{"right, exactly", 374, 4, 340},
                      FollowCase{"past the right wall", 511, 4, 376},
                      FollowCase{"past the right wall, the slow bar", 511, 1, 378},
                      FollowCase{"left of the field, onto the left stop", -100, 3, 60},
                      FollowCase{"left of the field, a fast bar", 0, 7, 60},
                      FollowCase{"backwards speed, to the left", 150, -4, 116},
                      FollowCase{"under the bar already", 334, 4, 300}),
    CaseName());

}  // namespace
}  // namespace korrandel
