// The pause's keys on every keyboard layout and around the menu, the pause of
// a window moved by its title bar, and Alt with the keypad's Enter as X11 and
// Wayland hand it to the window's shortcuts.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "tests/support/case_names.h"
#include "tests/support/patience.h"
#include "tests/window/form1_fixture.h"

namespace korrandel {
namespace {

// Frames' ticks (kFrameTickMs) long enough for several frames to have run had
// the game not been held, and for the pause's own moments of grace to have
// passed.
constexpr int kAwayTicks = 24;

// Keys as X11 and Wayland number them: the kernel's code and 8.
constexpr quint32 kPlaceOfP = 33;
constexpr quint32 kPlaceOfR = 27;  // Dvorak's P
constexpr quint32 kPlaceOfK = 45;  // Russian К

// A key as the window system reports it: what the layout makes of it, and
// where it is on the keyboard.
struct Typed {
  int key;
  quint32 place;
  const char* text;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

constexpr Typed kLatinP{Qt::Key_P, kPlaceOfP, "p"};
constexpr Typed kRussianZe{0x0417, kPlaceOfP, "з"};  // З, where the Latin layout has P

// Pressed and released where the window system delivers it: to the open
// menu, else to the control with the keyboard, else to the window.
void Type(Form1Test& test, const Typed& typed) {
  QWidget* target = QApplication::activePopupWidget();
  if (target == nullptr) {
    target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : test.form.get();
  }
  const QString text =
      typed.modifiers == Qt::NoModifier ? QString::fromUtf8(typed.text) : QString();
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, typed.key, typed.modifiers, typed.place, 0, 0, text);
    QCoreApplication::sendEvent(target, &event);
  }
}

QMenu* TheMenu(Form1& form) {
  return form.menuBar()->findChild<QMenu*>(QStringLiteral("メニュー"));
}

// A key during play, typed twice after frame 2. The columns:
//   name    the case
//   typed   the key, its place and its modifiers
//   pauses  the first pauses and the second plays on; else neither does anything
struct PlaceCase {
  const char* name;
  Typed typed;
  bool pauses;
};

class Form1PausePlaceTest : public Form1Test, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Form1PausePlaceTest, PPausesByItsLetterOrWhereAnotherAlphabetHasItsPlace) {
  const PlaceCase& c = GetParam();
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  bool checked = false;
  AfterFrame(2, [&] {
    Type(*this, c.typed);
    EXPECT_EQ(form->Paused(), c.pauses);
    Type(*this, c.typed);
    EXPECT_FALSE(form->Paused());
    EXPECT_TRUE(Timer("Timer1")->isActive());
    checked = true;
    form->close();
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Form1PausePlaceTest,
    ::testing::Values(PlaceCase{"P on a Latin layout", kLatinP, true},
                      PlaceCase{"Russian Ze at the place of P", kRussianZe, true},
                      PlaceCase{"Greek Pi at the place of P", {0x03A0, kPlaceOfP, "π"}, true},
                      PlaceCase{"Dvorak P at the place of R", {Qt::Key_P, kPlaceOfR, "p"}, true},
                      PlaceCase{"Dvorak L at the place of P", {Qt::Key_L, kPlaceOfP, "l"}, false},
                      PlaceCase{"Russian Ka elsewhere", {0x041A, kPlaceOfK, "к"}, false},
                      PlaceCase{"Ctrl with Russian Ze at the place of P",
                                {0x0417, kPlaceOfP, "з", Qt::ControlModifier},
                                false}),
    CaseName());

// The menu opened during play holds the game; a pause key typed while it is
// open does nothing, and the game plays on once the menu closes. The columns:
// the case's name and the key typed into the open menu.
struct MenuOpenCase {
  const char* name;
  Typed typed;
};

class Form1PauseMenuTest : public Form1Test, public ::testing::WithParamInterface<MenuOpenCase> {};

TEST_P(Form1PauseMenuTest, APauseKeyInTheOpenMenuLetsNothingRunBehindIt) {
  const MenuOpenCase& c = GetParam();
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  int framesAtMenu = 0;
  bool checked = false;
  AfterFrame(2, [&] {
    QMenu* menu = TheMenu(*form);
    menu->popup(form->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(form->Paused());
    framesAtMenu = form->FramesPresented();
    Type(*this, c.typed);
    EXPECT_TRUE(form->Paused()) << "the key ended the menu's pause";
    EXPECT_TRUE(menu->isVisible());
    AfterFrameTicks(kAwayTicks, [&] {
      EXPECT_TRUE(form->Paused());
      EXPECT_FALSE(Timer("Timer1")->isActive());
      EXPECT_EQ(form->FramesPresented(), framesAtMenu) << "the game ran behind the open menu";
      TheMenu(*form)->hide();
      EXPECT_FALSE(form->Paused()) << "the key became a pause of the player's own";
      checked = true;
      AfterFrame(framesAtMenu + 2, [this] { form->close(); });
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
  EXPECT_EQ(form->FramesPresented(), framesAtMenu + 2);
}

INSTANTIATE_TEST_SUITE_P(Keys, Form1PauseMenuTest,
                         ::testing::Values(MenuOpenCase{"P", kLatinP},
                                           MenuOpenCase{"the Pause key", {Qt::Key_Pause, 127, ""}},
                                           MenuOpenCase{"Russian Ze at the place of P",
                                                        kRussianZe}),
                         CaseName());

// The keyboard goes to another window for longer than a passing one takes
// it, and comes back. A window manager holds the keyboard so while the
// player drags the game's window by its title bar; the window moves
// meanwhile, or (openbox) is told where it was dropped only just after the
// keyboard is back. The columns:
//   name      the case
//   move      when the window moves, if at all
//   heldBack  the game is still paused once the keyboard is back
enum class Move { kNone, kWhileAway, kJustAfterTheKeyboard };

struct AwayCase {
  const char* name;
  Move move;
  bool heldBack;
};

void MoveBy(Form1& form, QPoint by) {
  form.move(form.pos() + by);
}

class Form1PauseAwayTest : public Form1Test, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(Form1PauseAwayTest, AMoveOfTheWindowEndsItsPauseAtTheDrop) {
  const AwayCase& c = GetParam();
  OpenWindow();
  QWidget other;
  MenuItem("ゲーム開始")->trigger();
  int framesAway = 0;
  bool checked = false;
  AfterFrame(2, [&] {
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kPatienceMs));
    if (c.move == Move::kWhileAway) {
      MoveBy(*form, QPoint(40, 0));
      AfterFrameTicks(kAwayTicks / 4, [&] { MoveBy(*form, QPoint(0, 30)); });
    }
    AfterFrameTicks(kAwayTicks, [&] {
      // Held while the keyboard is away, moved or not.
      ASSERT_TRUE(QTest::qWaitFor([&] { return form->Paused(); }, kPatienceMs));
      framesAway = form->FramesPresented();
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kPatienceMs));
      other.hide();
      if (c.move == Move::kJustAfterTheKeyboard) {
        MoveBy(*form, QPoint(40, 30));
      }
      ASSERT_TRUE(WaitFrameTicks(kAwayTicks));
      EXPECT_EQ(form->Paused(), c.heldBack);
      EXPECT_EQ(Timer("Timer1")->isActive(), !c.heldBack);
      if (c.heldBack) {
        QTest::keyClick(form.get(), Qt::Key_P);
        EXPECT_FALSE(form->Paused());
      }
      checked = true;
      AfterFrame(framesAway + 2, [this] { form->close(); });
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
  EXPECT_EQ(form->FramesPresented(), framesAway + 2);
}

INSTANTIATE_TEST_SUITE_P(Moves, Form1PauseAwayTest,
                         ::testing::Values(AwayCase{"dragged by its title bar", Move::kWhileAway,
                                                    false},
                                           AwayCase{"dropped, the move told after the keyboard",
                                                    Move::kJustAfterTheKeyboard, false},
                                           AwayCase{"away in another window", Move::kNone, true}),
                         CaseName());

using Form1FullScreenKeyTest = Form1Test;

// X11's and Wayland's key maps hand Alt with the keypad's Enter to the
// shortcuts without the keypad modifier: Alt and Enter, which is not Return.
TEST_F(Form1FullScreenKeyTest, AltWithTheKeypadsEnterAsX11HandsItTogglesFullScreen) {
  OpenWindow();
  QTest::keyClick(form.get(), Qt::Key_Enter, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([this] { return form->isFullScreen(); }, kPatienceMs));
  EXPECT_TRUE(form->FullScreen());
  QTest::keyClick(form.get(), Qt::Key_Enter, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isFullScreen(); }, kPatienceMs));
  EXPECT_FALSE(form->FullScreen());
  EXPECT_FALSE(form->KeyActive(Key::Enter)) << "Alt with Enter is no Enter of the game";
}

}  // namespace
}  // namespace korrandel
