// Form1's replays: a game played in the window is kept in the replays folder
// as it ends, and its replay, played in the window and without one, ends
// exactly as the game did.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/stage_sets.h"
#include "records/replay.h"
#include "records/replay_platform.h"
#include "records/score_table.h"
#include "tests/window/form1_fixture.h"
#include "window/replay_folder.h"
#include "window/score_dialog.h"
#include "window/score_file.h"

namespace korrandel {
namespace {

constexpr int kDialogCheckMs = 20;
// Long enough for several frames to have run had the replay not been held.
constexpr int kAwayTicks = 24;  // frames' ticks (kFrameTickMs), counted in the event loop
// A frame of the won game's replay in play, and ten frames later.
constexpr int kInPlay = 60;
constexpr int kLater = kInPlay + 10;

// The replay played without a window on its sets, wherever the window
// finds them.
records::Verified Verify(const records::Replay& replay) {
  return records::VerifyReplay(replay,
                               records::CheckPlayable(replay.info, ReplaySetFolders(StageSet{})));
}

class Form1ReplayTest : public Form1Test {
 public:
  void SetUp() override {
    Form1Test::SetUp();
    // A score table of the test's own, empty at first.
    previousData = qgetenv("XDG_DATA_HOME");
    ASSERT_TRUE(data.isValid());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // A game that ends with points enters the score table, which asks a
    // name and shows itself: both are sent away as they come.
    dialogCloser.setInterval(kDialogCheckMs);
    QObject::connect(&dialogCloser, &QTimer::timeout, [] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog != nullptr && qobject_cast<QMessageBox*>(dialog) == nullptr &&
          dialog->isVisible()) {
        dialog->reject();
      }
    });
    dialogCloser.start();
  }
  void TearDown() override {
    dialogCloser.stop();
    Form1Test::TearDown();
    qputenv("XDG_DATA_HOME", previousData);
  }

 protected:
  // Opens the window keeping each game in `replays` and starts a game with
  // Enter; Left held from frame 20 on leaves the ball to fall beside the bar
  // after a few bricks.
  void StartAGameToLose(const QString& replays) {
    Form1::Options recording;
    recording.tape.recordTo = replays;
    OpenWindow(recording);
    QTest::keyClick(form.get(), Qt::Key_Return);
    AfterFrame(20, [this] { QTest::keyPress(form.get(), Qt::Key_Left); });
  }

  // Opens the window watching `replay`, without the run-ahead: the frames
  // on screen are the replay's own, one by one.
  void Watch(std::shared_ptr<const records::Replay> replay) {
    Form1::Options playing;
    playing.runAhead = false;
    playing.tape = Playing(std::move(replay));
    OpenWindow(std::move(playing));
  }

  // Closes the window once the game just over is in the score table and
  // nothing modal is up any more.
  void CloseOnceTheTableHasTheGame() {
    closer.setInterval(kDialogCheckMs);
    QObject::connect(&closer, &QTimer::timeout, [this] {
      if (QApplication::activeModalWidget() == nullptr && !ScoreFile().Read().rows.empty()) {
        form->close();
      }
    });
    closer.start();
  }

  // Sends away the score table and its name as they come.
  QTimer dialogCloser;
  QTimer closer;

 private:
  QTemporaryDir data;
  QByteArray previousData;
};

