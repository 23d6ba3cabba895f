// Bad input end to end: every case runs the whole program in a child process
// on Qt's offscreen platform, in a scratch folder with its own maps, played by
// bad_input_player (main()'s own code path with a player at the keyboard).
// Each case either plays, or shows exactly one error message naming the file
// or the box and the problem and ends with exit code 1. None may crash, hang
// or take more than a few MB beyond a normal game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/bad_input/scratch_maps.h"
#include "tests/support/case_names.h"
#include "tests/support/child_process.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 30;           // a played game is closed after these
constexpr long kMarginKb = 8 * 1024;  // memory allowed beyond a normal game

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
    fields.push_back(line.substr(from, tab - from));
    from = tab + 1;
  }
  fields.push_back(line.substr(from));
  return fields;
}

// The columns of the table:
//   name       what is wrong
//   arrange    changes to the scratch folder's three good maps
//   bar, ball  what the player types into the speed boxes
//   restarts   how often the player presses Enter again after "Game Over"
//   problem    words the one error message must hold; empty: the game plays
//   barSpeed, ballStep  for a game that plays: the speeds it read
//   ordinaryUser  run as an ordinary user, for whom file permissions count
struct BadInputCase {
  const char* name;
  std::function<void(const fs::path&)> arrange;
  const char* bar = "4";
  const char* ball = "4";
  int restarts = 0;
  std::vector<const char*> problem;
  int barSpeed = 4;
  int ballStep = 4;
  bool ordinaryUser = false;
};

// Qt's offscreen platform; a home of its own; the sanitizers' reports, if
// any, with an exit code of their own.
std::map<std::string, std::string> ChildSettings(const fs::path& folder) {
  std::map<std::string, std::string> settings{{"QT_QPA_PLATFORM", "offscreen"},
                                              {"HOME", folder.string()}};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* given = std::getenv(name);
    settings[name] = std::string(given != nullptr ? given : "") + ":exitcode=86";
  }
  return settings;
}

ChildResult Play(const BadInputCase& c) {
  ScratchFolder folder;
  if (c.arrange) {
    c.arrange(folder.Path());
  }
  ChildOptions options;
  options.folder = folder.Path();
  options.asOrdinaryUser = c.ordinaryUser;
  options.settings = ChildSettings(folder.Path());
  return RunChild(
      {KORRANDEL_PLAYER, c.bar, c.ball, std::to_string(kFrames), std::to_string(c.restarts)},
      options);
}

// A normal game's peak memory, once per test program.
long NormalPeakKilobytes() {
  static const long peak = [] {
    const ChildResult normal = Play({"normal game", nullptr, "4", "4", 0, {}, 4, 4, false});
    EXPECT_EQ(normal.exitCode, 0) << Describe(normal);
    return normal.peakKilobytes;
  }();
  return peak;
}

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, PlaysOrShowsOneMessageAndEnds) {
  const BadInputCase& c = GetParam();
  if (c.ordinaryUser && geteuid() == 0 && !OrdinaryUserCanRun(KORRANDEL_PLAYER)) {
    GTEST_SKIP() << "run by root, and the ordinary user " << kOrdinaryUser
                 << " cannot reach the test program, so file permissions cannot be tried";
  }
  const long normalPeak = NormalPeakKilobytes();
  const ChildResult run = Play(c);
  const std::string account = Describe(run);
  ASSERT_FALSE(run.timedOut) << account;
  ASSERT_TRUE(run.exitCode.has_value()) << account;

  std::vector<std::vector<std::string>> errors;  // the error messages shown
  std::vector<std::string> played;
  for (const std::string& line : run.lines) {
    const std::vector<std::string> fields = Fields(line);
    if (fields[0] == "message" && fields.size() == 3 && fields[1] == "Korrandel") {
      errors.push_back(fields);
    } else if (fields[0] == "played") {
      played = fields;
    }
  }

  if (c.problem.empty()) {
    EXPECT_EQ(run.exitCode, 0) << account;
    EXPECT_TRUE(errors.empty()) << account;
    ASSERT_EQ(played.size(), 4u) << account;
    EXPECT_EQ(std::stoi(played[2]), c.barSpeed) << account;
    EXPECT_EQ(std::abs(std::stoi(played[3])), c.ballStep) << account;
  } else {
    EXPECT_EQ(run.exitCode, 1) << account;
    ASSERT_EQ(errors.size(), 1u) << account;
    EXPECT_EQ(Fields(run.lines.back()), errors[0]) << "the error is the last thing shown\n"
                                                   << account;
    for (const char* part : c.problem) {
      EXPECT_NE(errors[0][2].find(part), std::string::npos) << "lacks \"" << part << "\"\n"
                                                            << account;
    }
    EXPECT_TRUE(played.empty()) << account;
  }
  EXPECT_LE(run.peakKilobytes, normalPeak + kMarginKb)
      << "a normal game peaks at " << normalPeak << " kB\n"
      << account;
}

