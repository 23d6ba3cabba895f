// FrameWait: the wait between two frames of the game loop, from Form1's
// PumpEvents, on the game's steady 60 frames a second (screen/frame_pacer.h)
// and a timer of its own. Form1 owns it and gives it its input devices.
#pragma once

#include <QTimer>
#include <functional>

#include "screen/frame_pacer.h"
#include "window/input_device.h"

namespace korrandel {

// The window's events are handled as they come (menus, typing, closing)
// and the program sleeps otherwise; the devices that must be read
// meanwhile, the pads, are read as often as they ask. Each time the wait
// has handled events or read them, the window may show at once what that
// changed in the bar's next move.
class FrameWait {
 public:
  // Reads `inputs`, which must outlive it. `woken` runs as the wait begins
  // and after each wake-up; the wait ends early once `open` says false.
  FrameWait(const InputDevices& inputs, std::function<bool()> open, std::function<void()> woken);
  FrameWait(const FrameWait&) = delete;
  FrameWait& operator=(const FrameWait&) = delete;

  // A frame is done: waits for the next one's moment, then reads every
  // device for it. Behind the title (`title`) nothing moves and its frames
  // show nothing new, so the wait first waits for an event too (the title
  // timer's poll, a command, typing), and the program sleeps between the
  // title's polls.
  void Wait(bool title);
  // The same wait until `next` instead of the next frame's moment.
  void WaitUntil(FramePacer::TimePoint next);
  // The program ends: the wait's timer wakes nothing any more.
  void Stop() { timer.stop(); }

 private:
  const InputDevices& inputs;
  std::function<bool()> open;
  std::function<void()> woken;
  FramePacer pacer;
  QTimer timer;  // wakes the wait at the frame's moment or the next read
};

}  // namespace korrandel
