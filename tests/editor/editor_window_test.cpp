// The stage editor's window under Qt's offscreen platform: strokes undone and
// redone, sets opened and saved byte for byte, what a stage leaves to the
// next on the grid, the loader's message at its line, the verdict begun and
// begun again by a stroke of the mouse, its lost games grouped with their
// moments, the mend (mended, cancelled, out of games), and the verdict
// beside korrandel_playtest's own report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_window.h"
#include "editor/grid_view.h"
#include "field/field.h"
#include "tests/support/case_names.h"
#include "tests/support/patience.h"

namespace korrandel::editor {
namespace {

namespace fs = std::filesystem;

// The code the game plays in a cell of a stage of `set`.
std::int16_t Code(const StageTexts& set, int stage, int col, int row) {
  return Grids(set)[static_cast<std::size_t>(stage)][static_cast<std::size_t>(col)]
                   [static_cast<std::size_t>(row)];
}

// An author who saves whatever the verdict says.
void SaveAnyway(EditorWindow& editor) {
  editor.SetAsking([](QMessageBox::Icon, const QString&, QMessageBox::StandardButtons) {
    return QMessageBox::Save;
  });
}

class EditorWindowTest : public ::testing::Test {
 protected:
  EditorWindowTest() { SaveAnyway(window); }

  QTemporaryDir scratch;
  QTemporaryDir saved;
  EditorWindow window{scratch.path()};
};

TEST_F(EditorWindowTest, StrokesAreUndoneAndRedoneStepByStep) {
  ASSERT_TRUE(window.Open(KORRANDEL_MAPS));
  const std::vector<Stroke> strokes = {
      {0, 3, 4, 5, Reach::Cell, false},   {0, 2, 1, 1, Reach::Cell, true},
      {1, 2, 6, 2, Reach::Row, false},    {2, 5, 0, 0, Reach::Column, false},
      {2, 1, 10, 6, Reach::Column, true}, {1, 6, 20, 9, Reach::Row, true},
      {0, 3, 4, 5, Reach::Cell, false},  // draws nothing new: no step
  };
  std::vector<StageTexts> after = {window.Set()};
  for (const Stroke& stroke : strokes) {
    window.Draw(stroke);
    EXPECT_EQ(Code(window.Set(), stroke.stage, stroke.col, stroke.row), stroke.code);
    if (!(window.Set() == after.back())) {
      after.push_back(window.Set());
    }
  }
  ASSERT_EQ(window.Steps().count() + 1, static_cast<int>(after.size()));
  // A mirrored cell has its image; a row reaches from column 1 to 6.
  EXPECT_EQ(Code(after[2], 0, 5, 1), 1);
  EXPECT_EQ(Code(after[3], 1, 1, 6), 2);
  EXPECT_EQ(Code(after[3], 1, 6, 6), 2);
  for (std::size_t i = after.size() - 1; i > 0; --i) {
    window.Steps().undo();
    EXPECT_EQ(window.Set(), after[i - 1]) << "undo to step " << i - 1;
  }
  for (std::size_t i = 1; i < after.size(); ++i) {
    window.Steps().redo();
    EXPECT_EQ(window.Set(), after[i]) << "redo to step " << i;
  }
}

TEST_F(EditorWindowTest, ASetOpenedAndSavedIsTheSameFilesAndADragIsOneStep) {
  ASSERT_TRUE(window.Open(KORRANDEL_MAPS));
  ASSERT_TRUE(window.SaveTo(saved.path()));
  for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
    QFile original(QDir(KORRANDEL_MAPS).filePath(name));
    QFile copy(QDir(saved.path()).filePath(name));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), copy.readAll()) << name;
  }
  // A drag over three cells of row 20 with the mouse: one undo step.
  window.show();
  auto* grid = window.findChild<GridView*>();
  ASSERT_NE(grid, nullptr);
  const int y = 20 * kCellHeight + 4;
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(1 * kCellWidth + 5, y));
  QMouseEvent move(QEvent::MouseMove, QPointF(3 * kCellWidth + 5, y), QPointF(), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &move);
  QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(3 * kCellWidth + 5, y));
  EXPECT_EQ(Code(window.Set(), 0, 1, 20), 1);
  EXPECT_EQ(Code(window.Set(), 0, 3, 20), 1);
  EXPECT_EQ(window.Steps().count(), 1);
  window.Steps().undo();
  EXPECT_EQ(Code(window.Set(), 0, 1, 20), 0);
}

