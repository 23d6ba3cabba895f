// Digest: the 64-bit FNV-1a digest every record of the game keeps, of a
// set's maps (field/maps_digest.cpp) and of a game as it stands
// (records/replay.cpp), built byte by byte.
#pragma once

#include <cstdint>

namespace korrandel {

inline constexpr std::uint64_t kDigestStart = 14695981039346656037ull;  // FNV-1a offset basis
inline constexpr std::uint64_t kDigestPrime = 1099511628211ull;

// Mixes one byte into `digest`.
constexpr void Mix(std::uint64_t& digest, std::uint8_t byte) {
  digest = (digest ^ byte) * kDigestPrime;
}

}  // namespace korrandel
