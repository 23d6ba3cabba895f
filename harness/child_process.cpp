/*
 * Runs another program through fork and exec and gathers what it writes through pipes, then
 * reports how it ended. The constructor makes the pipes and forks; the child side goes into
 * StartChild and never returns. ReadLine and Finish share the buffer `output`, so a line already
 * handed out does not appear again in the result. The time point `until` bounds both of them.
 * Finish reaps the child and sets `pid` to -1, which tells the destructor that nothing is left to
 * kill.
 */
#include "harness/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace korrandel {

namespace {

constexpr uid_t kOrdinaryId = 65534;  // "nobody" on Debian

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Reads what is there on `fd` into `into`; false at its end.
bool Drain(int fd, std::string& into) {
  // One read per call, at most 4096 bytes; the pipe is blocking, so callers poll first.
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) {
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
  // A read of 0 bytes is the end of the stream; an interrupted read leaves it open.
  return got < 0 && (errno == EINTR || errno == EAGAIN);
}

[[noreturn]] void StartChild(const std::vector<std::string>& arguments, const ChildOptions& options,
                             int out, int err) {
  // dup2 gives copies without close-on-exec, so these survive execv while the pipe's own
  // descriptors close.
  dup2(out, STDOUT_FILENO);
  if (err >= 0) {
    dup2(err, STDERR_FILENO);
  }
  if (chdir(options.folder.c_str()) != 0) {
    // _exit rather than exit: the forked copy must not flush the parent's stdio buffers or run its
    // exit handlers.
    _exit(127);
  }
  for (const auto& [name, value] : options.settings) {
    setenv(name.c_str(), value.c_str(), 1);
  }
  if (options.asOrdinaryUser && geteuid() == 0) {
    // The groups go first: once setuid has given up root, they could no longer be changed.
    if (setgroups(0, nullptr) != 0 || setgid(kOrdinaryId) != 0 || setuid(kOrdinaryId) != 0) {
      _exit(126);
    }
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options)
    : until(Clock::now() + options.deadline) {
  int out[2];
  int err[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0 || (!options.inheritErrors && pipe2(err, O_CLOEXEC) != 0)) {
    return;
  }
  pid = fork();
  if (pid == 0) {
    StartChild(arguments, options, out[1], err[1]);
  }
  // The parent must give up its write ends, or the pipes would never report their end.
  close(out[1]);
  if (err[1] >= 0) {
    close(err[1]);
  }
  outFd = out[0];
  errFd = err[0];
}

ChildProcess::~ChildProcess() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  for (const int fd : {outFd, errFd}) {
    if (fd >= 0) {
      close(fd);
    }
  }
}

// Text without a closing newline is not returned; it stays in `output`, where Finish counts it as
// a line.
std::optional<std::string> ChildProcess::ReadLine(Clock::duration patience) {
  const Clock::time_point end = std::min(until, Clock::now() + patience);
  pollfd fd{outFd, POLLIN, 0};
  bool open = outFd >= 0;
  while (output.find('\n') == std::string::npos && open && Clock::now() < end) {
    if (poll(&fd, 1, 100) > 0 && (fd.revents & (POLLIN | POLLHUP)) != 0) {
      open = Drain(outFd, output);
    }
  }
  const std::size_t lineEnd = output.find('\n');
  if (lineEnd == std::string::npos) {
    return std::nullopt;
  }
  std::string line = output.substr(0, lineEnd);
  output.erase(0, lineEnd + 1);
  return line;
}

ChildResult ChildProcess::FinishWithin(Clock::duration patience) {
  until = Clock::now() + patience;
  return Finish();
}

ChildResult ChildProcess::Stop(Clock::duration patience) {
  if (pid > 0) {
    // A child that ignores SIGTERM is killed by Finish once `patience` runs out, and counts as
    // timed out.
    kill(pid, SIGTERM);
  }
  return FinishWithin(patience);
}

ChildResult ChildProcess::Finish() {
  ChildResult result;
  if (pid <= 0) {
    result.errors = "could not start";
    return result;
  }
  // Both pipes are drained in one loop, since a child blocked on a full stderr would never finish
  // its stdout.
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  bool outOpen = outFd >= 0;
  bool errOpen = errFd >= 0;
  while ((outOpen || errOpen) && Clock::now() < until) {
    // poll skips a negative descriptor; a closed pipe left in would wake it at once on every
    // round.
    fds[0].fd = outOpen ? outFd : -1;
    fds[1].fd = errOpen ? errFd : -1;
    if (poll(fds, 2, 100) <= 0) {
      continue;
    }
    if (outOpen && (fds[0].revents & (POLLIN | POLLHUP)) != 0) {
      outOpen = Drain(outFd, output);
    }
    if (errOpen && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
      errOpen = Drain(errFd, result.errors);
    }
  }

  // Its pipes are closed once it has ended; it gets what is left of the
  // deadline to be reaped.
  int status = 0;
  rusage usage{};
  for (;;) {
    // WNOHANG keeps the deadline in force even for a child that closed its pipes but runs on.
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) {
      break;
    }
    if (Clock::now() >= until) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      break;
    }
    usleep(10000);
  }
  // The kernel may reuse a reaped id, so it must not be signalled again.
  pid = -1;
  result.peakKilobytes = usage.ru_maxrss;
  result.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  if (WIFEXITED(status) && !result.timedOut) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }

  std::istringstream lines(output);
  output.clear();
  for (std::string line; std::getline(lines, line);) {
    result.lines.push_back(line);
  }
  return result;
}

ChildResult RunChild(const std::vector<std::string>& arguments, const ChildOptions& options) {
  return ChildProcess(arguments, options).Finish();
}

bool OrdinaryUserCanRun(const std::filesystem::path& program) {
  namespace fs = std::filesystem;
  const fs::path file = fs::absolute(program);
  std::error_code error;
  const fs::perms own = fs::status(file, error).permissions();
  if (error || (own & fs::perms::others_exec) == fs::perms::none ||
      (own & fs::perms::others_read) == fs::perms::none) {
    return false;
  }
  // For /a/b/prog this checks /a/b, /a and /. The root is its own parent, hence the break below.
  for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    const fs::perms perms = fs::status(folder, error).permissions();
    if (error || (perms & fs::perms::others_exec) == fs::perms::none) {
      return false;
    }
    if (folder == folder.root_path()) {
      break;
    }
  }
  return true;
}

std::string Describe(const ChildResult& result) {
  std::ostringstream text;
  // Tested first, because a child killed at the deadline also carries a signal.
  if (result.timedOut) {
    text << "killed at the deadline";
  } else if (result.exitCode) {
    text << "exit code " << *result.exitCode;
  } else {
    text << "ended by signal " << result.signal;
  }
  text << ", peak " << result.peakKilobytes << " kB; stdout:";
  for (const std::string& line : result.lines) {
    text << "\n  " << line;
  }
  if (!result.errors.empty()) {
    text << "\nstderr:\n" << result.errors;
  }
  return text.str();
}

}  // namespace korrandel