TEST_F(Form1ReplayTest, AGamePlayedInTheWindowAndItsReplayEndAlike) {
  UseShippedMaps();
  QTemporaryDir replays;
  ASSERT_TRUE(replays.isValid());
  StartAGameToLose(replays.path());
  const QString expectedName = form->Replays().GameFileName();
  QString keptName;
  QObject::connect(&form->Replays(), &GameTape::kept,
                   [&](const QString& name) { keptName = name; });
  // While the Game Over box is up, the game's replay is on disk already and
  // its row is not yet in the table: a kill then would leave the replay.
  std::optional<GameState> atTheBox;
  QStringList onDiskAtTheBox;
  std::optional<std::size_t> rowsAtTheBox;
  answer = [&](QMessageBox& box) {
    if (box.text() == QStringLiteral("Game Over")) {
      atTheBox = State();
      onDiskAtTheBox = ReplayFolder(replays.path()).Replays();
      rowsAtTheBox = ScoreFile().Read().rows.size();
    }
    box.button(QMessageBox::Ok)->click();
  };
  CloseOnceTheTableHasTheGame();
  ASSERT_TRUE(WaitUntilClosed());
  closer.stop();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Game Over");
  ASSERT_TRUE(atTheBox.has_value());
  EXPECT_EQ(keptName, expectedName);
  EXPECT_EQ(onDiskAtTheBox, QStringList{expectedName});
  EXPECT_EQ(rowsAtTheBox, 0u);
  EXPECT_EQ(ReplayFolder(replays.path()).Replays(), QStringList{keptName});

  // The game entered the score table, and its row keeps its replay for good.
  const std::vector<ScoreRow> rows = ScoreFile().Read().rows;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].replay, keptName.toStdString());
  EXPECT_EQ(ReplayFolder(replays.path()).Kept(), QStringList{keptName});

  const auto replay = std::make_shared<records::Replay>(
      records::ReadReplayFile(QDir(replays.path()).filePath(keptName).toStdString()));
  EXPECT_GT(replay->info.points, 0);
  EXPECT_EQ(replay->info.points, rows[0].points);
  // Without a window: to the same points, or a ReplayError fails the test.
  const records::Verified verified = Verify(*replay);
  EXPECT_EQ(verified.points, replay->info.points);

  // In the window again: the same game, to the same record at its box.
  form.reset();
  messages.clear();
  std::optional<GameState> atTheBoxAgain;
  answer = [&](QMessageBox& box) {
    atTheBoxAgain = State();
    box.button(QMessageBox::Ok)->click();
  };
  Watch(replay);
  std::optional<int> playedOut;
  QObject::connect(&form->Replays(), &GameTape::playedOut, [&](int points) {
    playedOut = points;
    form->close();
  });
  // Four times faster.
  QTest::keyClick(form.get(), Qt::Key_F);
  ASSERT_TRUE(WaitUntilClosed());
  ASSERT_EQ(playedOut, replay->info.points);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Game Over");
  EXPECT_EQ(atTheBoxAgain, atTheBox);
  // Playing a replay keeps nothing, and enters no score.
  EXPECT_EQ(ReplayFolder(replays.path()).Replays(), QStringList{keptName});
  EXPECT_EQ(ScoreFile().Read().rows, rows);
}

// The second game of a session begins where the first left off (in stage
// 2): its replay plays the first one before it, and ends as it did.
TEST_F(Form1ReplayTest, TheSecondGameOfASessionPlaysAgainAfterTheFirst) {
  UseShippedMaps();
  QTemporaryDir replays;
  ASSERT_TRUE(replays.isValid());
  StartAGameToLose(replays.path());
  QStringList kept;
  QObject::connect(&form->Replays(), &GameTape::kept,
                   [&](const QString& name) { kept.append(name); });
  std::vector<GameState> atTheBoxes;
  answer = [&](QMessageBox& box) {
    atTheBoxes.push_back(State());
    box.button(QMessageBox::Ok)->click();
  };
  // Once the first game's box and table are gone, Enter on the title, then
  // Left held again: the box let it go. Closed once the second game is in
  // the table too.
  QTimer next;
  next.setInterval(kDialogCheckMs);
  bool again = false;
  QObject::connect(&next, &QTimer::timeout, [&] {
    const bool idle =
        QApplication::activeModalWidget() == nullptr && form->TheGame().Phase() == GamePhase::Title;
    if (kept.size() == 1 && !again && idle && ScoreFile().Read().rows.size() == 1) {
      again = true;
      QTest::keyClick(form.get(), Qt::Key_Return);
      QTest::keyPress(form.get(), Qt::Key_Left);
    } else if (kept.size() == 2 && idle) {
      form->close();
    }
  });
  next.start();
  ASSERT_TRUE(WaitUntilClosed());
  next.stop();
  ASSERT_EQ(kept.size(), 2);
  ASSERT_EQ(atTheBoxes.size(), 2u);
  EXPECT_EQ(atTheBoxes[1].stage, 2);

  const auto replay = std::make_shared<records::Replay>(
      records::ReadReplayFile(QDir(replays.path()).filePath(kept[1]).toStdString()));
  EXPECT_GT(replay->info.gameFrame, 0u);
  Verify(*replay);

  form.reset();
  messages.clear();
  std::optional<GameState> atTheLastBox;
  answer = [&](QMessageBox& box) {
    atTheLastBox = State();
    box.button(QMessageBox::Ok)->click();
  };
  Watch(replay);
  bool playedOut = false;
  QObject::connect(&form->Replays(), &GameTape::playedOut, [&] {
    playedOut = true;
    form->close();
  });
  QTest::keyClick(form.get(), Qt::Key_F);
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(playedOut);
  EXPECT_EQ(atTheLastBox, atTheBoxes[1]);
  // The first game's box goes at once; the replay's own game's stays.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "Game Over");
}

