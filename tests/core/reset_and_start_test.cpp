// The reset, the two start handlers, the title timer, the game loop and its
// guard, and the end of the program.
#include "game/game_error.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

using ::testing::ElementsAre;

class ResetAndStart : public GameTest {};

TEST_F(ResetAndStart, FormLoadGivesTheStartValuesAndTheTitleTimer) {
  game.Form_Load();
  GameState expected;
  expected.barX = 300;
  expected.barY = 480;
  expected.ballX = 332;
  expected.ballY = 464;
  EXPECT_EQ(game.state, expected);
  EXPECT_THAT(Trace(platform.calls),
              ElementsAre("SetTimerInterval(0,0)", "SetTimerInterval(1,100)"));
}

TEST_F(ResetAndStart, StartSequenceReadsTheBoxesInOrder) {
  Load();
  platform.speedBoxes = {std::int16_t{7}, std::int16_t{-3}};
  game.ゲーム開始_Click();
  EXPECT_THAT(Trace(platform.calls),
              ElementsAre("SetVisible(0,0)", "ReadSpeedBox(0)", "ReadSpeedBox(1)",
                          "ReadSpeedBox(1)", "SetTimerInterval(0,100)", "SetTimerInterval(1,0)"));
  EXPECT_EQ(game.state.stage, 1);
  EXPECT_EQ(game.state.barSpeed, 7);
  EXPECT_EQ(game.state.ballDX, -3);
  EXPECT_EQ(game.state.ballDY, -3);
  // A start in the middle of play adds one more stage, whatever it was.
  game.ゲーム開始_Click();
  EXPECT_EQ(game.state.stage, 2);
}

TEST_F(ResetAndStart, TitleTimerStartsOnlyWithEnter) {
  Load();
  game.Timer2_Timer();
  EXPECT_THAT(Trace(platform.calls), ElementsAre("KeyActive(13)"));
  EXPECT_EQ(game.state.stage, 0);
  platform.heldKeys = {Key::Left, Key::Right};
  game.Timer2_Timer();
  EXPECT_EQ(game.state.stage, 0);
  platform.heldKeys = {Key::Enter};
  game.Timer2_Timer();
  EXPECT_EQ(game.state.stage, 1);
  EXPECT_FALSE(platform.picture2Visible);
  EXPECT_EQ(platform.timerIntervals[0], 100);
  EXPECT_EQ(platform.timerIntervals[1], 0);
}

TEST_F(ResetAndStart, BadSpeedBoxFailsAfterTheStageWentUp) {
  Load();
  platform.speedBoxes[1].reset();
  EXPECT_THROW(game.ゲーム開始_Click(), GameError);
  EXPECT_EQ(game.state.stage, 1);
  EXPECT_THAT(Trace(platform.calls),
              ElementsAre("SetVisible(0,0)", "ReadSpeedBox(0)", "ReadSpeedBox(1)"));
}

TEST_F(ResetAndStart, StageBeyondSixteenBitsIsAnOverflow) {
  Load();
  game.state.stage = 32767;
  try {
    game.ゲーム開始_Click();
    FAIL() << "no error";
  } catch (const GameError& error) {
    EXPECT_STREQ(error.what(), "Overflow");
  }
  EXPECT_EQ(game.state.stage, 32767);
  EXPECT_TRUE(platform.calls.empty());
}

TEST_F(ResetAndStart, FrameTimerBeforeTheFirstStartDrawsNothing) {
  Load();
  game.Timer1_Timer();
  EXPECT_TRUE(platform.calls.empty());
}

