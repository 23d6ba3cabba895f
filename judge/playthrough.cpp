#include "judge/playthrough.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "field/field.h"
#include "game/game.h"
#include "game/game_error.h"
#include "game/null_platform.h"
#include "judge/player.h"
#include "play/play.h"

namespace korrandel::judge {

namespace {

// The ball and the bar at the end of a frame: while the grid stays as it is,
// the same record twice means the same path again.
using FrameRecord = Playthrough::Frame;

// The period of the path at the end of `trail` and how many frames it has
// been repeating: the shortest p with the last record seen p frames earlier
// too, then back as long as every record matches the one p before it.
void FindRepetition(const std::vector<FrameRecord>& trail, Playthrough& outcome) {
  const auto n = static_cast<long>(trail.size());
  for (long period = 1; period < n; ++period) {
    if (trail[static_cast<std::size_t>(n - 1)] != trail[static_cast<std::size_t>(n - 1 - period)]) {
      continue;
    }
    long first = n - 1 - period;
    while (first > 0 && trail[static_cast<std::size_t>(first - 1)] ==
                            trail[static_cast<std::size_t>(first - 1 + period)]) {
      --first;
    }
    outcome.repeatPeriod = static_cast<int>(period);
    outcome.repeatFrames = static_cast<int>(n - first - period);
    return;
  }
}

// A platform that draws nothing. It holds the player's keys or keeps the bar
// under the ball, counts the frames and the bar's travel of each stage, and
// closes the window at the first Game Over or when a stage overruns.
class QuietPlatform : public NullPlatform, public PlayListener {
 public:
  QuietPlatform(BarHolder bar, std::int16_t barSpeed, std::int16_t ballSpeed, int stageBudget,
                int reactionFrames)
      : holder(bar),
        barSpeedBox(barSpeed),
        ballSpeedBox(ballSpeed),
        budget(stageBudget),
        player(reactionFrames) {}

  GameState* state = nullptr;  // the record of the game being played
  Playthrough outcome;
  // Where the starts of later stages go, if anywhere.
  std::vector<StageStart>* stageStarts = nullptr;

  void Begin() {
    lastBarX = state->barX;
    grid = state->fieldMap;
  }

  // The end of MoveBar: the bar has made this frame's move.
  void RefreshWindow() override {
    travel += std::abs(state->barX - lastBarX);
    lastBarX = state->barX;
  }
  bool KeyActive(Key key) override {
    if (holder != BarHolder::Player || key == Key::Enter) {
      return false;
    }
    // One answer a frame: MoveBar polls Left, then Right.
    if (keysFrame != frame) {
      keys = player.Keys(*state);
      keysFrame = frame;
    }
    return key == Key::Left ? keys.left : keys.right;
  }
  void ShowMessage(std::string_view text, std::string_view) override {
    outcome.messages.emplace_back(text);
    outcome.bricksBrokenInLastStage = state->bricksBroken;
    EndStage();
  }
  void Happened(const PlayReport& report) override {
    switch (report.what) {
      case PlayReport::What::StageCleared:
        newStage = true;
        break;
      case PlayReport::What::Miss:
        outcome.end = Playthrough::End::GameOver;
        NoteLastFrames();
        closed = true;
        break;
      case PlayReport::What::BrickHit:
      case PlayReport::What::BrickRemoved:
        NoteTurn(
            {Playthrough::Turn::By::Brick, frame - stageStart, {report.row + 1, report.col + 1}});
        break;
      case PlayReport::What::WallBounce:
        NoteTurn({state->ballX <= kLeftWall ? Playthrough::Turn::By::LeftWall
                                            : Playthrough::Turn::By::RightWall,
                  frame - stageStart,
                  {}});
        break;
      case PlayReport::What::TopBounce:
        NoteTurn({Playthrough::Turn::By::Top, frame - stageStart, {}});
        break;
      default:
        break;
    }
  }
  std::int16_t PumpEvents() override {
    ++frame;
    if (holder == BarHolder::UnderTheBall) {
      state->barX = static_cast<std::int16_t>(state->ballX - Player::kUnderBall);
    }
    const bool cameRound = NotePath();
    // The frame just played, of the stage it belongs to: the frame that
    // showed a clear is its stage's last.
    if (frame - 1 >= stageStart) {
      kept[keptAt] = trail.back();
      keptAt = keptAt + 1 == kept.size() ? 0 : keptAt + 1;
      ++keptFrames;
    }
    if (!closed && (cameRound || frame - stageStart >= budget)) {
      outcome.stageFrames.push_back(frame - stageStart);
      outcome.stageBarTravel.push_back(travel);
      outcome.end = cameRound ? Playthrough::End::RunsForEver : Playthrough::End::TooLong;
      outcome.bricksBrokenInLastStage = state->bricksBroken;
      NoteStageLeft();
      closed = true;
    }
    if (newStage && !closed) {
      newStage = false;
      SaveStageStart();
    }
    return closed ? 0 : 1;
  }
  std::int16_t ReadSpeedBox(SpeedBox box) override {
    return box == SpeedBox::Text1 ? barSpeedBox : ballSpeedBox;
  }
  void EndProgram() override {
    outcome.end = Playthrough::End::Won;
    closed = true;
  }