TEST_F(EditorWindowTest, ASetSavedToPlayGoesWhereKorrandelSetLooks) {
  ASSERT_TRUE(window.Open(KORRANDEL_MAPS));
  window.Draw({1, 2, 20, 3, Reach::Row, false});
  qputenv("XDG_DATA_HOME", saved.path().toUtf8());
  EXPECT_FALSE(window.SaveAsSet(QStringLiteral("../out")));
  ASSERT_TRUE(window.SaveAsSet(QStringLiteral("mine")));
  qunsetenv("XDG_DATA_HOME");
  const StageTexts played = ReadStageSet((saved.path() + "/korrandel/sets/mine").toStdString());
  EXPECT_EQ(played, window.Set());
}

TEST_F(EditorWindowTest, PlayItNowStartsTheGameAtTheStageShownOnACopyKeptWhileItPlays) {
  ASSERT_TRUE(window.Open(KORRANDEL_MAPS));
  window.Draw({1, 2, 20, 3, Reach::Row, false});
  ASSERT_TRUE(window.SaveTo(saved.path()));
  // The game: notes its arguments, then reads stage 2's map a while later,
  // after the editor has closed, as a game reaching stage 2 would.
  const QString game = scratch.filePath(QStringLiteral("game.sh"));
  {
    QFile script(game);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\necho \"$@\" > \"$0.args\"\nsleep 0.5\ncat \"$2/men2.map\" > \"$0.map\"\n");
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString copy;
  {
    EditorWindow editor(scratch.path());
    ASSERT_TRUE(editor.Open(saved.path()));
    editor.SetGameProgram(game);
    editor.findChild<QTabBar*>()->setCurrentIndex(1);
    editor.PlayNow();
    ASSERT_EQ(editor.Played().Running(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(game + ".args"); }, kPatienceMs));
    QFile args(game + ".args");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList words = QString::fromUtf8(args.readAll()).trimmed().split(' ');
    ASSERT_EQ(words.size(), 4);
    EXPECT_EQ(words[0], "--maps");
    EXPECT_EQ(words[2], "--stage");
    EXPECT_EQ(words[3], "2");
    copy = words[1];
  }  // the editor closed while the game plays
  QFile read(game + ".map");
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  QFile written(saved.filePath(QStringLiteral("men2.map")));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(read.readAll(), written.readAll());
  EXPECT_FALSE(QDir(copy).exists());
}

// A verdict waited for: the reports of progress still on their way must not
// say again that games are being played.
TEST_F(EditorWindowTest, NoProgressIsReportedOnceTheVerdictIsWhole) {
  bool whole = false;
  int late = 0;
  QObject::connect(&window.Verdict(), &VerdictRunner::Finished, [&whole] { whole = true; });
  QObject::connect(&window.Verdict(), &VerdictRunner::Progress,
                   [&](int, int) { late += whole ? 1 : 0; });
  ASSERT_TRUE(window.Open(KORRANDEL_MAPS));
  window.Verdict().WaitForVerdict();
  ASSERT_TRUE(whole);
  // Every report the games made was posted before they ended: all of them
  // are delivered here, however late they came.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(late, 0);
}

