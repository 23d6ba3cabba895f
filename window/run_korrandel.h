// RunKorrandel: the whole program, from the application object to the exit
// code. main() runs it as it is; the end-to-end tests of bad input run it with
// a hook that plays the player's part once the window shows.
#pragma once

#include <functional>

namespace korrandel {

class Form1;

// Runs the program on Qt's event loop and returns its exit code: 0 when the
// window is closed, by "exit" and after the last clear, 1 after an error.
// `whenShown`, if given, runs once the window is shown, before the event loop.
int RunKorrandel(int& argc, char* argv[], const std::function<void(Form1&)>& whenShown = {});

}  // namespace korrandel
