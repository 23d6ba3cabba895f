// The stage map loader: reads men1.map, men2.map or men3.map into fieldMap
// in the first frame after mapLoaded was cleared, then hands over to the
// field drawing. The stage editor's maps, held in memory, go through the
// same loader.
//
// A map is plain 8-bit text of at least 33 lines of up to 8 characters; each
// character gives one column's code: a digit its value, anything else 0. A
// line sets the column just right of its end to 0 as well and leaves the
// columns beyond alone.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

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
// The UTF-8 byte order mark some editors put at the start of a file: three
// more characters of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The causes an editor leaves behind, each with its fix: they lead the
// message, before the line where the loader noticed.
const std::string kLoneLineFeeds =
    "the lines end in LF alone; map lines must end in CR LF (convert with unix2dos)";
const std::string kMarkAtStart =
    "the file starts with a UTF-8 byte order mark (3 bytes that count as characters); save it "
    "without one";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

struct MapLine {
  std::array<char, kKeptCharacters> head{};
  long length = 0;            // in characters, at most kLengthLimit
  bool holdsLoneLF = false;   // a line feed that does not follow a carriage return
  long firstBlankAt = 0;      // 1-based place of the first blank or tab; 0: none
  char firstBlank = ' ';      // that character
  long trailingBlanks = 0;    // blanks and tabs at the end of the line
  bool trailingTabs = false;  // one of those is a tab
};

// The lines of one map, read from its characters one by one: a file's through
// stdio's fixed buffer, or the bytes of a map held in memory. Both come to the
// same lines and the same messages, which name the map by its file's name.
class MapReader {
 public:
  explicit MapReader(const char* fileName) : name(fileName) {}
  MapReader(const MapReader&) = delete;
  MapReader& operator=(const MapReader&) = delete;

  // Reads the next line without its line end (CR LF, or CR alone). Returns
  // false when the map has no character left.
  bool ReadLine(MapLine& line) {
    line = MapLine{};
    int c = Next();
    if (c == EOF) {
      return false;
    }
    while (c != EOF && c != kCR) {
      const char character = static_cast<char>(c);
      if (line.length < kKeptCharacters) {
        line.head[static_cast<std::size_t>(line.length)] = character;
      }
      if (character == kLF) {
        line.holdsLoneLF = true;
        seenLoneLF = true;
      }
      if (IsBlank(character)) {
        if (line.firstBlankAt == 0) {
          line.firstBlankAt = line.length + 1;
          line.firstBlank = character;
        }
        line.trailingTabs = line.trailingTabs || character == '\t';
        ++line.trailingBlanks;
      } else {
        line.trailingTabs = false;
        line.trailingBlanks = 0;
      }
      if (++line.length == kLengthLimit) {
        return true;
      }
      c = Next();
    }
    if (c == kCR) {
      c = Next();
      if (c != kLF && c != EOF) {
        PutBack(c);
      }
    }
    return true;
  }

  const std::string& Name() const { return name; }
  bool SeenLoneLF() const { return seenLoneLF; }

 protected:
  ~MapReader() = default;

 private:
  // The next character as an unsigned char, or EOF past the last; and the
  // one just read given back.
  virtual int Next() = 0;
  virtual void PutBack(int c) = 0;

  std::string name;
  bool seenLoneLF = false;
};

// One open map file, closed when it goes out of scope, also when an error
// leaves the loader.
class MapFile final : public MapReader {
 public:
  // `folder` and `installedMaps` are named when the file cannot be opened or
  // read.
  MapFile(const std::filesystem::path& folder, const char* fileName, std::string_view installedMaps)
      : MapReader(fileName), searched(folder), installed(installedMaps), file(OpenForReading()) {
    if (file == nullptr) {
      Fail("cannot open the map file (" + std::string(std::strerror(errno)) + ")");
    }
  }
  ~MapFile() { std::fclose(file); }

 private:
  // Opens the file unless it is a pipe, a socket or a device: opening one of
  // those could wait for ever for a writer.
  std::FILE* OpenForReading() {
    const std::filesystem::path path = searched / Name();
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    if (type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::directory &&
        type != std::filesystem::file_type::not_found) {
      Fail("cannot read the map file (not a regular file)");
    }
    return std::fopen(path.c_str(), "rb");
  }

  int Next() override {
    const int c = std::getc(file);
    if (c == EOF && std::ferror(file) != 0) {
      Fail("cannot read the map file (" + std::string(std::strerror(errno)) + ")");
    }
    return c;
  }
  void PutBack(int c) override { std::ungetc(c, file); }

  // A file that cannot be opened or read: the problem, the full path of the
  // folder it was looked for in, and where the installed game keeps its maps.
  [[noreturn]] void Fail(const std::string& problem) const {
    std::error_code error;
    const std::filesystem::path folder =
        searched.empty() ? std::filesystem::current_path(error)
                         : std::filesystem::absolute(searched, error).lexically_normal();
    std::string text = Name() + ": " + problem + "; looked for it in " +
                       (error ? searched.string() : folder.string());
    if (!installed.empty()) {
      text += "; the installed game's maps are in " + installed + ", where its launcher starts it";
    }
    throw GameError(text);
  }

