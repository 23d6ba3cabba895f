// KeyLatch: what the game's key poll reports for Enter, Left and Right. The
// window feeds it the presses and releases it sees; a poll answers "down now,
// or pressed since this key's previous poll". The pointer may lead the bar
// instead of Left and Right (window/pointer_play.h). Standard C++ only.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "game/platform.h"

namespace korrandel {

class KeyLatch {
 public:
  // A key went down (auto-repeats are not presses and are not fed in). A
  // press of Left or Right takes the bar back from the pointer.
  void Press(Key key);
  void Release(Key key);
  // Every key counts as released, as when the window loses the keyboard; a
  // press not yet polled is still reported once. The pointer stops leading.
  void ReleaseAll();
  // Every key counts as released and no press is reported: the keys typed
  // went to a dialog of the window's own (the score table), not to the
  // game. The pointer stops leading.
  void ForgetAll();
  // True while the key is down, or once after a press since its previous poll.
  // While the pointer leads, Left and Right answer only as it holds them.
  bool Poll(Key key);
  // What a poll of `key` would answer now, taking nothing: the run-ahead
  // plays the next frame with it before the game polls.
  bool Peek(Key key) const;

  // The pointer leads the bar, holding `key` for it (Left or Right), or
  // neither; it leads until the next press of Left or Right or ReleaseAll.
  // Keys held down meanwhile count for nothing.
  void Steer(std::optional<Key> key);
  bool Steering() const { return steering; }

 private:
  struct KeyState {
    bool down = false;
    bool pressedSincePoll = false;
  };

  std::array<KeyState, kGameKeys> keys{};
  bool steering = false;
  std::optional<Key> steered;
};

}  // namespace korrandel
