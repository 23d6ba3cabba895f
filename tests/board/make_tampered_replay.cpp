// make_tampered_replay GOLDEN OUT: writes the golden replay tampered
// (tests/board/tampered_replay.h) for the board's test in a browser, which
// sends it as a cheat would.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/board/tampered_replay.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: make_tampered_replay GOLDEN OUT\n", stderr);
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream out(argv[2], std::ios::binary);
    out << korrandel::TamperedReplay(golden);
    if (!in || !out.flush()) {
      std::fprintf(stderr, "make_tampered_replay: cannot read %s or write %s\n", argv[1], argv[2]);
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_tampered_replay: %s\n", error.what());
    return 1;
  }
  return 0;
}
