// scripts/setup while another package manager holds the package database:
// it says that it waits and who holds the lock, runs no apt-get meanwhile,
// and installs once the lock is free, with apt told to wait for it too.
//
// The package database is one of the test's own: apt's configuration
// (APT_CONFIG) puts its state in a scratch folder, and the test holds the
// lock of dpkg's front end there as dpkg and apt do (fcntl). apt-get is a
// stand-in that notes how it was called; the package list names one package
// that is not installed. Nothing of the machine's own packages is touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "harness/child_process.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr const char* kAbsentPackage = "korrandel-no-such-package";
// For each thing awaited: an outer limit only, generous for a loaded machine.
constexpr auto kPatience = std::chrono::minutes(2);
// The lock stays held after setup says it waits for this many more of its
// looks at the lock, however long they take.
constexpr int kLooksWhileHeld = 2;

void WriteFile(const fs::path& path, const std::string& text, bool executable = false) {
  std::ofstream(path, std::ios::binary) << text;
  if (executable) {
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A copy of the script beside a package list of its own, the stand-ins for
// apt-get and apt-cache, and the file that stands for the lock.
class ScratchSetup {
 public:
  ScratchSetup() {
    char pattern[] = "/tmp/korrandel-setup-XXXXXX";
    folder = mkdtemp(pattern);
    fs::create_directories(folder / "scripts");
    fs::create_directories(folder / "bin");
    fs::copy_file(KORRANDEL_SETUP, folder / "scripts" / "setup");
    WriteFile(folder / "scripts" / "debian-packages.txt", std::string(kAbsentPackage) + "\n");
    WriteFile(folder / "bin" / "apt-get",
              "#!/bin/sh\necho \"apt-get $*\" >>\"" + AptLog().string() + "\"\n", true);
    WriteFile(folder / "bin" / "apt-cache", "#!/bin/sh\nexit 1\n", true);
    // The script's look at each lock goes through stat: this one notes it.
    WriteFile(
        folder / "bin" / "stat",
        "#!/bin/sh\necho \"$*\" >>\"" + StatLog().string() + "\"\nexec /usr/bin/stat \"$@\"\n",
        true);
    fs::create_directories(folder / "dpkg");
    fs::create_directories(folder / "lists");
    WriteFile(folder / "apt.conf", "Dir::State::status \"" + (folder / "dpkg" / "status").string() +
                                       "\";\nDir::State::Lists \"" + (folder / "lists").string() +
                                       "/\";\n");
    WriteFile(FrontEndLock(), "");
  }
  ~ScratchSetup() { fs::remove_all(folder); }
  ScratchSetup(const ScratchSetup&) = delete;
  ScratchSetup& operator=(const ScratchSetup&) = delete;

  fs::path Script() const { return folder / "scripts" / "setup"; }
  // The lock that apt and the other front ends take before dpkg's own.
  fs::path FrontEndLock() const { return folder / "dpkg" / "lock-frontend"; }
  fs::path AptLog() const { return folder / "apt-get.log"; }
  fs::path StatLog() const { return folder / "stat.log"; }
  // How often the script has looked at the front end's lock so far.
  int LooksAtTheLock() const {
    std::ifstream log(StatLog());
    int looks = 0;
    for (std::string line; std::getline(log, line);) {
      looks += line.find(FrontEndLock().string()) != std::string::npos ? 1 : 0;
    }
    return looks;
  }
  ChildOptions Options() const {
    ChildOptions options;
    options.folder = folder;
    options.settings = {{"PATH", (folder / "bin").string() + ":/usr/sbin:/usr/bin:/sbin:/bin"},
                        {"APT_CONFIG", (folder / "apt.conf").string()}};
    return options;
  }

 private:
  fs::path folder;
};

// The next line of the script's output that holds `piece`; nothing when none
// came in time.
std::optional<std::string> LineWith(ChildProcess& setup, const std::string& piece) {
  while (const std::optional<std::string> line = setup.ReadLine(kPatience)) {
    if (line->find(piece) != std::string::npos) {
      return line;
    }
  }
  return std::nullopt;
}

TEST(SetupTest, WaitsForAHeldPackageDatabaseAndSaysSo) {
  ScratchSetup scratch;
  const int lock = open(scratch.FrontEndLock().c_str(), O_RDWR);
  ASSERT_GE(lock, 0);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(lock, F_SETLK, &whole), 0);

  ChildProcess setup({"/bin/bash", scratch.Script().string(), "--play"}, scratch.Options());
  const std::optional<std::string> waiting = LineWith(setup, "Waiting");
  ASSERT_TRUE(waiting.has_value()) << Describe(setup.Stop(kPatience));
  EXPECT_EQ(*waiting, "Waiting for another package manager to finish: setup_tests (process " +
                          std::to_string(getpid()) + ") holds " + scratch.FrontEndLock().string() +
                          " (Ctrl-C to stop)");
  // It goes on looking at the lock, and runs nothing else meanwhile.
  const int looks = scratch.LooksAtTheLock();
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (scratch.LooksAtTheLock() < looks + kLooksWhileHeld &&
         std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(milliseconds(50));
  }
  EXPECT_GE(scratch.LooksAtTheLock(), looks + kLooksWhileHeld) << "setup stopped looking";
  EXPECT_FALSE(fs::exists(scratch.AptLog())) << "apt-get ran while the lock was held";

  close(lock);
  EXPECT_TRUE(LineWith(setup, "The package database is free again").has_value());
  const ChildResult result = setup.FinishWithin(kPatience);
  EXPECT_EQ(result.exitCode, 0) << Describe(result);
  EXPECT_EQ(ReadFile(scratch.AptLog()),
            "apt-get update -q\n"
            "apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=3600 " +
                std::string(kAbsentPackage) + "\n");
}

}  // namespace
}  // namespace korrandel
