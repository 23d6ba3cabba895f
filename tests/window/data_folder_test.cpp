// The player's data folder: one folder, korrandel under $XDG_DATA_HOME, for
// the score table, the replays and the stage sets; and the move at the start
// of what the data folder of earlier games (Korrandel) holds into it: nothing
// lost when both hold a file of one name (the tables merged row by row, the
// keep lists joined, any other file kept under another name), and once.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "desktop/data_folder.h"
#include "desktop/stage_sets.h"
#include "records/score_table.h"
#include "window/data_folder_move.h"
#include "window/replay_folder.h"
#include "window/score_file.h"

namespace korrandel {
namespace {

// Each test gets a scratch data home: SetUp points XDG_DATA_HOME at a fresh temporary folder, so
// Old() and New() are two folders side by side whose names differ only in the case of one letter.
// The tests lay out files there with Write and WriteTable, run DataFolderMove::Move and compare
// what is on disk afterwards through Files, Bytes and Ids. The variable has to be set before any
// path is asked for, because the folders under test are found through it.
class DataFolderTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // Read before the variable is overwritten, since TearDown has only this copy to restore from.
    previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
  }
  // The environment belongs to the whole process, so a value left behind would send later tests
  // into a folder that is already deleted.
  void TearDown() override { qputenv("XDG_DATA_HOME", previous); }

  QString Old() const { return home.path() + QStringLiteral("/Korrandel"); }
  QString New() const { return home.path() + QStringLiteral("/korrandel"); }
  // Makes the parent folders first, so a test can name a nested path straight away. A failed
  // ASSERT leaves only this helper, not the calling test. The file is closed on return, so its
  // bytes can be read back at once.
  void Write(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  void WriteTable(const QString& path, const ScoreTable& table) {
    Write(path, QByteArray::fromStdString(FormatScoreTable(table)));
  }
  // A file that can't be opened gives the same empty array as an empty file, so tests check
  // existence through Files or QFileInfo::exists.
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Every file under `folder`, by its path there, with its bytes.
  static QMap<QString, QByteArray> Files(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so a moved replays/.lock would show up in a comparison. Empty
    // folders leave no trace in the map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // Keys are relative to the folder, which lets a snapshot of Old() equal one of New().
      files.insert(QDir(folder).relativeFilePath(path), Bytes(path));
    }
    return files;
  }
  // Keeps the table's order, so comparing the ids checks the ranking as well.
  static std::vector<std::string> Ids(const ScoreTable& table) {
    std::vector<std::string> ids;
    for (const ScoreRow& row : table.rows) {
      ids.push_back(row.id);
    }
    return ids;
  }

  QTemporaryDir home;
  QByteArray previous;
};

// Rows differ only in id and points; with equal speeds they compete for the same places.
ScoreRow Row(std::string id, std::int32_t points) {
  ScoreRow row;
  row.id = std::move(id);
  row.points = points;
  row.barSpeed = 4;
  row.ballSpeed = 4;
  row.frames = 600;
  row.date = 1700000000;
  row.name = "Bo";
  return row;
}

ScoreTable TableOf(std::string player, std::vector<ScoreRow> rows) {
  ScoreTable table;
  table.player = std::move(player);
  table.rows = std::move(rows);
  Prune(table);
  return table;
}

TEST_F(DataFolderTest, TheTableTheReplaysAndTheSetsAreInOneFolder) {
  EXPECT_EQ(DataFolder(), New());
  EXPECT_EQ(ScoreFile().Path(), New() + QStringLiteral("/scores.txt"));
  EXPECT_EQ(ReplayFolder::Default(), New() + QStringLiteral("/replays"));
  EXPECT_EQ(UserStageSetsFolder(), New() + QStringLiteral("/sets"));
  EXPECT_EQ(OldDataFolder(), Old());
}

TEST_F(DataFolderTest, TheOldFolderMovesInWholeWhenThereIsNoNewOne) {
  WriteTable(Old() + "/scores.txt", TableOf("Old", {Row("a", 300), Row("b", 200)}));
  Write(Old() + "/replays/20261221-004813-123-4567-001.replay", "one");
  Write(Old() + "/replays/kept", "20261221-004813-123-4567-001.replay\n");
  Write(Old() + "/scores.txt.unreadable-20260101-000000", "what the player may look at");
  // Taken before the move, as the old folder is gone afterwards.
  const QMap<QString, QByteArray> before = Files(Old());
  EXPECT_TRUE(DataFolderMove::Move().isEmpty());
  EXPECT_EQ(Files(New()), before);
  EXPECT_FALSE(QFileInfo::exists(Old()));
}

