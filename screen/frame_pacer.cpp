/*
 * Advances a stored deadline by one period per call, the first counting from `now`.
 */
#include "screen/frame_pacer.h"

namespace korrandel {

FramePacer::TimePoint FramePacer::NextFrame(Clock::time_point now) {
  if (!started) {
    started = true;
    deadline = now;
  }
  deadline += kPeriod;
  if (now - deadline > kPeriod) {
    deadline = now;
  }
  return deadline;
}

}  // namespace korrandel
