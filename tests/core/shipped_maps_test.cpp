// The three stage maps that ship with the game, read through the game's own
// loader and played by the core: each holds exactly its stage's clear count of
// removable bricks and keeps the side columns and the bar's lines empty; the
// player wins the game on them at the default speeds without losing a ball,
// and so does the late player, at every reaction time a person may have, at
// the speeds people play at; and at every ball speed no stage runs for ever.
#include "field/field.h"
#include "judge/playthrough.h"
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

// Whole games on the shipped maps, read where they lie: the test's working
// folder holds none.
class ShippedGame : public ::testing::Test {};

// Columns: the speed boxes; the frames in which the player must win; whether
// the shipped maps win it (false: a known loss, the stage-3 ball too fast for
// the slow bar, kept as an expected failure until a map wins it). With the bar at least as fast as
// the ball the player stays under it in stages 1 and 2; stage 3, with its bar of one pixel a frame,
// must bring the ball down where the player's bar can be.
struct PlayerCase {
  std::int16_t barSpeed;
  std::int16_t ballSpeed;
  int frameBudget;
  bool wins;
};

class PlayerOnShippedMaps : public ShippedGame, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(PlayerOnShippedMaps, WinsWithoutLosingABall) {
  const PlayerCase& c = GetParam();
  SCOPED_TRACE("bar speed " + std::to_string(c.barSpeed) + ", ball speed " +
               std::to_string(c.ballSpeed));
  const Playthrough played =
      PlayWholeGame(kMaps, BarHolder::Player, c.barSpeed, c.ballSpeed, kStageBudget);
  const bool won = played.end == Playthrough::End::Won && played.Frames() < c.frameBudget;
  if (!c.wins) {
    EXPECT_FALSE(won) << "the maps now win this game: mark it as won";
    return;
  }
  EXPECT_THAT(played.messages, ::testing::ElementsAre("２面", "３面", "クリア"));
  EXPECT_EQ(played.end, Playthrough::End::Won);
  EXPECT_LT(played.Frames(), c.frameBudget);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, PlayerOnShippedMaps,
    ::testing::Values(PlayerCase{4, 4, kDefaultGameBudget, true},
                      PlayerCase{4, 1, kGameBudget, true}, PlayerCase{4, 2, kGameBudget, true},
                      PlayerCase{4, 3, kGameBudget, true}, PlayerCase{5, 5, kGameBudget, false},
                      PlayerCase{6, 6, kGameBudget, false}, PlayerCase{7, 7, kGameBudget, false},
                      PlayerCase{8, 8, kGameBudget, false}));

// Columns: the speed boxes; the player's reaction time in frames. Every pair
// people play at, every reaction time from a machine's 0 to a slow person's
// 400 ms: the game must be won within its budget, and stage 3 must have the
// slow bar travel.
struct LateCase {
  SpeedPair speeds;
  int reaction;
};

class LatePlayerOnShippedMaps : public ShippedGame,
                                public ::testing::WithParamInterface<LateCase> {};

TEST_P(LatePlayerOnShippedMaps, WinsWithinBudget) {
  const LateCase& c = GetParam();
  const Playthrough played = PlayWholeGame(kMaps, BarHolder::Player, c.speeds.bar, c.speeds.ball,
                                           kStageBudget, c.reaction);
  EXPECT_THAT(played.messages, ::testing::ElementsAre("２面", "３面", "クリア"));
  EXPECT_TRUE(WonAsPeopleNeed(played, c.speeds))
      << "frames " << played.Frames() << " of " << PeoplesGameBudget(c.speeds.ball)
      << ", stage-3 bar travel "
      << (played.stageBarTravel.size() == 3 ? played.stageBarTravel[2] : 0) << " of "
      << kStage3BarTravel;
}

std::vector<LateCase> LateCases() {
  std::vector<LateCase> cases;
  for (const SpeedPair speeds : kPeoplesSpeeds) {
    for (int reaction = 0; reaction <= kLatestReaction; ++reaction) {
      cases.push_back({speeds, reaction});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(PeoplesSpeeds, LatePlayerOnShippedMaps, ::testing::ValuesIn(LateCases()),
                         [](const ::testing::TestParamInfo<LateCase>& param) {
                           return "bar" + std::to_string(param.param.speeds.bar) + "_ball" +
                                  std::to_string(param.param.speeds.ball) + "_reaction" +
                                  std::to_string(param.param.reaction);
                         });

// Columns: who holds the bar; the speed boxes; the player's reaction time.
struct StageStartCase {
  const char* name;
  BarHolder holder;
  SpeedPair speeds;
  int reaction;
};

class GameFromAStageStart : public ShippedGame,
                            public ::testing::WithParamInterface<StageStartCase> {};

// A game played on from the first frame of stage 2 or 3 goes exactly as the
// whole game did: the search for maps relies on it to play only the stages
// it changed.
TEST_P(GameFromAStageStart, GoesOnAsTheWholeGame) {
  const StageStartCase& c = GetParam();
  std::vector<StageStart> starts;
  const Playthrough whole = PlayWholeGame(kMaps, c.holder, c.speeds.bar, c.speeds.ball,
                                          kStageBudget, c.reaction, &starts);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].stage, 2);
  EXPECT_EQ(starts[1].stage, 3);
  std::vector<StageStart> later;
  EXPECT_EQ(PlayOnFrom(kMaps, starts[0], &later), whole);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].stage, 3);
  EXPECT_EQ(PlayOnFrom(kMaps, later[0]), whole);
  EXPECT_EQ(PlayOnFrom(kMaps, starts[1]), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Games, GameFromAStageStart,
    ::testing::Values(StageStartCase{"bar4_ball4_on_time", BarHolder::Player, {4, 4}, 0},
                      StageStartCase{"bar8_ball3_late", BarHolder::Player, {8, 3}, 12},
                      StageStartCase{"bar4_ball3_on_time", BarHolder::Player, {4, 3}, 0},
                      StageStartCase{"ball8_under_the_bar", BarHolder::UnderTheBall, {4, 8}, 0}),
    [](const ::testing::TestParamInfo<StageStartCase>& param) { return param.param.name; });

class ShippedStagesEnd : public ShippedGame, public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(ShippedStagesEnd, WithTheBallKeptUnderTheBar) {
  // Only the maps decide here: the bar is put under the ball after every
  // frame, so the ball is never lost and never turned across by the bar.
  const Playthrough played =
      PlayWholeGame(kMaps, BarHolder::UnderTheBall, 4, GetParam(), kStageBudget);
  EXPECT_THAT(played.messages, ::testing::ElementsAre("２面", "３面", "クリア"));
  EXPECT_EQ(played.end, Playthrough::End::Won);
  EXPECT_THAT(played.stageFrames, ::testing::Each(::testing::Le(kStageBudget)));
}

// The ball speeds, with the bar speed at its default 4.
INSTANTIATE_TEST_SUITE_P(BallSpeeds, ShippedStagesEnd, ::testing::Range<std::int16_t>(1, 9),
                         [](const ::testing::TestParamInfo<std::int16_t>& param) {
                           return "ball" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace korrandel::testing
