// The window as it first shows: its frame, menu, controls with their places,
// texts, stacking and tab order, the timers and the Japanese texts' font.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "tests/window/form1_fixture.h"
#include "window/fonts.h"

namespace korrandel {
namespace {

using Form1LayoutTest = Form1Test;

QString TextOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return label->text();
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    return edit->text();
  }
  if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
    return frame->title();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    return button->text();
  }
  return {};
}

TEST_F(Form1LayoutTest, ControlsHaveTheirKindsTextsAndFirstVisibility) {
  struct Expected {
    const char* name;
    const char* kind;
    const char* parent;
    const char* text;
    bool hidden;       // its own setting
    bool seenAtStart;  // visible on screen once the window shows
  };
  const std::vector<Expected> table{
      {"gazou", "QLabel", "Form1Client", "", true, false},
      {"Picture2", "QLabel", "Form1Client", "", false, true},
      {"Frame1", "QGroupBox", "Picture2", "設定", true, false},
      {"Label1", "QLabel", "Frame1", "バー速度", false, false},
      {"Text1", "QLineEdit", "Frame1", "4", false, false},
      {"Label2", "QLabel", "Frame1", "玉速度", false, false},
      {"Text2", "QLineEdit", "Frame1", "4", false, false},
      {"Command1", "QPushButton", "Frame1", "設定終了", false, false},
      {"Picture1", "QLabel", "Form1Client", "", false, true},
  };
  OpenWindow();
  for (const Expected& expected : table) {
    SCOPED_TRACE(expected.name);
    QWidget* control = Control(expected.name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->inherits(expected.kind));
    ASSERT_NE(control->parentWidget(), nullptr);
    EXPECT_EQ(control->parentWidget()->objectName(), QString::fromUtf8(expected.parent));
    // Whole inside its parent: nothing of it is cut off.
    EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
        << control->geometry().x() << "," << control->geometry().y() << " "
        << control->geometry().width() << "x" << control->geometry().height();
    EXPECT_EQ(TextOf(control), QString::fromUtf8(expected.text));
    EXPECT_EQ(control->isHidden(), expected.hidden);
    EXPECT_EQ(control->isVisible(), expected.seenAtStart);
  }
  for (const char* box : {"Text1", "Text2"}) {
    EXPECT_EQ(Control<QLineEdit>(box)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  }
  // The boxes hold the sprite sheet and the pictures.
  EXPECT_EQ(Control<QLabel>("gazou")->pixmap().size(), QSize(448, 90));
  EXPECT_EQ(Control<QLabel>("Picture2")->pixmap().size(), QSize(512, 512));
  EXPECT_EQ(Control<QLabel>("Picture1")->pixmap().size(), QSize(62, 20));
}

TEST_F(Form1LayoutTest, WindowIsFixedWithTheClientAreaBelowTheMenuBar) {
  OpenWindow();
  EXPECT_EQ(form->windowTitle(), "Korrandel");
  EXPECT_FALSE(form->windowIcon().isNull());
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);

  QWidget* client = form->centralWidget();
  EXPECT_EQ(client->size(), QSize(512, 512));
  EXPECT_EQ(client->geometry().top(), form->menuBar()->geometry().bottom() + 1);
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  EXPECT_EQ(form->size(), QSize(512, 512 + form->menuBar()->height()));
}

TEST_F(Form1LayoutTest, MenuHoldsStartOptionExitAndNothingElse) {
  OpenWindow();
  const QList<QAction*> bar = form->menuBar()->actions();
  // メニュー, then the score table's own menu, the stage sets' and the help's.
  ASSERT_EQ(bar.size(), 4);
  EXPECT_EQ(bar[0]->text(), "メニュー");
  ASSERT_NE(bar[1]->menu(), nullptr);
  EXPECT_EQ(bar[1]->menu()->objectName(), "scoreMenu");
  ASSERT_NE(bar[2]->menu(), nullptr);
  EXPECT_EQ(bar[2]->menu()->objectName(), "setsMenu");
  EXPECT_EQ(bar[2]->text(), "面");
  ASSERT_NE(bar[3]->menu(), nullptr);
  EXPECT_EQ(bar[3]->menu()->objectName(), "helpMenu");
  ASSERT_NE(bar[0]->menu(), nullptr);
  QStringList items;
  for (const QAction* item : bar[0]->menu()->actions()) {
    EXPECT_FALSE(item->isSeparator());
    EXPECT_TRUE(item->shortcut().isEmpty());
    EXPECT_FALSE(item->isCheckable());
    items << item->text();
  }
  EXPECT_EQ(items, (QStringList{"start", "option", "exit"}));
  EXPECT_EQ(MenuItem("ゲーム開始"), bar[0]->menu()->actions()[0]);
  EXPECT_EQ(MenuItem("設定変更"), bar[0]->menu()->actions()[1]);
  EXPECT_EQ(MenuItem("終了"), bar[0]->menu()->actions()[2]);
}

