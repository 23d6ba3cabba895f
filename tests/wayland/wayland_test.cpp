// The program on Wayland: a headless weston of its own (its pixman renderer,
// its own runtime folder and socket). The real program shows its window
// there, as weston's record of the Wayland requests tells; the player of
// wayland_player starts a game in a native Wayland window and closes it
// after some frames; and, with no compositor to be found, the same player
// plays on X11 instead.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/child_process.h"
#include "harness/virtual_server.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 30;  // half a second of play

// A scratch folder, removed with the object.
class Scratch {
 public:
  explicit Scratch(const std::string& what) {
    std::string pattern = (fs::temp_directory_path() / ("korrandel-" + what + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path = pattern;  // made 0700, as a runtime folder must be
    }
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& Path() const { return path; }

 private:
  fs::path path;
};

// weston on its headless backend, drawing with pixman, its socket in a
// runtime folder of its own, every Wayland request and event of its clients
// written to its log; stopped with the object.
class Weston {
 public:
  Weston()
      : runtime("wayland"),
        socket("korrandel-" + std::to_string(getpid())),
        server({KORRANDEL_WESTON, "--backend=headless-backend.so", "--use-pixman",
                "--socket=" + socket, "--no-config", "--idle-time=0", "--logger-scopes=proto",
                // Room for the window at x2, which its 1024 by 640 would not take.
                "--width=2048", "--height=1536", "--log=" + Log().string()},
               Options(runtime.Path())) {
    ready = x11::WaitFor([this] { return fs::exists(runtime.Path() / socket); });
  }
  ~Weston() { server.Stop(std::chrono::seconds(5)); }
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  bool Ready() const { return ready; }
  const fs::path& Runtime() const { return runtime.Path(); }
  const std::string& Socket() const { return socket; }
  fs::path Log() const { return runtime.Path() / "weston.log"; }
  std::string LogText() const {
    std::ostringstream text;
    text << std::ifstream(Log()).rdbuf();
    return text.str();
  }

 private:
  static ChildOptions Options(const fs::path& runtime) {
    ChildOptions options;
    options.folder = runtime;
    options.settings = {{"XDG_RUNTIME_DIR", runtime.string()}};
    options.deadline = std::chrono::minutes(10);
    options.inheritErrors = true;
    return options;
  }

  Scratch runtime;
  std::string socket;
  ChildProcess server;
  bool ready = false;
};

// The player's environment: the shipped maps, settings and a score table of
// its own, the sanitizers' reports with an exit code of their own.
ChildOptions PlayerOptions(const fs::path& settings) {
  ChildOptions options;
  options.folder = KORRANDEL_MAPS;
  options.settings = {
      {"XDG_CONFIG_HOME", settings.string()},
      {"XDG_DATA_HOME", (settings / "data").string()},
      // Whole stacks, so that the suppressions find Qt's
      // Wayland plugin beneath the libraries it calls.
      {"LSAN_OPTIONS", "suppressions=" KORRANDEL_LSAN_SUPPRESSIONS ":fast_unwind_on_malloc=0"}};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* given = std::getenv(name);
    options.settings[name] = std::string(given != nullptr ? given : "") + ":exitcode=86";
  }
  return options;
}

// The settings of a program of the game on `weston`, with Wayland only.
void OnWeston(ChildOptions& options, const Weston& weston) {
  options.settings["XDG_RUNTIME_DIR"] = weston.Runtime().string();
  options.settings["WAYLAND_DISPLAY"] = weston.Socket();
  options.settings["QT_QPA_PLATFORM"] = "wayland";
  options.settings["DISPLAY"] = "";  // no X11 to fall back on: Wayland or nothing
}

bool Has(const ChildResult& run, const std::string& line) {
  for (const std::string& one : run.lines) {
    if (one == line) {
      return true;
    }
  }
  return false;
}

// The columns: the name, the program's options, the window's width.
struct WaylandCase {
  const char* name;
  std::vector<std::string> options;
  int width;
};

class WaylandTest : public ::testing::TestWithParam<WaylandCase> {};

TEST_P(WaylandTest, PlaysInANativeWindowAndEndsCleanly) {
  const WaylandCase& c = GetParam();
  Weston weston;
  ASSERT_TRUE(weston.Ready()) << "weston did not open its socket";
  Scratch settings("settings");
  ChildOptions options = PlayerOptions(settings.Path());
  OnWeston(options, weston);
  std::vector<std::string> arguments{KORRANDEL_PLAYER, std::to_string(kFrames)};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ChildResult run = RunChild(arguments, options);
  const std::string account = Describe(run);
  EXPECT_EQ(run.exitCode, 0) << account;
  EXPECT_TRUE(Has(run, "platform wayland")) << account;
  bool shown = false;
  for (const std::string& line : run.lines) {
    shown = shown || line.rfind("shown " + std::to_string(c.width) + "x", 0) == 0;
  }
  EXPECT_TRUE(shown) << account;
  EXPECT_TRUE(Has(run, "played " + std::to_string(kFrames))) << account;
}

INSTANTIATE_TEST_SUITE_P(Zooms, WaylandTest,
                         ::testing::Values(WaylandCase{"at x1", {"--zoom", "1"}, 512},
                                           WaylandCase{"at x2", {"--zoom", "2"}, 1024}),
                         CaseName());

// The real program, as a player starts it: its window, titled and as wide as
// the zoom asked, reaches weston with a picture in it, and the program stays
// until it is told to end. (Nothing can type into a headless weston: the
// player above plays.)
TEST(WaylandRealProgramTest, ShowsItsWindowOnWeston) {
  Weston weston;
  ASSERT_TRUE(weston.Ready()) << "weston did not open its socket";
  Scratch settings("settings");
  ChildOptions options = PlayerOptions(settings.Path());
  OnWeston(options, weston);
  options.inheritErrors = true;
  ChildProcess program({KORRANDEL_PROGRAM, "--zoom", "2"}, options);
  const bool shown = x11::WaitFor([&weston] {
    const std::string log = weston.LogText();
    const std::size_t title = log.find(".set_title(\"Korrandel\")");
    return title != std::string::npos && log.find(".set_max_size(1024, ") != std::string::npos &&
           log.find(".attach(wl_buffer@", title) != std::string::npos &&
           log.find(".commit()", title) != std::string::npos;
  });
  EXPECT_TRUE(shown) << "no window of the program on weston:\n" << weston.LogText();
  const ChildResult run = program.Stop(x11::kPatience);
  EXPECT_FALSE(run.exitCode.has_value()) << "it ended by itself: " << Describe(run);
  EXPECT_EQ(run.signal, SIGTERM) << Describe(run);
}

TEST(WaylandFallbackTest, WithNoCompositorTheGamePlaysOnX11) {
  const x11::VirtualServer server(KORRANDEL_XVFB);
  ASSERT_FALSE(server.Name().empty());
  Scratch runtime("runtime");
  Scratch settings("settings");
  ChildOptions options = PlayerOptions(settings.Path());
  options.settings["XDG_RUNTIME_DIR"] = runtime.Path().string();
  options.settings["WAYLAND_DISPLAY"] = "no-such-compositor";
  options.settings["QT_QPA_PLATFORM"] = "wayland";
  options.settings["DISPLAY"] = server.Name();
  const ChildResult run = RunChild({KORRANDEL_PLAYER, std::to_string(kFrames)}, options);
  const std::string account = Describe(run);
  EXPECT_EQ(run.exitCode, 0) << account;
  EXPECT_TRUE(Has(run, "platform xcb")) << account;
  EXPECT_TRUE(Has(run, "played " + std::to_string(kFrames))) << account;
}

}  // namespace
}  // namespace korrandel
