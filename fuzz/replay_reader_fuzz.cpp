// Fuzzing the replay reader: any bytes as a replay file. They are either
// refused with the replay's own error (ReplayError, one line) or read as a
// replay that writes back to bytes reading as the same replay; a short one
// is then played through the game without a window, where it may go out of
// step (a ReplayError), end in the game's own error, or play out. Anything
// else (another exception, a crash, a sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "records/replay.h"
#include "records/replay_platform.h"

namespace {

// Answers a replay may hold and still be played here: fuzzing wants many
// short runs, not one long one.
constexpr std::uint64_t kMostAnswersPlayed = 200000;

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "replay reader fault: %s\n", what);
  __builtin_trap();
}

std::uint64_t Answers(const korrandel::records::Tape& tape) {
  std::uint64_t answers = 0;
  for (const auto& run : tape.runs) {
    const std::uint64_t piece = tape.pieces[run.piece].size();
    if (run.times > kMostAnswersPlayed || piece * run.times > kMostAnswersPlayed - answers) {
      return kMostAnswersPlayed + 1;
    }
    answers += piece * run.times;
  }
  return answers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace records = korrandel::records;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  records::Replay replay;
  try {
    replay = records::Decode(bytes, "fuzzed.replay");
  } catch (const records::ReplayError& error) {
    if (std::string_view(error.what()).find('\n') != std::string_view::npos) {
      Fault("a message of more than one line");
    }
    return 0;
  }
  const std::string written = records::Encode(replay);
  if (records::Encode(records::Decode(written)) != written) {
    Fault("a replay read back otherwise than it was written");
  }
  if (Answers(replay.tape) > kMostAnswersPlayed) {
    return 0;
  }
  try {
    // Every set from the working folder.
    records::VerifyReplay(replay, std::vector<korrandel::StageSet>(replay.info.sets.size()));
  } catch (const records::ReplayError&) {
    // Out of step: the replay's own error.
  }
  return 0;
}
