// PlayListener: what happens in play, told as it happens. The game reports
// each bounce, brick, miss, stage change and win to the listener the front end
// gives it (sound, the score table, replays); it never reports through the
// Platform, whose calls stay exactly the game's own. A game with no listener
// plays the same; the run-ahead's copy has none, so only real frames report.
#pragma once

#include <cstdint>

#include "game/stage_set.h"

namespace korrandel {

struct PlayReport {
  enum class What {
    Start,         // a start went through: a new stage number, the speeds read, `game`
    BarBounce,     // the ball turned up off the bar
    WallBounce,    // the ball turned off a side wall
    TopBounce,     // the ball turned down off the top
    BrickHit,      // a two-hit brick took its first hit: it stays, lighter
    BrickRemoved,  // a brick went, with its points
    Miss,          // the ball was lost: "Game Over" follows
    StageCleared,  // the stage's count was reached; `stage` is the next one
    Win,           // the last stage was cleared: "クリア" follows
  };
  What what = What::Start;
  // The stage the game is in once the event happened.
  std::int16_t stage = 0;
  // The brick's cell (BrickHit, BrickRemoved), else 0.
  std::int16_t col = 0;
  std::int16_t row = 0;
  // Points this event added (BrickRemoved: 10 or 20), else 0.
  std::int32_t points = 0;
  // The game's true points once the event happened. The score on screen has
  // two digits before its fixed 0 and shows only the last three digits of
  // this from 1000 on; this is the whole number.
  std::int32_t total = 0;
  // Start: what the game begun is (its set, maps and speeds), the game's own
  // record, valid for as long as the game lives and until its next start;
  // nullptr for every other report.
  const GameRecord* game = nullptr;

  bool operator==(const PlayReport&) const = default;
};

class PlayListener {
 public:
  virtual ~PlayListener() = default;
  // Called inside the frame, at the moment it happens, before any message
  // box it brings. Must not call back into the game.
  virtual void Happened(const PlayReport& report) = 0;
};

}  // namespace korrandel
