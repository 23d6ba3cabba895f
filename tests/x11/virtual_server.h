// The processes of a harness that drives the real program: a virtual X server
// of its own (Xvfb), and the game started in a working folder. Plain POSIX,
// no Xlib, so that Qt code may include it; see screen.h for the X side.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace korrandel::x11 {

constexpr auto kPatience = std::chrono::seconds(20);        // for each thing awaited
constexpr auto kPollEvery = std::chrono::milliseconds(50);  // between looks at it

// Asks `done` every kPollEvery until it holds or kPatience has passed; its
// last answer.
bool WaitFor(const std::function<bool()>& done);

// An Xvfb on the display number the server picks and reports through a pipe
// once it takes connections (-displayfd), so that runs side by side never
// collide. The server ends with the object.
class VirtualServer {
 public:
  // `screen` as Xvfb's -screen 0 takes it: width x height x depth.
  explicit VirtualServer(const std::string& xvfb, const std::string& screen = "1024x768x24");
  ~VirtualServer();
  VirtualServer(const VirtualServer&) = delete;
  VirtualServer& operator=(const VirtualServer&) = delete;

  // ":n", or empty when the server did not start.
  const std::string& Name() const { return display; }
  pid_t Pid() const { return pid; }

 private:
  pid_t pid = -1;
  std::string display;
};

// The game, `program`, started in `folder` with Qt's X11 platform on
// $DISPLAY. Killed, if it still runs, with the object.
class GameProcess {
 public:
  GameProcess(const std::string& program, const std::filesystem::path& folder);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // The exit code once the program has ended by itself, if it did within
  // kPatience.
  std::optional<int> ExitCode();
  // Ends it with SIGTERM and waits for it: what it used in its whole run.
  rusage End();

 private:
  pid_t pid = -1;
  std::optional<int> status;  // as waitpid reports it, once it has ended
};

}  // namespace korrandel::x11
