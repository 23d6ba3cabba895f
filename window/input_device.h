// InputDevice: one of the player's ways into the game (the keyboard, the
// pointer, the pads) as the wait between two frames of play sees it
// (window/frame_wait.h). Form1 builds the list of them and the wait reads them.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace korrandel {

// Every device feeds what it means into the one key latch the game polls
// (input/key_latch.h), as Enter, Left and Right. So what the next frame's
// polls would answer is the latch's to tell, whichever device changed it;
// a device only says when the wait must read it.
class InputDevice {
 public:
  virtual ~InputDevice() = default;

  // How long the wait for the next frame may sleep before this device must
  // be read; none when the device's own events wake the wait, as the keys'
  // and the pointer's do.
  virtual std::optional<std::chrono::milliseconds> ReadWithin() const = 0;
  // Reads the device between two frames of play: after each wake-up of the
  // wait while it asks to be read within a time, and once more as the next
  // frame is due.
  virtual void ReadInPlay() = 0;
};

// The devices in the order they were built.
using InputDevices = std::vector<std::unique_ptr<InputDevice>>;

}  // namespace korrandel
