// Game flow: the reset, the start of a game, the game loop, the menu and the
// settings button, and the stage clear test that closes every frame.
#include "game/game.h"

#include "game/game_error.h"
#include "game/int16.h"

namespace korrandel {

namespace {

// Where a reset and a stage change put the bar and the ball: the ball rests on
// the bar, its lower edge on the bar's top edge, 32 pixels right of the bar's
// left edge.
constexpr std::int16_t kBarStartX = 300;
constexpr std::int16_t kBarStartY = 480;
constexpr std::int16_t kBallStartX = 332;
constexpr std::int16_t kBallStartY = 464;

constexpr std::int16_t kTimerOff = 0;              // ms; stops the timer
constexpr std::int16_t kTitlePollInterval = 100;   // ms between Enter polls
constexpr std::int16_t kFrameTimerInterval = 100;  // ms until the loop starts

// Bricks to remove before a stage clears. Stage 4 and above never clear.
constexpr std::int16_t kStage1ClearCount = 36;
constexpr std::int16_t kStage2ClearCount = 30;
constexpr std::int16_t kStage3ClearCount = 28;
// Bar speed for the whole of stage 3, pixels per frame.
constexpr std::int16_t kStage3BarSpeed = 1;

// Raises a flag for as long as a scope runs (the game loop, the message of a
// refused start), also when an error leaves it.
class RaisedFlag {
 public:
  explicit RaisedFlag(bool& flag) : raised(flag) { raised = true; }
  ~RaisedFlag() { raised = false; }
  RaisedFlag(const RaisedFlag&) = delete;
  RaisedFlag& operator=(const RaisedFlag&) = delete;

