// The games of "Play it now": each copy of the set stays while its game runs,
// also when the editor closes at once, and goes when the game ends.
#include "editor/played_games.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

namespace korrandel::editor {
namespace {

// A copy holding men2.map, as the game would read it when stage 2 begins.
std::unique_ptr<QTemporaryDir> Copy() {
  auto copy = std::make_unique<QTemporaryDir>();
  QFile map(copy->filePath(QStringLiteral("men2.map")));
  EXPECT_TRUE(map.open(QIODevice::WriteOnly));
  map.write("0111111\r\n");
  return copy;
}

// A game that reads men2.map of its folder after a while, into `out`.
QStringList LateReader(const QString& out) {
  return {QStringLiteral("-c"), QStringLiteral("sleep 0.5; cat men2.map > \"$0\""), out};
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PlayedGamesTest, ClosingTheEditorLetsARunningGameReadItsNextStage) {
  const QTemporaryDir scratch;
  const QString out = scratch.filePath(QStringLiteral("read"));
  auto copy = Copy();
  const QString folder = copy->path();
  {
    PlayedGames games;
    ASSERT_TRUE(games.Start(QStringLiteral("/bin/sh"), LateReader(out), std::move(copy)));
    EXPECT_EQ(games.Running(), 1);
  }  // the editor closed while the game still plays
  EXPECT_EQ(Read(out), QByteArray("0111111\r\n"));
  EXPECT_FALSE(QDir(folder).exists());
}

TEST(PlayedGamesTest, AGameEndedTakesItsCopyAndLeavesTheOthers) {
  const QTemporaryDir scratch;
  PlayedGames games;
  auto quick = Copy();
  auto slow = Copy();
  const QString quickFolder = quick->path();
  const QString slowFolder = slow->path();
  ASSERT_TRUE(games.Start(QStringLiteral("/bin/true"), {}, std::move(quick)));
  ASSERT_TRUE(games.Start(QStringLiteral("/bin/sh"),
                          LateReader(scratch.filePath(QStringLiteral("read"))), std::move(slow)));
  QSignalSpy ended(&games, &PlayedGames::ended);
  ASSERT_TRUE(ended.wait(5000));
  EXPECT_EQ(games.Running(), 1);
  EXPECT_FALSE(QDir(quickFolder).exists());
  EXPECT_TRUE(QDir(slowFolder).exists());
}

TEST(PlayedGamesTest, AGameThatCannotStartLeavesNoCopy) {
  PlayedGames games;
  auto copy = Copy();
  const QString folder = copy->path();
  EXPECT_FALSE(games.Start(QStringLiteral("/nowhere/korrandel"), {}, std::move(copy)));
  EXPECT_EQ(games.Running(), 0);
  EXPECT_FALSE(QDir(folder).exists());
}

}  // namespace
}  // namespace korrandel::editor