TEST_F(EditorWindowTest, AChangeOfStage3PlaysAgainOnlyTheGamesThatReachedIt) {
  ASSERT_TRUE(window.Open(KORRANDEL_FIXTURES "/maps/tied-stages"));
  window.Verdict().WaitForVerdict();
  std::size_t reached = 0;
  for (const GameVerdict& game : window.Verdict().Games()) {
    reached += game.played.stageFrames.size() == 3 ? 1U : 0U;
  }
  ASSERT_GT(reached, 0U);
  ASSERT_LT(reached, window.Verdict().Games().size());
  int needed = -1;
  QObject::connect(&window.Verdict(), &VerdictRunner::Progress,
                   [&needed](int played, int all) { needed = played == 0 ? all : needed; });
  window.Draw({2, 0, 0, 9, Reach::Cell, false});  // outside the walls: plays alike
  window.Verdict().WaitForVerdict();
  EXPECT_EQ(needed, static_cast<int>(reached));
}

TEST_F(EditorWindowTest, AMendIsAPreviewTheAuthorTakesAsOneStepOrLeaves) {
  ASSERT_TRUE(window.Open(KORRANDEL_FIXTURES "/maps/tied-stages"));
  const StageTexts author = window.Set();
  // A mend's answer as the search writes it: seven columns a line; two
  // bricks of line 2 moved down to line 3.
  std::array<FieldMap, kStages> grids = Grids(author);
  std::swap(grids[0][2][1], grids[0][2][2]);
  std::swap(grids[0][5][1], grids[0][5][2]);
  const StageTexts mended = Mended(author, grids);
  EXPECT_EQ(ChangedCells(author, mended), 4);
  window.OfferMend(mended);
  EXPECT_EQ(window.Set(), author) << "a preview changes nothing yet";
  window.LeaveMend();
  EXPECT_FALSE(window.Preview());
  EXPECT_EQ(window.Steps().count(), 0);
  window.OfferMend(mended);
  window.TakeMend();
  EXPECT_EQ(window.Set(), mended);
  EXPECT_FALSE(window.Preview());
  window.Steps().undo();
  EXPECT_EQ(window.Set(), author);
}

int GamesLost(EditorWindow& window) {
  int lost = 0;
  for (const GameVerdict& game : window.Verdict().Games()) {
    lost += game.passes ? 0 : 1;
  }
  return lost;
}

// The middle of a cell of the grid, where a person clicks it.
QPoint CellPoint(int col, int row) {
  return {col * kCellWidth + kCellWidth / 2, row * kCellHeight + kCellHeight / 2};
}

// Chooses `code` from the palette, and draws one cell of the stage shown with
// it, with the mouse.
void ClickCell(EditorWindow& window, std::int16_t code, int col, int row) {
  for (QToolButton* button : window.findChildren<QToolButton*>()) {
    if (button->text() == QString::number(code)) {
      QTest::mouseClick(button, Qt::LeftButton);
    }
  }
  QTest::mouseClick(window.findChild<GridView*>(), Qt::LeftButton, {}, CellPoint(col, row));
}

// Lets the event loop run until the verdict says it is whole (Finished), as
// the window waits for it; false when it has not after many minutes.
bool WaitForFinished(const QSignalSpy& finished) {
  constexpr int kLongestVerdict = 10 * 60 * 1000;  // ms, unoptimised under the sanitizers
  return QTest::qWaitFor([&finished] { return finished.count() > 0; }, kLongestVerdict);
}

// The shipped set with the red brick of line 8, character 3 of stage 1 made
// a blue two-hit one: the a-blue-brick set, whose one lost game is the ball
// caught at ball speed 6 (stage 3 runs for ever).
constexpr int kBlueBrickCol = 2;
constexpr int kBlueBrickRow = 7;

// The names of the games the verdict has lost, in its order.
std::vector<std::string> LostGames(EditorWindow& window) {
  std::vector<std::string> lost;
  for (const GameVerdict& game : window.Verdict().Games()) {
    if (!game.passes) {
      lost.push_back(GameName(game.job).toStdString());
    }
  }
  return lost;
}
const std::vector<std::string> kBlueBrickLost = {"ball caught, ball 6"};