// Ball speed -20 loses the ball in the third frame: each Game Over and
// restart moves the stage on, and the Game Over of stage n reads its map.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInputCase{"men1 missing",
                     RemoveMap("men1.map"),
                     "4",
                     "4",
                     0,
                     {"men1.map", "cannot open", "No such file"}},
        BadInputCase{"men2 missing",
                     RemoveMap("men2.map"),
                     "4",
                     "-20",
                     1,
                     {"men2.map", "cannot open", "No such file"}},
        BadInputCase{"men3 missing",
                     RemoveMap("men3.map"),
                     "4",
                     "-20",
                     2,
                     {"men3.map", "cannot open", "No such file"}},
        BadInputCase{"men1 unreadable",
                     LockMap("men1.map"),
                     "4",
                     "4",
                     0,
                     {"men1.map", "cannot open", "Permission denied"},
                     4,
                     4,
                     true},
        BadInputCase{"men1 a folder",
                     FolderInsteadOfMap("men1.map"),
                     "4",
                     "4",
                     0,
                     {"men1.map", "cannot read", "Is a directory"}},
        BadInputCase{"men1 empty",
                     WriteMap("men1.map", ""),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 1:", "ends before line 33"}},
        BadInputCase{"men1 of 32 lines",
                     WriteMap("men1.map", MapOfLines(32, "\r\n")),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 33:", "ends before line 33"}},
        BadInputCase{"men1 with a line of nine characters",
                     WriteMap("men1.map", MapWithLine(12, "000000000")),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 12:", "more than 8 characters"}},
        BadInputCase{"men1 with LF line ends",
                     WriteMap("men1.map", MapOfLines(33, "\n")),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 1:", "more than 8 characters", "CR LF"}},
        BadInputCase{"men1 one line of 100 MB",
                     WriteHugeLine("men1.map", 100 << 20),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 1:", "more than 8 characters"}},
        BadInputCase{"men1 binary garbage",
                     WriteMap("men1.map", Garbage(4096)),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 1:", "more than 8 characters"}},
        BadInputCase{"men1 with lines after the 33rd",
                     WriteMap("men1.map", MapOfLines(40, "\r\n") + "not a map line at all\r\n"),
                     "4",
                     "4",
                     0,
                     {},
                     4,
                     4,
                     false},
        BadInputCase{"men1 with no line end after the 33rd",
                     WriteMap("men1.map", MapOfLines(33, "\r\n", false)),
                     "4",
                     "4",
                     0,
                     {},
                     4,
                     4,
                     false},
        BadInputCase{"bar speed empty", nullptr, "", "4", 0, {"バー速度", "\"\"", "not a number"}},
        BadInputCase{
            "ball speed letters", nullptr, "4", "fast", 0, {"玉速度", "\"fast\"", "not a number"}},
        BadInputCase{"ball speed with an exponent",
                     nullptr,
                     "4",
                     "1e3",
                     0,
                     {"玉速度", "\"1e3\"", "not a number"}},
        BadInputCase{"bar speed with a thousands separator",
                     nullptr,
                     "1,000",
                     "4",
                     0,
                     {"バー速度", "\"1,000\"", "not a number"}},
        BadInputCase{"bar speed above the range",
                     nullptr,
                     "40000",
                     "4",
                     0,
                     {"バー速度", "\"40000\"", "outside the range"}},
        BadInputCase{"ball speed below the range",
                     nullptr,
                     "4",
                     "-32769",
                     0,
                     {"玉速度", "\"-32769\"", "outside the range"}},
        BadInputCase{"bar speed with blanks", nullptr, " 7 ", "4", 0, {}, 7, 4},
        BadInputCase{"ball speed with a half", nullptr, "4", "4.5", 0, {}, 4, 4},
        BadInputCase{"ball speed with a half above odd", nullptr, "4", "5.5", 0, {}, 4, 6}),
    CaseName());

}  // namespace
}  // namespace korrandel
