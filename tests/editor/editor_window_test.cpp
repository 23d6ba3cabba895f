// The stage editor's window under Qt's offscreen platform: strokes undone and
// redone, sets opened and saved byte for byte, the loader's message at its
// line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editor/editor_window.h"
#include "editor/grid_view.h"
#include "field/field.h"
#include "tests/support/case_names.h"

namespace korrandel::editor {
namespace {

namespace fs = std::filesystem;

class EditorWindowTest : public ::testing::Test {
 protected:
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
  std::vector<StageSet> after = {window.Set()};
  for (const Stroke& stroke : strokes) {
    window.Draw(stroke);
    EXPECT_EQ(window.Set()[static_cast<std::size_t>(stroke.stage)].Code(stroke.col, stroke.row),
              stroke.code);
    if (!(window.Set() == after.back())) {
      after.push_back(window.Set());
    }
  }
  ASSERT_EQ(window.Steps().count() + 1, static_cast<int>(after.size()));
  // A mirrored cell has its image; a row reaches from column 1 to 6.
  EXPECT_EQ(after[2][0].Code(5, 1), 1);
  EXPECT_EQ(after[3][1].Code(1, 6), 2);
  EXPECT_EQ(after[3][1].Code(6, 6), 2);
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
  EXPECT_EQ(window.Set()[0].Code(1, 20), 1);
  EXPECT_EQ(window.Set()[0].Code(3, 20), 1);
  EXPECT_EQ(window.Steps().count(), 1);
  window.Steps().undo();
  EXPECT_EQ(window.Set()[0].Code(1, 20), 0);
}

TEST_F(EditorWindowTest, AMapTheLoaderCannotReadIsShownAtItsLineAndTheSetStays) {
  ASSERT_TRUE(window.Open(KORRANDEL_MAPS));
  const StageSet before = window.Set();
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
  EXPECT_TRUE(window.Problem().startsWith("men2.map, line 7: more than 8 characters"))
      << window.Problem().toStdString();
  EXPECT_EQ(window.Set(), before);
}

}  // namespace
}  // namespace korrandel::editor
