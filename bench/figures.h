// What the measurements of the real program read from a sorted sample and
// from the kernel's account of a process: percentiles, CPU time and wake-ups.
// Shared by korrandel_pacing and korrandel_latency. Plain POSIX, no Qt, no
// Xlib.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace korrandel::bench {

// The value at `share` (0 to 1) of the sorted values, by nearest rank; 0 for
// no values.
double Percentile(std::vector<double> values, double share);

// CPU seconds used so far by a process, from /proc; 0 when it is gone.
double ProcessCpuSeconds(pid_t pid);

// Times the threads of a process went to sleep and were woken so far (their
// voluntary context switches, from /proc), in all and on its main thread.
struct WakeUps {
  std::uint64_t all = 0;
  std::uint64_t main = 0;
};
WakeUps ProcessWakeUps(pid_t pid);

}  // namespace korrandel::bench
