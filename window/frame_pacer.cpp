/*
 * Counts each frame's deadline from the one before, so small delays even out; more than one period
 * late, it restarts from now.
 */
#include "window/frame_pacer.h"

namespace korrandel {

FramePacer::TimePoint FramePacer::NextFrame(Clock::time_point now) {
  if (!started_) {
    started_ = true;
    deadline_ = now;
  }
  deadline_ += kPeriod;
  if (now - deadline_ > kPeriod) {
    deadline_ = now;
  }
  return deadline_;
}

}  // namespace korrandel
