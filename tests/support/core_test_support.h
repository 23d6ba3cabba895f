// Shared pieces of the core's tests: a game on the scripted platform, run in a
// temporary working directory where the tests write their stage maps.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/support/script_platform.h"

namespace korrandel::testing {

// A map file's bytes from its lines, each ended by CR LF.
inline std::string MapText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

// 33 lines: `rows` from the top, then empty lines.
inline std::vector<std::string> MapLines(std::vector<std::string> rows) {
  rows.resize(33);
  return rows;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The calls as text, in order, for comparing whole sequences.
inline std::vector<std::string> Trace(const std::vector<Call>& calls) {
  std::vector<std::string> trace;
  for (const Call& call : calls) {
    trace.push_back(call.ToString());
  }
  return trace;
}

// A test that plays in a fresh temporary working directory of its own.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
      if (c == '/') {
        c = '_';
      }
    }
    // The process id keeps test runs of two builds at once apart.
    directory = std::filesystem::temp_directory_path() /
                ("korrandel-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
  }

  void WriteMap(const std::string& name, const std::vector<std::string>& rows) {
    WriteFile(directory / name, MapText(MapLines(rows)));
  }
  // The game as the window starts it: record zeroed, then Form_Load.
  void Load() {
    game.Form_Load();
    platform.calls.clear();
  }

  std::filesystem::path directory;
  std::filesystem::path previous;
  ScriptPlatform platform;
  Game game{platform};
};

}  // namespace korrandel::testing
