#include "harness/virtual_server.h"

#include <thread>

namespace korrandel::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// Longer than any run of a harness: the server lives as long as its object.
constexpr auto kServerLifetime = std::chrono::hours(24);

ChildOptions ServerOptions() {
  ChildOptions options;
  options.folder = "/";
  options.deadline = kServerLifetime;
  options.inheritErrors = true;
  return options;
}

}  // namespace

bool WaitFor(const std::function<bool()>& done) {
  const auto until = Clock::now() + kPatience;
  while (Clock::now() < until) {
    if (done()) {
      return true;
    }
    std::this_thread::sleep_for(kPollEvery);
  }
  return done();
}

VirtualServer::VirtualServer(const std::string& xvfb, const std::string& screen)
    : server({xvfb, "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"},
             ServerOptions()) {
  if (const std::optional<std::string> number = server.ReadLine(kPatience)) {
    display = ":" + *number;
  }
}

VirtualServer::~VirtualServer() {
  server.Stop(kPatience);
}

ChildOptions GameOnDisplay(const std::filesystem::path& folder) {
  ChildOptions options;
  options.folder = folder;
  // The zoom the game keeps between runs, its score table and the replays of
  // its games go to the folder, never to the user's own, and none kept there changes what the
  // harness sees.
  options.settings = {{"QT_QPA_PLATFORM", "xcb"},
                      {"XDG_CONFIG_HOME", (folder / ".config").string()},
                      {"XDG_DATA_HOME", (folder / ".local" / "share").string()}};
  options.deadline = std::chrono::hours(1);
  // Qt's complaints go where the harness's own do.
  options.inheritErrors = true;
  return options;
}

}  // namespace korrandel::x11