TEST_F(EditorWindowTest, AStrokeOnTheGridStartsTheVerdictOnTheSetDrawn) {
  QSignalSpy finished(&window.Verdict(), &VerdictRunner::Finished);
  QSignalSpy progress(&window.Verdict(), &VerdictRunner::Progress);
  ASSERT_TRUE(window.Open(KORRANDEL_MAPS));
  window.show();
  ASSERT_TRUE(WaitForFinished(finished));
  ASSERT_EQ(GamesLost(window), 0);
  finished.clear();
  progress.clear();

  ClickCell(window, 1, kBlueBrickCol, kBlueBrickRow);
  ASSERT_EQ(window.Set(), ReadStageSet(KORRANDEL_FIXTURES "/maps/a-blue-brick"));
  ASSERT_TRUE(WaitForFinished(finished)) << "the stroke began no verdict";
  // Stage 1 changed: every game is played again.
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.first().at(0).toInt(), 0);
  EXPECT_EQ(progress.first().at(1).toInt(), static_cast<int>(window.Verdict().Games().size()));
  EXPECT_EQ(LostGames(window), kBlueBrickLost) << "the verdict is the drawn set's";
}

// Holds the thread pool's only thread until released, so that a verdict
// begun meanwhile runs, its games not begun, for as long as the test needs.
class HeldThreadPool {
 public:
  HeldThreadPool() : pool(*QThreadPool::globalInstance()), threads(pool.maxThreadCount()) {
    pool.setMaxThreadCount(1);
    pool.start([held = held] { held->acquire(); });
  }
  ~HeldThreadPool() { Release(); }
  HeldThreadPool(const HeldThreadPool&) = delete;
  HeldThreadPool& operator=(const HeldThreadPool&) = delete;

  void Release() {
    if (!released) {
      released = true;
      held->release();
      pool.setMaxThreadCount(threads);
    }
  }

 private:
  QThreadPool& pool;
  int threads;
  std::shared_ptr<QSemaphore> held = std::make_shared<QSemaphore>();
  bool released = false;
};

TEST_F(EditorWindowTest, AStrokeWhileTheVerdictRunsBeginsItAgainOnTheSetDrawn) {
  QSignalSpy finished(&window.Verdict(), &VerdictRunner::Finished);
  QSignalSpy progress(&window.Verdict(), &VerdictRunner::Progress);
  HeldThreadPool pool;
  ASSERT_TRUE(window.Open(KORRANDEL_MAPS));
  window.show();
  ASSERT_TRUE(window.Verdict().Running());
  ClickCell(window, 1, kBlueBrickCol, kBlueBrickRow);
  ASSERT_EQ(window.Set(), ReadStageSet(KORRANDEL_FIXTURES "/maps/a-blue-brick"));
  pool.Release();
  ASSERT_TRUE(WaitForFinished(finished));
  // Once whole, for the set drawn: the verdict on the set opened was left.
  QCoreApplication::processEvents();
  EXPECT_EQ(finished.count(), 1);
  // The games of the set opened were dropped before they began: the count of
  // games played rises once, on the set drawn.
  bool rose = false;
  bool fellBack = false;
  for (const QList<QVariant>& report : progress) {
    fellBack = fellBack || (rose && report.at(0).toInt() == 0);
    rose = rose || report.at(0).toInt() > 0;
  }
  EXPECT_TRUE(rose);
  EXPECT_FALSE(fellBack) << "the games of the set opened were played";
  EXPECT_EQ(LostGames(window), kBlueBrickLost) << "the verdict is the drawn set's";
}

