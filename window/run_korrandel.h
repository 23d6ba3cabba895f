// RunKorrandel: the whole program, from the application object to the exit
// code. main() runs it as it is; the end-to-end tests of bad input run it with
// a hook that plays the player's part once the window shows.
#pragma once

#include <functional>
#include <optional>

#include "window/command_line.h"
#include "window/form1.h"

namespace korrandel {

// Settings of Qt's platform plugins for this program, made before the
// application object exists (RunKorrandel makes them; a program that shows
// Form1 in an application of its own calls this first). On X, the window's
// backing store sends its few changed pixels a frame in the request itself
// rather than through shared memory: the shared image made Qt wait for a
// round trip to the X server before every repaint, which cost more than
// the game's whole frame.
void ChooseQtSettings();

// What the window plays with: what the command line asked, less what the
// settings file turns off (the run-ahead, the pointer's play).
Form1::Options WindowOptions(const StartOptions& start);

// What the window does with games: keeps each in the player's replays
// folder, or plays the replay the command line names, once it is read and
// its sets are found here (ReplaySetFolders). Otherwise the exit code, after
// the reason on standard error.
std::optional<int> ChooseTape(const StartOptions& start, GameTape::Options& tape);

// Answers the command line's options without a window (window/command_line.h),
// or else runs the game on Qt's event loop, and returns the exit code: 0 when
// the window is closed, by "exit" and after the last clear, 1 after an error.
// `whenShown`, if given, runs once the window is shown, before the event loop.
int RunKorrandel(int& argc, char* argv[], const std::function<void(Form1&)>& whenShown = {});

}  // namespace korrandel