  std::filesystem::path searched;
  std::string installed;
  std::FILE* file;
};

// A map's bytes in memory, which the reader does not outlive.
class MapBytes final : public MapReader {
 public:
  MapBytes(std::string_view mapBytes, const char* fileName)
      : MapReader(fileName), bytes(mapBytes) {}

 private:
  int Next() override { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : EOF; }
  void PutBack(int) override { --at; }

  std::string_view bytes;
  std::size_t at = 0;
};

// The message of a map that does not load: its causes and their fixes first,
// when the loader knows them, then the line and what is wrong there.
[[noreturn]] void FailAt(const MapReader& map, std::int16_t row, const std::string& causes,
                         const std::string& detail) {
  const std::string line = "line " + std::to_string(row + 1) + ": ";
  throw GameError(causes.empty() ? map.Name() + ", " + line + detail
                                 : map.Name() + ": " + causes + "; " + line + detail);
}

// What made a line of more than 8 characters: a byte order mark, line feeds
// on their own.
std::string TooLongCauses(const MapLine& line, std::int16_t row) {
  std::string causes;
  const std::string_view head(
      line.head.data(), static_cast<std::size_t>(std::min<long>(line.length, kKeptCharacters)));
  if (row == 0 && head.starts_with(kByteOrderMark)) {
    causes = kMarkAtStart;
  }
  if (line.holdsLoneLF) {
    causes += (causes.empty() ? "" : "; ") + kLoneLineFeeds;
  }
  return causes;
}

// What a line of more than 8 characters holds that a map author may not see.
std::string TooLongHints(const MapLine& line) {
  std::string hints;
  if (line.trailingBlanks > 0) {
    const char* what = line.trailingTabs ? (line.trailingBlanks == 1 ? "tab" : "blanks and tabs")
                                         : (line.trailingBlanks == 1 ? "blank" : "blanks");
    hints += "; it ends in " +
             (line.trailingBlanks == 1 ? std::string("a") : std::to_string(line.trailingBlanks)) +
             " " + what + ", which count as characters";
  } else if (line.firstBlankAt != 0) {
    hints += "; character " + std::to_string(line.firstBlankAt) + " is a " +
             (line.firstBlank == '\t' ? "tab" : "blank") + ", which counts as a character";
  }
  return hints;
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

namespace {

// The loader itself: the map's first 33 lines into the grid, whatever they
// are read from.
void ReadLines(GameState& state, MapReader& map) {
  MapLine line;
  for (state.mapRow = 0; state.mapRow < kMapLines; ++state.mapRow) {
    if (!map.ReadLine(line)) {
      FailAt(map, state.mapRow, map.SeenLoneLF() ? kLoneLineFeeds : "",
             "the file ends before line " + std::to_string(kMapLines) + "; a map needs " +
                 std::to_string(kMapLines) + " lines");
    }
    if (line.length >= kLengthLimit) {
      FailAt(map, state.mapRow, TooLongCauses(line, state.mapRow),
             "more than " + std::to_string(kMapLineMaxLength) + " characters (over " +
                 std::to_string(kLengthLimit - 1) + ")" + TooLongHints(line));
    }
    const auto length = static_cast<std::int16_t>(line.length);
    // Kept: one pass more than the line has characters, so the column just
    // right of the line's end is set to 0 and the columns beyond keep what
    // they held.
    for (state.mapCol = 0; state.mapCol <= length; ++state.mapCol) {
      if (state.mapCol >= kFieldColumns) {
        FailAt(map, state.mapRow, TooLongCauses(line, state.mapRow),
               "more than " + std::to_string(kMapLineMaxLength) + " characters (it has " +
                   std::to_string(length) + ")" + TooLongHints(line));
      }
      const auto col = static_cast<std::size_t>(state.mapCol);
      const char c = state.mapCol < length ? line.head[col] : '\0';
      state.fieldMap[col][static_cast<std::size_t>(state.mapRow)] = CellCode(c);
    }
  }
}

}  // namespace

void ReadStageMap(GameState& state, const std::filesystem::path& folder, const char* name,
                  std::string_view installedMaps) {
  MapFile map(folder, name, installedMaps);
  ReadLines(state, map);
}

void ReadStageMapBytes(GameState& state, std::string_view bytes, const char* name) {
  MapBytes map(bytes, name);
  ReadLines(state, map);
}

bool Game::MapReadDue() const {
  return state.mapLoaded == 0 && StageMapFileName(state.stage) != nullptr;
}

void Game::LoadStageMap() {
  if (state.mapLoaded == 0) {
    // Kept: stage 4 and above have no map, so nothing is read and the field
    // keeps the grid as the last stage left it.
    if (const char* name = StageMapFileName(state.stage)) {
      ReadStageMap(state, stageSet.folder, name, installedMapsFolder);
    }
    state.mapLoaded = 1;
  }
  DrawField();
}

}  // namespace korrandel
