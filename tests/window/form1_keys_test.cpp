// The menu and the help from the keyboard: F10 and Alt alone open メニュー and
// close it again, Alt as a modifier does not; after either the arrows go
// through the menus alike; F1 shows the help over the
// field, holds a game in play under it, and the key or click that closes it
// does nothing else; on the settings panel Up and Down step a speed and
// Escape closes it.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/patience.h"
#include "tests/window/form1_fixture.h"
#include "window/help.h"

namespace korrandel {
namespace {

constexpr Pixel kBlack = PixelFromRgb(0, 0, 0);
// Long enough for several frames to have run had the game not been held.
constexpr int kAwayTicks = 24;  // frames' ticks (kFrameTickMs), counted in the event loop

QImage Shown(Form1& form) {
  return form.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QMenu* TheMenu(Form1& form) {
  return form.menuBar()->findChild<QMenu*>(QStringLiteral("メニュー"));
}

// Types `key` as the window system does: to the window, which hands it to
// its open menu or its control with the focus.
void Type(Form1Test& test, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(test.form->windowHandle(), key, modifiers);
}

// The menu from the keyboard, on the title screen. The columns:
//   name   the case
//   keys   what the player does
//   open   whether メニュー is open afterwards, its first item chosen
struct MenuKeyCase {
  const char* name;
  std::function<void(Form1Test&)> keys;
  bool open;
};

class Form1MenuKeyTest : public Form1Test, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(Form1MenuKeyTest, OpensTheMenuWithItsFirstItemChosen) {
  const MenuKeyCase& c = GetParam();
  OpenWindow();
  c.keys(*this);
  QMenu* menu = TheMenu(*form);
  EXPECT_EQ(menu->isVisible(), c.open);
  if (c.open) {
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_EQ(menu->activeAction(), MenuItem("ゲーム開始"));
    EXPECT_EQ(form->menuBar()->activeAction(), menu->menuAction()) << "the title is not chosen";
  } else {
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NE(QApplication::focusWidget(), form->menuBar()) << "the menu bar kept the keyboard";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Form1MenuKeyTest,
    ::testing::Values(
        MenuKeyCase{"F10", [](Form1Test& test) { Type(test, Qt::Key_F10); }, true},
        MenuKeyCase{"Alt alone", [](Form1Test& test) { Type(test, Qt::Key_Alt); }, true},
        MenuKeyCase{"Alt with Return is fullscreen",
                    [](Form1Test& test) { Type(test, Qt::Key_Return, Qt::AltModifier); }, false},
        MenuKeyCase{"Alt with a click",
                    [](Form1Test& test) {
                      QWindow* window = test.form->windowHandle();
                      const QMenuBar* bar = test.form->menuBar();
                      QTest::keyPress(window, Qt::Key_Alt);
                      // Beside the menu's title, on the bar.
                      QTest::mouseClick(window, Qt::LeftButton, Qt::AltModifier,
                                        bar->mapTo(test.form.get(), QPoint(bar->width() - 2, 2)));
                      QTest::keyRelease(window, Qt::Key_Alt);
                    },
                    false},
        MenuKeyCase{"F10, then Escape",
                    [](Form1Test& test) {
                      Type(test, Qt::Key_F10);
                      Type(test, Qt::Key_Escape);
                    },
                    false},
        MenuKeyCase{"F10, then F10",
                    [](Form1Test& test) {
                      Type(test, Qt::Key_F10);
                      Type(test, Qt::Key_F10);
                    },
                    false},
        MenuKeyCase{"F10, then Right to the scores, then F10",
                    [](Form1Test& test) {
                      Type(test, Qt::Key_F10);
                      Type(test, Qt::Key_Right);
                      Type(test, Qt::Key_F10);
                    },
                    false},
        MenuKeyCase{"Alt, then Right to the scores, then Alt",
                    [](Form1Test& test) {
                      Type(test, Qt::Key_Alt);
                      Type(test, Qt::Key_Right);
                      Type(test, Qt::Key_Alt);
                    },
                    false},
        MenuKeyCase{"Alt, then Alt",
                    [](Form1Test& test) {
                      Type(test, Qt::Key_Alt);
                      Type(test, Qt::Key_Alt);
                    },
                    false}),
    CaseName());

// The arrows and Escape in the menu opened from the keyboard, on the title
// screen: Alt alone opens the same menu as F10, so every key does there what
// it does after F10. Right goes to スコア beside メニュー, Left round to the
// Help menu at the bar's other end, Up and Down choose within メニュー, round
// from its first item to its last, and Escape closes it. Whatever is open
// then, Escape closes it and the keyboard goes back to the game. The columns:
//   name     the case
//   opener   the key that opens the menu
//   then     the key typed next
//   menu     the object name of the menu open afterwards; none when closed
//   item     the object name of its item chosen
struct MenuMoveCase {
  const char* name;
  Qt::Key opener;
  Qt::Key then;
  const char* menu;
  const char* item;
};

class Form1MenuMoveTest : public Form1Test, public ::testing::WithParamInterface<MenuMoveCase> {};

TEST_P(Form1MenuMoveTest, MovesAsAfterF10) {
  const MenuMoveCase& c = GetParam();
  OpenWindow();
  Type(*this, c.opener);
  ASSERT_TRUE(TheMenu(*form)->isVisible());
  Type(*this, c.then);
  auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (c.menu == nullptr) {
    EXPECT_EQ(open, nullptr) << "left open: " << open->objectName().toStdString();
  } else {
    ASSERT_NE(open, nullptr) << "no menu is open";
    EXPECT_EQ(open->objectName(), QString::fromUtf8(c.menu));
    ASSERT_NE(open->activeAction(), nullptr) << "no item is chosen";
    EXPECT_EQ(open->activeAction()->objectName(), QString::fromUtf8(c.item));
    EXPECT_EQ(form->menuBar()->activeAction(), open->menuAction()) << "the title is not chosen";
    Type(*this, Qt::Key_Escape);
  }
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_NE(QApplication::focusWidget(), form->menuBar()) << "the menu bar kept the keyboard";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Form1MenuMoveTest,
    ::testing::Values(
        MenuMoveCase{"F10, then Left", Qt::Key_F10, Qt::Key_Left, "helpMenu", "helpControls"},
        MenuMoveCase{"F10, then Right", Qt::Key_F10, Qt::Key_Right, "scoreMenu", "scoreTable"},
        MenuMoveCase{"F10, then Up", Qt::Key_F10, Qt::Key_Up, "メニュー", "終了"},
        MenuMoveCase{"F10, then Down", Qt::Key_F10, Qt::Key_Down, "メニュー", "設定変更"},
        MenuMoveCase{"F10, then Escape", Qt::Key_F10, Qt::Key_Escape, nullptr, nullptr},
        MenuMoveCase{"Alt, then Left", Qt::Key_Alt, Qt::Key_Left, "helpMenu", "helpControls"},
        MenuMoveCase{"Alt, then Right", Qt::Key_Alt, Qt::Key_Right, "scoreMenu", "scoreTable"},
        MenuMoveCase{"Alt, then Up", Qt::Key_Alt, Qt::Key_Up, "メニュー", "終了"},
        MenuMoveCase{"Alt, then Down", Qt::Key_Alt, Qt::Key_Down, "メニュー", "設定変更"},
        MenuMoveCase{"Alt, then Escape", Qt::Key_Alt, Qt::Key_Escape, nullptr, nullptr}),
    CaseName());

// The help during play, shown by F1 after frame 3, and how the player closes
// it. The columns:
//   name       the case
//   paused     P first: the help shows over the player's own pause
//   close      what the player does to close the help
//   untouched  what the closing key would have done had it gone on: it did not
struct HelpCase {
  const char* name;
  bool paused;
  std::function<void(Form1Test&)> close;
  std::function<void(Form1Test&)> untouched;
};

class Form1HelpTest : public Form1Test, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(Form1HelpTest, HoldsPlayUnderTheBandAndTheKeyThatClosesItDoesNothingElse) {
  const HelpCase& c = GetParam();
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  const QRect band = HelpBandArea();
  int framesAtHelp = 0;
  GameState atHelp;
  std::optional<Raster> backingAtHelp;
  std::optional<Raster> screenAtHelp;
  QImage before;
  bool checked = false;
  AfterFrame(3, [&] {
    if (c.paused) {
      QTest::keyClick(form.get(), Qt::Key_P);
      ASSERT_TRUE(form->Paused());
    }
    before = Shown(*form);
    backingAtHelp.emplace(form->BackingImage());
    screenAtHelp.emplace(form->ScreenPicture());
    framesAtHelp = form->FramesPresented();
    atHelp = State();
    QTest::keyClick(form.get(), Qt::Key_F1);
    // Looked at, and closed, from inside the pause's own wait.
    AfterFrameTicks(kAwayTicks, [&] {
      EXPECT_TRUE(form->Paused());
      EXPECT_FALSE(Timer("Timer1")->isActive()) << "the held program must sleep";
      EXPECT_EQ(form->FramesPresented(), framesAtHelp) << "a frame ran under the help";
      EXPECT_EQ(State(), atHelp);
      EXPECT_TRUE(form->BackingImage() == *backingAtHelp) << "the band went into the backing image";
      EXPECT_TRUE(form->ScreenPicture() == *screenAtHelp) << "the band went into the screen image";
      // The band lies over the field across its whole width; the rest shows
      // the frame as it was.
      const QImage shown = Shown(*form);
      for (int y = 0; y < 512; ++y) {
        if (band.contains(0, y)) {
          ASSERT_EQ(shown.pixel(2, y), kBlack) << "no band at y " << y;
          continue;
        }
        for (int x = 0; x < 512; ++x) {
          ASSERT_EQ(shown.pixel(x, y), before.pixel(x, y)) << "at " << x << "," << y;
        }
      }

      c.close(*this);
      EXPECT_TRUE(Shown(*form) == before) << "the field did not come back as it was";
      EXPECT_EQ(form->Paused(), c.paused);
      EXPECT_EQ(Timer("Timer1")->isActive(), !c.paused);
      if (c.untouched) {
        c.untouched(*this);
      }
      checked = true;
      if (c.paused) {
        AfterFrameTicks(kAwayTicks, [this] { form->close(); });
      } else {
        AfterFrame(framesAtHelp + 2, [this] { form->close(); });
      }
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
  EXPECT_EQ(form->FramesPresented(), framesAtHelp + (c.paused ? 0 : 2));
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Closers, Form1HelpTest,
    ::testing::Values(
        HelpCase{"Return", false, [](Form1Test& test) { Type(test, Qt::Key_Return); },
                 [](Form1Test& test) { EXPECT_FALSE(test.form->KeyActive(Key::Enter)); }},
        HelpCase{"P plays on and pauses nothing", false,
                 [](Form1Test& test) { Type(test, Qt::Key_P); }, nullptr},
        HelpCase{"F1 again", false, [](Form1Test& test) { Type(test, Qt::Key_F1); }, nullptr},
        HelpCase{"F11", false, [](Form1Test& test) { Type(test, Qt::Key_F11); },
                 [](Form1Test& test) { EXPECT_FALSE(test.form->FullScreen()); }},
        HelpCase{"Alt", false, [](Form1Test& test) { Type(test, Qt::Key_Alt); },
                 [](Form1Test& test) { EXPECT_FALSE(TheMenu(*test.form)->isVisible()); }},
        HelpCase{"a click on the field", false,
                 [](Form1Test& test) {
                   QWidget* field = test.form->centralWidget();
                   QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
                 },
                 nullptr},
        HelpCase{"P over the player's own pause", true,
                 [](Form1Test& test) { Type(test, Qt::Key_P); }, nullptr}),
    CaseName());

using Form1HelpTitleTest = Form1Test;

// At the title the help only shows, enlarged with the window: nothing pauses,
// the title keeps looking for Enter, and the Return that closes the help
// starts no game.
TEST_F(Form1HelpTitleTest, ShowsOverTheTitleAndTheReturnThatClosesItStartsNothing) {
  OpenWindow();
  constexpr int kZoom = 2;
  form->SetZoom(kZoom);
  int titleTicks = 0;
  QObject::connect(Timer("Timer2"), &QTimer::timeout, [&titleTicks] { ++titleTicks; });
  const QRect band = HelpBandArea();
  const int top = band.top() * kZoom;
  const int bottom = (band.bottom() + 1) * kZoom;  // the first row below it

  Type(*this, Qt::Key_F1);
  const QImage shown = Shown(*form);
  EXPECT_EQ(shown.pixel(1, top - 1), kTitleMagenta);
  EXPECT_EQ(shown.pixel(1, top), kBlack);
  EXPECT_EQ(shown.pixel(1, bottom - 1), kBlack);
  EXPECT_EQ(shown.pixel(1, bottom), kTitleMagenta);
  EXPECT_FALSE(form->Paused());
  EXPECT_TRUE(Control("Picture2")->isVisible());
  EXPECT_TRUE(Timer("Timer2")->isActive());

  Type(*this, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return titleTicks >= 3; }, kPatienceMs));
  EXPECT_EQ(State().stage, 0);
  EXPECT_FALSE(Timer("Timer1")->isActive());
  EXPECT_EQ(Shown(*form).pixel(1, top), kTitleMagenta) << "the help stayed";
  EXPECT_TRUE(messages.empty());
}

// The help's title stands above its lines in letters larger than theirs:
// the title (ヘルプ in the Japanese the tests show, "HELP" in English) spans
// more rows of white pixels than the first heading (キーボード, "Keyboard"
// with its descender).
TEST(HelpBandTest, TitleIsLargerThanTheLines) {
  QImage image(kFieldWidth, kFieldHeight, QImage::Format_RGB32);
  image.fill(Qt::gray);
  {
    QPainter painter(&image);
    DrawHelpBand(painter);
  }
  const QRect band = HelpBandArea();
  // The runs of rows in the band that hold any white pixel, top to bottom.
  std::vector<std::pair<int, int>> runs;  // first row, rows
  for (int y = band.top(); y <= band.bottom(); ++y) {
    bool white = false;
    for (int x = 0; x < image.width() && !white; ++x) {
      white = qGray(image.pixel(x, y)) > 200;
    }
    if (!white) {
      continue;
    }
    if (!runs.empty() && runs.back().first + runs.back().second == y) {
      ++runs.back().second;
    } else {
      runs.emplace_back(y, 1);
    }
  }
  ASSERT_GE(runs.size(), 2u);
  EXPECT_GT(runs[0].second, runs[1].second)
      << "the title's " << runs[0].second << " rows, the first heading's " << runs[1].second;
}

// Keys on the settings panel besides typing: Up and Down step a speed box's
// number by one, within the 16-bit range, and leave a text that is no number
// as it is; Escape closes the panel as 設定終了 does. The columns: the box
// typed on, its text before, the key, its text after, whether the panel
// still shows.
struct PanelKeyCase {
  const char* name;
  const char* box;
  const char* before;
  Qt::Key key;
  const char* after;
  bool shown;
};

class Form1PanelKeyTest : public Form1Test, public ::testing::WithParamInterface<PanelKeyCase> {};

TEST_P(Form1PanelKeyTest, StepsTheSpeedsAndEscapeCloses) {
  const PanelKeyCase& c = GetParam();
  OpenWindow();
  MenuItem("設定変更")->trigger();
  auto* box = Control<QLineEdit>(c.box);
  box->setText(QString::fromUtf8(c.before));
  QTest::keyClick(box, c.key);
  EXPECT_EQ(box->text(), QString::fromUtf8(c.after));
  EXPECT_EQ(Control("Frame1")->isVisible(), c.shown);
  EXPECT_EQ(State().stage, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Form1PanelKeyTest,
    ::testing::Values(
        PanelKeyCase{"Up on the bar speed", "Text1", "4", Qt::Key_Up, "5", true},
        PanelKeyCase{"Down on the ball speed", "Text2", "4", Qt::Key_Down, "3", true},
        PanelKeyCase{"Down below zero", "Text1", "0", Qt::Key_Down, "-1", true},
        PanelKeyCase{"Up at the top of the range", "Text2", "32767", Qt::Key_Up, "32767", true},
        PanelKeyCase{"Up on a fraction, rounded first", "Text1", "4.5", Qt::Key_Up, "5", true},
        PanelKeyCase{"Up on no number", "Text1", "abc", Qt::Key_Up, "abc", true},
        PanelKeyCase{"Escape", "Text2", "4", Qt::Key_Escape, "4", false}),
    CaseName());

}  // namespace
}  // namespace korrandel
