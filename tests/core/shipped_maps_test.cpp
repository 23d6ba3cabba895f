// The three stage maps that ship with the game, read through the game's own
// loader and played by the core: each holds exactly its stage's clear count of
// removable bricks and keeps the side columns and the bar's lines empty; the
// player wins the game on them at the default speeds without losing a ball;
// and at every ball speed no stage runs for ever.
#include "field/field.h"
#include "harness/playthrough.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

const std::filesystem::path kMaps = KORRANDEL_MAPS;

// The first line under the bricks: from here down the ball meets the bar.
constexpr std::size_t kFirstEmptyRow = 24;

// Columns: the stage; the clear count its map must give exactly.
struct ShippedMapCase {
  std::int16_t stage;
  int clearCount;
};

class ShippedMap : public GameTest, public ::testing::WithParamInterface<ShippedMapCase> {};

TEST_P(ShippedMap, HoldsExactlyTheClearCountAndKeepsItsEdgesEmpty) {
  const ShippedMapCase& c = GetParam();
  const std::string name = "men" + std::to_string(c.stage) + ".map";
  std::filesystem::copy_file(kMaps / name, directory / name);
  game.state.stage = c.stage;
  game.LoadStageMap();
  for (std::size_t col = 0; col < 9; ++col) {
    for (std::size_t row = 0; row < 33; ++row) {
      const std::int16_t code = game.state.fieldMap[col][row];
      // The side columns are probed only at the walls: bricks there would
      // turn the ball against the wall's own turn.
      if (col == 0 || col >= 7 || row >= kFirstEmptyRow) {
        EXPECT_EQ(code, 0) << name << " column " << col << " row " << row;
      }
    }
  }
  // No more than the count either: a frame that broke two bricks could step
  // over it and leave the stage uncleared.
  EXPECT_EQ(CountBricks(game.state.fieldMap).removable, c.clearCount) << name;
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedMap,
                         ::testing::Values(ShippedMapCase{1, 36}, ShippedMapCase{2, 30},
                                           ShippedMapCase{3, 28}));

// Whole games on the shipped maps, copied into the test's own folder.
class ShippedGame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      std::filesystem::copy_file(kMaps / name, directory / name);
    }
  }
};

// Columns: the speed boxes; the frames in which the player must win. With the
// bar at least as fast as the ball the player stays under it in stages 1 and
// 2; stage 3, with its bar of one pixel a frame, must bring the ball down
// where the player's bar can be.
struct PlayerCase {
  std::int16_t barSpeed;
  std::int16_t ballSpeed;
  int frameBudget;
};

class PlayerOnShippedMaps : public ShippedGame, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(PlayerOnShippedMaps, WinsWithoutLosingABall) {
  const PlayerCase& c = GetParam();
  SCOPED_TRACE("bar speed " + std::to_string(c.barSpeed) + ", ball speed " +
               std::to_string(c.ballSpeed));
  const Playthrough played =
      PlayWholeGame(BarHolder::Player, c.barSpeed, c.ballSpeed, kStageBudget);
  EXPECT_THAT(played.messages, ::testing::ElementsAre("２面", "３面", "クリア"));
  EXPECT_EQ(played.end, Playthrough::End::Won);
  EXPECT_LT(played.Frames(), c.frameBudget);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, PlayerOnShippedMaps,
    ::testing::Values(PlayerCase{4, 4, kDefaultGameBudget}, PlayerCase{4, 1, kGameBudget},
                      PlayerCase{4, 2, kGameBudget}, PlayerCase{4, 3, kGameBudget},
                      PlayerCase{5, 5, kGameBudget}, PlayerCase{6, 6, kGameBudget},
                      PlayerCase{7, 7, kGameBudget}, PlayerCase{8, 8, kGameBudget}));

// Columns: the ball speed, with the bar speed at its default 4.
class ShippedStagesEnd : public ShippedGame, public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(ShippedStagesEnd, WithTheBallKeptUnderTheBar) {
  // Only the maps decide here: the bar is put under the ball after every
  // frame, so the ball is never lost and never turned across by the bar.
  const Playthrough played = PlayWholeGame(BarHolder::UnderTheBall, 4, GetParam(), kStageBudget);
  EXPECT_THAT(played.messages, ::testing::ElementsAre("２面", "３面", "クリア"));
  EXPECT_THAT(played.stageFrames, ::testing::Each(::testing::Le(kStageBudget)));
}

INSTANTIATE_TEST_SUITE_P(BallSpeeds, ShippedStagesEnd, ::testing::Range<std::int16_t>(1, 9));

}  // namespace
}  // namespace korrandel::testing
