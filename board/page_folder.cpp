/*
 * Turns the path a browser asks for into an open descriptor, in two steps. PagePath judges the
 * text alone, part by part, without touching the disk; PageFolder::Open then resolves the result
 * on the disk and checks that it still lies below the root. The root is made canonical once, in
 * the constructor, and that comparison depends on it.
 */
#include "board/page_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "game/game_error.h"

namespace korrandel::board {

namespace {

// The types of the files the page is made of. Columns: the name's ending,
// the type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".png", "image/png"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".woff2", "font/woff2"},
    {".txt", "text/plain; charset=utf-8"},
    {".json", "application/json"},
}};

}  // namespace

// Endings are matched by case, so "A.PNG" goes out as bytes, as does a file named just ".js". The
// view returned points into the constant table and not into `name`, so it may outlive the name.
std::string_view ContentType(std::string_view name) {
  for (const auto& [ending, type] : kTypes) {
    if (name.size() > ending.size() && name.ends_with(ending)) {
      return type;
    }
  }
  return "application/octet-stream";
}

std::optional<std::filesystem::path> PagePath(std::string_view path) {
  std::filesystem::path relative;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = path.find('/', from);
    const std::string_view part =
        path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
    // Tested before the refusal of empty parts below, since an empty last part is allowed: ""
    // gives "index.html" and "a/" gives "a/index.html", but "a//b" and "/a" give nothing.
    if (slash == std::string_view::npos && part.empty()) {
      // The folder itself: its page.
      relative /= "index.html";
      return relative;
    }
    // The leading dot covers ".", ".." and hidden names at once.
    if (part.empty() || part.front() == '.' || part.find('\\') != std::string_view::npos ||
        part.find('\0') != std::string_view::npos) {
      return std::nullopt;
    }
    relative /= part;
    if (slash == std::string_view::npos) {
      return relative;
    }
    from = slash + 1;
  }
}

std::optional<std::filesystem::path> InstalledPage() {
  std::error_code error;
  const std::filesystem::path here =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  const std::filesystem::path installed = here / KORRANDEL_PAGE_FROM_BINARY;
  // When the link cannot be read `here` is empty, and `installed` would then be looked up from the
  // working directory.
  if (!here.empty() && std::filesystem::is_regular_file(installed / "index.html", error)) {
    return std::filesystem::canonical(installed, error);
  }
  return std::nullopt;
}

PageFolder::PageFolder(const std::filesystem::path& folder) {
  std::error_code error;
  root = std::filesystem::canonical(folder, error);
  if (error || !std::filesystem::is_regular_file(root / "index.html", error)) {
    throw GameError("the page's folder " + folder.string() +
                    " holds no index.html: build the page (scripts/web --build) or give another");
  }
}

std::optional<PageFolder::File> PageFolder::Open(std::string_view path) const {
  const std::optional<std::filesystem::path> relative = PagePath(path);
  if (!relative) {
    return std::nullopt;
  }
  // Where it leads once every link on the way is followed: inside the
  // folder, or not served.
  std::error_code error;
  // A name that does not exist is an error here too, and so is not served.
  const std::filesystem::path file = std::filesystem::canonical(root / *relative, error);
  if (error) {
    return std::nullopt;
  }
  // Compares the paths as text, which holds because both are canonical. With the root /srv/page,
  // /srv/other/x gives "../other/x" and the root itself gives ".".
  const std::filesystem::path inside = file.lexically_relative(root);
  if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".") {
    return std::nullopt;
  }
  // The last name was no link a moment ago; if it has become one since, O_NOFOLLOW makes the open
  // fail.
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (descriptor < 0) {
    return std::nullopt;
  }
  struct stat status {};
  // Asked of the descriptor and not of the path, so type and size belong to the very file sent. A
  // folder opens for reading too, and is turned away here.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return std::nullopt;
  }
  char tag[80];
  std::snprintf(tag, sizeof tag, "\"%llx-%llx-%llx\"",
                static_cast<unsigned long long>(status.st_ino),
                static_cast<unsigned long long>(status.st_size),
                static_cast<unsigned long long>(status.st_mtim.tv_sec) * 1000000000ull +
                    static_cast<unsigned long long>(status.st_mtim.tv_nsec));
  return File{descriptor, static_cast<std::uint64_t>(status.st_size),
              ContentType(relative->filename().native()), tag};
}

}  // namespace korrandel::board
