// What the board reads from the network and how a replay sent is judged:
// the request's route, the player's name, and a replay's bytes read whole
// and checked against the board's bounds (bytes, frames, answers) before it
// plays, then played again by the core on the shipped set it names, known by
// its maps' digests. Nothing here touches the database or a socket, so the
// fuzzer reads requests through it as the board does.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/store.h"
#include "game/stage_set.h"
#include "records/replay.h"

namespace korrandel::board {

// A replay or a request the board will not take, and why, in one line.
class Refusal : public std::runtime_error {
 public:
  explicit Refusal(const std::string& why) : std::runtime_error(why) {}
};

// What a request asks for.
struct Route {
  enum class What {
    Health,
    SendReplay,
    Receipt,
    Tables,
    Page,
    ReplayFile,
    // The game's page: /play, which is sent on to /play/, and a file below.
    PlayFolder,
    PlayFile,
    Unknown
  };
  What what = What::Unknown;
  std::int64_t id = 0;  // the receipt's or the replay's
  std::string file;     // the page's file: the path after /play/
  // The method is not the one the path takes.
  bool wrongMethod = false;
};
Route ReadRoute(std::string_view method, std::string_view path);

// The player's name as the board keeps it (records' CleanName); refused when
// missing or empty once cleaned.
std::string ReadName(const char* name);

// The longest game the board plays again: an hour of frames, and answers
// (key polls, handlers) at most this many times the frames, so that a replay
// of a few kilobytes cannot make the board play for long.
inline constexpr std::uint64_t kMostFrames = 60ull * 60 * 60;
inline constexpr std::uint64_t kMostAnswersPerFrame = 64;

// A stage set whose games the board ranks: where its maps are here.
struct KnownSet {
  BoardSet board;
  StageSet set;
  MapDigests maps{};
};
// The game's own maps (as "") and each of the game's sets in `setsFolder`,
// known by their digests.
std::vector<KnownSet> ShippedSets(const std::filesystem::path& mapsFolder,
                                  const std::filesystem::path& setsFolder);
// The game's own maps and sets as the board finds them from its own place:
// installed beside it (prefix/share/korrandel/), or the sources' when it
// runs from the folder it was built in.
std::vector<KnownSet> ShippedSetsHere();
// "0123456789abcdef": a set's digest as the board names it.
std::string DigestText(std::uint64_t digest);

// A replay read whole and within bounds, with where its sets are here.
struct Intake {
  records::Replay replay;
  std::vector<StageSet> sets;
  const KnownSet* gameSet = nullptr;
  // The game it holds, whoever sent it: the same game sent twice has one.
  std::string key;
};
// Reads `bytes` as a replay; throws Refusal when it is too large, does not
// read, was made by other rules, goes past the board's bounds, or names a
// set the board does not know.
Intake ReadReplay(std::string_view bytes, const std::vector<KnownSet>& known);
// A game sent with the maps of its set, for a set of the player's own: the
// magic, then men1.map, men2.map and men3.map, each as its length in bytes
// (decimal, then a line feed) and its bytes, then the replay's bytes to the
// end. A body without the magic is a replay alone.
inline constexpr std::string_view kSentMagic = "KORRANDEL SENT 1\n";
// No map sent is larger: a map is 33 short lines.
inline constexpr std::size_t kMaxMapBytes = 65536;
// Nor is anything sent.
inline constexpr std::size_t kMaxSentBytes =
    records::kMaxReplayBytes + 3 * (kMaxMapBytes + 8) + kSentMagic.size();
struct Sent {
  std::string_view replay;
  bool withMaps = false;
  std::array<std::string_view, 3> maps{};
};
// Reads what was sent; throws Refusal when its maps do not read.
Sent ReadSent(std::string_view body);
// The maps sent as the core's digests know them.
MapDigests DigestOf(const std::array<std::string_view, 3>& maps);

// The wall-clock time a replay may take to play again, by default: a game of
// two minutes plays again in milliseconds, so only a board far behind, or a
// replay made to hold it, comes near.
inline constexpr std::chrono::seconds kVerifySeconds{30};

// Plays it again; the game as the board ranks it, or Refusal when it goes
// out of step, ended in the game's error, or its game was not ended by a
// miss or a win, or when its play took longer than `most` (looked at
// between frames; 0 refuses any replay).
BoardGame PlayReplay(const Intake& intake,
                     std::chrono::steady_clock::duration most = kVerifySeconds);

}  // namespace korrandel::board