  // A number of the game left the 16-bit range: the game is lost.
  void Overflowed() {
    outcome.bricksBrokenInLastStage = state->bricksBroken;
    NoteLastFrames();
    EndStage();
    outcome.end = Playthrough::End::GameOver;
  }

 private:
  // The first frame of a stage is next: the game as it stands is one to go
  // on from.
  void SaveStageStart();

  // The frame that shows a message is the last one of its stage. The bar
  // stands at its start place again.
  void EndStage() {
    outcome.stageFrames.push_back(frame + 1 - stageStart);
    outcome.stageBarTravel.push_back(travel);
    stageStart = frame + 1;
    travel = 0;
    keptFrames = 0;
    keptAt = 0;
    keptTurns = 0;
    lastBarX = state->barX;
  }

  // The ball's path since the grid last changed. True when, with the bar
  // under the ball, the ball stands as it stood in an earlier frame of it:
  // the ball, the grid and the bar that follows it are all that the next
  // frames depend on then, so they repeat that stretch for ever. (The
  // player's bar also depends on what the player remembers.)
  bool NotePath() {
    if (state->fieldMap != grid) {
      grid = state->fieldMap;
      trail.clear();
      ballsSeen.clear();
      gridChanged = frame;
    }
    trail.push_back({state->ballX, state->ballY, state->ballDX, state->ballDY, state->barX});
    if (holder != BarHolder::UnderTheBall) {
      return false;
    }
    auto bits = [](std::int16_t value) { return static_cast<std::uint16_t>(value); };
    const std::uint64_t ball = std::uint64_t{bits(state->ballX)} << 48 |
                               std::uint64_t{bits(state->ballY)} << 32 |
                               std::uint64_t{bits(state->ballDX)} << 16 | bits(state->ballDY);
    return !ballsSeen.insert(ball).second;
  }

  void NoteTurn(const Playthrough::Turn& turn) {
    turns[static_cast<std::size_t>(keptTurns % Playthrough::kTurnsKept)] = turn;
    ++keptTurns;
  }

  // The frames and turns kept, as the game ends.
  void NoteLastFrames() {
    const int count = std::min(keptFrames, Playthrough::kFramesKept);
    outcome.lastFrames.clear();
    for (int i = keptFrames - count; i < keptFrames; ++i) {
      outcome.lastFrames.push_back(kept[static_cast<std::size_t>(i % Playthrough::kFramesKept)]);
    }
    outcome.lastFramesBegin = keptFrames - count;
    outcome.lastTurns.clear();
    for (int i = std::max(0, keptTurns - Playthrough::kTurnsKept); i < keptTurns; ++i) {
      outcome.lastTurns.push_back(turns[static_cast<std::size_t>(i % Playthrough::kTurnsKept)]);
    }
    outcome.lastBarSpeed = state->barSpeed;
  }

  void NoteStageLeft() {
    NoteLastFrames();
    for (std::size_t row = 0; row < grid[0].size(); ++row) {
      for (std::size_t col = 0; col < grid.size(); ++col) {
        const std::int16_t code = grid[col][row];
        if (IsRemovable(code)) {
          outcome.bricksLeft.push_back({static_cast<int>(row) + 1, static_cast<int>(col) + 1});
        }
      }
    }
    outcome.framesSinceGridChanged = frame - gridChanged;
    FindRepetition(trail, outcome);
    if (outcome.repeatPeriod > 0) {
      outcome.loop.assign(trail.end() - outcome.repeatPeriod, trail.end());
    }
  }

