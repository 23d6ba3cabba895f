// Whole games on the stage maps of the working folder, played by the core on
// a platform that draws nothing and records nothing but the messages: what
// the shipped maps' tests check and what korrandel_playtest reports to map
// authors, measured the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korrandel::testing {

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
  Player,        // the tests' Player, at the arrow keys
  UnderTheBall,  // the bar put under the ball after every frame: only the maps decide
};

// How one game went.
struct Playthrough {
  enum class End { Won, GameOver, TooLong };
  End end = End::TooLong;
  // Frames of each stage, in order; the last is the stage in which the game
  // ended.
  std::vector<int> stageFrames;
  // Every message the game showed, in order.
  std::vector<std::string> messages;

  int Frames() const;
};

// One game from a fresh start, as the window runs it: reset, start, loop. It
// ends at the win, at the first Game Over (or when a number of the game leaves
// the 16-bit range, as a ball that slipped out at a corner can make it), or
// once a stage has run for `stageBudget` frames. A map that cannot be read
// throws its GameError.
Playthrough PlayWholeGame(BarHolder bar, std::int16_t barSpeed, std::int16_t ballSpeed,
                          int stageBudget);

}  // namespace korrandel::testing
