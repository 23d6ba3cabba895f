// The digests of a set's stage maps: what tells a replay, a score row or a
// board that two games were played on the same maps.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "field/field.h"
#include "game/digest.h"
#include "game/stage_set.h"

namespace korrandel {

namespace {

void Mix64(std::uint64_t& digest, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) {
    Mix(digest, static_cast<std::uint8_t>((value >> shift) & 0xFFu));
  }
}

void MixBytes(std::uint64_t& digest, std::string_view bytes) {
  for (const char c : bytes) {
    Mix(digest, static_cast<std::uint8_t>(c));
  }
}

}  // namespace

MapDigest DigestMapBytes(std::string_view bytes) {
  MapDigest digest{true, kDigestStart};
  MixBytes(digest.digest, bytes);
  return digest;
}

MapDigests DigestMaps(const std::filesystem::path& folder) {
  MapDigests digests{};
  for (std::int16_t stage = 1; stage <= 3; ++stage) {
    const std::filesystem::path file = folder / StageMapFileName(stage);
    MapDigest& digest = digests[static_cast<std::size_t>(stage - 1)];
    std::error_code error;
    // Anything but a file the game can read as a map counts as missing: the
    // game then stops at that stage as it did.
    if (!std::filesystem::is_regular_file(file, error)) {
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      continue;
    }
    digest.present = true;
    digest.digest = kDigestStart;
    std::array<char, 65536> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
      MixBytes(digest.digest,
               std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    }
  }
  return digests;
}

std::uint64_t SetDigest(const MapDigests& maps) {
  std::uint64_t digest = kDigestStart;
  for (const MapDigest& map : maps) {
    Mix(digest, map.present ? 1 : 0);
    Mix64(digest, map.digest);
  }
  return digest;
}

}  // namespace korrandel