// Stage 1 with a solid brick in column 5 of line 9, stage 2 with line 9
// "00": the game plays stage 2 with that brick, and the grid shows it there.
// Drawn over, the cell takes its new code, and line 9 is written out to it.
TEST_F(EditorWindowTest, TheGridShowsAndDrawsWhatTheStageBeforeLeaves) {
  const auto writeWithLine9 = [this](const char* name, const std::string& line9) {
    QFile shipped(QDir(KORRANDEL_MAPS).filePath(name));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    std::string bytes = shipped.readAll().toStdString();
    bytes.replace(8 * 9, 9, line9 + "\r\n");
    QFile out(QDir(saved.path()).filePath(name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
  };
  writeWithLine9("men1.map", "0000060");
  writeWithLine9("men2.map", "00");
  writeWithLine9("men3.map", "0000000");
  ASSERT_TRUE(window.Open(saved.path()));
  window.show();
  auto* tabs = window.findChild<QTabBar*>();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_EQ(tabs->currentIndex(), 1);
  auto* grid = window.findChild<GridView*>();
  const QPoint middle(kCellWidth / 2, kCellHeight / 2);
  ASSERT_NE(CellPicture(6).pixel(middle), CellPicture(0).pixel(middle));
  const QImage shown = grid->grab().toImage();
  EXPECT_EQ(shown.pixel(CellPoint(5, 8)), CellPicture(6).pixel(middle));
  // Outlined as a cell the stage before left: its picture's inner edge is
  // drawn over.
  int outlined = 0;
  for (int x = 2; x < kCellWidth - 3; ++x) {
    const QPoint inCell(x, 2);
    outlined += shown.pixel(CellPoint(5, 8) - middle + inCell) != CellPicture(6).pixel(inCell);
  }
  EXPECT_GT(outlined, 0) << "the carried brick is not outlined";

  ClickCell(window, 3, 5, 8);
  EXPECT_EQ(Code(window.Set(), 1, 5, 8), 3);
  const std::string stage2 = window.Set()[1].Bytes();
  EXPECT_EQ(stage2.substr(8 * 9, stage2.find("\r\n", 8 * 9) - 8 * 9), "000003");
  EXPECT_EQ(grid->grab().toImage().pixel(CellPoint(5, 8)), CellPicture(3).pixel(middle));
  EXPECT_EQ(window.Steps().count(), 1);
}

// Lets the event loop run until the mend has ended (Ended), as the window
// waits for it; false when it has not after many minutes. The mends below are
// bounded by the games they may play, not by time.
bool WaitForMend(const QSignalSpy& ended) {
  constexpr int kLongestMend = 10 * 60 * 1000;  // ms, unoptimised under the sanitizers
  return QTest::qWaitFor([&ended] { return ended.count() > 0; }, kLongestMend);
}

// Games a mend of a set one cell away from passing may play: a few times
// what it needs.
constexpr long kOneCellMendGames = 6000;

// The a-blue-brick set is the shipped one with one brick turned two-hit: the
// mend changes one cell, and every game passes once the author takes it.
TEST_F(EditorWindowTest, TheMendOfASetOneCellAwayChangesOneCellAndEveryGamePasses) {
  ASSERT_TRUE(window.Open(KORRANDEL_FIXTURES "/maps/a-blue-brick"));
  const StageTexts author = window.Set();
  window.Verdict().WaitForVerdict();
  ASSERT_GT(GamesLost(window), 0);
  QSignalSpy ended(&window.Mender(), &MendRunner::Ended);
  QSignalSpy progress(&window.Mender(), &MendRunner::Progress);
  window.SetMendWork(kOneCellMendGames);
  window.Mend();
  ASSERT_TRUE(window.Mending());
  ASSERT_TRUE(WaitForMend(ended));
  EXPECT_FALSE(window.Mending());
  EXPECT_FALSE(progress.isEmpty()) << "the mend told nothing as it went";
  ASSERT_TRUE(window.Preview()) << window.statusBar()->currentMessage().toStdString();
  EXPECT_EQ(ChangedCells(author, *window.Preview()), 1);
  EXPECT_TRUE(window.statusBar()->currentMessage().startsWith("Mended with 1 changed cell"))
      << window.statusBar()->currentMessage().toStdString();
  window.TakeMend();
  window.Verdict().WaitForVerdict();
  EXPECT_EQ(GamesLost(window), 0);
}

// Cancelled as soon as it has told its first progress: it ends, the status
// says so and stays so, and nothing is offered.
TEST_F(EditorWindowTest, AMendCancelledEndsAndItsStatusIsNeverStale) {
  ASSERT_TRUE(window.Open(KORRANDEL_FIXTURES "/maps/late-player"));
  QSignalSpy ended(&window.Mender(), &MendRunner::Ended);
  QSignalSpy progress(&window.Mender(), &MendRunner::Progress);
  window.Mend();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !progress.isEmpty() || !ended.isEmpty(); }, 600000));
  ASSERT_TRUE(ended.isEmpty()) << "the mend ended before it could be cancelled";
  window.CancelMend();
  ASSERT_TRUE(WaitForMend(ended));
  EXPECT_FALSE(window.Mending());
  EXPECT_FALSE(window.Preview());
  // Reports of progress still on their way change nothing.
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.statusBar()->currentMessage().startsWith("The mend was cancelled"))
      << window.statusBar()->currentMessage().toStdString();
}

