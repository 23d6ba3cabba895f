/*
 * Turns what a client sends into checked values, and a sent replay into an entry for the board.
 * ReadSent splits a request's body into optional maps and the replay's bytes, ReadReplay decodes
 * and bounds the replay and matches its maps with the known sets, and PlayReplay plays that Intake
 * again to take points, stages and frames from the game itself. An Intake points into the list of
 * known sets it was read with, so that list must outlive it unchanged. Input that fails a check
 * ends in a Refusal whose text says why.
 */
#include "board/intake.h"

#include <gnutls/crypto.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

#include "game/play_listener.h"
#include "records/replay_platform.h"
#include "records/score_table.h"

namespace korrandel::board {

namespace {

// A path's number after `prefix`, as the board gives them: 1 and up, in
// decimal without leading zeros.
std::optional<std::int64_t> NumberAfter(std::string_view path, std::string_view prefix) {
  if (!path.starts_with(prefix)) {
    return std::nullopt;
  }
  const std::string_view digits = path.substr(prefix.size());
  // Eighteen digits stay below the 64-bit limit of about 9.2e18. "/receipts/12" gives 12;
  // "/receipts/" and "/receipts/012" give nothing, so a number has one spelling.
  if (digits.empty() || digits.size() > 18 || digits.front() == '0') {
    return std::nullopt;
  }
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return number;
}

// How the replay's own game ended, from the game's reports: a game begins
// at a start outside a game and ends at its miss or its win.
class EndWatch : public PlayListener {
 public:
  void Happened(const PlayReport& report) override {
    using What = PlayReport::What;
    switch (report.what) {
      case What::Start:
        // A start inside a running game changes nothing, while one after an end clears the count,
        // so the fields tell of the latest game.
        if (!inGame) {
          inGame = true;
          ended = false;
          stages = 0;
        }
        break;
      case What::StageCleared:
        ++stages;
        break;
      case What::Win:
        // A win counts its own stage: two StageCleared reports and then a Win make 3.
        ++stages;
        [[fallthrough]];
      case What::Miss:
        inGame = false;
        ended = true;
        break;
      default:
        break;
    }
  }

  bool inGame = false;
  bool ended = false;
  std::int64_t stages = 0;
};

// Whether `text` is whole UTF-8: no stray byte, no sequence cut short or
// longer than it needs, no surrogate.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // 0xc0 and 0xc1 could only begin a sequence longer than needed, and 0xf5 and up lie past the
    // last code point, so they get length 0, as do stray continuation bytes.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xc2 && lead < 0xe0 ? 2
                               : lead >= 0xe0 && lead < 0xf0 ? 3
                               : lead >= 0xf0 && lead < 0xf5 ? 4
                                                             : 0;
    // Must come before the inner loop, which reads up to length - 1 bytes further without looking
    // at the end.
    if (length == 0 || i + length > text.size()) {
      return false;
    }
    // The mask drops the length bits of the lead byte: 0x1f for two bytes, 0x0f for three, 0x07
    // for four. For c3 a9 that leaves 3, and (3 << 6) | 0x29 is 0xe9.
    std::uint32_t code = length == 1 ? lead : lead & (0x7fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3fu);
    }
    // Two-byte sequences need no check here, since the smallest accepted lead, 0xc2, already gives
    // 0x80.
    if ((length == 3 && (code < 0x800 || (code >= 0xd800 && code < 0xe000))) ||
        (length == 4 && (code < 0x10000 || code > 0x10ffff))) {
      return false;
    }
    i += length;
  }
  return true;
}

