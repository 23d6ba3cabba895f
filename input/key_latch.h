// KeyLatch: what the game's key poll reports for Enter, Left and Right. The
// window feeds it the presses and releases it sees; a poll answers "down now,
// or pressed since this key's previous poll". Standard C++ only.
#pragma once

#include <array>
#include <cstddef>

#include "game/platform.h"

namespace korrandel {

class KeyLatch {
 public:
  // A key went down (auto-repeats are not presses and are not fed in).
  void Press(Key key);
  void Release(Key key);
  // Every key counts as released, as when the window loses the keyboard; a
  // press not yet polled is still reported once.
  void ReleaseAll();
  // True while the key is down, or once after a press since its previous poll.
  bool Poll(Key key);

 private:
  struct KeyState {
    bool down = false;
    bool pressedSincePoll = false;
  };

  std::array<KeyState, kGameKeys> keys{};
};

}  // namespace korrandel
