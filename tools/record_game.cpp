// korrandel_record_game: the judge's player plays one game on the stage
// maps of the current folder, as the window runs it (the reset, Enter on the
// title, the loop), and the game is written as a replay, as the window keeps
// the player's own.
//
// Usage: korrandel_record_game OUTPUT [BAR BALL [REACTION]]
// Speeds 4 and 4 and a reaction of 0 frames unless told. Prints the game's
// points and frames; exit code 1 when the replay cannot be written.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "judge/recorded_game.h"
#include "records/replay.h"

int main(int argc, char* argv[]) {
  if (argc != 2 && argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: korrandel_record_game OUTPUT [BAR BALL [REACTION]]\n");
    return 2;
  }
  korrandel::judge::RecordedGameOptions options;
  if (argc >= 4) {
    options.barSpeed = static_cast<std::int16_t>(std::atoi(argv[2]));
    options.ballSpeed = static_cast<std::int16_t>(std::atoi(argv[3]));
  }
  if (argc == 5) {
    options.reactionFrames = std::atoi(argv[4]);
  }
  const korrandel::records::Replay replay = korrandel::judge::RecordGame(options);
  std::ofstream out(argv[1], std::ios::binary);
  out << korrandel::records::Encode(replay);
  out.close();
  if (!out) {
    std::fprintf(stderr, "korrandel_record_game: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("points %d, frames %llu\n", replay.info.points,
              static_cast<unsigned long long>(replay.info.frames));
  return 0;
}
