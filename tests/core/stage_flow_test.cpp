// Stage progression: the clear test, the restart rules after a Game Over and
// after "option", and whole games played from the first start to "クリア".
#include "judge/player.h"
#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

// Columns: the case; stage and bricks removed before the test; the stage
// after; the message shown ("" for none); whether the program ended.
struct ClearCase {
  const char* name;
  std::int16_t stage, bricks, stageAfter;
  const char* message;
  bool ended;
};

const ClearCase kClearCases[] = {
    {"stage 1 one brick short", 1, 35, 1, "", false},
    {"stage 1 at 36", 1, 36, 2, "２面", false},
    {"stage 1 one brick over", 1, 37, 1, "", false},
    {"stage 2 at the count of stage 1", 2, 36, 2, "", false},
    {"stage 2 at 30", 2, 30, 3, "３面", false},
    {"stage 3 at the count of stage 2", 3, 30, 3, "", false},
    {"stage 3 at 28 is the win", 3, 28, 3, "クリア", true},
    {"stage 4 never clears", 4, 28, 4, "", false},
    {"stage 0 before any game", 0, 36, 0, "", false},
};

class StageClear : public GameTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(StageClear, AtItsExactCount) {
  const ClearCase& c = GetParam();
  GameState& s = game.state;
  s.stage = c.stage;
  s.bricksBroken = c.bricks;
  s.barX = 100;
  s.barY = 480;
  s.barSpeed = 4;
  s.ballX = 200;
  s.ballY = 100;
  s.ballDX = -4;
  s.ballDY = 4;
  s.scoreTens = 6;
  s.scoreHundreds = 3;
  s.mapLoaded = 1;
  const GameState before = s;
  game.CheckStageClear();
  EXPECT_EQ(s.stage, c.stageAfter);
  // The steps and the score carry on into the next stage.
  EXPECT_EQ(s.ballDX, before.ballDX);
  EXPECT_EQ(s.ballDY, before.ballDY);
  EXPECT_EQ(s.scoreTens, before.scoreTens);
  EXPECT_EQ(s.scoreHundreds, before.scoreHundreds);
  if (c.stageAfter != c.stage) {
    // A new stage: the bar and the ball where a reset puts them, a fresh
    // count, its map due, and in stage 3 the slow bar.
    ScriptPlatform elsewhere;
    Game reset(elsewhere);
    reset.Form_Load();
    EXPECT_EQ(std::tie(s.barX, s.barY, s.ballX, s.ballY),
              std::tie(reset.state.barX, reset.state.barY, reset.state.ballX, reset.state.ballY));
    EXPECT_EQ(s.bricksBroken, 0);
    EXPECT_EQ(s.mapLoaded, 0);
    EXPECT_EQ(s.barSpeed, c.stageAfter == 3 ? 1 : before.barSpeed);
  } else {
    EXPECT_EQ(s, before);
  }
  std::vector<std::string> expected;
  if (*c.message != '\0') {
    expected.push_back(std::string("ShowMessage(\"") + c.message + "\",\"確認\")");
  }
  if (c.ended) {
    expected.push_back("EndProgram()");
  }
  const std::vector<std::string> trace = Trace(platform.calls);
  EXPECT_EQ(trace, expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, StageClear, ::testing::ValuesIn(kClearCases), CaseName());

// Three maps that tell each other apart: men1 has red bricks in row 3,
// men2 green ones in row 4, men3 violet ones in row 5.
class StageFlow : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteMap("men1.map", {"", "", "", "0222222"});
    WriteMap("men2.map", {"", "", "", "", "0444444"});
    WriteMap("men3.map", {"", "", "", "", "", "0555555"});
    Load();
  }
  // Runs the loop for `frames` frames; `script` runs after the first.
  void PlayFrames(int frames, std::function<void()> script = {}) {
    if (script) {
      platform.Between(platform.frame, std::move(script));
    }
    platform.CloseAfterFrame(platform.frame + frames - 1);
    game.Timer1_Timer();
  }
  // Puts the ball below the miss line, away from the bar and the walls.
  void LoseTheBall() {
    game.state.ballX = 200;
    game.state.ballY = 500;
    game.state.ballDX = 0;
    game.state.ballDY = 0;
  }
  std::int16_t Cell(int col, int row) const {
    return game.state.fieldMap[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  }
};

// Columns: the case; the stage in which the ball is lost; the stage after
// the next start; the layout on the field then (the row its map fills and
// the code there, row -1 for the bricks as they were left).
struct RestartCase {
  const char* name;
  std::int16_t lostIn, stageAfterStart;
  int mapRow;
  std::int16_t code;
};

