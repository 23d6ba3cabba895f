// Whole games as the harness plays them for the map tests and the map
// authors' tools, on small maps: how a stage that cannot end is told.
#include "harness/playthrough.h"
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
  const Playthrough under = PlayWholeGame(BarHolder::UnderTheBall, 4, 4, kStageBudget);
  EXPECT_EQ(under.end, Playthrough::End::RunsForEver);
  ASSERT_EQ(under.stageFrames.size(), 1u);
  EXPECT_LT(under.stageFrames[0], kStageBudget) << "ended as soon as the path came round";
  EXPECT_THAT(under.bricksLeft, ElementsAre(Playthrough::Cell{7, 3}));
  EXPECT_GT(under.repeatPeriod, 0);

  // The player's bar also goes by what the player remembers, so its game is
  // not ended early: the stage runs to its budget, going round all along.
  const Playthrough played = PlayWholeGame(BarHolder::Player, 4, 4, kStageBudget);
  EXPECT_EQ(played.end, Playthrough::End::TooLong);
  EXPECT_EQ(played.stageFrames, std::vector<int>{kStageBudget});
  EXPECT_THAT(played.bricksLeft, ElementsAre(Playthrough::Cell{7, 3}));
  EXPECT_GT(played.repeatPeriod, 0);
  EXPECT_GT(played.repeatFrames, kStageBudget / 2);
}

}  // namespace
}  // namespace korrandel::testing
