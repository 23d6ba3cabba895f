// korrandel_keyed: the whole program, run exactly as main() runs it, with the
// ball speed box set to a given text before the window shows, so that the
// latency measurement can play with a still ball (speed 0) and only the bar
// moves. Its other arguments are the program's own (--no-run-ahead).
//
// Usage: korrandel_keyed <ball speed text> [program options]
#include <QLineEdit>
#include <QString>
#include <cstdio>
#include <vector>

#include "window/form1.h"
#include "window/run_korrandel.h"

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <ball speed text> [program options]\n", argv[0]);
    return 2;
  }
  const QString ballSpeed = QString::fromLocal8Bit(argv[1]);
  // The program's name, then its own options.
  std::vector<char*> arguments{argv[0]};
  for (int i = 2; i < argc; ++i) {
    arguments.push_back(argv[i]);
  }
  arguments.push_back(nullptr);
  int programArgc = argc - 1;
  return korrandel::RunKorrandel(programArgc, arguments.data(), [&](korrandel::Form1& form) {
    form.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(ballSpeed);
  });
}
