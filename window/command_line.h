// The program's command line. --help, --version and --check-maps answer on
// the terminal and open no window, so they need no display; without options
// the game starts. RunKorrandel asks here first.
#pragma once

#include <filesystem>
#include <optional>

namespace korrandel {

// How the window plays, as the command line asks.
struct StartOptions {
  bool runAhead = true;  // off with --no-run-ahead
};

// Reads the command line with a plain QCoreApplication. Returns the exit code
// when an option answered it (0; 1 after --check-maps found a map that does
// not load or can never clear; 2 for an option the program does not know,
// after the usage on standard error), or nothing when the game is to start,
// as `start` (when given) then says.
std::optional<int> AnswerCommandLine(int& argc, char* argv[], StartOptions* start = nullptr);

// Reads men1.map, men2.map and men3.map from `folder` with the game's own
// loader and prints for each, on standard output, its error or what it holds
// against its stage's clear count, then a warning for each cell that plays
// badly (CheckLayout). 0 when all three load and hold enough bricks to clear,
// 1 otherwise; warnings do not change it.
int CheckMaps(const std::filesystem::path& folder);

}  // namespace korrandel
