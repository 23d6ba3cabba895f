// StartProbe: times starts of the real program in an X server, from exec to
// its window mapped and to the title picture painted in it, by looking at the
// screen. Plain Xlib, kept apart from Qt, whose names Xlib's macros clash with.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace korrandel::bench {

struct StartRun {
  double mappedMs = -1;    // exec to the window mapped; -1 when it never was
  double paintedMs = -1;   // exec to the title picture on screen; -1 when it never was
  long peakKilobytes = 0;  // peak resident memory of the program's whole run
  double cpuSeconds = 0;   // CPU time of the program's whole run
};

class StartProbe {
 public:
  // On the X display $DISPLAY. `titleRow` is one row of the title picture
  // (0xRRGGBB a pixel, 512 of them) at row `row` of the client area.
  StartProbe(std::vector<std::uint32_t> titleRow, int row);
  ~StartProbe();
  StartProbe(const StartProbe&) = delete;
  StartProbe& operator=(const StartProbe&) = delete;

  bool Connected() const { return display != nullptr; }
  // Starts `command` (the program and its arguments) in `folder` and times
  // it until the title picture shows;
  // then presses Enter and lets it play for `playFor` (when nonzero), and
  // ends it.
  StartRun TimeOneStart(const std::vector<std::string>& command,
                        const std::filesystem::path& folder, std::chrono::seconds playFor);

 private:
  bool ShowsTitle(unsigned long window) const;

  ::_XDisplay* display = nullptr;
  std::vector<std::uint32_t> title;
  int titleRow;
};

}  // namespace korrandel::bench