// One frame, call by call: the right line, 231 cells, the units 0, the left
// line, the ball, the score, the bar, the keys, the refresh, the pump.
TEST_F(ResetAndStart, FrameRunsItsStepsInOrder) {
  WriteMap("men1.map", {});
  Load();
  game.ゲーム開始_Click();
  platform.calls.clear();
  platform.CloseAfterFrame(0);
  game.Timer1_Timer();
  std::vector<std::string> expected = {"DrawLine(449,0,449,512,255,255,255)"};
  for (int row = 0; row < 33; ++row) {
    for (int col = 0; col < 7; ++col) {
      expected.push_back("BlitSprite(" + std::to_string(64 * col) + "," + std::to_string(16 * row) +
                         ",64,16,384,0)");
    }
  }
  for (const char* call : {"BlitSprite(48,20,16,16,0,16)", "DrawLine(62,0,62,512,255,255,255)",
                           "BlitSprite(332,464,16,16,78,32)", "BlitSprite(32,20,16,16,0,16)",
                           "BlitSprite(16,20,16,16,0,16)", "BlitSprite(300,480,67,16,5,32)",
                           "KeyActive(37)", "KeyActive(39)", "RefreshWindow()", "PumpEvents()"}) {
    expected.push_back(call);
  }
  EXPECT_EQ(Trace(platform.calls), expected);
  EXPECT_EQ(game.state.mapCol, 7);
  EXPECT_EQ(game.state.mapRow, 33);
  // The ball rested on the bar: it leaves it upward and to the right.
  EXPECT_EQ(game.state.ballX, 336);
  EXPECT_EQ(game.state.ballY, 460);
  EXPECT_EQ(game.state.ballDY, -4);
}

TEST_F(ResetAndStart, LoopRunsUntilTheWindowIsClosed) {
  WriteMap("men1.map", {});
  Load();
  game.ゲーム開始_Click();
  platform.CloseAfterFrame(4);
  game.Timer1_Timer();
  EXPECT_EQ(platform.refreshes, 5);
  EXPECT_EQ(platform.CallsOf(Op::PumpEvents).size(), 5u);
  EXPECT_EQ(platform.calls.back().op, Op::PumpEvents);
}

TEST_F(ResetAndStart, FrameTimerTickDuringTheLoopHasNoEffect) {
  WriteMap("men1.map", {});
  Load();
  game.ゲーム開始_Click();
  std::size_t before = 0;
  std::size_t after = 0;
  platform.Between(1, [&] {
    before = platform.calls.size();
    game.Timer1_Timer();
    after = platform.calls.size();
  });
  platform.CloseAfterFrame(3);
  game.Timer1_Timer();
  EXPECT_EQ(before, after);
  EXPECT_EQ(platform.refreshes, 4);
  // Once the loop has ended, the guard is down again.
  platform.CloseAfterFrame(platform.frame);
  game.Timer1_Timer();
  EXPECT_EQ(platform.refreshes, 5);
}

TEST_F(ResetAndStart, HandlersBetweenFramesChangeTheNextFrame) {
  WriteMap("men1.map", {});
  Load();
  game.ゲーム開始_Click();
  platform.speedBoxes = {std::int16_t{2}, std::int16_t{6}};
  platform.Between(0, [&] { game.ゲーム開始_Click(); });
  platform.CloseAfterFrame(1);
  game.Timer1_Timer();
  // The second start gave the ball 6 on both axes from where it was.
  EXPECT_EQ(game.state.stage, 2);
  EXPECT_EQ(game.state.ballX, 336 + 6);
  EXPECT_EQ(game.state.ballY, 460 + 6);
  // The field is not read again at a start.
  EXPECT_EQ(game.state.mapLoaded, 1);
}

TEST_F(ResetAndStart, ExitEndsAtOnceAndTheGameFallsSilent) {
  WriteMap("men1.map", {});
  Load();
  game.ゲーム開始_Click();
  platform.Between(2, [&] { game.終了_Click(); });
  platform.Between(3, [&] {
    game.Timer2_Timer();
    game.ゲーム開始_Click();
    game.設定変更_Click();
    game.Command1_Click();
    game.Timer1_Timer();
  });
  game.Timer1_Timer();
  EXPECT_TRUE(game.ProgramEnded());
  EXPECT_EQ(platform.CallsOf(Op::EndProgram).size(), 1u);
  EXPECT_EQ(platform.callsAfterEnd, 0);
  EXPECT_EQ(platform.refreshes, 3);
}

TEST_F(ResetAndStart, ExitBeforeAnyGameEndsTheProgram) {
  Load();
  game.終了_Click();
  EXPECT_THAT(Trace(platform.calls), ElementsAre("EndProgram()"));
  game.Timer2_Timer();
  game.Timer1_Timer();
  EXPECT_EQ(platform.callsAfterEnd, 0);
}

}  // namespace
}  // namespace korrandel::testing