// A stroke while the mend runs cancels it: its answer would be for a set
// that is no more.
TEST_F(EditorWindowTest, AStrokeWhileTheMendRunsCancelsIt) {
  ASSERT_TRUE(window.Open(KORRANDEL_FIXTURES "/maps/late-player"));
  QSignalSpy ended(&window.Mender(), &MendRunner::Ended);
  QSignalSpy progress(&window.Mender(), &MendRunner::Progress);
  window.Mend();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !progress.isEmpty() || !ended.isEmpty(); }, 600000));
  ASSERT_TRUE(ended.isEmpty()) << "the mend ended before the stroke";
  window.Draw({0, 3, 4, 5, Reach::Cell, false});
  ASSERT_TRUE(WaitForMend(ended));
  EXPECT_EQ(ended.first().at(0).value<judge::MendResult>().end, judge::MendResult::End::Cancelled);
  EXPECT_FALSE(window.Preview());
}

// With too few games to find anything, it gives up and says so plainly.
TEST_F(EditorWindowTest, AMendOutOfGamesGivesUpAndSaysSo) {
  ASSERT_TRUE(window.Open(KORRANDEL_FIXTURES "/maps/late-player"));
  QSignalSpy ended(&window.Mender(), &MendRunner::Ended);
  constexpr long kFewGames = 400;  // the set's own games and a few layouts
  window.SetMendWork(kFewGames);
  window.Mend();
  ASSERT_TRUE(WaitForMend(ended));
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.statusBar()->currentMessage().startsWith("The mend gave up"))
      << window.statusBar()->currentMessage().toStdString();
  const auto result = ended.first().at(0).value<judge::MendResult>();
  EXPECT_EQ(result.end, judge::MendResult::End::GaveUp);
  EXPECT_LE(result.games, kFewGames + QThread::idealThreadCount());
}

// The lost games are grouped; choosing a group shows its moment on its
// stage, and says it in words.
TEST_F(EditorWindowTest, ChoosingAGroupOfLostGamesShowsItsMomentOnItsStage) {
  ASSERT_TRUE(window.Open(KORRANDEL_FIXTURES "/maps/late-player"));
  window.Verdict().WaitForVerdict();
  QCoreApplication::processEvents();
  const std::vector<judge::LostGroup>& groups = window.Verdict().Groups();
  ASSERT_FALSE(groups.empty());
  auto* list = window.findChild<QTreeWidget*>();
  ASSERT_NE(list, nullptr);
  // A row for each group, one for the games won.
  ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(groups.size()) + 1);
  std::size_t grouped = 0;
  for (const judge::LostGroup& group : groups) {
    grouped += group.games.size();
  }
  EXPECT_EQ(static_cast<int>(grouped), GamesLost(window));
  auto* grid = window.findChild<GridView*>();
  auto* tabs = window.findChild<QTabBar*>();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    list->setCurrentItem(list->topLevelItem(static_cast<int>(g)));
    ASSERT_TRUE(grid->Moment()) << "group " << g;
    EXPECT_EQ(grid->Moment()->stage, groups[g].moment.stage);
    EXPECT_EQ(tabs->currentIndex() + 1, groups[g].moment.stage);
    EXPECT_FALSE(window.findChild<QLabel*>("why")->text().isEmpty());
  }
}

