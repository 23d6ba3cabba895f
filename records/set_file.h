// A stage set as one file, to give to someone else: its name and the bytes
// of its three maps, each as its author wrote it, in a small text container
// that the stage editor exports and imports and the page opens. Standard
// C++ only.
//
// The file, each header line ending in one LF:
//
//   korrandel stage set 1
//   name NAME
//   men1.map LENGTH
//   <LENGTH bytes of men1.map>
//   men2.map LENGTH
//   <LENGTH bytes of men2.map>
//   men3.map LENGTH
//   <LENGTH bytes of men3.map>
//
// LENGTH is the map's size in bytes, in decimal; an LF follows each map's
// bytes, and the file ends there. NAME is the set's name in UTF-8, as the
// sets folder names it: no /, no control characters, not beginning with a
// dot. The maps need not load: a set is given as its author left it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "game/game_error.h"

namespace korrandel {

// A map's size the reader takes at most: far beyond any map the game
// loads (33 lines of 8 characters), small enough to hold in memory.
constexpr std::size_t kSetFileMapLimit = 1 << 20;
// A name's length in bytes at most.
constexpr std::size_t kSetNameLimit = 200;

// Maps of a set: men1.map to men3.map.
constexpr int kSetFileMaps = 3;
// A set's file that is worth reading at most: its three maps and a few
// lines; a larger one is far too large for a stage set.
constexpr std::size_t kSetFileLimit =
    static_cast<std::size_t>(kSetFileMaps) * kSetFileMapLimit + 4096;

struct SetFile {
  std::string name;
  std::array<std::string, kSetFileMaps> maps;  // men1.map to men3.map, byte for byte
  bool operator==(const SetFile&) const = default;
};

// What makes a file not a stage set, for the words of the one who reads it.
enum class SetFileProblem {
  NotASet,        // it does not begin as a stage set does
  NewerVersion,   // a stage set of a later version of the format
  BadName,        // the name line is missing or names no set
  MissingMap,     // the line that begins the map is missing or wrong
  BadLength,      // a map's length is not a number the reader takes
  Truncated,      // it ends inside a map
  TrailingBytes,  // it goes on after the last map
};

class SetFileError : public GameError {
 public:
  // `stage` is the stage (1 to 3) of the map where the reader stopped, 0
  // before the maps.
  SetFileError(SetFileProblem why, int stage);
  SetFileProblem Problem() const { return problem; }
  int Stage() const { return stage; }

 private:
  SetFileProblem problem;
  int stage;
};

// Whether `name` may name a set in the sets folder.
bool IsSetName(std::string_view name);

// The file of the set. `set.name` must be a set's name (IsSetName).
std::string SetFileBytes(const SetFile& set);
// The set in `bytes`; throws SetFileError when they are not one.
SetFile ReadSetFile(std::string_view bytes);

}  // namespace korrandel
