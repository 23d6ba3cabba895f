// ReadOnlyFolder: a folder no program may write in, for as long as it lives,
// as a player's data folder on a read-only disk is: its mode loses its write
// bits and, where the test runs as root (whom the mode does not stop), the
// folder takes the file system's immutable flag too. Ready() says whether
// writing there is refused now; a test skips where it could not be made so.
// Header-only, for the window's tests.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace korrandel::testing {

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path folder) : path(std::move(folder)) {
    ::chmod(path.c_str(), 0555);
    if (!Writable()) {
      return;
    }
    immutable = SetImmutable(true);
  }
  ~ReadOnlyFolder() {
    if (immutable) {
      SetImmutable(false);
    }
    ::chmod(path.c_str(), 0755);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool Ready() const { return !Writable(); }

 private:
  bool Writable() const {
    const std::string probe = (path / ".write-probe").string();
    const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
      return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
  }
  bool SetImmutable(bool on) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      return false;
    }
    int flags = 0;
    bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (set) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return set;
  }

  std::filesystem::path path;
  bool immutable = false;
};

}  // namespace korrandel::testing
