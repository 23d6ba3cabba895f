// FramePacer: the game's steady 60 frames per second. The game loop runs one
// frame after another; after each one the window waits until the moment this
// pacer names, on the monotonic clock. Standard C++ only.
#pragma once

#include <chrono>
#include <ratio>

namespace korrandel {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // One frame: exactly a sixtieth of a second.
  using Period = std::chrono::duration<Clock::rep, std::ratio<1, 60>>;
  static constexpr Period kPeriod{1};
  // Clock ticks and sixtieths of a second, both exact.
  using TimePoint = std::chrono::time_point<Clock, std::common_type_t<Clock::duration, Period>>;

  // Called when a frame is done, at `now`: the moment the next frame begins.
  // Frames begin one period apart, counted from the first, so that late
  // wake-ups do not add up; a frame that ends more than a period behind that
  // schedule starts a new one from `now` instead of running a burst of frames
  // to catch up.
  TimePoint NextFrame(Clock::time_point now);

 private:
  bool started = false;
  TimePoint deadline{};
};

}  // namespace korrandel
