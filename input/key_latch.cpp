#include "input/key_latch.h"

namespace korrandel {

void KeyLatch::Press(Key key) {
  KeyState& state = keys[KeySlot(key)];
  state.down = true;
  state.pressedSincePoll = true;
  if (key != Key::Enter) {
    steering = false;
  }
}

void KeyLatch::Release(Key key) {
  keys[KeySlot(key)].down = false;
}

void KeyLatch::ReleaseAll() {
  for (KeyState& state : keys) {
    state.down = false;
  }
  steering = false;
}

void KeyLatch::ForgetAll() {
  ReleaseAll();
  for (KeyState& state : keys) {
    state.pressedSincePoll = false;
  }
}

void KeyLatch::Steer(std::optional<Key> key) {
  steering = true;
  steered = key;
}

bool KeyLatch::Poll(Key key) {
  const bool active = Peek(key);
  keys[KeySlot(key)].pressedSincePoll = false;
  return active;
}

bool KeyLatch::Peek(Key key) const {
  const KeyState& state = keys[KeySlot(key)];
  // Kept: a press made since the previous poll counts even when the key is up
  // again, so an Enter pressed during play, or the one that closed the
  // "Game Over" box, starts the next game at the title's first tick.
  return steering && key != Key::Enter ? steered == key : state.down || state.pressedSincePoll;
}

}  // namespace korrandel