TEST_F(Form1LayoutTest, StackingAndTabOrderFollowTheControls) {
  OpenWindow();
  // Later siblings lie on top: the score label lowest, the sprite sheet's box
  // topmost.
  const QObjectList siblings = form->centralWidget()->children();
  const auto place = [&](const char* name) { return siblings.indexOf(Control(name)); };
  EXPECT_LT(place("Picture1"), place("Picture2"));
  EXPECT_LT(place("Picture2"), place("gazou"));

  const QStringList tabStops{"Picture1", "Picture2", "gazou", "Text1", "Text2", "Command1"};
  QStringList order;
  QWidget* widget = Control("Picture1");
  do {
    if (tabStops.contains(widget->objectName())) {
      order << widget->objectName();
    }
    widget = widget->nextInFocusChain();
  } while (widget != Control("Picture1"));
  EXPECT_EQ(order, tabStops);
}

TEST_F(Form1LayoutTest, LoadRanTheResetBeforeTheWindowShowed) {
  form = std::make_unique<Form1>(TestPictures(), Form1::Options{});  // not shown yet
  EXPECT_EQ(State().barX, 300);
  EXPECT_EQ(State().barY, 480);
  EXPECT_EQ(State().ballX, 332);
  EXPECT_EQ(State().ballY, 464);
  EXPECT_EQ(State().stage, 0);
  EXPECT_FALSE(Timer("Timer1")->isActive());
  EXPECT_TRUE(Timer("Timer2")->isActive());
  EXPECT_EQ(Timer("Timer2")->interval(), 100);
  // The backing image starts in the window's background colour.
  const QColor menu = QApplication::palette("QMenu").color(QPalette::Window);
  EXPECT_EQ(form->BackingImage().At(500, 500), menu.rgb());
  EXPECT_EQ(form->BackingImage().At(0, 0), menu.rgb());
}

TEST_F(Form1LayoutTest, JapaneseTextsHaveAFontThatDrawsThem) {
  OpenWindow();
  // The panel's font and the menu's and message boxes' default font, with
  // Qt's fallback to other fonts.
  for (const QFont& font : {Control("Frame1")->font(), QApplication::font()}) {
    EXPECT_TRUE(FontsDraw(WindowJapaneseTexts(), font)) << font.family().toStdString();
  }
  // A character of a private-use plane, which no font draws: the check of
  // the start-up's warning sees the missing glyph.
  EXPECT_FALSE(
      FontsDraw(WindowJapaneseTexts() + QString::fromUcs4(U"\U0010FFFD"), QApplication::font()));
}

// Run with QT_SCALE_FACTOR=2 (a test of its own in CTest): each pixel of the
// field becomes a 2 by 2 square of device pixels, with no blending.
TEST_F(Form1LayoutTest, HighDpiScreensShowCrispSquarePixels) {
  OpenWindow();
  form->SetVisible(ControlId::Picture2, false);
  form->DrawLine(62, 0, 62, 511, Colour{255, 255, 255});
  form->RefreshWindow();
  const QImage shown = form->centralWidget()->grab().toImage();
  if (shown.devicePixelRatio() < 2.0) {
    GTEST_SKIP() << "the screen is not scaled";
  }
  const QColor background = QApplication::palette("QMenu").color(QPalette::Window);
  const int y = 200;  // below the score label
  EXPECT_EQ(shown.pixel(123, y), background.rgb());
  EXPECT_EQ(shown.pixel(124, y), kWhite);
  EXPECT_EQ(shown.pixel(125, y), kWhite);
  EXPECT_EQ(shown.pixel(126, y), background.rgb());
}

}  // namespace
}  // namespace korrandel
