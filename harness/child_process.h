// ChildProcess: runs a program of the game (or its X server) in a folder as a
// child process, with its stdout read line by line, a deadline after which it
// is killed, and its exit status, peak memory and CPU time as the kernel
// reports them. The one child-process helper of the tests and tools: the
// bad-input tests and the X11 harness (the game, and Xvfb) use it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korrandel {

// The user a case runs as when root runs the tests and the case needs file
// permissions to count.
constexpr const char* kOrdinaryUser = "nobody (uid 65534)";

struct ChildOptions {
  std::filesystem::path folder;                 // the working folder
  std::map<std::string, std::string> settings;  // environment variables set or replaced
  bool asOrdinaryUser = false;                  // when run by root: as uid and gid 65534
  // Killed after this long: an outer limit for a child that hangs, never a
  // measure of how long a run should take. Generous, for the sanitizer build
  // on a loaded machine; the tests wait for what the child does, not for time.
  std::chrono::seconds deadline = std::chrono::minutes(10);
  // Its stderr left as this process's own rather than read: for a child that
  // runs long and may write much there, such as an X server.
  bool inheritErrors = false;
};

struct ChildResult {
  std::optional<int> exitCode;     // when it ended by itself with exit()
  int signal = 0;                  // the signal that ended it, if one did
  bool timedOut = false;           // killed at the deadline
  long peakKilobytes = 0;          // its largest resident set
  double cpuSeconds = 0;           // user and system time of its whole run
  std::vector<std::string> lines;  // what it wrote to stdout
  std::string errors;              // what it wrote to stderr
};

// A child started at construction; killed, if it still runs, at destruction.
class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `arguments` (the program first).
  ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The process id while it runs, -1 once it was reaped or did not start.
  pid_t Pid() const { return pid; }
  // The next line it writes to stdout, waiting for it at most `patience` and
  // not past the deadline; nothing when it closes stdout first. The lines
  // after it stay for Finish.
  std::optional<std::string> ReadLine(Clock::duration patience);

  // Waits until it ends by itself, or kills it at the deadline.
  ChildResult Finish();
  // The same with the deadline moved to `patience` from now.
  ChildResult FinishWithin(Clock::duration patience);
  // Asks it to end (SIGTERM) and finishes it within `patience`.
  ChildResult Stop(Clock::duration patience);

 private:
  Clock::time_point until;
  pid_t pid = -1;
  int outFd = -1;
  int errFd = -1;
  std::string output;  // read from stdout, not yet handed out
};

// Runs `arguments` (the program first) and waits for it to end.
ChildResult RunChild(const std::vector<std::string>& arguments, const ChildOptions& options);

// Whether that ordinary user may run `program`: every folder above it
// searchable, the file itself readable and executable by others.
bool OrdinaryUserCanRun(const std::filesystem::path& program);

// A short account of how the child ended, for failure messages.
std::string Describe(const ChildResult& result);

}  // namespace korrandel