TEST_F(Form1ReplayTest, TheLastTwentyGamesStayAndTheKeptOnesForGood) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const ReplayFolder replays(scratch.path());
  ASSERT_TRUE(replays.KeepOnly({QStringLiteral("game-002.replay")}));
  for (int game = 1; game <= ReplayFolder::kLastGames + 5; ++game) {
    ASSERT_TRUE(
        replays.Save(QStringLiteral("game-%1.replay").arg(game, 3, 10, QLatin1Char('0')), "bytes"));
  }
  QStringList expected{QStringLiteral("game-002.replay")};
  for (int game = 6; game <= ReplayFolder::kLastGames + 5; ++game) {
    expected.append(QStringLiteral("game-%1.replay").arg(game, 3, 10, QLatin1Char('0')));
  }
  EXPECT_EQ(replays.Replays(), expected);
}

// P pauses the replay where it is and plays it on.
TEST_F(Form1ReplayTest, PPausesAndPlaysOn) {
  Watch(WonOnShippedMaps());
  bool inPlay = false;
  bool paused = false;
  bool stillPaused = false;
  bool playedOn = false;
  AfterFrame(kInPlay, [&] {
    inPlay = form->TheGame().Phase() == GamePhase::InPlay;
    QTest::keyClick(form.get(), Qt::Key_P);
    paused = form->Paused();
    // Looked at from inside the pause's own wait.
    AfterFrameTicks(kAwayTicks, [&, held = State()] {
      stillPaused = form->Paused() && form->FramesPresented() == kInPlay && State() == held;
      QTest::keyClick(form.get(), Qt::Key_P);
      playedOn = !form->Paused();
    });
  });
  AfterFrame(kLater, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(inPlay);
  EXPECT_TRUE(paused);
  EXPECT_TRUE(stillPaused) << "the pause ended by itself or a frame ran in it";
  EXPECT_TRUE(playedOn);
  EXPECT_EQ(form->FramesPresented(), kLater);
}

// F plays the replay four times faster, F again as it was made; P pauses
// the faster play too.
TEST_F(Form1ReplayTest, FPlaysFourTimesFasterAndBack) {
  Watch(WonOnShippedMaps());
  EXPECT_FALSE(form->Replays().Fast());
  bool fast = false;
  bool pausedFast = false;
  bool back = true;
  AfterFrame(kInPlay, [&] {
    QTest::keyClick(form.get(), Qt::Key_F);
    fast = form->Replays().Fast();
  });
  AfterFrame(kInPlay + 4, [&] {
    QTest::keyClick(form.get(), Qt::Key_P);
    pausedFast = form->Paused();
    QTest::keyClick(form.get(), Qt::Key_P);
  });
  AfterFrame(kLater, [&] {
    QTest::keyClick(form.get(), Qt::Key_F);
    back = form->Replays().Fast();
    form->close();
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(fast);
  EXPECT_TRUE(pausedFast);
  EXPECT_FALSE(back);
}

// Escape leaves the replay in the middle: the window closes, nothing of
// the game runs after it, and the program ends as it does on closing.
TEST_F(Form1ReplayTest, EscapeLeaves) {
  Watch(WonOnShippedMaps());
  bool playedOut = false;
  QObject::connect(&form->Replays(), &GameTape::playedOut, [&] { playedOut = true; });
  AfterFrame(kInPlay, [this] { QTest::keyClick(form.get(), Qt::Key_Escape); });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(form->FramesPresented(), kInPlay);
  EXPECT_EQ(form->TheGame().Phase(), GamePhase::InPlay);
  EXPECT_FALSE(playedOut);
  EXPECT_EQ(form->ExitCode(), 0);
  EXPECT_TRUE(messages.empty());
}

// The score table opened from its menu while a replay plays: it pauses the
// replay as in a game, its keys are its own (F, P and Escape do nothing to
// the replay), a row renamed keeps its new name, and the replay plays on
// with P after it. Nothing enters the table.
TEST_F(Form1ReplayTest, TheScoreTableOpensFromItsMenuWhileAReplayPlays) {
  dialogCloser.stop();
  ScoreRow row;
  row.id = "one";
  row.points = 50;
  row.barSpeed = 4;
  row.ballSpeed = 4;
  row.name = "Bo";
  row.set = StageSetOfGame({}, DigestMaps({}));  // the maps the replay plays here
  ASSERT_TRUE(ScoreFile().Update([&](ScoreTable& table) {
    table.player = "Bo";
    table.rows = {row};
  }));
  Watch(WonOnShippedMaps());
  int rowsShown = -1;
  bool pausedInTable = false;
  bool fastInTable = true;
  bool pausedAfter = false;
  bool playedOn = false;
  AfterFrame(kInPlay, [&] {
    QTimer::singleShot(0, form.get(), [&] {
      auto* dialog = qobject_cast<ScoreDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* rows = dialog->findChild<QTableWidget*>(QStringLiteral("scoreRows"));
      rowsShown = rows->rowCount();
      ASSERT_GT(rowsShown, 0);
      rows->item(0, ScoreDialog::kName)->setText(QStringLiteral("Cy"));
      QTest::keyClick(dialog, Qt::Key_F);
      QTest::keyClick(dialog, Qt::Key_P);
      pausedInTable = form->Paused();
      fastInTable = form->Replays().Fast();
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
    pausedAfter = form->Paused();
    QTest::keyClick(form.get(), Qt::Key_P);
    playedOn = !form->Paused();
  });
  AfterFrame(kLater, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(rowsShown, 1);
  EXPECT_TRUE(pausedInTable);
  EXPECT_FALSE(fastInTable);
  EXPECT_TRUE(pausedAfter);
  EXPECT_TRUE(playedOn);
  EXPECT_EQ(form->FramesPresented(), kLater);
  row.name = "Cy";
  EXPECT_EQ(ScoreFile().Read().rows, std::vector<ScoreRow>{row});
}

// A game that enters the table pushes its last row out: that row's replay
// is kept no longer, and goes with the games older than the last 20 as the
// next game is saved; the rows still in keep theirs.
TEST_F(Form1ReplayTest, ARowPushedOutOfTheTableLosesItsReplay) {
  UseShippedMaps();
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const ReplayFolder replays(scratch.path());
  // Older than any game played now: the names sort by age.
  const auto old = [](int number) {
    return QStringLiteral("19990101-000000-000-1-%1.replay").arg(number, 3, 10, QLatin1Char('0'));
  };
  ScoreTable before;
  before.player = "Bo";
  QStringList kept;
  for (int number = 1; number <= static_cast<int>(kTableLength); ++number) {
    ScoreRow row;
    row.id = "old-" + std::to_string(number);
    row.points = 1;
    row.barSpeed = 4;
    row.ballSpeed = 4;
    // The first row is the longest game: it ranks last.
    row.frames = number == 1 ? 100000 : 100;
    row.replay = old(number).toStdString();
    row.name = "Bo";
    row.set = StageSetOfGame({}, DigestMaps({}));  // the maps the game plays here
    before.rows.push_back(row);
    kept.append(old(number));
    ASSERT_TRUE(replays.Save(old(number), "bytes"));
  }
  ASSERT_TRUE(replays.KeepOnly(kept));
  // In rank order, as the file keeps them.
  Prune(before);
  // The last 20 games, none of them on the table.
  const auto filler = [](int number) {
    return QStringLiteral("20000101-000000-000-1-%1.replay").arg(number, 3, 10, QLatin1Char('0'));
  };
  for (int number = 1; number <= ReplayFolder::kLastGames; ++number) {
    ASSERT_TRUE(replays.Save(filler(number), "bytes"));
  }
  ASSERT_TRUE(ScoreFile().Update([&](ScoreTable& table) { table = before; }));

  StartAGameToLose(scratch.path());
  const QString gameName = form->Replays().GameFileName();
  // Closed once the table has taken the game in (after its box).
  QTimer check;
  check.setInterval(kDialogCheckMs);
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() == nullptr && ScoreFile().Read().rows[0].points > 1) {
      form->close();
    }
  });
  check.start();
  ASSERT_TRUE(WaitUntilClosed());

  const std::vector<ScoreRow> rows = ScoreFile().Read().rows;
  ASSERT_EQ(rows.size(), kTableLength);
  EXPECT_EQ(rows[0].replay, gameName.toStdString());
  // At the speeds of the rows it pushed out.
  EXPECT_EQ(rows[0].barSpeed, 4);
  EXPECT_EQ(rows[0].ballSpeed, 4);
  QStringList expectedKept{gameName};
  for (int number = 2; number <= static_cast<int>(kTableLength); ++number) {
    expectedKept.append(old(number));
  }
  QStringList keptNow = replays.Kept();
  keptNow.sort();
  expectedKept.sort();
  EXPECT_EQ(keptNow, expectedKept);
  // The next game saved.
  ASSERT_TRUE(replays.Save(filler(ReplayFolder::kLastGames + 1), "bytes"));
  const QStringList there = replays.Replays();
  EXPECT_FALSE(there.contains(old(1)));
  for (const QString& name : expectedKept) {
    EXPECT_TRUE(there.contains(name)) << name.toStdString();
  }
  for (int number = 2; number <= ReplayFolder::kLastGames + 1; ++number) {
    EXPECT_TRUE(there.contains(filler(number))) << filler(number).toStdString();
  }
}

}  // namespace
}  // namespace korrandel
