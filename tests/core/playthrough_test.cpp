// Whole games as the harness plays them for the map tests and the map
// authors' tools, on small maps: how a stage that cannot end is told, the
// folder whose maps are played, and a map that a player seeing the ball late
// loses where one on time wins.
#include "judge/playthrough.h"

#include "game/game_error.h"
#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

using ::testing::ElementsAre;

class PlaythroughTest : public GameTest {};

TEST_F(PlaythroughTest, AStageThatCannotEndNamesTheBricksItLeft) {
  // One brick shut in by dark grey ones: the ball goes round without ever
  // reaching it.
  WriteMap("men1.map", {"0000000", "0000000", "0000000", "0000000", "0000000", "0666000", "0626000",
                        "0666000"});
  const Playthrough under = PlayWholeGame(directory, BarHolder::UnderTheBall, 4, 4, kStageBudget);
  EXPECT_EQ(under.end, Playthrough::End::RunsForEver);
  ASSERT_EQ(under.stageFrames.size(), 1u);
  EXPECT_LT(under.stageFrames[0], kStageBudget) << "ended as soon as the path came round";
  EXPECT_THAT(under.bricksLeft, ElementsAre(Playthrough::Cell{7, 3}));
  EXPECT_GT(under.repeatPeriod, 0);

  // The player's bar also goes by what the player remembers, so its game is
  // not ended early: the stage runs to its budget, going round all along.
  const Playthrough played = PlayWholeGame(directory, BarHolder::Player, 4, 4, kStageBudget);
  EXPECT_EQ(played.end, Playthrough::End::TooLong);
  EXPECT_EQ(played.stageFrames, std::vector<int>{kStageBudget});
  EXPECT_THAT(played.bricksLeft, ElementsAre(Playthrough::Cell{7, 3}));
  EXPECT_GT(played.repeatPeriod, 0);
  EXPECT_GT(played.repeatFrames, kStageBudget / 2);
}

const std::filesystem::path kLatePlayerMaps =
    std::filesystem::path(KORRANDEL_FIXTURES) / "maps" / "late-player";

// The judge plays the maps of the folder it is given, every stage of them,
// also when a game goes on from a stage's start; given none, those of the
// working folder, as the game does.
TEST_F(PlaythroughTest, PlaysTheMapsOfTheFolderItIsGiven) {
  // In the working folder, a stage 1 that cannot end and no stage 2.
  WriteMap("men1.map", {"0000000", "0000000", "0000000", "0000000", "0000000", "0666000", "0626000",
                        "0666000"});
  EXPECT_EQ(PlayWholeGame({}, BarHolder::UnderTheBall, 4, 4, kStageBudget).end,
            Playthrough::End::RunsForEver);
  std::vector<StageStart> starts;
  const Playthrough given =
      PlayWholeGame(kLatePlayerMaps, BarHolder::UnderTheBall, 4, 4, kStageBudget, 0, &starts);
  EXPECT_EQ(given.end, Playthrough::End::Won);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(PlayOnFrom(kLatePlayerMaps, starts[0]), given);
  EXPECT_EQ(PlayOnFrom(kLatePlayerMaps, starts[1]), given);
  // Stage 2 from the working folder, which has none: its map's error.
  EXPECT_THROW(PlayOnFrom({}, starts[0]), GameError);
}

// Columns: the speed boxes; the player's reaction time in frames; whether
// the player wins, or else loses the ball in stage 1.
struct LateTurnCase {
  const char* name;
  SpeedPair speeds;
  int reaction;
  bool wins;
};

void PrintTo(const LateTurnCase& c, std::ostream* out) {
  *out << c.name;
}

// Stage 1 as it ships, but the red brick of line 2, character 2 moved down
// to line 24, character 4 (stages 2 and 3 as they ship). On its first way
// down the ball meets that brick's side just above the bar's lines and turns
// across. A player who sees the turn at once stays under the ball; one who
// sees it 24 frames late takes the bar the wrong way meanwhile, and the ball
// comes down before the bar can make that up, even a bar twice as fast.
class LateTurn : public ::testing::TestWithParam<LateTurnCase> {};