class Restart : public StageFlow, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, AfterAGameOver) {
  const RestartCase& c = GetParam();
  game.ゲーム開始_Click();
  PlayFrames(2, [&] {
    game.state.stage = c.lostIn;
    game.state.mapLoaded = 0;
  });
  // Frame 1 read the lost stage's map; take a brick away, then lose the ball.
  game.state.fieldMap[3][3] = 0;
  game.state.fieldMap[3][4] = 0;
  game.state.fieldMap[3][5] = 0;
  LoseTheBall();
  PlayFrames(3);
  ASSERT_EQ(platform.messages.back(), "Game Over");
  EXPECT_TRUE(platform.picture2Visible);
  EXPECT_EQ(game.state.stage, c.lostIn);
  if (c.mapRow >= 0) {
    EXPECT_EQ(Cell(3, c.mapRow), c.code);  // the lost stage's bricks are back
  } else {
    EXPECT_EQ(Cell(3, 3) + Cell(3, 4) + Cell(3, 5), 0);
  }
  // Behind the title picture nothing moves.
  EXPECT_EQ(game.state.ballX, 332);
  EXPECT_EQ(game.state.ballY, 464);
  platform.heldKeys = {Key::Enter};
  game.Timer2_Timer();
  EXPECT_EQ(game.state.stage, c.stageAfterStart);
  EXPECT_EQ(game.state.mapLoaded, 1);  // nothing is read at the start
}

INSTANTIATE_TEST_SUITE_P(Stages, Restart,
                         ::testing::Values(RestartCase{"lost in stage 1", 1, 2, 3, 2},
                                           RestartCase{"lost in stage 2", 2, 3, 4, 4},
                                           RestartCase{"lost in stage 3", 3, 4, 5, 5},
                                           RestartCase{"lost in stage 4, bricks not put back", 4, 5,
                                                       -1, 0}),
                         CaseName());

TEST_F(StageFlow, OptionSendsTheGameBackToStageOne) {
  game.ゲーム開始_Click();
  PlayFrames(2, [&] {
    game.state.stage = 3;
    game.state.mapLoaded = 0;
  });
  platform.messages.clear();
  PlayFrames(2, [&] { game.設定変更_Click(); });
  EXPECT_TRUE(platform.picture2Visible);
  EXPECT_TRUE(platform.frame1Visible);
  EXPECT_EQ(game.state.stage, 1);
  EXPECT_EQ(Cell(3, 3), 2);  // men1.map was read again
  EXPECT_EQ(platform.timerIntervals[1], 100);
  game.Command1_Click();
  EXPECT_FALSE(platform.frame1Visible);
  game.ゲーム開始_Click();
  EXPECT_EQ(game.state.stage, 2);
}

TEST_F(StageFlow, OptionBeforeAnyGameKeepsStageZero) {
  game.設定変更_Click();
  EXPECT_EQ(game.state.stage, 0);
  EXPECT_TRUE(platform.frame1Visible);
  game.Timer1_Timer();
  EXPECT_EQ(platform.refreshes, 0);
}

// Whole games: the tests' player holds the arrow keys that keep the ball in
// play, so only the bricks decide how the game goes. Each map holds exactly
// its stage's clear count of bricks, a code-1 brick counting once.
class WholeGame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteMap("men1.map",
             {"", "", "", "0222222", "0333333", "0444444", "0555555", "0222222", "0444444"});
    WriteMap("men2.map",
             {"", "", "", "0111111", "0262626", "0444444", "0525252", "0333333", "0222"});
    // Its bricks from the top row down bring the ball back where the slow
    // stage-3 bar can meet it.
    WriteMap("men3.map", {"0161616", "0555555", "0444444", "0323232", "0222222", "002"});
    platform.recording = false;
    platform.eachFrame = [this] { messagesAt.resize(platform.messages.size(), platform.frame); };
    platform.CloseAfterFrame(400000);
    game.Form_Load();
  }
  // From now on the player alone holds the keys.
  void HandTheKeysToThePlayer() { platform.HandKeysTo(player, game.state); }
  Player player;
  std::vector<int> messagesAt;  // the frame of each message
};

TEST_F(WholeGame, ThreeStagesFromTheFirstStartToTheClear) {
  platform.speedBoxes = {std::int16_t{4}, std::int16_t{3}};
  platform.heldKeys = {Key::Enter};
  game.Timer2_Timer();
  HandTheKeysToThePlayer();
  game.Timer1_Timer();
  EXPECT_THAT(platform.messages, ::testing::ElementsAre("２面", "３面", "クリア"));
  EXPECT_TRUE(platform.ended);
  EXPECT_EQ(platform.callsAfterEnd, 0);
  EXPECT_EQ(game.state.stage, 3);
  EXPECT_EQ(game.state.bricksBroken, 28);
  // The score ran on through the stages: 420 + 420 + 340.
  EXPECT_EQ(100 * game.state.scoreHundreds + 10 * game.state.scoreTens, 1180);
  // Each message holds its frame until it is dismissed: the stages follow
  // one another.
  ASSERT_EQ(messagesAt.size(), 3u);
  EXPECT_LT(messagesAt[0], messagesAt[1]);
  EXPECT_LT(messagesAt[1], messagesAt[2]);
}

}  // namespace
}  // namespace korrandel::testing
