// Game flow: the reset, the start of a game, the game loop, the menu and the
// settings button, and the stage clear test that closes every frame.
#include "game/game.h"

#include "game/game_error.h"
#include "game/int16.h"
#include "play/play.h"

namespace korrandel {

namespace {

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
  flow = other.flow;
  installedMapsFolder = other.installedMapsFolder;
  stageSet = other.stageSet;
}

GamePhase Game::Phase() const {
  if (flow.programEnded) {
    return GamePhase::Ended;
  }
  if (flow.refusingStart) {
    return GamePhase::RefusingStart;
  }
  return flow.titleShown ? GamePhase::Title : GamePhase::InPlay;
}

std::int32_t Game::Points() const {
  // The hundreds digit has no limit of its own: only its drawing stops at 9.
  return kPointsPerTen * (10 * std::int32_t{state.scoreHundreds} + state.scoreTens);
}

void Game::Report(PlayReport::What what, std::int16_t col, std::int16_t row, std::int32_t points) {
  if (listener != nullptr) {
    listener->Happened({what, state.stage, col, row, points, Points(),
                        what == PlayReport::What::Start ? &record : nullptr});
  }
}

bool Game::PlayAhead(const Game& real) {
  CopyFrom(real);
  try {
    // The rest of the real frame is its clear test; the next frame then
    // reads a map if one is due, and meets the miss, if any, in MoveBall.
    if (!flow.loopRunning || flow.programEnded || ClearDue() || MapReadDue() ||
        BallTurnAt(state) == BallTurn::Miss) {
      return false;
    }
    PlayToPresent();
  } catch (const GameError&) {
    // An overflow ahead is the real game's to meet, in its own frame.
    return false;
  }
  return true;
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
  const bool titleWasShown = flow.titleShown;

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
  // What this game is, for every record of it: the set as it stands now.
  record.set = stageSet;
  record.maps = DigestMaps(stageSet.folder);
  record.barSpeed = state.barSpeed;
  record.ballSpeed = state.ballDX;
  Report(PlayReport::What::Start);
}

void Game::RefuseStart(std::string_view why, bool titleWasShown) {
  if (titleWasShown) {
    ShowTitle(true);
  }
  {
    // The title timer still ticks while the message is up; those ticks are
    // not starts.
    RaisedFlag refusing(flow.refusingStart);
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
  flow.titleShown = on;
  platform.SetVisible(ControlId::Picture2, on);
}

void Game::Timer2_Timer() {
  if (flow.programEnded || flow.refusingStart || !platform.KeyActive(Key::Enter)) {
    return;
  }
  RunStartSequence();
}

void Game::ゲーム開始_Click() {
  if (flow.programEnded || flow.refusingStart) {
    return;
  }
  // Kept: "start" starts a game in any phase, also in the middle of one; the
  // stage number goes up by one each time.
  RunStartSequence();
}

void Game::Timer1_Timer() {
  // A tick that comes while the loop runs is already served by it.
  if (flow.loopRunning || flow.programEnded || state.stage < 1) {
    return;
  }
  RaisedFlag running(flow.loopRunning);
  do {
    if (!flow.programEnded) {
      RunFrame();
    }
  } while (platform.PumpEvents() != 0);
}

void Game::RunFrame() {
  PlayToPresent();
  CheckStageClear();
}

void Game::PlayToPresent() {
  DrawStage();
  MoveBall();
  HitBricks();
  MoveBar();
}

void Game::設定変更_Click() {
  if (flow.programEnded) {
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
  if (flow.programEnded) {
    return;
  }
  EndProgram();
}

void Game::Command1_Click() {
  if (flow.programEnded) {
    return;
  }
  platform.SetVisible(ControlId::Frame1, false);
}

bool Game::ClearDue() const {
  // Kept: the counts are tested for equality once a frame, so a frame that
  // takes bricksBroken past the count leaves the stage uncleared. Stages
  // without a count (4 and above) never clear.
  const std::int16_t needed = StageClearCount(state.stage);
  return needed != 0 && state.bricksBroken == needed;
}

void Game::CheckStageClear() {
  if (!ClearDue()) {
    return;
  }
  // A new stage keeps the score and the timers; its map is read on the next
  // frame, after the message.
  switch (state.stage) {
    case 1:
      EnterStage(2);
      Report(PlayReport::What::StageCleared);
      platform.ShowMessage("２面", kMessageTitle);
      break;
    case 2:
      EnterStage(3);
      // Kept: stage 3 is played with the bar at one pixel a frame.
      state.barSpeed = kStage3BarSpeed;
      Report(PlayReport::What::StageCleared);
      platform.ShowMessage("３面", kMessageTitle);
      break;
    default:
      Report(PlayReport::What::Win);
      platform.ShowMessage("クリア", kMessageTitle);
      // Kept: the win ends the program; there is no way back to the title.
      EndProgram();
      break;
  }
}

void Game::EndProgram() {
  flow.programEnded = true;
  platform.EndProgram();
}

}  // namespace korrandel