  BarHolder holder;
  std::int16_t barSpeedBox;
  std::int16_t ballSpeedBox;
  int budget;
  Player player;
  PlayerKeys keys;
  int keysFrame = -1;
  int frame = 0;  // frames played so far
  int stageStart = 0;
  int travel = 0;  // pixels the bar moved in this stage
  std::int16_t lastBarX = 0;
  FieldMap grid{};
  int gridChanged = 0;  // the frame after which the grid last changed
  std::vector<FrameRecord> trail;
  std::unordered_set<std::uint64_t> ballsSeen;  // the ball of each frame of the trail
  bool closed = false;
  bool newStage = false;  // a stage was cleared in the frame just played
  // The last frames of the stage, kept round: frame n of the stage at
  // n % kFramesKept, the next at `keptAt`; `keptFrames` of them so far.
  std::array<FrameRecord, Playthrough::kFramesKept> kept{};
  int keptFrames = 0;
  std::size_t keptAt = 0;
  // The stage's last turns not made by the bar, kept round likewise.
  std::array<Playthrough::Turn, Playthrough::kTurnsKept> turns{};
  int keptTurns = 0;
};

}  // namespace

struct SavedGame {
  QuietPlatform platform;
  GameState state;
};

namespace {

void QuietPlatform::SaveStageStart() {
  if (stageStarts == nullptr) {
    return;
  }
  auto saved = std::make_shared<SavedGame>(SavedGame{*this, *state});
  saved->platform.state = nullptr;
  saved->platform.stageStarts = nullptr;
  stageStarts->push_back({state->stage, std::move(saved)});
}

// Plays the game's loop from the first frame of `game`'s record as it stands.
void PlayLoop(Game& game, QuietPlatform& platform) {
  game.SetListener(&platform);
  try {
    game.Timer1_Timer();
  } catch (const OverflowError&) {
    // A map error ends the whole check; an overflow only this game.
    platform.Overflowed();
  }
}

}  // namespace

int Playthrough::Frames() const {
  int sum = 0;
  for (const int frames : stageFrames) {
    sum += frames;
  }
  return sum;
}

int PeoplesGameBudget(std::int16_t ballSpeed) {
  constexpr int kSlowBall = 2;  // pixels per frame: from here down, the longer budget
  return (ballSpeed <= kSlowBall ? 15 : 10) * 60 * kFramesPerSecond;
}

bool WonAsPeopleNeed(const Playthrough& played, SpeedPair speeds) {
  constexpr std::size_t kStages = 3;
  return played.end == Playthrough::End::Won && played.stageFrames.size() == kStages &&
         played.Frames() < PeoplesGameBudget(speeds.ball) &&
         played.stageBarTravel[kStages - 1] >= kStage3BarTravel;
}

Playthrough PlayWholeGame(const std::filesystem::path& maps, BarHolder bar, std::int16_t barSpeed,
                          std::int16_t ballSpeed, int stageBudget, int reactionFrames,
                          std::vector<StageStart>* stageStarts) {
  QuietPlatform platform(bar, barSpeed, ballSpeed, stageBudget, reactionFrames);
  Game game(platform, {{}, maps});
  platform.state = &game.state;
  platform.stageStarts = stageStarts;
  game.Form_Load();
  platform.Begin();
  game.ゲーム開始_Click();
  PlayLoop(game, platform);
  return platform.outcome;
}

Playthrough PlayOnFrom(const std::filesystem::path& maps, const StageStart& start,
                       std::vector<StageStart>* laterStarts) {
  QuietPlatform platform = start.saved->platform;
  Game game(platform, {{}, maps});
  platform.state = &game.state;
  platform.stageStarts = laterStarts;
  // A game started as any other, then put where the saved one stood, with
  // its loop about to play the stage's first frame.
  game.Form_Load();
  game.ゲーム開始_Click();
  game.state = start.saved->state;
  PlayLoop(game, platform);
  return platform.outcome;
}

const GameState& StartRecord(const StageStart& start) {
  return start.saved->state;
}

StageStart TurnedBall(const StageStart& start, bool alongX, bool alongY) {
  auto saved = std::make_shared<SavedGame>(*start.saved);
  if (alongX) {
    saved->state.ballDX = static_cast<std::int16_t>(-saved->state.ballDX);
  }
  if (alongY) {
    saved->state.ballDY = static_cast<std::int16_t>(-saved->state.ballDY);
  }
  return {start.stage, std::move(saved)};
}

}  // namespace korrandel::judge
