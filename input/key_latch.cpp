#include "input/key_latch.h"

namespace korrandel {

void KeyLatch::Press(Key key) {
  KeyState& state = keys[KeySlot(key)];
  state.down = true;
  state.pressedSincePoll = true;
}

void KeyLatch::Release(Key key) {
  keys[KeySlot(key)].down = false;
}

void KeyLatch::ReleaseAll() {
  for (KeyState& state : keys) {
    state.down = false;
  }
}

bool KeyLatch::Poll(Key key) {
  KeyState& state = keys[KeySlot(key)];
  // Kept: a press made since the previous poll counts even when the key is up
  // again, so an Enter pressed during play, or the one that closed the
  // "Game Over" box, starts the next game at the title's first tick.
  const bool active = state.down || state.pressedSincePoll;
  state.pressedSincePoll = false;
  return active;
}

}  // namespace korrandel