// Gives 64 lowercase hex digits, the high half of each byte first.
std::string Sha256(std::string_view bytes) {
  std::array<unsigned char, 32> sum{};
  if (gnutls_hash_fast(GNUTLS_DIG_SHA256, bytes.data(), bytes.size(), sum.data()) != 0) {
    throw Refusal("the board could not take the replay's digest");
  }
  std::string text;
  constexpr const char* kHex = "0123456789abcdef";
  for (const unsigned char byte : sum) {
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

}  // namespace

// Whole paths and numbered ones are told apart by order and by NumberAfter, which needs the
// trailing slash. A path that matches nothing returns the Route as constructed, without judging
// the method.
Route ReadRoute(std::string_view method, std::string_view path) {
  Route route;
  const bool get = method == "GET";
  if (path == "/health") {
    route.what = Route::What::Health;
  } else if (path == "/") {
    route.what = Route::What::Page;
  } else if (path == "/tables") {
    route.what = Route::What::Tables;
  } else if (path == "/replays") {
    route.what = Route::What::SendReplay;
    route.wrongMethod = method != "POST";
    // Returns here because the shared GET rule at the end would overwrite wrongMethod.
    return route;
  } else if (const auto receipt = NumberAfter(path, "/receipts/")) {
    route.what = Route::What::Receipt;
    route.id = *receipt;
  } else if (const auto replay = NumberAfter(path, "/replays/")) {
    route.what = Route::What::ReplayFile;
    route.id = *replay;
  } else if (path == "/play" || path.starts_with("/play/")) {
    route.what = path == "/play" ? Route::What::PlayFolder : Route::What::PlayFile;
    // The min keeps substr from throwing on "/play", which is one character shorter than the
    // prefix; "/play/a.js" gives "a.js".
    route.file = path.substr(std::min(path.size(), std::string_view("/play/").size()));
    route.wrongMethod = !get && method != "HEAD";
    return route;
  } else {
    return route;
  }
  route.wrongMethod = !get;
  return route;
}

std::string ReadName(const char* name) {
  if (name == nullptr) {
    throw Refusal("no player's name: send it as ?name=");
  }
  if (!IsUtf8(name)) {
    throw Refusal("the player's name is not UTF-8");
  }
  // Emptiness is judged on the cleaned name, so a name of which cleaning leaves nothing is refused
  // too.
  std::string cleaned = CleanName(name);
  if (cleaned.empty()) {
    throw Refusal("the player's name is empty");
  }
  return cleaned;
}

// Fills the 16 places from the right, lowest four bits first, so small digests keep their leading
// zeros: 0x1f becomes fourteen zeros and "1f".
std::string DigestText(std::uint64_t digest) {
  std::string text(16, '0');
  constexpr const char* kHex = "0123456789abcdef";
  for (std::size_t i = 16; i-- > 0; digest >>= 4) {
    text[i] = kHex[digest & 15];
  }
  return text;
}

std::vector<KnownSet> ShippedSets(const std::filesystem::path& mapsFolder,
                                  const std::filesystem::path& setsFolder) {
  std::vector<KnownSet> known;
  const auto add = [&known](const std::string& name, const std::filesystem::path& folder) {
    const MapDigests maps = DigestMaps(folder);
    const bool whole =
        std::all_of(maps.begin(), maps.end(), [](const MapDigest& map) { return map.present; });
    const std::string digest = DigestText(SetDigest(maps));
    // Sets lacking a map are left out, and of sets with equal digests the first added stays. As
    // mapsFolder is added first, a copy of it under setsFolder does not appear a second time.
    if (whole && std::none_of(known.begin(), known.end(),
                              [&](const KnownSet& set) { return set.board.digest == digest; })) {
      known.push_back({{digest, name}, {name, folder}, maps});
    }
  };
  if (!mapsFolder.empty()) {
    add("", mapsFolder);
  }
  std::error_code error;
  std::vector<std::filesystem::path> sets;
  if (!setsFolder.empty()) {
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(setsFolder, error)) {
      if (entry.is_directory(error)) {
        sets.push_back(entry.path());
      }
    }
  }
  // Directory order is unspecified; sorting makes the list, and which of two equal sets is kept,
  // the same on each run.
  std::sort(sets.begin(), sets.end());
  for (const std::filesystem::path& set : sets) {
    add(set.filename().string(), set);
  }
  return known;
}

std::vector<KnownSet> ShippedSetsHere() {
  std::error_code error;
  const std::filesystem::path here =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  const std::filesystem::path installed = here / KORRANDEL_MAPS_FROM_BINARY;
  if (std::filesystem::is_directory(installed, error)) {
    // When there is no "sets" folder beside the maps, canonical returns an empty path, which
    // ShippedSets skips.
    return ShippedSets(std::filesystem::canonical(installed, error),
                       std::filesystem::canonical(installed.parent_path() / "sets", error));
  }
  // The source tree's maps serve only a program run from the build folder itself; anywhere else
  // without installed maps the list is empty.
  if (!here.empty() && std::filesystem::equivalent(here, KORRANDEL_BUILD_FOLDER, error)) {
    return ShippedSets(KORRANDEL_SOURCE_MAPS, KORRANDEL_SOURCE_SETS);
  }
  return {};
}

