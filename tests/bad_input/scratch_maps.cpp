/*
 * Builds a temporary folder of three stage maps and hands out deferred edits to it. The functions
 * returning Arrange touch no disk when called: each captures its arguments by value and works only
 * once the returned function is given a folder, so a case can hold one and run it later. Map bytes
 * go through Write, except for the huge line, which is streamed. Failures surface as exceptions,
 * while the destructor swallows its own.
 */
#include "tests/bad_input/scratch_maps.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace korrandel {

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A failed open leaves the stream failed as well, so this one test covers opening and inserting.
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "korrandel-bad-input-XXXXXX").string();
  // mkdtemp fills in the six X's in place, so it needs a writable buffer, and the pattern is the
  // real path only after this call.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder");
  }
  path = pattern;
  // Open to every user, so that a case can run as an ordinary one.
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
    Write(path / name, MapOfLines(33, "\r\n"));
  }
}

ScratchFolder::~ScratchFolder() {
  // With an error code remove_all reports failure without throwing a filesystem error out of the
  // destructor.
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

Arrange RemoveMap(const std::string& name) {
  return [name](const fs::path& folder) { fs::remove(folder / name); };
}

Arrange LockMap(const std::string& name) {
  return [name](const fs::path& folder) { fs::permissions(folder / name, fs::perms::none); };
}

Arrange FolderInsteadOfMap(const std::string& name) {
  return [name](const fs::path& folder) {
    // The file has to go first, since create_directory does not replace a regular file.
    fs::remove(folder / name);
    fs::create_directory(folder / name);
  };
}

Arrange WriteMap(const std::string& name, const std::string& bytes) {
  return [name, bytes](const fs::path& folder) { Write(folder / name, bytes); };
}

Arrange WriteHugeLine(const std::string& name, long bytes) {
  return [name, bytes](const fs::path& folder) {
    const std::string piece(1 << 20, '0');
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    // For 2500000 bytes this writes 1048576, 1048576 and then 402848; zero or less leaves an empty
    // file.
    for (long left = bytes; left > 0; left -= static_cast<long>(piece.size())) {
      out.write(piece.data(), std::min<long>(left, static_cast<long>(piece.size())));
    }
    if (!out) {
      throw std::runtime_error("cannot write " + name);
    }
  };
}

std::string MapOfLines(int lines, const std::string& lineEnd, bool endLast) {
  std::string map;
  for (int line = 1; line <= lines; ++line) {
    map += "0000000";
    if (line < lines || endLast) {
      map += lineEnd;
    }
  }
  return map;
}

std::string MapWithLine(int line, const std::string& text) {
  std::string map;
  for (int row = 1; row <= 33; ++row) {
    map += (row == line ? text : "0000000") + "\r\n";
  }
  return map;
}

Arrange ClearableMaps(const std::vector<MapLineChange>& changes) {
  return [changes](const fs::path& folder) {
    constexpr int kRedLines = 6;
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      std::vector<std::string> lines(33, "0000000");
      std::fill_n(lines.begin(), kRedLines, "0222222");
      for (const MapLineChange& change : changes) {
        if (change.map == name) {
          // The index is unchecked, so line must be 1 to 33; of two changes to one line the later
          // wins.
          lines[static_cast<std::size_t>(change.line - 1)] = change.text;
        }
      }
      std::string map;
      for (const std::string& line : lines) {
        map += line + "\r\n";
      }
      WriteMap(name, map)(folder);
    }
  };
}

std::string Garbage(int bytes) {
  std::string garbage;
  unsigned state = 12345;
  for (int i = 0; i < bytes; ++i) {
    // Unsigned arithmetic wraps, so the sequence repeats exactly, and a shorter result is a prefix
    // of a longer one.
    state = state * 1103515245u + 12345u;
    garbage += static_cast<char>(state >> 16);
  }
  return garbage;
}

}  // namespace korrandel
