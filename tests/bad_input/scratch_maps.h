// The scratch folder of one bad-input case, with three good stage maps in it,
// and the ways a case spoils them: a map removed, locked, replaced by a folder
// or written anew with the bytes the case needs.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace korrandel {

// A fresh folder under the system's temporary folder, open to every user,
// holding men1.map, men2.map and men3.map of 33 empty lines each. Removed with
// everything in it when it goes out of scope.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

using Arrange = std::function<void(const std::filesystem::path& folder)>;

Arrange RemoveMap(const std::string& name);
// Readable by no one but root.
Arrange LockMap(const std::string& name);
Arrange FolderInsteadOfMap(const std::string& name);
Arrange WriteMap(const std::string& name, const std::string& bytes);
// A line of a map to write over the one there.
struct MapLineChange {
  std::string map;   // men1.map, men2.map or men3.map
  int line;          // from 1
  std::string text;  // without its line end
};
// All three maps with lines 1 to 6 of red bricks (36, enough for any stage)
// and the rest empty, then the `changes`.
Arrange ClearableMaps(const std::vector<MapLineChange>& changes);
// One line of `bytes` digits 0 and no line end, written piece by piece.
Arrange WriteHugeLine(const std::string& name, long bytes);

// `lines` lines of seven 0s, each ending in `lineEnd`, the last one only when
// `endLast`.
std::string MapOfLines(int lines, const std::string& lineEnd, bool endLast = true);
// 33 lines ending in CR LF, line `line` (from 1) holding `text`, the others
// seven 0s.
std::string MapWithLine(int line, const std::string& text);
// `bytes` pseudo-random bytes from a fixed seed.
std::string Garbage(int bytes);

}  // namespace korrandel
