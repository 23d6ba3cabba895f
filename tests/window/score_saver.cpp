// score_saver: a game ending, over and over, as far as the score table is
// concerned. It enters rows into the table at `path` the way the window does
// (window/score_file.h): each at bar speed <bar> and a ball speed of its own
// (1, 2, 3...), so that each is the best of its pair and every one of them
// belongs in the table. It prints "saved <n>" once the n-th row is written.
// <count> 0 saves until it is killed.
//
// Usage: score_saver <path> <bar speed> <count>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/score_file.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <path> <bar speed> <count>\n", argv[0]);
    return 2;
  }
  korrandel::ScoreFile file(QString::fromLocal8Bit(argv[1]));
  const auto bar = static_cast<std::int16_t>(std::atoi(argv[2]));
  const int count = std::atoi(argv[3]);
  for (int n = 1; count == 0 || n <= count; ++n) {
    korrandel::ScoreRow row;
    row.id = "saver-" + std::to_string(bar) + "-" + std::to_string(n);
    row.points = 10 * n;
    row.barSpeed = bar;
    row.ballSpeed = static_cast<std::int16_t>(n % 30000 + 1);
    row.frames = 60 * n;
    row.date = 1700000000 + n;
    row.name = "saver";
    if (!file.Update([&row](korrandel::ScoreTable& table) { korrandel::Enter(table, row); })) {
      return 1;
    }
    std::printf("saved %d\n", n);
    std::fflush(stdout);
  }
  return 0;
}
