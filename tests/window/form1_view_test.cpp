// The window's own features under Qt's offscreen platform: the pause (by its
// keys, by losing the keyboard, by minimising, by the open menu), the zoom of
// the whole window, fullscreen and the choice kept for the next run.
// Form1BigScreenTest runs apart, on a screen big enough that fullscreen
// takes a larger zoom than the window's (tests/window/CMakeLists.txt).
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>

#include "desktop/settings_file.h"
#include "tests/support/case_names.h"
#include "tests/support/patience.h"
#include "tests/window/form1_fixture.h"
#include "window/zoom.h"

namespace korrandel {
namespace {

constexpr Pixel kBlack = PixelFromRgb(0, 0, 0);
// Long enough for a pause from losing the keyboard to have begun, and for
// several frames to have run had the game not been held.
constexpr int kAwayTicks = 24;  // frames' ticks (kFrameTickMs), counted in the event loop

QImage Shown(Form1& form) {
  return form.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool SamePixels(const Raster& a, const Raster& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + a.Width() * a.Height(), b.Data());
}

QMenu* TheMenu(Form1& form) {
  return form.menuBar()->findChild<QMenu*>(QStringLiteral("メニュー"));
}

// A pause during play, from its beginning to its end. The columns:
//   name    the case
//   begin   what the player does to pause (after frame 3, Left held since frame 2)
//   end     what the player does to play on
struct PauseCase {
  const char* name;
  std::function<void(Form1Test&, QWidget& other)> begin;
  std::function<void(Form1Test&, QWidget& other)> end;
};

void PressP(Form1Test& test, QWidget&) {
  QTest::keyClick(test.form.get(), Qt::Key_P);
}
void PressPause(Form1Test& test, QWidget&) {
  QTest::keyClick(test.form.get(), Qt::Key_Pause);
}
void OtherWindowTakesTheKeyboard(Form1Test&, QWidget& other) {
  other.show();
  other.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&other, kPatienceMs));
}
void BackThenP(Form1Test& test, QWidget& other) {
  test.form->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(test.form.get(), kPatienceMs));
  other.hide();
  PressP(test, other);
}
void Minimise(Form1Test& test, QWidget&) {
  test.form->showMinimized();
}
void RestoreThenP(Form1Test& test, QWidget& other) {
  test.form->showNormal();
  PressP(test, other);
}
void OpenTheMenu(Form1Test& test, QWidget&) {
  TheMenu(*test.form)->popup(test.form->mapToGlobal(QPoint(0, 0)));
}
void CloseTheMenu(Form1Test& test, QWidget&) {
  TheMenu(*test.form)->hide();
}

// The menu from the keyboard, typed as the window system does: to the
// window, which hands the keys to its menu while the menu is open.
void KeyForTheMenu(Form1Test& test, Qt::Key key) {
  QTest::keyClick(test.form->windowHandle(), key);
}
void PressF10(Form1Test& test, QWidget&) {
  KeyForTheMenu(test, Qt::Key_F10);
}
void PressAlt(Form1Test& test, QWidget&) {
  KeyForTheMenu(test, Qt::Key_Alt);
}
void PressEscape(Form1Test& test, QWidget&) {
  KeyForTheMenu(test, Qt::Key_Escape);
}

