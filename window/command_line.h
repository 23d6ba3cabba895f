// The program's command line. --help, --help-all, --version and --check-maps
// answer on the terminal and open no window, so they need no display; Qt's
// own options (-platform, -display, -style, -qwindowgeometry …) are left for
// the application object; otherwise the game starts, on the stage set the
// command line chose. RunKorrandel asks here first.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/stage_set.h"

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
  StageSet maps;             // the set to play, its folder whole
};

// Reads the command line with a plain QCoreApplication. Returns the exit code
// when an option answered it (0; 1 after --check-maps found a map that does
// not load or can never clear; 2 for an option the program does not know, a
// --zoom or --stage out of range, a --lang the program has no texts for or a folder to
// play that is not there, after the reason
// on standard error), or nothing when the game is to start, as `start` (when
// given) then says. --verify FILE plays the replay without a window and
// prints its points and frames (exit code 0), or why it cannot (1); its sets
// are looked for wherever the game finds sets (window/game_tape.h). The set
// the game plays (StartOptions::maps): the set --set NAME names, with its
// folder; the folder given as FOLDER or with --maps; else the current folder
// when it holds any of the three maps; else the game's own maps when they
// are there (said once on standard error); else the current folder, where
// the game then meets the missing map. The working folder is never changed.
// --check-maps without a folder checks the folder the game would play.
std::optional<int> AnswerCommandLine(int& argc, char* argv[], StartOptions* start = nullptr);

}  // namespace korrandel
