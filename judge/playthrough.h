// Whole games on the stage maps of a folder, played by the core on a
// platform that draws nothing and records nothing but the messages: what the
// shipped maps' tests check and what korrandel_playtest reports to map
// authors, measured the same way.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game_state.h"

namespace korrandel::judge {

// The play-time budgets, in frames (the game draws 60 a second), that the
// shipped maps' tests and korrandel_playtest hold the maps to.
constexpr int kFramesPerSecond = 60;
// One stage with the bar kept under the ball: a stage that runs longer runs
// for ever, or nearly.
constexpr int kStageBudget = 15 * 60 * kFramesPerSecond;
// A whole game won by the player at the default speeds (4 and 4), and at any
// other speeds.
constexpr int kDefaultGameBudget = 10 * 60 * kFramesPerSecond;
constexpr int kGameBudget = 3 * kStageBudget;

// Who keeps the bar where it is needed.
enum class BarHolder {
  Player,        // the judge's Player, at the arrow keys, with its reaction time
  UnderTheBall,  // the bar put under the ball after every frame: only the maps decide
};

// How one game went.
struct Playthrough {
  // RunsForEver: with the bar under the ball, the stage came round to a
  // frame it had played already with the grid as it was then, so it would
  // repeat that stretch for ever; it is ended there, as soon as it is sure.
  enum class End { Won, GameOver, TooLong, RunsForEver };
  End end = End::TooLong;
  // Frames of each stage, in order; the last is the stage in which the game
  // ended.
  std::vector<int> stageFrames;
  // Pixels the bar moved in each stage, in order, its jumps to the start
  // place not counted.
  std::vector<int> stageBarTravel;
  // Every message the game showed, in order.
  std::vector<std::string> messages;

  // When a stage did not end (End::TooLong or End::RunsForEver): its bricks
  // still to remove, each by its map's line and character (both from 1), top
  // to bottom; and the ball's path since the grid last changed, which repeats
  // every `repeatPeriod` frames and has done so for `repeatFrames` (both 0
  // when it does not repeat).
  struct Cell {
    int line = 0;
    int character = 0;

    bool operator==(const Cell&) const = default;
  };
  std::vector<Cell> bricksLeft;
  int framesSinceGridChanged = 0;
  // Bricks removed in the stage in which the game ended, before any reset.
  int bricksBrokenInLastStage = 0;
  int repeatPeriod = 0;
  int repeatFrames = 0;

  // The ball and the bar at the end of a frame, in pixels: the ball's left
  // and top edges and its steps, the bar's left edge.
  struct Frame {
    std::int16_t ballX = 0;
    std::int16_t ballY = 0;
    std::int16_t ballDX = 0;
    std::int16_t ballDY = 0;
    std::int16_t barX = 0;

    bool operator==(const Frame&) const = default;
  };
  // Frames kept of the stage in which the game ended, enough to see what the
  // late player saw before a miss.
  static constexpr int kFramesKept = 4 * kFramesPerSecond;
  // The last frames of that stage, oldest first, at most kFramesKept; the
  // first of them is frame `lastFramesBegin` of the stage (from 0).
  std::vector<Frame> lastFrames;
  int lastFramesBegin = 0;
  // A turn of the ball not made by the bar: what sent it where it went.
  // `frame` counts from 0 in the stage; `cell` is the brick's, by its map's
  // line and character.
  struct Turn {
    enum class By { Nothing, Brick, LeftWall, RightWall, Top };
    By by = By::Nothing;
    int frame = 0;
    Cell cell;

    bool operator==(const Turn&) const = default;
  };
  // The last such turns in that stage, oldest first, at most kTurnsKept.
  static constexpr int kTurnsKept = 8;
  std::vector<Turn> lastTurns;
  // The bar's speed in that stage (1 in stage 3).
  std::int16_t lastBarSpeed = 0;
  // When the path repeats: one round of it, the frames of one period.
  std::vector<Frame> loop;

  int Frames() const;

  bool operator==(const Playthrough&) const = default;
};

// Bar and ball speeds at which a person should win: the player wins the
// whole game there at every reaction time from 0 to kLatestReaction frames.
struct SpeedPair {
  std::int16_t bar;
  std::int16_t ball;
};
inline constexpr std::array<SpeedPair, 6> kPeoplesSpeeds = {
    {{4, 4}, {4, 3}, {4, 2}, {8, 4}, {8, 3}, {8, 2}}};
constexpr int kLatestReaction = 24;  // frames: 400 ms
// Pixels the bar must at least travel in stage 3 of every such game won: the
// slow bar has work to do.
constexpr int kStage3BarTravel = 800;
// Frames in which such a game must be won: 10 minutes, 15 at ball speed 2 or
// slower.
int PeoplesGameBudget(std::int16_t ballSpeed);
// Won within that budget, with the stage-3 bar's travel.
bool WonAsPeopleNeed(const Playthrough& played, SpeedPair speeds);

// One game from a fresh start on the men1.map, men2.map and men3.map of
// `maps` (the working folder when empty), as the window runs it: reset,
// start, loop. It
// ends at the win, at the first Game Over (or when a number of the game leaves
// the 16-bit range, as a ball that slipped out at a corner can make it), or
// once a stage has run for `stageBudget` frames, or, with the bar under the
// ball, once a stage's path has come round. A map that cannot be read
// throws its GameError. The player, when it holds the bar, has a reaction
// time of `reactionFrames`.
//
// With `stageStarts`, the game as it stood when stages 2 and 3 began is added
// there, in order, for PlayOnFrom.
struct StageStart;
Playthrough PlayWholeGame(const std::filesystem::path& maps, BarHolder bar, std::int16_t barSpeed,
                          std::int16_t ballSpeed, int stageBudget, int reactionFrames = 0,
                          std::vector<StageStart>* stageStarts = nullptr);

// A game as it stood in the first frame of a stage: the record, the player's
// memory, and what the playthrough has counted so far. Played on from there,
// on maps whose earlier stages are the same, it goes exactly as the whole
// game would; a map author's search that changes only a later stage plays
// only that stage again.
struct SavedGame;
struct StageStart {
  std::int16_t stage = 0;
  std::shared_ptr<const SavedGame> saved;
};

// The rest of the game from `start`, on the stage maps of `maps`, as
// PlayWholeGame would have played it there, adding the starts of later
// stages to `laterStarts`. The maps of the stages before need not be there.
Playthrough PlayOnFrom(const std::filesystem::path& maps, const StageStart& start,
                       std::vector<StageStart>* laterStarts = nullptr);

// The record of the game as it stood at `start`.
const GameState& StartRecord(const StageStart& start);
// The same start with the ball going the other way along x, along y, or
// both.
StageStart TurnedBall(const StageStart& start, bool alongX, bool alongY);

}  // namespace korrandel::judge
