/*
 * Starts an X server and a game as child processes with fork and execl, and reaps them. The game
 * inherits this process's environment, so DISPLAY must name the server before a GameProcess is
 * made. ExitCode, End and the destructor share the stored wait status, which keeps a game already
 * reaped from being signalled.
 */
#include "tests/x11/virtual_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace korrandel::x11 {

using Clock = std::chrono::steady_clock;

bool WaitFor(const std::function<bool()>& done) {
  const auto until = Clock::now() + kPatience;
  while (Clock::now() < until) {
    if (done()) {
      return true;
    }
    std::this_thread::sleep_for(kPollEvery);
  }
  // One last look, for what came true during the final sleep.
  return done();
}

VirtualServer::VirtualServer(const std::string& xvfb, const std::string& screen) {
  int ready[2];
  if (pipe(ready) != 0) {
    return;
  }
  pid = fork();
  if (pid == 0) {
    close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
          "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held this end open, read could never report end of file if the server died
  // early.
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  const auto until = Clock::now() + kPatience;
  // The number may arrive in pieces; the newline marks it whole, so "7\n" gives ":7".
  while (Clock::now() < until && number.find('\n') == std::string::npos) {
    if (poll(&wait, 1, static_cast<int>(kPollEvery.count())) > 0) {
      char buffer[16];
      const ssize_t got = read(ready[0], buffer, sizeof buffer);
      if (got <= 0) {
        break;
      }
      number.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(ready[0]);
  if (number.find('\n') != std::string::npos) {
    display = ":" + number.substr(0, number.find('\n'));
  }
}

VirtualServer::~VirtualServer() {
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
}

GameProcess::GameProcess(const std::string& program, const std::filesystem::path& folder) {
  pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) {
      _exit(127);
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

GameProcess::~GameProcess() {
  if (pid > 0 && !status) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

std::optional<int> GameProcess::ExitCode() {
  WaitFor([this] {
    int waitStatus = 0;
    // With WNOHANG this returns 0 while the game runs, leaving status empty.
    if (waitpid(pid, &waitStatus, WNOHANG) == pid) {
      status = waitStatus;
    }
    return status.has_value();
  });
  // A game ended by a signal has a status but no exit code.
  if (!status || !WIFEXITED(*status)) {
    return std::nullopt;
  }
  return WEXITSTATUS(*status);
}

rusage GameProcess::End() {
  rusage usage{};
  if (pid > 0 && !status) {
    kill(pid, SIGTERM);
    int waitStatus = 0;
    // Unlike waitpid, this also fills in usage, which stays zero for a game already reaped.
    wait4(pid, &waitStatus, 0, &usage);
    status = waitStatus;
  }
  return usage;
}

}  // namespace korrandel::x11
