#include "input/pointer_steer.h"

#include <algorithm>
#include <cstdlib>

namespace korrandel {

namespace {

// The bar's middle, from its left edge, as the ball sees the bar.
constexpr int kBarMiddle = kBarWidthSeenByBall / 2;

// Where the key moves the bar from where `state` has it, by the bar's own
// rule; none for Right at the right end, where it would jump back.
std::optional<int> StepOf(Key key, const GameState& state) {
  const int x = state.barX;
  if (key == Key::Left) {
    return x > kBarLeftLimit ? x - state.barSpeed : int{kBarLeftStop};
  }
  if (x + kBarRightReach < kBarRightLimit) {
    return x + state.barSpeed;
  }
  return std::nullopt;
}

}  // namespace

void PointerSteer::Aim(int fieldX) {
  goal = static_cast<std::int16_t>(
      std::clamp(fieldX - kBarMiddle, int{kSteerLeftmost}, int{kSteerRightmost}));
}

std::optional<Key> PointerSteer::KeyFor(const GameState& state) const {
  const int from = state.barX;
  const int way = goal - from;
  std::optional<Key> best;
  int bestLeft = std::abs(way);
  // Left first: of two keys as good, Left, as the bar itself prefers it.
  for (const Key key : {Key::Left, Key::Right}) {
    const std::optional<int> to = StepOf(key, state);
    if (!to) {
      continue;
    }
    const int step = *to - from;
    // Only towards the goal, and never past it. A step inside the goal's
    // bounds also keeps every sum the bar makes in 16 bits.
    const bool towards = (step > 0 && way > 0) || (step < 0 && way < 0);
    if (towards && std::abs(step) <= std::abs(way) && std::abs(goal - *to) < bestLeft) {
      best = key;
      bestLeft = std::abs(goal - *to);
    }
  }
  return best;
}

}  // namespace korrandel
