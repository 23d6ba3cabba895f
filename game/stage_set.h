// StageSet: where a game's three stage maps come from, and what the game
// was as it began (GameRecord). The front end gives the game its set; the
// game reads men1.map, men2.map and men3.map from the set's folder and
// reports, at each start, the set, a digest of its maps and the speeds read,
// which every record of the game (the score table, the replay) takes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korrandel {

struct StageSet {
  // What the player calls the set, as --set takes it; empty for the maps of
  // a folder given as such (or of the working folder).
  std::string name;
  // The folder of the three maps; empty: the folder the game was started in.
  std::filesystem::path folder;

  bool operator==(const StageSet&) const = default;
};

// One stage map as it stands on disk: whether the game could open it, and a
// digest (64-bit FNV-1a) of its bytes.
struct MapDigest {
  bool present = false;
  std::uint64_t digest = 0;

  bool operator==(const MapDigest&) const = default;
};
// men1.map, men2.map and men3.map, in stage order.
using MapDigests = std::array<MapDigest, 3>;

// The digests of the three maps in `folder` (the working folder when empty).
// Anything but a regular file the game can read counts as missing.
MapDigests DigestMaps(const std::filesystem::path& folder);
// The digest of one map's bytes held in memory, as DigestMaps takes a file's.
MapDigest DigestMapBytes(std::string_view bytes);
// One digest of the three, for telling sets apart by their maps.
std::uint64_t SetDigest(const MapDigests& maps);

// What a game was as it began: the set it plays and its maps as they were
// then, and the speeds its start read. Told with the start's report.
struct GameRecord {
  StageSet set;
  MapDigests maps{};
  std::int16_t barSpeed = 0;
  std::int16_t ballSpeed = 0;

  bool operator==(const GameRecord&) const = default;
};

}  // namespace korrandel
