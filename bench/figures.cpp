/*
 * Turns timing samples into percentiles and reads a process's CPU time and wake-ups from the text
 * files under /proc. Nothing is kept between calls, so a rate comes from the difference of two
 * readings.
 */
#include "bench/figures.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korrandel::bench {

namespace {

// The voluntary_ctxt_switches line of a /proc status file; 0 without one.
std::uint64_t VoluntarySwitches(const std::filesystem::path& status) {
  std::ifstream in(status);
  std::string line;
  const std::string key = "voluntary_ctxt_switches:";
  while (std::getline(in, line)) {
    // Matching only at the line's start passes over nonvoluntary_ctxt_switches, which contains the
    // same words.
    if (line.rfind(key, 0) == 0) {
      return std::stoull(line.substr(key.size()));
    }
  }
  return 0;
}

}  // namespace

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  // Nearest rank.
  const auto rank = static_cast<std::size_t>(share * static_cast<double>(values.size()) + 0.999999);
  // A share of 0 gives rank 0, raised to 1, the lowest value.
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The name may itself hold spaces and brackets, so the last bracket ends it.
  const std::size_t end = text.rfind(')');
  if (end == std::string::npos) {
    return 0;
  }
  // After the name: state, then fields 4 on; utime and stime are fields 14 and 15.
  std::vector<std::string> fields;
  std::size_t at = end + 2;
  while (at < text.size()) {
    const std::size_t space = text.find(' ', at);
    fields.push_back(text.substr(at, space - at));
    at = space == std::string::npos ? text.size() : space + 1;
  }
  if (fields.size() < 13) {
    return 0;
  }
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  // The list starts at field 3, so field 14 is at index 11.
  return (std::stod(fields[11]) + std::stod(fields[12])) / ticks;
}

WakeUps ProcessWakeUps(pid_t pid) {
  WakeUps wakeUps;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  // With the error code, a missing task folder gives no entries instead of throwing.
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    const std::uint64_t switches = VoluntarySwitches(task.path() / "status");
    wakeUps.all += switches;
    // The main thread's id equals the process id.
    if (task.path().filename() == std::to_string(pid)) {
      wakeUps.main = switches;
    }
  }
  return wakeUps;
}

}  // namespace korrandel::bench
