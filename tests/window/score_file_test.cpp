// The score table's file between processes: games that end at once in two
// programs both keep their rows; a program killed while it saves leaves a
// table that reads; a file that cannot be read whole is set aside with its
// bytes, said once on standard error, and its good rows stay in the table;
// what saves killed halfway left beside the table and among the replays is
// cleaned, never a player's own file. score_saver stands in for the games.
#include "window/score_file.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/whole_file.h"
#include "harness/child_process.h"
#include "records/score_table.h"
#include "tests/support/case_names.h"
#include "window/replay_folder.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ScoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("korrandel-scores-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    table = folder / "scores.txt";
    options.folder = folder;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::vector<std::string> Saver(int bar, int count) const {
    return {KORRANDEL_SCORE_SAVER, table.string(), std::to_string(bar), std::to_string(count)};
  }
  // Reads without any newline translation, so that contents compare byte for byte. A file that
  // cannot be opened gives an empty string, not an error.
  std::string Bytes(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().starts_with("scores.txt.unreadable-")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  fs::path folder;
  fs::path table;
  ChildOptions options;
};

// Both savers are started before either is waited for, so that their updates overlap. If one read
// the table, and the other wrote before the first wrote back, the other's row would be missing
// from the ids gathered below.
TEST_F(ScoreFileTest, TwoGamesSavingAtOnceBothKeepEveryRow) {
  constexpr int kRows = 40;
  ChildProcess first(Saver(1, kRows), options);
  ChildProcess second(Saver(2, kRows), options);
  const ChildResult one = first.Finish();
  const ChildResult two = second.Finish();
  ASSERT_EQ(one.exitCode, 0) << Describe(one);
  ASSERT_EQ(two.exitCode, 0) << Describe(two);
  const ScoreTable kept = ParseScoreTable(Bytes(table));
  std::set<std::string> ids;
  for (const ScoreRow& row : kept.rows) {
    ids.insert(row.id);
  }
  for (int bar : {1, 2}) {
    for (int n = 1; n <= kRows; ++n) {
      EXPECT_TRUE(ids.contains("saver-" + std::to_string(bar) + "-" + std::to_string(n)))
          << "lost the row " << n << " of bar speed " << bar;
    }
  }
}

TEST_F(ScoreFileTest, AKillWhileSavingLeavesATableThatReads) {
  std::size_t rowsBefore = 0;
  for (int kill = 0; kill < 16; ++kill) {
    ChildProcess saver(Saver(3 + kill, 0), options);
    // Killed at moments of its saving that differ from one time to the next.
    for (int line = 0; line < 1 + kill % 4; ++line) {
      ASSERT_TRUE(saver.ReadLine(2min).has_value()) << "saver " << kill << " saved nothing";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(97 * (kill % 11)));
    ASSERT_EQ(::kill(saver.Pid(), SIGKILL), 0);
    const ChildResult result = saver.Finish();
    ASSERT_EQ(result.signal, SIGKILL) << Describe(result);
    ScoreTable kept;
    ASSERT_NO_THROW(kept = ParseScoreTable(Bytes(table))) << "after kill " << kill;
    EXPECT_GT(kept.rows.size(), rowsBefore) << "the rows saved before the kill are there";
    rowsBefore = kept.rows.size();
  }
  EXPECT_TRUE(SetAside().empty());
}

struct UnreadableCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> kept;  // the rows of the file that stay, in rank order
};

class UnreadableTest : public ScoreFileTest,
                       public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableTest, IsSetAsideOnceAndItsGoodRowsStay) {
  const UnreadableCase& c = GetParam();
  {
    std::ofstream out(table, std::ios::binary);
    out << c.bytes;
  }
  const ChildResult result = RunChild(Saver(7, 1), options);
  ASSERT_EQ(result.exitCode, 0) << Describe(result);
  // One line on standard error, naming where the old file went.
  const std::vector<fs::path> aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
  EXPECT_NE(result.errors.find("could not be read"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find(aside[0].string()), std::string::npos) << result.errors;
  EXPECT_EQ(Bytes(aside[0]), c.bytes);
  const ScoreTable fresh = ParseScoreTable(Bytes(table));
  std::vector<std::string> ids;
  for (const ScoreRow& row : fresh.rows) {
    if (row.id != "saver-7-1") {
      ids.push_back(row.id);
    }
  }
  EXPECT_EQ(ids, c.kept);
  EXPECT_EQ(fresh.rows.size(), c.kept.size() + 1) << "the saver's row entered";
}

const std::string kGoodHead = "korrandel scores 1\nplayer\tme\n";
const std::string kHeadThree = "korrandel scores 3\nplayer\tme\n";

std::string RowLine(const std::string& id, int points) {
  return "row\t" + id + "\t" + std::to_string(points) + "\t4\t4\t1\t3600\t1700000000\t\t\tme\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableTest,
    ::testing::Values(
        UnreadableCase{"garbage",
                       std::string("\x7f"
                                   "ELF\x02\x01\x01\0\0\0",
                                   10),
                       {}},
        UnreadableCase{"cut short after a row",
                       kGoodHead + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\tme\n",
                       {"ab-1"}},
        UnreadableCase{
            "cut short in the middle of a row",
            kHeadThree + RowLine("first", 300) + RowLine("second", 200) + "row\tthird\t100\t4\t4",
            {"first", "second"}},
        UnreadableCase{"a bad row in the middle",
                       kHeadThree + RowLine("first", 300) +
                           "row\tsecond\t2OO\t4\t4\t1\t3600\t1700000000\t\t\tme\n" +
                           RowLine("third", 100) + "end\t3\n",
                       {"first", "third"}},
        UnreadableCase{"another version", "korrandel scores 9\nplayer\tme\nend\t0\n", {}},
        UnreadableCase{"larger than a table ever is",
                       kGoodHead + std::string(ScoreFile::kLargestFile, 'x'),
                       {}}),
    CaseName());

// A table set aside under a name an earlier copy already has (two bad tables
// in one second) goes beside it under the next free name: both copies stay.
TEST_F(ScoreFileTest, ACopySetAsideInTheSameSecondAsAnotherKeepsBoth) {
  const std::string bad = kHeadThree + RowLine("first", 300) + "row\tcut";
  {
    std::ofstream out(table, std::ios::binary);
    out << bad;
  }
  // Every name the copy could take in the next minute is taken already.
  const auto now = std::chrono::system_clock::now();
  std::vector<fs::path> taken;
  for (int second = 0; second < 60; ++second) {
    const std::time_t at = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(second));
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&at));
    taken.push_back(folder / (std::string("scores.txt.unreadable-") + stamp));
    std::ofstream(taken.back(), std::ios::binary) << "earlier";
  }
  const ChildResult result = RunChild(Saver(7, 1), options);
  ASSERT_EQ(result.exitCode, 0) << Describe(result);
  for (const fs::path& earlier : taken) {
    EXPECT_EQ(Bytes(earlier), "earlier") << earlier;
  }
  std::vector<fs::path> copies;
  for (const fs::path& aside : SetAside()) {
    if (std::find(taken.begin(), taken.end(), aside) == taken.end()) {
      copies.push_back(aside);
    }
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(copies[0].filename().string().ends_with("-2")) << copies[0];
  EXPECT_EQ(Bytes(copies[0]), bad);
}