// A stage one brick short says what it holds against what it needs.
TEST_F(EditorWindowTest, AStageTooShortToEndSaysHowManyBricksItHoldsAndNeeds) {
  ASSERT_TRUE(window.Open(KORRANDEL_FIXTURES "/maps/a-brick-short"));
  window.Verdict().WaitForVerdict();
  QCoreApplication::processEvents();
  auto* list = window.findChild<QTreeWidget*>();
  ASSERT_GT(list->topLevelItemCount(), 0);
  EXPECT_TRUE(list->topLevelItem(0)->text(1).startsWith("stage 2 holds 29 bricks and needs 30"))
      << list->topLevelItem(0)->text(1).toStdString();
}

TEST_F(EditorWindowTest, AMapTheLoaderCannotReadIsShownAtItsLineAndTheSetBeforeIsGone) {
  ASSERT_TRUE(window.Open(KORRANDEL_MAPS));
  for (const char* name : {"men1.map", "men3.map"}) {
    QFile::copy(QDir(KORRANDEL_MAPS).filePath(name), QDir(saved.path()).filePath(name));
  }
  QFile bad(QDir(saved.path()).filePath("men2.map"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  QByteArray bytes;
  for (int row = 0; row < kMapLines; ++row) {
    bytes += row == 6 ? "0222222 2\r\n" : "0000000\r\n";
  }
  bad.write(bytes);
  bad.close();
  EXPECT_FALSE(window.Open(saved.path()));
  EXPECT_EQ(window.ProblemLine(), 7);
  EXPECT_EQ(window.ProblemColumn(), 9);
  EXPECT_TRUE(window.Problem().startsWith("men2.map, line 7: more than 8 characters"))
      << window.Problem().toStdString();
  // Nothing of the set before stays on the field; the map is shown as text.
  EXPECT_EQ(window.Set(), StageTexts{});
  EXPECT_EQ(window.StageShown(), 1);
  EXPECT_EQ(window.Text().Map(), bytes.toStdString());
}

// korrandel_playtest's report on a folder, read back per game: the words
// for each lost game of the late player, by bar, ball and reaction time, and
// for each game with the ball kept under the bar whether it won and whether a
// tie to the stage before was told.
struct Report {
  std::map<std::tuple<int, int, int>, std::string> lost;
  std::map<int, bool> caughtWon;
  std::map<int, bool> caughtTied;
  bool fit = false;
};

Report ReadPlaytest(const QString& folder) {
  QProcess playtest;
  playtest.start(KORRANDEL_PLAYTEST, {folder});
  // As long as it takes, under the sanitizers too: ctest's timeout stands
  // guard.
  EXPECT_TRUE(playtest.waitForFinished(-1)) << "korrandel_playtest did not end";
  EXPECT_EQ(playtest.exitStatus(), QProcess::NormalExit);
  const QString out = QString::fromUtf8(playtest.readAllStandardOutput());
  Report report;
  report.fit = out.contains("These maps play well.");
  const QStringList lines = out.split('\n');
  bool caught = true;
  int ball = 0;
  static const QRegularExpression kCaught(R"(^\s+(\d) .*  (won in|stage \d))");
  static const QRegularExpression kPair(R"(^  bar (\d), ball (\d): (won|lost at (.*))$)");
  static const QRegularExpression kRun(R"((\d+)( to (\d+))? \(([^)]*)\)(, |$))");
  for (const QString& line : lines) {
    if (line.startsWith("The player")) {
      caught = false;
    }
    if (caught) {
      if (const auto match = kCaught.match(line); match.hasMatch()) {
        ball = match.captured(1).toInt();
        report.caughtWon[ball] = match.captured(2) == "won in";
        report.caughtTied[ball] = false;
      } else if (line.contains("it fails because of stage")) {
        report.caughtTied[ball] = true;
      }
    }
    if (const auto pair = kPair.match(line); pair.hasMatch() && !pair.captured(4).isEmpty()) {
      auto runs = kRun.globalMatch(pair.captured(4));
      while (runs.hasNext()) {
        const auto run = runs.next();
        const int first = run.captured(1).toInt();
        const int last = run.captured(3).isEmpty() ? first : run.captured(3).toInt();
        for (int reaction = first; reaction <= last; ++reaction) {
          report.lost[{pair.captured(1).toInt(), pair.captured(2).toInt(), reaction}] =
              run.captured(4).toStdString();
        }
      }
    }
  }
  return report;
}

struct SetCase {
  std::string name;
  std::string folder;
  bool fit;
};

class VerdictTest : public EditorWindowTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(VerdictTest, TheEditorsVerdictIsKorrandelPlaytestsGameByGame) {
  const QString folder = QString::fromStdString(GetParam().folder);
  const Report report = ReadPlaytest(folder);
  ASSERT_EQ(report.caughtWon.size(), 8U) << "the report was not read";
  EXPECT_EQ(report.fit, GetParam().fit);
  ASSERT_TRUE(window.Open(folder));
  window.Verdict().WaitForVerdict();
  const std::vector<GameVerdict>& games = window.Verdict().Games();
  ASSERT_EQ(games.size(), 158U);
  int lost = 0;
  for (const GameVerdict& game : games) {
    lost += game.passes ? 0 : 1;
    // The window's own words, in English, say what the harness's do.
    EXPECT_EQ(TieText(game).toStdString(), game.tie);
    if (!game.passes && game.played.end == judge::Playthrough::End::Won) {
      EXPECT_EQ(GameResult(game).toStdString(), game.howLost);
    }
    if (game.job.holder == judge::BarHolder::UnderTheBall) {
      EXPECT_EQ(game.passes, report.caughtWon.at(game.job.speeds.ball))
          << "caught ball " << game.job.speeds.ball;
      EXPECT_EQ(!game.tie.empty(), report.caughtTied.at(game.job.speeds.ball))
          << "caught ball " << game.job.speeds.ball;
      continue;
    }
    const auto key =
        std::tuple<int, int, int>{game.job.speeds.bar, game.job.speeds.ball, game.job.reaction};
    const auto found = report.lost.find(key);
    std::string how = game.howLost;
    if (!game.tie.empty()) {
      how += ", because of stage " + std::to_string(game.played.stageFrames.size() - 1);
    }
    EXPECT_EQ(how, found == report.lost.end() ? std::string() : found->second)
        << "bar " << game.job.speeds.bar << ", ball " << game.job.speeds.ball << ", reaction "
        << game.job.reaction;
  }
  EXPECT_EQ(lost == 0, GetParam().fit);
}

INSTANTIATE_TEST_SUITE_P(Sets, VerdictTest,
                         ::testing::Values(SetCase{"shipped", KORRANDEL_MAPS, true},
                                           SetCase{"heart", KORRANDEL_SETS "/heart", true},
                                           SetCase{"sea", KORRANDEL_SETS "/sea", true},
                                           SetCase{"tied_stages",
                                                   KORRANDEL_FIXTURES "/maps/tied-stages", false}),
                         CaseName());

}  // namespace
}  // namespace korrandel::editor