// The replays cover four cases: 001 only in the old folder, 002 in both with different bytes, 003
// in both with equal bytes, 004 only in the new one.
TEST_F(DataFolderTest, BothFoldersHoldingFilesOfOneNameLoseNothing) {
  const QString replay = QStringLiteral("20261221-004813-123-4567-%1.replay");
  WriteTable(Old() + "/scores.txt", TableOf("Old", {Row("old-1", 300), Row("old-2", 100)}));
  // Lock files an old game left: they go with the folder, never moved.
  for (const QString& lock : {Old() + "/scores.txt.lock", Old() + "/replays/.lock"}) {
    Write(lock, "999999999\nkorrandel\nnowhere\n");
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Dated an hour back so the locks look abandoned, not just taken; setFileTime needs the file
    // open.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
  }
  Write(Old() + "/replays/kept", (replay.arg("001") + "\n" + replay.arg("002") + "\n").toUtf8());
  Write(Old() + "/replays/" + replay.arg("001"), "old one");
  Write(Old() + "/replays/" + replay.arg("002"), "old two");
  Write(Old() + "/replays/" + replay.arg("003"), "the same");
  Write(Old() + "/notes.txt", "the player's own");
  Write(Old() + "/sets/heart/men1.map", "old heart");

  WriteTable(New() + "/scores.txt", TableOf("New", {Row("new-1", 200)}));
  Write(New() + "/replays/kept", (replay.arg("004") + "\n").toUtf8());
  Write(New() + "/replays/" + replay.arg("002"), "new two");
  Write(New() + "/replays/" + replay.arg("003"), "the same");
  Write(New() + "/replays/" + replay.arg("004"), "new four");
  Write(New() + "/notes.txt", "the player's newer own");
  Write(New() + "/sets/heart/men1.map", "new heart");

  const QStringList said = DataFolderMove::Move();
  EXPECT_FALSE(QFileInfo::exists(Old())) << "the old folder went, emptied";

  const ScoreTable merged = ParseScoreTable(Bytes(New() + "/scores.txt").toStdString());
  EXPECT_EQ(merged.player, "New");
  // Ranked by points across both tables: 300, 200, 100.
  EXPECT_EQ(Ids(merged), (std::vector<std::string>{"old-1", "new-1", "old-2"}));
  // The new folder's entries come first, then the old list's in their own order.
  EXPECT_EQ(ReplayFolder(New() + "/replays").Kept(),
            (QStringList{replay.arg("004"), replay.arg("001"), replay.arg("002")}));
  const QMap<QString, QByteArray> files = Files(New());
  // The table and the keep list are compared with themselves, so here only their presence counts;
  // their contents are checked above. The three renamed files are replay 002, notes.txt and
  // men1.map, and a renamed replay still ends in .replay.
  const QMap<QString, QByteArray> expected = {
      {"scores.txt", Bytes(New() + "/scores.txt")},
      {"replays/kept", Bytes(New() + "/replays/kept")},
      {"replays/" + replay.arg("001"), "old one"},
      {"replays/" + replay.arg("002"), "new two"},
      {"replays/20261221-004813-123-4567-002-from-Korrandel.replay", "old two"},
      {"replays/" + replay.arg("003"), "the same"},
      {"replays/" + replay.arg("004"), "new four"},
      {"notes.txt", "the player's newer own"},
      {"notes.txt.from-Korrandel", "the player's own"},
      {"sets/heart/men1.map", "new heart"},
      {"sets/heart/men1.map.from-Korrandel", "old heart"},
  };
  EXPECT_EQ(files, expected);
  // A line for each file kept under another name.
  EXPECT_EQ(said.size(), 3) << said.join(QLatin1Char('\n')).toStdString();

  // Once: another start finds nothing to move and changes nothing.
  EXPECT_TRUE(DataFolderMove::Move().isEmpty());
  EXPECT_EQ(Files(New()), files);
}

TEST_F(DataFolderTest, AnOldTableWhoseRowsDoNotAllFitStaysBesideTheMergedOne) {
  // Ten better games at the same speeds leave no room for the old ones.
  std::vector<ScoreRow> better;
  for (int n = 0; n < 10; ++n) {
    // Points run from 2000 to 2009, all above the old row's 300.
    better.push_back(Row("new-" + std::to_string(n), 2000 + n));
  }
  WriteTable(New() + "/scores.txt", TableOf("New", better));
  const ScoreTable old = TableOf("Old", {Row("old-1", 300)});
  WriteTable(Old() + "/scores.txt", old);
  // Read before the move, to show that the table set aside is the old one byte for byte.
  const QByteArray oldBytes = Bytes(Old() + "/scores.txt");
  EXPECT_EQ(DataFolderMove::Move().size(), 1);
  EXPECT_EQ(Bytes(New() + "/scores.txt.from-Korrandel"), oldBytes);
  EXPECT_EQ(ParseScoreTable(Bytes(New() + "/scores.txt").toStdString()).rows.size(), 10u);
  EXPECT_FALSE(QFileInfo::exists(Old()));
}

}  // namespace
}  // namespace korrandel
