// The X server of a harness that drives the real program: a virtual one of its
// own (Xvfb), and the patience with which the harness waits for things on it.
// Plain POSIX, no Xlib, so that Qt code may include it; see screen.h for the X
// side. The game itself is started with tests/support/child_process.h.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

#include "harness/child_process.h"

namespace korrandel::x11 {

// For each thing awaited: an outer limit only, generous for the sanitizer
// build on a loaded machine, where the program takes many seconds to start.
constexpr auto kPatience = std::chrono::minutes(2);
constexpr auto kPollEvery = std::chrono::milliseconds(50);  // between looks at it

// Asks `done` every kPollEvery until it holds or kPatience has passed; its
// last answer.
bool WaitFor(const std::function<bool()>& done);

// An Xvfb on the display number the server picks and reports once it takes
// connections (-displayfd), so that runs side by side never collide. The
// server ends with the object.
class VirtualServer {
 public:
  // `screen` as Xvfb's -screen 0 takes it: width x height x depth.
  explicit VirtualServer(const std::string& xvfb, const std::string& screen = "1024x768x24");
  ~VirtualServer();
  VirtualServer(const VirtualServer&) = delete;
  VirtualServer& operator=(const VirtualServer&) = delete;

  // ":n", or empty when the server did not start.
  const std::string& Name() const { return display; }
  pid_t Pid() const { return server.Pid(); }

 private:
  ChildProcess server;
  std::string display;
};

// How the harness starts the game on $DISPLAY: in `folder`, with Qt's X11
// platform and its settings kept in the folder, its stderr shown with the
// harness's own.
ChildOptions GameOnDisplay(const std::filesystem::path& folder);

}  // namespace korrandel::x11
