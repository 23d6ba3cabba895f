// The three stage maps that ship with the game, read through the game's own
// loader: each holds enough removable bricks for its stage's clear count,
// keeps the side columns empty, and a whole game on them can be won.
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

const std::filesystem::path kMaps = KORRANDEL_MAPS;

// Columns: the stage; the clear count its map must reach.
struct ShippedMapCase {
  std::int16_t stage;
  int clearCount;
};

class ShippedMap : public GameTest, public ::testing::WithParamInterface<ShippedMapCase> {};

TEST_P(ShippedMap, IsClearable) {
  const ShippedMapCase& c = GetParam();
  const std::string name = "men" + std::to_string(c.stage) + ".map";
  std::filesystem::copy_file(kMaps / name, directory / name);
  game.state.stage = c.stage;
  game.LoadStageMap();
  int removable = 0;
  for (std::size_t col = 0; col < 9; ++col) {
    for (std::size_t row = 0; row < 33; ++row) {
      const std::int16_t code = game.state.fieldMap[col][row];
      // A code-1 brick goes in two hits and counts once.
      removable += code >= 1 && code <= 5 ? 1 : 0;
      // The side columns are probed only at the walls: bricks there would
      // turn the ball against the wall's own turn.
      if (col == 0 || col >= 7) {
        EXPECT_EQ(code, 0) << name << " column " << col << " row " << row;
      }
      EXPECT_LE(code, 6) << "no invisible walls in " << name;
    }
  }
  EXPECT_GE(removable, c.clearCount) << name;
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedMap,
                         ::testing::Values(ShippedMapCase{1, 36}, ShippedMapCase{2, 30},
                                           ShippedMapCase{3, 28}));

TEST_F(GameTest, ShippedMapsCanBeWonWithTheDefaultSpeeds) {
  for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
    std::filesystem::copy_file(kMaps / name, directory / name);
  }
  platform.recording = false;
  // The player keeps the bar under the ball.
  platform.eachFrame = [this] {
    if (game.state.ballDX != 0) {
      game.state.barX = static_cast<std::int16_t>(game.state.ballX - 26);
    }
  };
  platform.CloseAfterFrame(500000);
  game.Form_Load();
  game.ゲーム開始_Click();
  game.Timer1_Timer();
  EXPECT_THAT(platform.messages, ::testing::ElementsAre("２面", "３面", "クリア"));
  EXPECT_TRUE(platform.ended);
}

}  // namespace
}  // namespace korrandel::testing
