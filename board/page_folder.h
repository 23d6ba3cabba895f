// PageFolder: the game's page for browsers (web/, the static folder that
// emscripten's build lays out: index.html, its script and style, the
// program's .js and .wasm, the pictures and the font), served by the board
// under /play/ so that the page fetches a replay of the board's from the
// same place. Only regular files inside the folder are served: no listing of
// a folder, no name that climbs out of it, no link that leads out of it, and
// no hidden file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korrandel::board {

// The type a file is served as, by its name's ending: any other is bytes.
std::string_view ContentType(std::string_view name);

// The folder below the page's that a request's path after /play/ (as the
// server decoded it) names, "index.html" for the page's own; nothing when a
// part of it is empty, "." or "..", hidden, or holds a backslash or a NUL.
std::optional<std::filesystem::path> PagePath(std::string_view path);

// The page's folder where `cmake --install` puts it beside this program
// (prefix/share/korrandel/page), when it is there; else nothing.
std::optional<std::filesystem::path> InstalledPage();

class PageFolder {
 public:
  // Throws GameError when `folder` holds no index.html.
  explicit PageFolder(const std::filesystem::path& folder);

  // A file opened to be served; its descriptor passes to whoever sends it.
  struct File {
    int descriptor = -1;
    std::uint64_t size = 0;
    std::string_view type;
    // Changes whenever the file does: its ETag.
    std::string tag;
  };
  // The file `path` (after /play/) names; nothing when no file is served
  // there.
  std::optional<File> Open(std::string_view path) const;

  const std::filesystem::path& Folder() const { return root; }

 private:
  std::filesystem::path root;  // canonical
};

}  // namespace korrandel::board