TEST_P(LateTurn, IsCaughtOnlyByAPlayerOnTime) {
  const LateTurnCase& c = GetParam();
  const Playthrough played = PlayWholeGame(kLatePlayerMaps, BarHolder::Player, c.speeds.bar,
                                           c.speeds.ball, kStageBudget, c.reaction);
  if (c.wins) {
    EXPECT_EQ(played.end, Playthrough::End::Won);
    EXPECT_THAT(played.messages, ElementsAre("２面", "３面", "クリア"));
  } else {
    EXPECT_EQ(played.end, Playthrough::End::GameOver);
    EXPECT_THAT(played.messages, ElementsAre("Game Over"));
    EXPECT_EQ(played.stageFrames.size(), 1u) << "the ball is lost in stage 1";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, LateTurn,
    ::testing::Values(LateTurnCase{"bar4_ball4_on_time", {4, 4}, 0, true},
                      LateTurnCase{"bar4_ball4_late", {4, 4}, kLatestReaction, false},
                      LateTurnCase{"bar3_ball3_on_time", {3, 3}, 0, true},
                      LateTurnCase{"bar3_ball3_late", {3, 3}, kLatestReaction, false},
                      LateTurnCase{"bar2_ball2_on_time", {2, 2}, 0, true},
                      LateTurnCase{"bar2_ball2_late", {2, 2}, kLatestReaction, false},
                      LateTurnCase{"bar4_ball3_on_time", {4, 3}, 0, true},
                      LateTurnCase{"bar4_ball3_late", {4, 3}, kLatestReaction, false},
                      LateTurnCase{"bar8_ball4_on_time", {8, 4}, 0, true},
                      LateTurnCase{"bar8_ball4_late", {8, 4}, kLatestReaction, false}),
    CaseName());

// The player on time, with a bar slower than the ball goes across, aims at
// where the ball comes down to the bar's line, foreseen off the walls;
// with a bar as fast, it stays under the ball.
// name: the case; ball: the ball it sees; barX, barSpeed: the bar; keys: what it holds
struct Aim {
  const char* name;
  BallRecord ball;
  std::int16_t barX;
  std::int16_t barSpeed;
  PlayerKeys keys;
};

const Aim kAims[] = {
    // Down at x 208, exactly on the line: the bar's aim is 182.
    {"the ball lands exactly on the bar's line", {200, 456, 8, 8}, 186, 1, {true, false}},
    // Off the right wall first, down at x 388: the aim is 362.
    {"the ball lands off the right wall", {420, 400, 8, 8}, 300, 1, {false, true}},
    {"a bar as fast as the ball stays under it", {200, 456, 8, 8}, 186, 8, {true, false}},
    {"a bar as fast as the ball, already under it", {200, 456, 8, 8}, 174, 8, {false, false}},
};

class PlayerAim : public ::testing::TestWithParam<Aim> {};

TEST_P(PlayerAim, GoesWhereTheBallComesDown) {
  const Aim& c = GetParam();
  GameState state;
  state.stage = 3;
  state.ballX = static_cast<std::int16_t>(c.ball.x);
  state.ballY = static_cast<std::int16_t>(c.ball.y);
  state.ballDX = static_cast<std::int16_t>(c.ball.dx);
  state.ballDY = static_cast<std::int16_t>(c.ball.dy);
  state.barX = c.barX;
  state.barY = 480;
  state.barSpeed = c.barSpeed;
  Player onTime;
  EXPECT_EQ(onTime.Keys(state), c.keys);
}

INSTANTIATE_TEST_SUITE_P(Balls, PlayerAim, ::testing::ValuesIn(kAims), CaseName{});

// Where a late player believes the ball is: carried on from what it saw by
// the walls, the top and the bar's line alone, as if it would catch it.
// name: the case; seen: the ball it saw; steps: frames since; believed: the ball then
struct Belief {
  const char* name;
  BallRecord seen;
  int steps;
  BallRecord believed;
};

const Belief kBeliefs[] = {
    {"in the open", {200, 200, 4, -4}, 3, {212, 188, 4, -4}},
    {"off the left wall", {66, 200, -4, 4}, 2, {66, 208, 4, 4}},
    {"off the top", {200, 4, 4, -4}, 2, {208, 4, 4, 4}},
    // The player counts on the bar being there: a ball reaching its line
    // going down goes up again, also when the bar is elsewhere.
    {"up again at the bar's line", {100, 470, 4, 4}, 2, {108, 462, 4, -4}},
    {"up again exactly at the bar's line", {100, 464, 4, 4}, 1, {104, 460, 4, -4}},
    {"not turned at the bar's line going up", {100, 470, 4, -4}, 2, {108, 462, 4, -4}},
};

class LateBelief : public ::testing::TestWithParam<Belief> {};

TEST_P(LateBelief, CarriesTheBallOnByWallsTopAndBar) {
  EXPECT_EQ(CarryOn(GetParam().seen, GetParam().steps), GetParam().believed);
}

INSTANTIATE_TEST_SUITE_P(Balls, LateBelief, ::testing::ValuesIn(kBeliefs), CaseName{});

}  // namespace
}  // namespace korrandel::testing