class Form1PauseTest : public Form1Test, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(Form1PauseTest, HoldsTheGameAndGivesItBackUntouched) {
  const PauseCase& c = GetParam();
  OpenWindow();
  QWidget other;
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(2, [this] { QTest::keyPress(form.get(), Qt::Key_Left); });
  int framesAtPause = 0;
  GameState atPause;
  Raster imageAtPause(1, 1, 0);
  QImage shownPaused;
  bool checked = false;
  AfterFrame(3, [&] {
    c.begin(*this, other);
    // Looked at, and ended, from inside the pause's own wait.
    AfterFrameTicks(kAwayTicks, [&] {
      ASSERT_TRUE(form->Paused());
      framesAtPause = form->FramesPresented();
      atPause = State();
      imageAtPause = form->BackingImage();
      shownPaused = Shown(*form);
      // The band shows over the field, where the field is grey.
      EXPECT_EQ(form->BackingImage().At(100, 220), kSheetGrey);
      EXPECT_EQ(shownPaused.pixel(100, 220), kBlack);
      // Typed while paused: reaches the game not at all.
      QTest::keyClick(form.get(), Qt::Key_Return);
      QTest::keyClick(form.get(), Qt::Key_Right);
      AfterFrameTicks(kAwayTicks, [&] {
        EXPECT_EQ(form->FramesPresented(), framesAtPause) << "a frame ran while paused";
        EXPECT_EQ(State(), atPause);
        EXPECT_FALSE(Timer("Timer1")->isActive()) << "the paused program must sleep";
        EXPECT_TRUE(SamePixels(form->BackingImage(), imageAtPause))
            << "the band went into the backing image";

        c.end(*this, other);
        EXPECT_FALSE(form->Paused());
        EXPECT_TRUE(Timer("Timer1")->isActive());
        // The frame as it was: the backing image where the band was, and
        // the rest as the pause showed it.
        const QImage back = Shown(*form);
        for (int y = 0; y < 512; ++y) {
          for (int x = 0; x < 512; ++x) {
            const bool band = y >= 200 && y < 312;
            const Pixel expected = band ? form->BackingImage().At(x, y) : shownPaused.pixel(x, y);
            ASSERT_EQ(back.pixel(x, y), expected) << "at " << x << "," << y;
          }
        }
        EXPECT_FALSE(form->KeyActive(Key::Left)) << "a key held at the pause stayed down";
        EXPECT_FALSE(form->KeyActive(Key::Right));
        EXPECT_FALSE(form->KeyActive(Key::Enter)) << "Enter typed while paused was kept";
        checked = true;
        AfterFrame(framesAtPause + 2, [this] { form->close(); });
      });
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
  EXPECT_EQ(form->FramesPresented(), framesAtPause + 2);
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Causes, Form1PauseTest,
                         ::testing::Values(PauseCase{"P then P", PressP, PressP},
                                           PauseCase{"the Pause key then P", PressPause, PressP},
                                           PauseCase{"P then the Pause key", PressP, PressPause},
                                           PauseCase{"losing the keyboard then P",
                                                     OtherWindowTakesTheKeyboard, BackThenP},
                                           PauseCase{"minimising then P", Minimise, RestoreThenP},
                                           PauseCase{"the open menu then closing it", OpenTheMenu,
                                                     CloseTheMenu},
                                           PauseCase{"F10 then Escape", PressF10, PressEscape},
                                           PauseCase{"Alt then Alt", PressAlt, PressAlt},
                                           PauseCase{"P, and the menu opened and closed, then P",
                                                     [](Form1Test& test, QWidget& other) {
                                                       PressP(test, other);
                                                       OpenTheMenu(test, other);
                                                       CloseTheMenu(test, other);
                                                     },
                                                     PressP}),
                         CaseName());

using Form1ViewTest = Form1Test;

TEST_F(Form1ViewTest, NothingPausesAtTheTitleAndAMenuCommandEndsThePause) {
  OpenWindow();
  QTest::keyClick(form.get(), Qt::Key_P);
  EXPECT_FALSE(form->Paused());
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(2, [this] {
    QTest::keyClick(form.get(), Qt::Key_P);
    EXPECT_TRUE(form->Paused());
    // Chosen while paused: the command runs, and the pause is over.
    AfterFrameTicks(kAwayTicks, [this] {
      MenuItem("設定変更")->trigger();
      EXPECT_FALSE(form->Paused());
      EXPECT_TRUE(Control("Frame1")->isVisible());
      // Behind the title, play is over: P pauses nothing.
      QTest::keyClick(form.get(), Qt::Key_P);
      EXPECT_FALSE(form->Paused());
      form->close();
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(form->FramesPresented(), 2);
}

// The keyboard gone and back at once, as a window passing over the game
// takes it: no pause, the game plays on.
TEST_F(Form1ViewTest, TheKeyboardBackAtOnceIsNoLeaving) {
  OpenWindow();
  QWidget other;
  MenuItem("ゲーム開始")->trigger();
  bool checked = false;
  AfterFrame(2, [&] {
    OtherWindowTakesTheKeyboard(*this, other);
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), kPatienceMs));
    other.hide();
    AfterFrameTicks(kAwayTicks, [&] {
      EXPECT_FALSE(form->Paused());
      checked = true;
      form->close();
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
  EXPECT_GT(form->FramesPresented(), 3) << "the game stood still";
}

// A message box of the game, once closed, hands the keyboard back a moment
// later; some window systems first tell the window it is gone. Gone within
// that moment is taken for the box's hand-back: no pause.
TEST_F(Form1ViewTest, TheKeyboardGoneRightAfterAMessageBoxIsNoLeaving) {
  OpenWindow();
  QWidget other;
  MenuItem("ゲーム開始")->trigger();
  bool checked = false;
  AfterFrame(2, [&] {
    form->ShowMessage("２面", "確認");
    ASSERT_EQ(messages.size(), 1u);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kPatienceMs));
    OtherWindowTakesTheKeyboard(*this, other);
    AfterFrameTicks(kAwayTicks, [&] {
      EXPECT_FALSE(form->Paused());
      checked = true;
      form->close();
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
}

// The menu, opened and closed on the player's own pause, leaves it held: the
// menu ends only a pause of its own. Looked at as the menu closes, before
// the keyboard's going to the open menu could have paused the game anew.
TEST_F(Form1ViewTest, ThePlayersOwnPauseOutlastsTheMenu) {
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  int framesAtPause = 0;
  bool checked = false;
  AfterFrame(2, [&] {
    QTest::keyClick(form.get(), Qt::Key_P);
    ASSERT_TRUE(form->Paused());
    framesAtPause = form->FramesPresented();
    QMenu* menu = TheMenu(*form);
    menu->popup(form->mapToGlobal(QPoint(0, 0)));
    menu->hide();
    EXPECT_TRUE(form->Paused()) << "closing the menu ended the player's own pause";
    EXPECT_FALSE(Timer("Timer1")->isActive());
    AfterFrameTicks(kAwayTicks, [&] {
      EXPECT_TRUE(form->Paused());
      EXPECT_EQ(form->FramesPresented(), framesAtPause) << "a frame ran after the menu closed";
      QTest::keyClick(form.get(), Qt::Key_P);
      EXPECT_FALSE(form->Paused());
      checked = true;
      form->close();
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
  EXPECT_EQ(form->FramesPresented(), framesAtPause);
}

// P typed on the settings panel, no game in play, is a letter like any other:
// it goes into the speed box, and nothing pauses. The columns:
//   name       the case
//   box        the speed box typed into
//   afterPlay  the panel opened by "option" during a game, the loop running
//              on behind the title; else at the first title
struct TypingCase {
  const char* name;
  const char* box;
  bool afterPlay;
};

class Form1TypingTest : public Form1Test, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Form1TypingTest, PTypedIntoASpeedBoxIsALetter) {
  const TypingCase& c = GetParam();
  OpenWindow();
  bool typed = false;
  const auto typeP = [&] {
    MenuItem("設定変更")->trigger();
    auto* box = Control<QLineEdit>(c.box);
    ASSERT_TRUE(box->isVisible());
    box->setFocus(Qt::OtherFocusReason);
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("p"));
    EXPECT_EQ(box->text(), QStringLiteral("4p"));
    EXPECT_FALSE(form->Paused());
    typed = true;
    form->close();
  };
  if (c.afterPlay) {
    MenuItem("ゲーム開始")->trigger();
    AfterFrame(2, typeP);
  } else {
    typeP();
  }
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(typed);
}

INSTANTIATE_TEST_SUITE_P(Boxes, Form1TypingTest,
                         ::testing::Values(TypingCase{"bar speed at the title", "Text1", false},
                                           TypingCase{"ball speed at the title", "Text2", false},
                                           TypingCase{"bar speed after option in play", "Text1",
                                                      true}),
                         CaseName());

TEST_F(Form1ViewTest, ClosingTheWindowWhilePausedEndsTheLoop) {
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(2, [this] {
    QTest::keyClick(form.get(), Qt::Key_P);
    AfterFrameTicks(kAwayTicks, [this] { form->close(); });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(form->FramesPresented(), 2);
  EXPECT_EQ(form->HandlersRunning(), 0) << "the game loop did not end";
  EXPECT_FALSE(form->Paused());
  EXPECT_EQ(form->PumpEvents(), 0);
}

// The menus' and message boxes' font, given in points or in pixels as a
// desktop may give it, grows with the zoom and comes back at ×1.
// name: the case; pixels: the font given in pixels, else in points
struct ZoomFontCase {
  const char* name;
  bool pixels;
};

class Form1ZoomFontTest : public Form1Test, public ::testing::WithParamInterface<ZoomFontCase> {};

TEST_P(Form1ZoomFontTest, GrowsWithTheZoom) {
  const QFont before = QApplication::font();
  QFont given = before;
  if (GetParam().pixels) {
    given.setPixelSize(13);
  } else {
    given.setPointSizeF(9.5);
  }
  QApplication::setFont(given);
  OpenWindow();
  form->SetZoom(3);
  const QFont zoomed = QApplication::font();
  if (GetParam().pixels) {
    EXPECT_EQ(zoomed.pixelSize(), 39);
  } else {
    EXPECT_DOUBLE_EQ(zoomed.pointSizeF(), 28.5);
  }
  form->SetZoom(1);
  EXPECT_EQ(QApplication::font(), given);
  form.reset();
  QApplication::setFont(before);
}

INSTANTIATE_TEST_SUITE_P(Fonts, Form1ZoomFontTest,
                         ::testing::Values(ZoomFontCase{"in points", false},
                                           ZoomFontCase{"in pixels", true}),
                         CaseName());

// The field at ×2 and ×3, stepped by the keys during play, is the ×1 field
// enlarged pixel for pixel, the score label with it; the game goes on.
TEST_F(Form1ViewTest, ZoomEnlargesTheFieldPixelForPixel) {
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(3, [this] {
    const QImage atOne = Shown(*form);
    const int menuAtOne = form->menuBar()->height();
    for (const int zoom : {2, 3}) {
      SCOPED_TRACE(zoom);
      QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier);
      ASSERT_EQ(form->Zoom(), zoom);
      const QImage enlarged =
          atOne.scaled(atOne.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      EXPECT_TRUE(Shown(*form) == enlarged);
      EXPECT_EQ(form->centralWidget()->size(), QSize(512, 512) * zoom);
      EXPECT_EQ(Control("Picture1")->geometry(), QRect(0, 0, 62 * zoom, 20 * zoom));
      EXPECT_EQ(Control("Text1")->geometry(), QRect(16 * zoom, 48 * zoom, 105 * zoom, 18 * zoom));
      // The menu bar's text grows with the window.
      QApplication::processEvents();
      EXPECT_GT(form->menuBar()->height(), menuAtOne);
    }
    QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);  // no lower than ×1
    EXPECT_EQ(form->Zoom(), 1);
    EXPECT_TRUE(Shown(*form) == atOne);
  });
  AfterFrame(5, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(form->FramesPresented(), 5);
  // The game's own image stays 512 by 512 whatever the zoom.
  EXPECT_EQ(form->BackingImage().Width(), 512);
  EXPECT_EQ(form->BackingImage().Height(), 512);
}

TEST_F(Form1ViewTest, FullScreenCentresTheLargestFittingZoomOnBlack) {
  OpenWindow();
  const QSize windowAtOne = form->size();
  QTest::keyClick(form.get(), Qt::Key_F11);
  ASSERT_TRUE(QTest::qWaitFor([this] { return form->isFullScreen(); }, kPatienceMs));
  QApplication::processEvents();
  const QSize screen = form->screen()->size();
  EXPECT_EQ(form->size(), screen);
  const int zoom = LargestZoomFitting(windowAtOne, screen);
  EXPECT_EQ(form->Zoom(), zoom);
  QWidget* client = form->centralWidget();
  const QPoint origin((client->width() - 512 * zoom) / 2, (client->height() - 512 * zoom) / 2);
  EXPECT_GT(origin.x(), 0);
  EXPECT_EQ(Control("Picture2")->geometry(), QRect(origin, QSize(512, 512) * zoom));
  const QImage shown = Shown(*form);
  EXPECT_EQ(shown.pixel(origin.x() - 1, origin.y()), kBlack);
  EXPECT_EQ(shown.pixel(origin.x(), origin.y()), kTitleMagenta);
  EXPECT_EQ(shown.pixel(origin.x() + 512 * zoom - 1, origin.y() + 512 * zoom - 1), kTitleMagenta);
  EXPECT_EQ(shown.pixel(origin.x() + 512 * zoom, origin.y()), kBlack);

  QTest::keyClick(form.get(), Qt::Key_Return, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isFullScreen(); }, kPatienceMs));
  QApplication::processEvents();
  EXPECT_FALSE(form->FullScreen());
  // The menu bar takes the window's font back in a moment.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->size() == windowAtOne; }, kPatienceMs));
  EXPECT_FALSE(form->KeyActive(Key::Enter)) << "Alt+Return is no Enter of the game";

  // Fullscreen by the window manager's hand: centred all the same.
  form->showFullScreen();
  ASSERT_TRUE(QTest::qWaitFor([this] { return form->isFullScreen(); }, kPatienceMs));
  QApplication::processEvents();
  EXPECT_TRUE(form->FullScreen());
  EXPECT_EQ(Control("Picture2")->geometry().topLeft(), origin);
  form->showNormal();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isFullScreen(); }, kPatienceMs));
  QApplication::processEvents();
  EXPECT_FALSE(form->FullScreen());
  // The menu bar takes the window's font back in a moment.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->size() == windowAtOne; }, kPatienceMs));
}

TEST_F(Form1ViewTest, TheZoomAndFullScreenAreKeptForTheNextRun) {
  SettingsFile().clear();
  EXPECT_FALSE(SavedZoomChoice().has_value());
  OpenWindow();
  QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier);
  ASSERT_TRUE(SavedZoomChoice().has_value());
  EXPECT_EQ(SavedZoomChoice()->zoom, 2);
  EXPECT_FALSE(SavedZoomChoice()->fullScreen);
  QTest::keyClick(form.get(), Qt::Key_F11);
  EXPECT_EQ(SavedZoomChoice()->zoom, 2) << "the window's zoom, not the fullscreen one";
  EXPECT_TRUE(SavedZoomChoice()->fullScreen);
  // The settings file lies in the usual place, under the configuration home.
  EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") +
                            QStringLiteral("/korrandel/korrandel.conf")));
  QTest::keyClick(form.get(), Qt::Key_F11);
  EXPECT_FALSE(SavedZoomChoice()->fullScreen);
}

// Fullscreen on and off again, from the window at x1 or x2, on a screen where
// fullscreen takes a larger zoom: the window comes back at its own zoom and
// size. The columns:
//   name      the case
//   windowed  the window's zoom before fullscreen
//   on, off   how fullscreen begins and ends
//   whileOn   what the player does meanwhile, if anything
struct FullScreenCase {
  const char* name;
  int windowed;
  std::function<void(Form1&)> on;
  std::function<void(Form1&)> off;
  std::function<void(Form1&)> whileOn;
};

void PressF11(Form1& form) {
  QTest::keyClick(&form, Qt::Key_F11);
}
void PressAltReturn(Form1& form) {
  QTest::keyClick(&form, Qt::Key_Return, Qt::AltModifier);
}
void PressAltKeypadEnter(Form1& form) {
  QTest::keyClick(&form, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
}
void WindowManagerFullScreen(Form1& form) {
  form.showFullScreen();
}
void WindowManagerNormal(Form1& form) {
  form.showNormal();
}
void ZoomDown(Form1& form) {
  QTest::keyClick(&form, Qt::Key_Minus, Qt::ControlModifier);
}

class Form1BigScreenTest : public Form1Test,
                           public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(Form1BigScreenTest, LeavingFullScreenGivesBackTheWindowsZoom) {
  const FullScreenCase& c = GetParam();
  OpenWindow();
  if (LargestZoomFitting(form->size(), form->screen()->size()) <= c.windowed) {
    GTEST_SKIP() << "the screen is too small for a larger zoom fullscreen";
  }
  form->SetZoom(c.windowed);
  QApplication::processEvents();
  ASSERT_EQ(form->Zoom(), c.windowed);
  const QSize windowed = form->size();
  const QRect title = Control("Picture2")->geometry();

  c.on(*form);
  ASSERT_TRUE(QTest::qWaitFor([this] { return form->isFullScreen(); }, kPatienceMs));
  QApplication::processEvents();
  ASSERT_TRUE(form->FullScreen());
  EXPECT_GT(form->Zoom(), c.windowed);
  if (c.whileOn) {
    // The step down takes effect at once, still fullscreen.
    const int fullScreenZoom = form->Zoom();
    c.whileOn(*form);
    EXPECT_EQ(form->Zoom(), fullScreenZoom - 1);
  }

  c.off(*form);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isFullScreen(); }, kPatienceMs));
  QApplication::processEvents();
  EXPECT_FALSE(form->FullScreen());
  EXPECT_EQ(form->Zoom(), c.windowed) << "the fullscreen zoom stayed";
  // The menu bar takes the window's font back in a moment, and the window
  // its height with it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->size() == windowed; }, kPatienceMs))
      << form->width() << "x" << form->height();
  EXPECT_EQ(Control("Picture2")->geometry(), title);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Form1BigScreenTest,
    ::testing::Values(
        FullScreenCase{"F11 at x1", 1, PressF11, PressF11, {}},
        FullScreenCase{"F11 at x2", 2, PressF11, PressF11, {}},
        FullScreenCase{"Alt Return at x2", 2, PressAltReturn, PressAltReturn, {}},
        FullScreenCase{"Alt keypad Enter at x2", 2, PressAltKeypadEnter, PressAltKeypadEnter, {}},
        FullScreenCase{
            "the window manager at x2", 2, WindowManagerFullScreen, WindowManagerNormal, {}},
        FullScreenCase{"a step down while fullscreen at x2", 2, PressF11, PressF11, ZoomDown}),
    CaseName());

// How a run picks its zoom. The columns: the name, --zoom if given, the last
// choice if any, the screen's available size; the zoom and fullscreen it
// starts with. The window is 512 by 537 at ×1.
struct StartZoomCase {
  const char* name;
  std::optional<int> asked;
  std::optional<ZoomChoice> saved;
  QSize available;
  int zoom;
  bool fullScreen;
};

class StartZoomTest : public ::testing::TestWithParam<StartZoomCase> {};

TEST_P(StartZoomTest, PicksTheAskedTheKeptOrTheComfortableZoom) {
  const StartZoomCase& c = GetParam();
  const ZoomChoice choice = StartZoomChoice(c.asked, c.saved, QSize(512, 537), c.available);
  EXPECT_EQ(choice.zoom, c.zoom);
  EXPECT_EQ(choice.fullScreen, c.fullScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartZoomTest,
    ::testing::Values(
        StartZoomCase{"a screen too small for x1", {}, {}, QSize(640, 480), 1, false},
        StartZoomCase{"full HD stays at x1", {}, {}, QSize(1920, 1080), 1, false},
        StartZoomCase{"two thirds of a 4K screen hold x2", {}, {}, QSize(3840, 2160), 2, false},
        StartZoomCase{"a 5K screen x3", {}, {}, QSize(5120, 2880), 3, false},
        StartZoomCase{"an 8K screen no more than x4", {}, {}, QSize(7680, 4320), 4, false},
        StartZoomCase{"a wide but low screen", {}, {}, QSize(7680, 1200), 1, false},
        StartZoomCase{"the last choice", {}, ZoomChoice{3, true}, QSize(1920, 1080), 3, true},
        StartZoomCase{"--zoom over the last choice", 4, ZoomChoice{3, true}, QSize(640, 480), 4,
                      true},
        StartZoomCase{"--zoom on a first start", 2, {}, QSize(640, 480), 2, false}),
    CaseName());

}  // namespace
}  // namespace korrandel
