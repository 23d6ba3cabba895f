// The program: one window, Form1, on Qt's event loop. It ends with exit code 0
// when the window is closed, by "exit" and after the last clear, and with 1
// after an error.
#include "window/run_korrandel.h"

int main(int argc, char* argv[]) {
  return korrandel::RunKorrandel(argc, argv);
}
