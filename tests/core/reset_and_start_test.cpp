// The reset, the two start handlers, the title timer, the game loop and its
// guard, and the end of the program.
#include <functional>

#include "game/game_error.h"
#include "tests/support/case_names.h"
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

// A start refused by a speed box that is not a number. The columns:
//   name     the phase of the game the start comes in
//   arrange  brings a freshly loaded game there
//   byEnter  the start comes from Enter on the title, not from "start"
//   badBox   the box the platform cannot read
//   reads    the reads the start makes, the failing one last
//   title    whether the title picture shows when the start begins
struct RefusedStartCase {
  const char* name;
  std::function<void(Game&)> arrange;
  bool byEnter;
  SpeedBox badBox;
  std::vector<std::string> reads;
  bool title;
};

class RefusedStart : public GameTest, public ::testing::WithParamInterface<RefusedStartCase> {};

TEST_P(RefusedStart, LeavesNoTraceAndSaysWhy) {
  const RefusedStartCase& c = GetParam();
  WriteMap("men1.map", {});
  Load();
  c.arrange(game);
  const GameState before = game.state;
  const auto timersBefore = platform.timerIntervals;
  const bool panelBefore = platform.frame1Visible;
  platform.speedBoxes[static_cast<std::size_t>(c.badBox)].reset();
  // Enter stays down through the message: the poll after it is ignored.
  platform.heldKeys = {Key::Enter};
  platform.calls.clear();
  if (c.byEnter) {
    game.Timer2_Timer();
  } else {
    game.ゲーム開始_Click();
  }

  std::vector<std::string> expected;
  if (c.byEnter) {
    expected.push_back("KeyActive(13)");
  }
  expected.push_back("SetVisible(0,0)");
  expected.insert(expected.end(), c.reads.begin(), c.reads.end());
  if (c.title) {
    expected.push_back("SetVisible(0,1)");
  }
  expected.push_back(c.badBox == SpeedBox::Text1
                         ? "ShowMessage(\"bar speed: not a number\",\"Korrandel\")"
                         : "ShowMessage(\"ball speed: not a number\",\"Korrandel\")");
  if (c.title) {
    expected.push_back("SetVisible(1,1)");
  }
  expected.push_back("KeyActive(13)");
  EXPECT_EQ(Trace(platform.calls), expected);
  EXPECT_EQ(game.state, before);
  EXPECT_EQ(platform.timerIntervals, timersBefore);
  EXPECT_EQ(platform.picture2Visible, c.title);
  EXPECT_EQ(platform.frame1Visible, c.title || panelBefore);
  EXPECT_FALSE(game.ProgramEnded());

  // Mended, the box gives a start like any other.
  platform.speedBoxes = {std::int16_t{5}, std::int16_t{6}};
  platform.calls.clear();
  game.ゲーム開始_Click();
  EXPECT_THAT(Trace(platform.calls),
              ElementsAre("SetVisible(0,0)", "ReadSpeedBox(0)", "ReadSpeedBox(1)",
                          "ReadSpeedBox(1)", "SetTimerInterval(0,100)", "SetTimerInterval(1,0)"));
  EXPECT_EQ(game.state.stage, before.stage + 1);
  EXPECT_EQ(game.state.barSpeed, 5);
  EXPECT_EQ(game.state.ballDX, 6);
  EXPECT_EQ(game.state.ballDY, 6);
}

void OnTheTitle(Game&) {}
void WithThePanelOpen(Game& game) {
  game.設定変更_Click();
}
void AfterAGameOver(Game& game) {
  game.ゲーム開始_Click();
  game.state.ballX = 200;
  game.state.ballY = 500;
  game.MoveBall();
}
void DuringPlay(Game& game) {
  game.ゲーム開始_Click();
}

const std::vector<std::string> kBarRead = {"ReadSpeedBox(0)"};
const std::vector<std::string> kBallRead = {"ReadSpeedBox(0)", "ReadSpeedBox(1)"};

INSTANTIATE_TEST_SUITE_P(
    Phases, RefusedStart,
    ::testing::Values(RefusedStartCase{"Enter on the title, bar speed", OnTheTitle, true,
                                       SpeedBox::Text1, kBarRead, true},
                      RefusedStartCase{"Enter on the title, ball speed", OnTheTitle, true,
                                       SpeedBox::Text2, kBallRead, true},
                      RefusedStartCase{"start with the panel open", WithThePanelOpen, false,
                                       SpeedBox::Text2, kBallRead, true},
                      RefusedStartCase{"Enter after a Game Over", AfterAGameOver, true,
                                       SpeedBox::Text1, kBarRead, true},
                      RefusedStartCase{"start during play, bar speed", DuringPlay, false,
                                       SpeedBox::Text1, kBarRead, false},
                      RefusedStartCase{"start during play, ball speed", DuringPlay, false,
                                       SpeedBox::Text2, kBallRead, false}),
    CaseName());

TEST_F(ResetAndStart, RefusedStartDuringPlayPlaysOnWithItsSpeeds) {
  WriteMap("men1.map", {});
  Load();
  game.ゲーム開始_Click();
  GameState atRefusal;
  GameState afterRefusal;
  platform.Between(1, [&] {
    platform.speedBoxes = {std::int16_t{9}, std::nullopt};
    atRefusal = game.state;
    game.ゲーム開始_Click();
    afterRefusal = game.state;
  });
  platform.CloseAfterFrame(3);
  game.Timer1_Timer();
  EXPECT_EQ(afterRefusal, atRefusal);
  EXPECT_EQ(platform.refreshes, 4);
  EXPECT_EQ(game.state.stage, 1);
  EXPECT_EQ(game.state.barSpeed, 4);
  // Two more frames at the start's 4 pixels a frame, up and to the right.
  EXPECT_EQ(game.state.ballX, atRefusal.ballX + 2 * 4);
  EXPECT_EQ(game.state.ballY, atRefusal.ballY - 2 * 4);
  EXPECT_FALSE(platform.picture2Visible);
  EXPECT_EQ(platform.messages, std::vector<std::string>{"ball speed: not a number"});
}

TEST_F(ResetAndStart, TicksWhileTheRefusalIsShownStartNothing) {
  Load();
  platform.speedBoxes[0].reset();
  platform.heldKeys = {Key::Enter};
  platform.whileMessageShown = [&] {
    // The title timer and the menu, as they might come while the box is up.
    game.Timer2_Timer();
    game.ゲーム開始_Click();
  };
  game.Timer2_Timer();
  EXPECT_THAT(Trace(platform.calls),
              ElementsAre("KeyActive(13)", "SetVisible(0,0)", "ReadSpeedBox(0)", "SetVisible(0,1)",
                          "ShowMessage(\"bar speed: not a number\",\"Korrandel\")",
                          "SetVisible(1,1)", "KeyActive(13)"));
  EXPECT_EQ(game.state.stage, 0);
  // Once the box is gone, Enter is looked for again.
  platform.whileMessageShown = nullptr;
  platform.speedBoxes[0] = std::int16_t{4};
  game.Timer2_Timer();
  EXPECT_EQ(game.state.stage, 1);
}

TEST_F(ResetAndStart, OverflowOfTheStageStaysFatalWhateverTheBoxesHold) {
  Load();
  game.state.stage = 32767;
  platform.speedBoxes[0].reset();
  EXPECT_THROW(game.ゲーム開始_Click(), GameError);
  EXPECT_TRUE(platform.messages.empty());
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
