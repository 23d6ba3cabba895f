/*
 * Runs an X server as a child process: the constructor forks it and waits for the display number
 * the server writes into a pipe, and the destructor ends and reaps it.
 */
#include "bench/virtual_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace korrandel::bench {

namespace {

constexpr auto kPatience = std::chrono::seconds(20);  // for the server to come up
constexpr int kPollMs = 50;                           // ms between looks at the pipe

}  // namespace

VirtualServer::VirtualServer(const char* xvfb) {
  int ready[2];
  if (pipe(ready) != 0) {
    return;
  }
  pid = fork();
  if (pid == 0) {
    close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    execl(xvfb, xvfb, "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Leaves the write end to the child alone, so that its death ends the read with 0 at once
  // instead of leaving the loop to wait out kPatience.
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < until && number.find('\n') == std::string::npos) {
    if (poll(&wait, 1, kPollMs) > 0) {
      char buffer[16];
      const ssize_t got = read(ready[0], buffer, sizeof buffer);
      if (got <= 0) {
        break;
      }
      number.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(ready[0]);
  // Without its newline the number may be cut short, so it is not used.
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

}  // namespace korrandel::bench
