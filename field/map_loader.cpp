// The stage map loader: reads men1.map, men2.map or men3.map into fieldMap
// in the first frame after mapLoaded was cleared, then hands over to the
// field drawing.
//
// A map is plain 8-bit text of at least 33 lines of up to 8 characters; each
// character gives one column's code: a digit its value, anything else 0. A
// line sets the column just right of its end to 0 as well and leaves the
// columns beyond alone.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "field/field.h"
#include "game/game.h"
#include "game/game_error.h"

namespace korrandel {

namespace {

// Characters of a line that the loader keeps: enough to fill every column and
// to see that a line is too long. The rest of a line is only counted, so a
// huge line costs no memory.
constexpr int kKeptCharacters = kMapLineMaxLength + 1;
// A line's length is a 16-bit value: counting stops one past its range.
constexpr long kLengthLimit = 32768;

constexpr char kCR = '\r';
constexpr char kLF = '\n';

const std::string kLineEndHint =
    "; map lines must end in CR LF or CR (a line feed on its own is read as part of the line)";

struct MapLine {
  std::array<char, kKeptCharacters> head{};
  long length = 0;           // in characters, at most kLengthLimit
  bool holdsLoneLF = false;  // a line feed that does not follow a carriage return
};

// One open map file, read line by line through stdio's fixed buffer and
// closed when it goes out of scope, also when an error leaves the loader.
class MapFile {
 public:
  explicit MapFile(const char* fileName) : name(fileName), file(OpenForReading(fileName)) {
    if (file == nullptr) {
      throw GameError(this->name + ": cannot open the map file (" + std::strerror(errno) + ")");
    }
  }
  ~MapFile() { std::fclose(file); }
  MapFile(const MapFile&) = delete;
  MapFile& operator=(const MapFile&) = delete;

  // Reads the next line without its line end (CR LF, or CR alone). Returns
  // false when the file has no character left.
  bool ReadLine(MapLine& line) {
    line = MapLine{};
    int c = Next();
    if (c == EOF) {
      return false;
    }
    while (c != EOF && c != kCR) {
      if (line.length < kKeptCharacters) {
        line.head[static_cast<std::size_t>(line.length)] = static_cast<char>(c);
      }
      if (c == kLF) {
        line.holdsLoneLF = true;
        seenLoneLF = true;
      }
      if (++line.length == kLengthLimit) {
        return true;
      }
      c = Next();
    }
    if (c == kCR) {
      c = Next();
      if (c != kLF && c != EOF) {
        std::ungetc(c, file);
      }
    }
    return true;
  }

  const std::string& Name() const { return name; }
  bool SeenLoneLF() const { return seenLoneLF; }

 private:
  // Opens the file unless it is a pipe, a socket or a device: opening one of
  // those could wait for ever for a writer.
  std::FILE* OpenForReading(const char* fileName) {
    std::error_code error;
    const auto type = std::filesystem::status(fileName, error).type();
    if (type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::directory &&
        type != std::filesystem::file_type::not_found) {
      throw GameError(name + ": cannot read the map file (not a regular file)");
    }
    return std::fopen(fileName, "rb");
  }

  int Next() {
    const int c = std::getc(file);
    if (c == EOF && std::ferror(file) != 0) {
      throw GameError(name + ": cannot read the map file (" + std::strerror(errno) + ")");
    }
    return c;
  }

  std::string name;
  std::FILE* file;
  bool seenLoneLF = false;
};

std::string Where(const MapFile& map, std::int16_t row) {
  return map.Name() + ", line " + std::to_string(row + 1) + ": ";
}

std::int16_t CellCode(char c) {
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

const char* StageMapFileName(std::int16_t stage) {
  switch (stage) {
    case 1:
      return "men1.map";
    case 2:
      return "men2.map";
    case 3:
      return "men3.map";
    default:
      return nullptr;
  }
}

void Game::LoadStageMap() {
  if (state.mapLoaded == 0) {
    if (const char* name = StageMapFileName(state.stage)) {
      MapFile map(name);
      MapLine line;
      for (state.mapRow = 0; state.mapRow < kMapLines; ++state.mapRow) {
        if (!map.ReadLine(line)) {
          throw GameError(Where(map, state.mapRow) + "the file ends before line " +
                          std::to_string(kMapLines) + "; a map needs " + std::to_string(kMapLines) +
                          " lines" + (map.SeenLoneLF() ? kLineEndHint : ""));
        }
        if (line.length >= kLengthLimit) {
          throw GameError(Where(map, state.mapRow) + "more than " +
                          std::to_string(kMapLineMaxLength) + " characters (over " +
                          std::to_string(kLengthLimit - 1) + ")" +
                          (line.holdsLoneLF ? kLineEndHint : ""));
        }
        const auto length = static_cast<std::int16_t>(line.length);
        // One pass more than the line has characters: the column just right
        // of the line's end is set to 0.
        for (state.mapCol = 0; state.mapCol <= length; ++state.mapCol) {
          if (state.mapCol >= kFieldColumns) {
            throw GameError(Where(map, state.mapRow) + "more than " +
                            std::to_string(kMapLineMaxLength) + " characters" +
                            (line.holdsLoneLF ? kLineEndHint : ""));
          }
          const auto col = static_cast<std::size_t>(state.mapCol);
          const char c = state.mapCol < length ? line.head[col] : '\0';
          state.fieldMap[col][static_cast<std::size_t>(state.mapRow)] = CellCode(c);
        }
      }
    }
    state.mapLoaded = 1;
  }
  DrawField();
}

}  // namespace korrandel
