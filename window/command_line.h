// The program's command line. --help, --help-all, --version and --check-maps
// answer on the terminal and open no window, so they need no display; Qt's
// own options (-platform, -display, -style, -qwindowgeometry …) are left for
// the application object; otherwise the game starts, in the folder of the
// maps it plays. RunKorrandel asks here first.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korrandel {

// How the window plays, as the command line asks.
struct StartOptions {
  bool runAhead = true;      // off with --no-run-ahead
  bool sound = true;         // off with --no-sound
  bool pad = true;           // off with --no-pad
  bool pointer = true;       // off with --no-pointer
  std::optional<int> zoom;   // --zoom N: the window N times as large
  std::string language;      // --lang: "ja" or "en"; empty: not given
  std::string replay;        // --replay FILE: the replay to play, as a whole path
  std::optional<int> stage;  // --stage N: the stage, 1 to 3, the game starts at
};

// Reads the command line with a plain QCoreApplication. Returns the exit code
// when an option answered it (0; 1 after --check-maps found a map that does
// not load or can never clear; 2 for an option the program does not know, a
// --zoom or --stage out of range, a --lang the program has no texts for or a folder to
// play that is not there, after the reason
// on standard error), or nothing when the game is to start, as `start` (when
// given) then says. --verify FILE plays the replay without a window and
// prints its points and frames (exit code 0), or why it cannot (1). The
// working folder is then the one whose maps the game plays: the folder
// given, as FOLDER or with --maps; else, when the current folder holds none
// of the three maps and the installed game's maps folder exists, that one
// (said once on standard error); else the current folder, as it was.
// --check-maps without a folder checks that same folder.
std::optional<int> AnswerCommandLine(int& argc, char* argv[], StartOptions* start = nullptr);

}  // namespace korrandel
