#include "window/frame_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace korrandel {

FrameWait::FrameWait(const InputDevices& devices, std::function<bool()> isOpen,
                     std::function<void()> onWake)
    : inputs(devices), open(std::move(isOpen)), woken(std::move(onWake)) {
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
}

void FrameWait::Wait(bool title) {
  const FramePacer::TimePoint next = pacer.NextFrame(FramePacer::Clock::now());
  if (title) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  WaitUntil(next);
}

void FrameWait::WaitUntil(FramePacer::TimePoint next) {
  for (;;) {
    // The pads read as the wait begins and after each wake-up, before the
    // window looks at the keys: a pad moved since the frame shows at once as
    // a key does, even when the frame is late and there is no time to sleep.
    for (const auto& device : inputs) {
      if (device->ReadWithin()) {
        device->ReadInPlay();
      }
    }
    woken();
    const auto now = FramePacer::Clock::now();
    if (now >= next || !open()) {
      break;
    }
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
    for (const auto& device : inputs) {
      if (const std::optional<std::chrono::milliseconds> within = device->ReadWithin()) {
        wait = std::min(wait, *within);
      }
    }
    timer.start(static_cast<int>(wait.count()));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  timer.stop();
  // The devices as they are for the next frame; a pad's Start or a pad
  // unplugged pauses here.
  for (const auto& device : inputs) {
    device->ReadInPlay();
  }
}

}  // namespace korrandel
