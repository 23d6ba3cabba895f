// Fuzzing the score board's request reader: any bytes as what a request
// brings the board. The first byte picks the method, the bytes up to the
// first line feed are the path, up to the next the player's name, and the
// rest the body. The route is read, the name taken or refused, and a body
// sent to /replays read as the board reads what is sent (a replay, or a
// player's set's maps and a replay) and a replay: refused with one line
// (Refusal), or read within the board's bounds and, when short, played
// again as the board plays it. Anything else (another exception, a crash, a
// sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "board/intake.h"

namespace {

// Frames a replay may play and still be played here: fuzzing wants many
// short runs, not one long one.
constexpr std::uint64_t kMostFramesPlayed = 20000;

const std::vector<korrandel::board::KnownSet>& Known() {
  static const std::vector<korrandel::board::KnownSet> known =
      korrandel::board::ShippedSets(KORRANDEL_SOURCE_MAPS, KORRANDEL_SOURCE_SETS);
  return known;
}

std::string_view Line(std::string_view& bytes) {
  const std::size_t end = bytes.find('\n');
  const std::string_view line = bytes.substr(0, end);
  bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korrandel::board;
  if (size == 0) {
    return 0;
  }
  constexpr const char* kMethods[] = {"GET", "POST", "PUT", "HEAD"};
  const char* method = kMethods[data[0] % 4];
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string path(Line(bytes));
  const std::string name(Line(bytes));
  const Route route = ReadRoute(method, path);
  if (route.what != Route::What::SendReplay || route.wrongMethod) {
    return 0;
  }
  try {
    ReadName(name.c_str());
    const Sent sent = ReadSent(bytes);
    if (sent.withMaps) {
      DigestOf(sent.maps);
    }
    const Intake intake = ReadReplay(sent.replay, Known());
    if (intake.key.size() != 64 || intake.gameSet == nullptr) {
      std::fprintf(stderr, "board request fault: a replay taken without its game\n");
      __builtin_trap();
    }
    if (intake.replay.info.frames <= kMostFramesPlayed) {
      PlayReplay(intake);
    }
  } catch (const Refusal&) {
    // Refused with its reason, as the board answers it.
  }
  return 0;
}
