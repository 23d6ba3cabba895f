/*
 * Writes a stage set, a name and its maps, as one file and reads it back. ReadSetFile walks the
 * bytes once with Reader, whose position only moves forward: the version line, the name line, then
 * for each map a header line with its length, the map's bytes and a line feed. The first thing
 * wrong throws a SetFileError, with the number of the map being read or 0 outside the maps.
 * SetFileBytes writes the same layout, so the two must change together.
 */
#include "records/set_file.h"

#include <array>
#include <charconv>
#include <system_error>

#include "field/field.h"

namespace korrandel {

namespace {

constexpr std::string_view kMagic = "korrandel stage set ";
constexpr int kVersion = 1;
constexpr std::string_view kName = "name ";

std::string ProblemText(SetFileProblem why, int stage) {
  // For a log; the editor and the page say it in the reader's language.
  constexpr std::array kWords = {"not a stage set",
                                 "a newer stage set",
                                 "no set's name",
                                 "a map is missing",
                                 "a map's length is wrong",
                                 "it ends inside a map",
                                 "it goes on after the last map"};
  return std::string("stage set file") +
         (stage > 0 ? std::string(", ") + StageMapFileName(static_cast<std::int16_t>(stage))
                    : std::string()) +
         ": " + kWords[static_cast<std::size_t>(why)];
}

// Reads the file's header lines and maps in order.
class Reader {
 public:
  explicit Reader(std::string_view file) : bytes(file) {}

  // The next header line without its LF, or false when no LF ends it.
  bool Line(std::string_view& line) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) {
      return false;
    }
    line = bytes.substr(at, end - at);
    at = end + 1;
    return true;
  }
  // The next `length` bytes and the LF after them: a file that ends first
  // is cut short; one without the LF there was given the wrong length.
  void Bytes(std::size_t length, std::string& into) {
    // The line feed needs a byte too: a map of 5 bytes needs 6 left. The map itself may hold line
    // feeds, as only the length says where it ends.
    if (bytes.size() - at < length + 1) {
      Fail(SetFileProblem::Truncated);
    }
    if (bytes[at + length] != '\n') {
      Fail(SetFileProblem::BadLength);
    }
    into.assign(bytes.substr(at, length));
    at += length + 1;
  }
  bool AtEnd() const { return at == bytes.size(); }
  // The map read from now on.
  void Begin(int stage) { map = stage; }

  [[noreturn]] void Fail(SetFileProblem why) const { throw SetFileError(why, map); }

 private:
  std::string_view bytes;
  std::size_t at = 0;
  int map = 0;
};

// A decimal number, all of `text`, at most `limit`.
bool Number(std::string_view text, std::size_t limit, std::size_t& value) {
  // Refuses signs, blanks and leading zeros: "0" and "12" pass, "012" and "+12" do not.
  if (text.empty() || text.front() < '0' || text.front() > '9' ||
      (text.size() > 1 && text.front() == '0')) {
    return false;
  }
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  return error == std::errc() && end == last && value <= limit;
}

}  // namespace

SetFileError::SetFileError(SetFileProblem why, int map)
    : GameError(ProblemText(why, map)), problem(why), stage(map) {}

// The name can stand as one part of a path, neither "." nor "..", and without control characters
// it stays on one line of the file.
bool IsSetName(std::string_view name) {
  if (name.empty() || name.size() > kSetNameLimit || name.front() == '.') {
    return false;
  }
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || byte < 0x20 || byte == 0x7F) {
      return false;
    }
  }
  return true;
}

// The name and maps go in unchecked: ReadSetFile takes the result only if IsSetName holds for the
// name and no map is over kSetFileMapLimit.
std::string SetFileBytes(const SetFile& set) {
  std::string file = std::string(kMagic) + std::to_string(kVersion) + "\n";
  file += std::string(kName) + set.name + "\n";
  for (int stage = 1; stage <= kSetFileMaps; ++stage) {
    const std::string& map = set.maps[static_cast<std::size_t>(stage - 1)];
    file += std::string(StageMapFileName(static_cast<std::int16_t>(stage))) + " " +
            std::to_string(map.size()) + "\n" + map + "\n";
  }
  return file;
}

SetFile ReadSetFile(std::string_view bytes) {
  Reader file(bytes);
  std::string_view line;
  // The magic holds no line feed, so once it matches, the first line contains all of it and the
  // substr below is in range.
  if (!bytes.starts_with(kMagic) || !file.Line(line)) {
    file.Fail(SetFileProblem::NotASet);
  }
  std::size_t version = 0;
  // Version 0 or one above 1000000 counts as no stage set at all, not as a newer one.
  if (!Number(line.substr(kMagic.size()), 1000000, version) || version == 0) {
    file.Fail(SetFileProblem::NotASet);
  }
  if (version > kVersion) {
    file.Fail(SetFileProblem::NewerVersion);
  }
  SetFile set;
  if (!file.Line(line) || !line.starts_with(kName) || !IsSetName(line.substr(kName.size()))) {
    file.Fail(SetFileProblem::BadName);
  }
  set.name = line.substr(kName.size());
  for (int stage = 1; stage <= kSetFileMaps; ++stage) {
    // From here a failure names this map.
    file.Begin(stage);
    const std::string header =
        std::string(StageMapFileName(static_cast<std::int16_t>(stage))) + " ";
    if (!file.Line(line) || !line.starts_with(header)) {
      file.Fail(SetFileProblem::MissingMap);
    }
    std::size_t length = 0;
    // The limit is checked before Bytes copies anything.
    if (!Number(line.substr(header.size()), kSetFileMapLimit, length)) {
      file.Fail(SetFileProblem::BadLength);
    }
    file.Bytes(length, set.maps[static_cast<std::size_t>(stage - 1)]);
  }
  // Bytes left over belong to no map, so the error carries stage 0.
  file.Begin(0);
  if (!file.AtEnd()) {
    file.Fail(SetFileProblem::TrailingBytes);
  }
  return set;
}

}  // namespace korrandel