Intake ReadReplay(std::string_view bytes, const std::vector<KnownSet>& known) {
  // Checked before Decode, so an oversized body costs no decoding.
  if (bytes.size() > records::kMaxReplayBytes) {
    throw Refusal("the replay is larger than " + std::to_string(records::kMaxReplayBytes >> 20) +
                  " MiB");
  }
  Intake intake;
  try {
    intake.replay = records::Decode(bytes);
    const records::ReplayInfo& info = intake.replay.info;
    if (info.frames > kMostFrames) {
      throw Refusal("the replay plays " + std::to_string(info.frames) +
                    " frames, more than the board plays again (" + std::to_string(kMostFrames) +
                    ")");
    }
    std::uint64_t answers = 0;
    // The + 1 leaves room for answers even in a replay of 0 frames.
    const std::uint64_t most = kMostAnswersPerFrame * (info.frames + 1);
    for (const records::Tape::Run& run : intake.replay.tape.runs) {
      const std::uint64_t piece = intake.replay.tape.pieces.at(run.piece).size();
      // Bounding run.times first keeps the product small and also limits runs of an empty piece.
      // `answers` never passes `most`, so the subtraction cannot wrap: with most 100 and 90
      // counted, a piece of 4 played 3 times is 12 > 10 and is refused.
      if (run.times > most || piece * run.times > most - answers) {
        throw Refusal("the replay holds more answers than the board plays again");
      }
      answers += piece * run.times;
    }
    intake.sets = records::CheckPlayable(info, [&](const records::ReplaySet& set) {
      // Sets are matched by their maps' digests, not by name, and the folder handed back is the
      // board's own.
      const auto found = std::find_if(known.begin(), known.end(),
                                      [&](const KnownSet& k) { return k.maps == set.maps; });
      if (found == known.end()) {
        throw Refusal("the replay was made on maps this board does not know (the set \"" +
                      set.set.name + "\", " + DigestText(SetDigest(set.maps)) + ")");
      }
      return std::vector<std::filesystem::path>{found->set.folder};
    });
    const MapDigests& maps = info.sets.at(info.gameSet).maps;
    // Dereferenced without an end check: this relies on the lookup above having refused unknown
    // maps.
    intake.gameSet = &*std::find_if(known.begin(), known.end(),
                                    [&](const KnownSet& k) { return k.maps == maps; });
  } catch (const records::ReplayError& error) {
    throw Refusal(error.what());
  }
  // The game: its maps, speeds and answers, whatever the program's version
  // and the sets' names and folders where it was made.
  records::Replay game = intake.replay;
  // Cleared in a copy, so intake.replay keeps its values. The key is taken from the game encoded
  // anew, so files differing only in these fields share one key.
  game.info.programVersion.clear();
  for (records::ReplaySet& set : game.info.sets) {
    set.set = {};
  }
  intake.key = Sha256(records::Encode(game));
  return intake;
}

// Without the magic the whole body is the replay. Otherwise three maps come first, each as a
// decimal length, a newline and that many bytes: "5\nhelloREST" gives "hello" and leaves "REST".
// The maps are views into `body`, whose bytes must outlive them.
Sent ReadSent(std::string_view body) {
  Sent sent;
  if (!body.starts_with(kSentMagic)) {
    sent.replay = body;
    return sent;
  }
  body.remove_prefix(kSentMagic.size());
  sent.withMaps = true;
  for (std::string_view& map : sent.maps) {
    const std::size_t end = body.find('\n');
    std::size_t length = 0;
    const std::string_view digits = body.substr(0, end);
    const auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    // The test for a missing newline must stay first, as the last comparison computes with `end`.
    // That one subtracts rather than adding to `length`, so a huge length cannot overflow.
    if (end == std::string_view::npos || digits.empty() || error != std::errc() ||
        at != digits.data() + digits.size() || length > kMaxMapBytes ||
        length > body.size() - end - 1) {
      throw Refusal("the maps sent with the replay do not read");
    }
    map = body.substr(end + 1, length);
    body.remove_prefix(end + 1 + length);
  }
  sent.replay = body;
  return sent;
}

// The position is the stage, so the same maps in another order make a different set.
MapDigests DigestOf(const std::array<std::string_view, 3>& maps) {
  MapDigests digests{};
  for (std::size_t stage = 0; stage < maps.size(); ++stage) {
    digests[stage] = DigestMapBytes(maps[stage]);
  }
  return digests;
}

BoardGame PlayReplay(const Intake& intake, std::chrono::steady_clock::duration most) {
  EndWatch watch;
  records::Verified played;
  const auto start = std::chrono::steady_clock::now();
  // Handed to VerifyReplay as a callback; throwing from it is what breaks off a replay that runs
  // too long.
  const auto inTime = [&] {
    if (std::chrono::steady_clock::now() - start >= most) {
      throw Refusal("the replay took too long to play again (" +
                    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(most).count()) +
                    " s at most)");
    }
  };
  try {
    played = records::VerifyReplay(intake.replay, intake.sets, &watch, inTime);
  } catch (const records::ReplayError& error) {
    throw Refusal(error.what());
  }
  if (!played.error.empty()) {
    throw Refusal("the game ended in its error: " + played.error);
  }
  // Refuses a replay in which no game began, and one that starts another game after the last end
  // without finishing it, since that start clears `ended`.
  if (!watch.ended || watch.inGame) {
    throw Refusal("the replay's game did not end with a miss or a win");
  }
  if (played.points <= 0) {
    throw Refusal("the replay's game scored no points");
  }
  const records::ReplayInfo& info = intake.replay.info;
  BoardGame game;
  game.setDigest = intake.gameSet->board.digest;
  game.barSpeed = info.barSpeed;
  game.ballSpeed = info.ballSpeed;
  game.points = played.points;
  // Counts from the frame where the game began: 500 played with gameFrame 120 gives 380. The min
  // makes it 0 rather than less when gameFrame lies past the frames played.
  game.frames = static_cast<std::int64_t>(played.frames - std::min(played.frames, info.gameFrame));
  game.stages = watch.stages;
  return game;
}

}  // namespace korrandel::board