// What a save killed halfway leaves (QSaveFile's new file: the name and six
// letters or digits), among files of the player's that look alike. Only the
// leftovers of the files the game writes there, old enough that no save is
// under way, go.
struct LeftOver {
  const char* path;  // in the data folder
  std::string bytes;
  bool old;      // last written an hour ago, else just now
  bool removed;  // by the cleaning at the next start
};

TEST_F(ScoreFileTest, TheNextStartRemovesWhatKilledSavesLeftAndNothingElse) {
  const std::string partTable = "korrandel scores 3\nplayer\tme\nrow\tab-1\t12";
  const std::string wholeTable = "korrandel scores 3\nplayer\tme\nend\t0\n";
  const std::string replay = "20261221-004813-123-4567-001.replay\n";
  const std::vector<LeftOver> files = {
      {"scores.txt", wholeTable, true, false},
      {"scores.txt.AbCdEf", partTable, true, true},
      {"scores.txt.x7Qz2k", "", true, true},
      {"scores.txt.GhIjKl", partTable, false, false},  // a save under way elsewhere
      {"scores.txt.backup", wholeTable, true, false},  // the player's copy, whole
      {"scores.txt.unreadable-20260101-000000", partTable, true, false},
      {"scores.txt.AbCdE", partTable, true, false},
      {"scores.txt.AbCdEfG", partTable, true, false},
      {"scores.txt.old-v1", partTable, true, false},  // six characters, not a save's letters
      {"Scores.txt.AbCdEf", partTable, true, false},
      {"notes.txt.AbCdEf", partTable, true, false},
      {"replays/kept", replay, true, false},
      {"replays/kept.QwErTy", replay, true, true},
      {"replays/kept.PoIuYt", replay, false, false},
      {"replays/20261221-004813-123-4567-001.replay", "bytes", true, false},
      {"replays/20261221-004813-123-4567-002.replay.AsDfGh", "byt", true, true},
      {"replays/my.replay.txt", "mine", true, false},
      {"replays/notes.AsDfGh", "mine", true, false},
  };
  fs::create_directories(folder / "replays");
  for (const LeftOver& file : files) {
    std::ofstream(folder / file.path, std::ios::binary) << file.bytes;
    if (file.old) {
      fs::last_write_time(folder / file.path, fs::file_time_type::clock::now() - 1h);
    }
  }
  // A link of a save's name to a file of the player's is no leftover either.
  std::ofstream(folder / "mine.txt", std::ios::binary) << partTable;
  fs::last_write_time(folder / "mine.txt", fs::file_time_type::clock::now() - 1h);
  fs::create_symlink(folder / "mine.txt", folder / "scores.txt.LnKeDd");
  fs::create_directories(folder / "scores.txt.ZyXwVu");  // a folder is no leftover
  fs::last_write_time(folder / "scores.txt.ZyXwVu", fs::file_time_type::clock::now() - 1h);

  const QString tablePath = QString::fromStdString(table.string());
  const QString replays = QString::fromStdString((folder / "replays").string());
  {
    // Another game saving holds the lock: nothing goes, until the next start.
    const FileLock busy(tablePath + ".lock");
    ASSERT_TRUE(busy.Held());
    EXPECT_TRUE(ScoreFile(tablePath).RemoveLeftOvers().empty());
    EXPECT_TRUE(fs::exists(folder / "scores.txt.AbCdEf"));
  }
  const QStringList removed =
      ScoreFile(tablePath).RemoveLeftOvers() + ReplayFolder(replays).RemoveLeftOvers();
  EXPECT_TRUE(fs::is_symlink(folder / "scores.txt.LnKeDd"));
  for (const LeftOver& file : files) {
    EXPECT_EQ(fs::exists(folder / file.path), !file.removed) << file.path;
    if (!file.removed) {
      EXPECT_EQ(Bytes(folder / file.path), file.bytes) << file.path;
    }
  }
  EXPECT_TRUE(fs::is_directory(folder / "scores.txt.ZyXwVu"));
  EXPECT_EQ(removed.size(), std::count_if(files.begin(), files.end(),
                                          [](const LeftOver& file) { return file.removed; }));
}

}  // namespace
}  // namespace korrandel
