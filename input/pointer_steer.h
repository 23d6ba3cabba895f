// PointerSteer: the key the pointer holds for the bar. The bar goes to stand
// with its middle under the pointer at its own speed, moved by Left or Right
// exactly as the player holding that key would move it (play/bar.cpp), and
// stops there. Standard C++ only.
#pragma once

#include <cstdint>
#include <optional>

#include "game/game_state.h"
#include "game/platform.h"
#include "play/play.h"

namespace korrandel {

// The goal's bounds, for the bar's left edge: the left stop, where Left puts
// the bar at the left end, and the last place from which Right still moves
// it on rather than back to 370.
inline constexpr std::int16_t kSteerLeftmost = kBarLeftStop;
inline constexpr std::int16_t kSteerRightmost = kBarRightLimit - kBarRightReach - 1;

class PointerSteer {
 public:
  // The pointer stands at `fieldX`, in the field's pixels (below 0 or past
  // 511 when it is beside the field).
  void Aim(int fieldX);
  // Where the bar's left edge is to go: its middle under the pointer, kept
  // from kSteerLeftmost to kSteerRightmost, so that the pointer never leads
  // the bar past the left stop nor into the jump back at the right end.
  std::int16_t Goal() const { return goal; }
  // The key to hold in the next frame for the bar as `state` has it: the
  // one whose step brings the bar nearer the goal without carrying it past;
  // none once the bar is within one step of the goal, so it never swings
  // about it.
  std::optional<Key> KeyFor(const GameState& state) const;

 private:
  std::int16_t goal = kBarStartX;
};

}  // namespace korrandel