 private:
  bool& raised;
};

}  // namespace

std::int16_t StageClearCount(std::int16_t stage) {
  switch (stage) {
    case 1:
      return kStage1ClearCount;
    case 2:
      return kStage2ClearCount;
    case 3:
      return kStage3ClearCount;
    default:
      return 0;
  }
}

void Game::CopyFrom(const Game& other) {
  state = other.state;
  loopRunning = other.loopRunning;
  programEnded = other.programEnded;
  titleShown = other.titleShown;
  refusingStart = other.refusingStart;
  installedMapsFolder = other.installedMapsFolder;
}

void Game::PutBarAndBallAtStart() {
  state.barX = kBarStartX;
  state.barY = kBarStartY;
  state.ballX = kBallStartX;
  state.ballY = kBallStartY;
}

void Game::EnterStage(std::int16_t next) {
  state.stage = next;
  // Kept: the ball keeps its steps over a stage change, so it leaves the bar
  // in the direction it had when the stage cleared (one going up is turned
  // down at once by the bar it rests on).
  PutBarAndBallAtStart();
  state.bricksBroken = 0;
  state.mapLoaded = 0;
}

void Game::Form_Load() {
  PutBarAndBallAtStart();
  state.scoreTens = 0;
  state.scoreHundreds = 0;
  state.mapLoaded = 0;
  state.bricksBroken = 0;
  state.ballDX = 0;
  state.ballDY = 0;
  state.barSpeed = 0;
  platform.SetTimerInterval(TimerId::Timer1, kTimerOff);
  platform.SetTimerInterval(TimerId::Timer2, kTitlePollInterval);
}

void Game::RunStartSequence() {
  const GameState before = state;
  const bool titleWasShown = titleShown;

  // An overflow of the stage number is no typing error: it ends the program.
  state.stage = Add16(state.stage, 1);
  ShowTitle(false);
  try {
    state.barSpeed = platform.ReadSpeedBox(SpeedBox::Text1);
    // Kept: the ball speed box is read twice, once for each step, so both
    // start equal and a bad text fails at the first of the two.
    state.ballDX = platform.ReadSpeedBox(SpeedBox::Text2);
    state.ballDY = platform.ReadSpeedBox(SpeedBox::Text2);
  } catch (const GameError& error) {
    // A speed box that is not a number refuses the start and ends nothing:
    // the start leaves no trace in the record, and the timers go on as they
    // were, so the title keeps looking for Enter and a game keeps playing.
    state = before;
    RefuseStart(error.what(), titleWasShown);
    return;
  }
  platform.SetTimerInterval(TimerId::Timer1, kFrameTimerInterval);
  platform.SetTimerInterval(TimerId::Timer2, kTimerOff);
}

void Game::RefuseStart(std::string_view why, bool titleWasShown) {
  if (titleWasShown) {
    ShowTitle(true);
  }
  {
    // The title timer still ticks while the message is up; those ticks are
    // not starts.
    RaisedFlag refusing(refusingStart);
    platform.ShowMessage(why, kRefusalTitle);
  }
  if (titleWasShown) {
    // The panel, for the player to mend the box; the window puts the focus in
    // the box that failed.
    platform.SetVisible(ControlId::Frame1, true);
  }
  // The Enter that closed the message is not a new start.
  static_cast<void>(platform.KeyActive(Key::Enter));
}

void Game::ShowTitle(bool on) {
  titleShown = on;
  platform.SetVisible(ControlId::Picture2, on);
}

void Game::Timer2_Timer() {
  if (programEnded || refusingStart || !platform.KeyActive(Key::Enter)) {
    return;
  }
  RunStartSequence();
}

void Game::ゲーム開始_Click() {
  if (programEnded || refusingStart) {
    return;
  }
  // Kept: "start" starts a game in any phase, also in the middle of one; the
  // stage number goes up by one each time.
  RunStartSequence();
}

void Game::Timer1_Timer() {
  // A tick that comes while the loop runs is already served by it.
  if (loopRunning || programEnded || state.stage < 1) {
    return;
  }
  RaisedFlag running(loopRunning);
  do {
    if (!programEnded) {
      RunFrame();
    }
  } while (platform.PumpEvents() != 0);
}

void Game::RunFrame() {
  DrawStage();
  MoveBall();
  HitBricks();
  MoveBar();
  CheckStageClear();
}

void Game::設定変更_Click() {
  if (programEnded) {
    return;
  }
  ShowTitle(true);
  // Kept: "option" sends a game back to stage 1, so the next start plays the
  // stage-1 layout as stage 2.
  if (state.stage > 1) {
    state.stage = 1;
  }
  // Kept: "option" runs the whole reset, also in the middle of a game: the
  // score goes back to 0 and the loop goes on behind the title with all
  // speeds 0.
  Form_Load();
  platform.SetVisible(ControlId::Frame1, true);
}

void Game::終了_Click() {
  if (programEnded) {
    return;
  }
  EndProgram();
}

void Game::Command1_Click() {
  if (programEnded) {
    return;
  }
  platform.SetVisible(ControlId::Frame1, false);
}

void Game::CheckStageClear() {
  // Kept: the counts are tested for equality once a frame, so a frame that
  // takes bricksBroken past the count leaves the stage uncleared.
  // A new stage keeps the score and the timers; its map is read on the next
  // frame, after the message.
  if (state.stage == 1 && state.bricksBroken == kStage1ClearCount) {
    EnterStage(2);
    platform.ShowMessage("２面", kMessageTitle);
  } else if (state.stage == 2 && state.bricksBroken == kStage2ClearCount) {
    EnterStage(3);
    // Kept: stage 3 is played with the bar at one pixel a frame.
    state.barSpeed = kStage3BarSpeed;
    platform.ShowMessage("３面", kMessageTitle);
  } else if (state.stage == 3 && state.bricksBroken == kStage3ClearCount) {
    platform.ShowMessage("クリア", kMessageTitle);
    // Kept: the win ends the program; there is no way back to the title.
    EndProgram();
  }
}

void Game::EndProgram() {
  programEnded = true;
  platform.EndProgram();
}

}  // namespace korrandel
