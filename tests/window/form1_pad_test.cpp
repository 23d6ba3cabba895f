// Form1 played with a gamepad, one of SDL's virtual joysticks: the D-pad and
// the stick move the bar, A and Start start a game on the title, Start
// pauses and plays on, a press let go before the window reads the pad still
// counts, a pad unplugged in play pauses and its first press once plugged in
// again counts, and the menu, the message boxes, the settings panel, the
// score table and the name question are worked with the pad, the score
// table's menu beside メニュー too; X and the Help menu show the help, and
// any button closes it; while another window has the keyboard the pad does
// nothing, and with the pads off (--no-pad) nothing reads it.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/score_table.h"
#include "tests/support/case_names.h"
#include "tests/support/patience.h"
#include "tests/window/form1_fixture.h"
#include "tests/window/virtual_pad.h"
#include "window/help.h"
#include "window/score_board.h"
#include "window/score_dialog.h"

namespace korrandel {
namespace {

// Long enough for several frames to have run had the game not been held.
constexpr int kAwayTicks = 24;           // frames' ticks (kFrameTickMs), counted in the event loop
constexpr std::int16_t kBarStart = 300;  // the bar's x at the start of a game
constexpr std::int16_t kBarSpeed = 4;    // the speed box's "4"

class Form1PadTest : public Form1Test {
 public:
  void SetUp() override {
    // SDL's joysticks for the test's own pad, started as the window starts
    // them: the signals stay the program's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    Form1Test::SetUp();
  }
  void TearDown() override {
    pad.reset();
    Form1Test::TearDown();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  // The pad plugged in, then the window opened, with the keyboard.
  void OpenWithPad(Form1::Options options = {}) {
    pad = std::make_unique<VirtualPad>();
    OpenWindow(std::move(options));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kPatienceMs));
  }

  QMenu* Menu() const { return form->findChild<QMenu*>(QStringLiteral("メニュー")); }

  // Counts the title's looks for Enter.
  int& CountTitleTicks() {
    QObject::connect(Timer("Timer2"), &QTimer::timeout, [this] { ++titleTicks; });
    return titleTicks;
  }

  std::unique_ptr<VirtualPad> pad;
  int titleTicks = 0;
};

// The bar held one way from frame 2 to frame 6, let go, the game closed at
// frame 8: where the bar stands.
struct MoveCase {
  const char* name;
  std::function<void(VirtualPad&)> hold;
  std::function<void(VirtualPad&)> let;
  int framesMoved;    // signed: to the right
  bool padOn = true;  // off: the window plays without pads
};

class Form1PadMoveTest : public Form1PadTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Form1PadMoveTest, MovesTheBarWhileHeld) {
  const MoveCase& c = GetParam();
  OpenWithPad(Form1::Options{.pad = c.padOn});
  MenuItem("ゲーム開始")->trigger();
  std::int16_t atHold = 0;
  std::int16_t atLet = 0;
  AfterFrame(2, [&] {
    atHold = State().barX;
    c.hold(*pad);
  });
  AfterFrame(6, [&] {
    atLet = State().barX;
    c.let(*pad);
  });
  AfterFrame(8, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(atHold, kBarStart);
  // Frames 3 to 6 moved it; from frame 7 on it stands.
  EXPECT_EQ(atLet, kBarStart + kBarSpeed * c.framesMoved);
  EXPECT_EQ(State().barX, atLet);
  EXPECT_FALSE(form->Paused());
}

void DpadLeft(VirtualPad& pad) {
  pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
}
void DpadRight(VirtualPad& pad) {
  pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
}
void LetTheDpad(VirtualPad& pad) {
  pad.Let(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pad.Let(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
}
std::function<void(VirtualPad&)> StickAt(std::int16_t x) {
  return [x](VirtualPad& pad) { pad.Stick(x); };
}

INSTANTIATE_TEST_SUITE_P(
    Directions, Form1PadMoveTest,
    ::testing::Values(MoveCase{"the D-pad left", DpadLeft, LetTheDpad, -4},
                      MoveCase{"the D-pad right", DpadRight, LetTheDpad, 4},
                      MoveCase{"the stick left", StickAt(-20000), StickAt(0), -4},
                      MoveCase{"the stick right, let back to the dead zone", StickAt(32767),
                               StickAt(6000), 4},
                      MoveCase{"the stick within its dead zone", StickAt(-10000), StickAt(0), 0},
                      MoveCase{"the D-pad right, the pads off", DpadRight, LetTheDpad, 0, false}),
    CaseName());

// A or Start on the title starts a game as Enter does; Start still held in
// play does not pause it.
struct StartCase {
  const char* name;
  SDL_GameControllerButton button;
};

class Form1PadStartTest : public Form1PadTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(Form1PadStartTest, StartsAGameOnTheTitle) {
  const SDL_GameControllerButton button = GetParam().button;
  OpenWithPad();
  bool pausedInPlay = true;
  AfterFrame(3, [&] {
    pausedInPlay = form->Paused();
    pad->Let(button);
  });
  AfterFrame(5, [this] { form->close(); });
  pad->Hold(button);
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(State().stage, 1);
  EXPECT_EQ(form->FramesPresented(), 5);
  EXPECT_FALSE(pausedInPlay);
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, Form1PadStartTest,
                         ::testing::Values(StartCase{"A", SDL_CONTROLLER_BUTTON_A},
                                           StartCase{"Start", SDL_CONTROLLER_BUTTON_START}),
                         CaseName());

TEST_F(Form1PadTest, StartPausesAndPlaysOn) {
  OpenWithPad();
  MenuItem("ゲーム開始")->trigger();
  int framesAtPause = -1;
  bool paused = false;
  bool stillPaused = false;
  bool playedOn = false;
  AfterFrame(2, [&] {
    pad->Hold(SDL_CONTROLLER_BUTTON_START);
    // Looked at from inside the pause's own wait.
    AfterFrameTicks(kAwayTicks, [&] {
      paused = form->Paused();
      framesAtPause = form->FramesPresented();
      pad->Let(SDL_CONTROLLER_BUTTON_START);
      AfterFrameTicks(kAwayTicks, [&] {
        stillPaused = form->Paused() && form->FramesPresented() == framesAtPause;
        playedOn =
            PressUntil(*pad, SDL_CONTROLLER_BUTTON_START, [this] { return !form->Paused(); });
        AfterFrame(framesAtPause + 2, [this] { form->close(); });
      });
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(paused);
  EXPECT_EQ(framesAtPause, 2);
  EXPECT_TRUE(stillPaused) << "the pause ended by itself or a frame ran in it";
  EXPECT_TRUE(playedOn);
  EXPECT_EQ(form->FramesPresented(), 4);
}

// F1's help over a game in play, over the player's own pause or not: a
// press of Start closes the help as a key does, and does no more.
struct PadHelpCase {
  const char* name;
  bool paused;  // P before F1
};

class Form1PadHelpTest : public Form1PadTest, public ::testing::WithParamInterface<PadHelpCase> {};

TEST_P(Form1PadHelpTest, StartClosesTheHelpAndDoesNoMore) {
  OpenWithPad();
  MenuItem("ゲーム開始")->trigger();
  // The help's band reaches higher than the pause's.
  const int bandRow = HelpBandArea().top() + 1;
  const auto helpShows = [&] {
    const QImage shown = form->centralWidget()->grab().toImage();
    return shown.pixel(2, bandRow) == PixelFromRgb(0, 0, 0);
  };
  bool shownAtFirst = false;
  bool closed = false;
  bool pausedAfter = false;
  AfterFrame(2, [&] {
    if (GetParam().paused) {
      QTest::keyClick(form.get(), Qt::Key_P);
    }
    QTest::keyClick(form.get(), Qt::Key_F1);
    shownAtFirst = helpShows();
    closed = PressUntil(*pad, SDL_CONTROLLER_BUTTON_START, [&] { return !helpShows(); });
    AfterFrameTicks(kAwayTicks, [&] {
      pausedAfter = form->Paused();
      form->close();
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(shownAtFirst);
  EXPECT_TRUE(closed);
  EXPECT_EQ(pausedAfter, GetParam().paused);
  EXPECT_EQ(form->FramesPresented() > 2, !GetParam().paused);
}

INSTANTIATE_TEST_SUITE_P(Pauses, Form1PadHelpTest,
                         ::testing::Values(PadHelpCase{"in play", false},
                                           PadHelpCase{"over the player's pause", true}),
                         CaseName());

// The D-pad pressed between two frames moves the bar on screen at once, as a
// key does: the pad is read while the window waits for the next frame.
TEST_F(Form1PadTest, ShowsItsMoveAtOnce) {
  OpenWithPad();
  MenuItem("ゲーム開始")->trigger();
  int atOnce = -1;
  AfterFrame(3, [this] { pad->Hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); });
  AfterFrame(4, [&] {
    atOnce = form->PicturesAtOnce();
    pad->Let(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    form->close();
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(atOnce, 1);
}

TEST_F(Form1PadTest, UnpluggedInPlayPausesAndPluggedInAgainPlaysOn) {
  OpenWithPad();
  MenuItem("ゲーム開始")->trigger();
  int framesAtPause = -1;
  bool paused = false;
  bool playedOn = false;
  AfterFrame(2, [&] {
    pad->Hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad->Unplug();
    AfterFrameTicks(kAwayTicks, [&] {
      paused = form->Paused();
      framesAtPause = form->FramesPresented();
      pad->Plug();
      playedOn = PressUntil(*pad, SDL_CONTROLLER_BUTTON_START, [this] { return !form->Paused(); });
      AfterFrame(framesAtPause + 2, [this] { form->close(); });
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(paused);
  EXPECT_EQ(framesAtPause, 2);
  EXPECT_TRUE(playedOn);
  // The D-pad held as the pad went out moves nothing after it.
  EXPECT_EQ(State().barX, kBarStart);
}

// Watching a replay: Start pauses it and plays it on, and B or Back leaves
// it, as Escape does.
struct LeaveCase {
  const char* name;
  SDL_GameControllerButton button;
};

class Form1PadReplayTest : public Form1PadTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Form1PadReplayTest, StartPausesAndPlaysOnAndTheButtonLeaves) {
  constexpr int kInPlay = 60;  // a frame of the replay in play
  Form1::Options playing;
  playing.runAhead = false;
  playing.tape = Playing(WonOnShippedMaps());
  OpenWithPad(std::move(playing));
  bool paused = false;
  bool stillPaused = false;
  bool playedOn = false;
  bool left = false;
  AfterFrame(kInPlay, [&] {
    pad->Hold(SDL_CONTROLLER_BUTTON_START);
    AfterFrameTicks(kAwayTicks, [&] {
      paused = form->Paused();
      pad->Let(SDL_CONTROLLER_BUTTON_START);
      AfterFrameTicks(kAwayTicks, [&] {
        stillPaused = form->Paused() && form->FramesPresented() == kInPlay;
        playedOn =
            PressUntil(*pad, SDL_CONTROLLER_BUTTON_START, [this] { return !form->Paused(); });
        AfterFrame(kInPlay + 2, [&] {
          left = PressUntil(*pad, GetParam().button, [this] { return !form->isVisible(); });
        });
      });
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(paused);
  EXPECT_TRUE(stillPaused) << "the pause ended by itself or a frame ran in it";
  EXPECT_TRUE(playedOn);
  EXPECT_TRUE(left);
  EXPECT_EQ(form->TheGame().Phase(), GamePhase::InPlay);
  EXPECT_EQ(form->ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, Form1PadReplayTest,
                         ::testing::Values(LeaveCase{"B", SDL_CONTROLLER_BUTTON_B},
                                           LeaveCase{"Back", SDL_CONTROLLER_BUTTON_BACK}),
                         CaseName());

// メニュー worked with the pad on the title: the buttons pressed, each until
// what it does is seen, and what the window shows then.
struct MenuCase {
  const char* name;
  std::function<bool(Form1PadTest&)> work;
  bool panelShown;
  std::int16_t stage;
};

class Form1PadMenuTest : public Form1PadTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(Form1PadMenuTest, OpensMovesChoosesAndCloses) {
  const MenuCase& c = GetParam();
  OpenWithPad();
  // A game started here ends at its first frame.
  AfterFrame(1, [this] { form->close(); });
  ASSERT_TRUE(c.work(*this));
  EXPECT_FALSE(Menu()->isVisible());
  // The keyboard's Enter is the game's again, not the menu bar's.
  EXPECT_EQ(qobject_cast<QMenuBar*>(QApplication::focusWidget()), nullptr);
  EXPECT_EQ(Control("Frame1")->isVisible(), c.panelShown);
  EXPECT_EQ(State().stage, c.stage);
  EXPECT_FALSE(form->KeyActive(Key::Enter)) << "the A that chose was the game's Enter";
  EXPECT_TRUE(messages.empty());
}

bool OpenWith(Form1PadTest& test, SDL_GameControllerButton button) {
  return PressUntil(*test.pad, button, [&test] { return test.Menu()->isVisible(); });
}
bool Down(Form1PadTest& test, const char* to) {
  return PressUntil(*test.pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                    [&test, to] { return test.Menu()->activeAction() == test.MenuItem(to); });
}
bool CloseWith(Form1PadTest& test, SDL_GameControllerButton button) {
  return PressUntil(*test.pad, button, [&test] { return !test.Menu()->isVisible(); });
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Form1PadMenuTest,
    ::testing::Values(MenuCase{"Back, down, down and A choose option",
                               [](Form1PadTest& test) {
                                 return OpenWith(test, SDL_CONTROLLER_BUTTON_BACK) &&
                                        Down(test, "ゲーム開始") && Down(test, "設定変更") &&
                                        CloseWith(test, SDL_CONTROLLER_BUTTON_A);
                               },
                               true, 0},
                      MenuCase{"Guide, down and A choose start",
                               [](Form1PadTest& test) {
                                 return OpenWith(test, SDL_CONTROLLER_BUTTON_GUIDE) &&
                                        Down(test, "ゲーム開始") &&
                                        CloseWith(test, SDL_CONTROLLER_BUTTON_A);
                               },
                               false, 1},
                      MenuCase{"Y, down, then B closes with nothing chosen",
                               [](Form1PadTest& test) {
                                 return OpenWith(test, SDL_CONTROLLER_BUTTON_Y) &&
                                        Down(test, "ゲーム開始") &&
                                        CloseWith(test, SDL_CONTROLLER_BUTTON_B);
                               },
                               false, 0}),
    CaseName());

// The D-pad's right goes from メニュー to the score table's menu beside it,
// A opens the table and A closes it.
TEST_F(Form1PadTest, ReachesTheScoreTableBesideTheMenuAndClosesIt) {
  OpenWithPad();
  auto* scores = form->findChild<QMenu*>(QStringLiteral("scoreMenu"));
  auto* table = form->findChild<QAction*>(QStringLiteral("scoreTable"));
  bool shown = false;
  bool closedByA = false;
  // The table is modal: this timer ticks inside it.
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<ScoreDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || shown) {
      return;
    }
    shown = true;
    // The A that chose is let go first: a press is what counts.
    pad->Let(SDL_CONTROLLER_BUTTON_A);
    closedByA =
        QTest::qWaitFor([this] { return pad->Seen(); }, kPatienceMs) &&
        PressUntil(*pad, SDL_CONTROLLER_BUTTON_A, [dialog] { return !dialog->isVisible(); });
  });
  look.start();
  ASSERT_TRUE(OpenWith(*this, SDL_CONTROLLER_BUTTON_BACK));
  ASSERT_TRUE(
      PressUntil(*pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [&] { return scores->isVisible(); }));
  EXPECT_FALSE(Menu()->isVisible());
  ASSERT_TRUE(PressUntil(*pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                         [&] { return scores->activeAction() == table; }));
  ASSERT_TRUE(PressUntil(*pad, SDL_CONTROLLER_BUTTON_A,
                         [&] { return shown && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_TRUE(closedByA);
  EXPECT_TRUE(messages.empty());
}

// A closes the "Game Over" box as Enter does: its press then starts the next
// game at the title's first look.
TEST_F(Form1PadTest, AClosesTheMessageBoxAsEnterDoes) {
  answer = [this](QMessageBox& box) {
    EXPECT_TRUE(PressUntil(*pad, SDL_CONTROLLER_BUTTON_A, [&box] { return !box.isVisible(); }));
  };
  OpenWithPad();
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(2, [this] {
    State().ballX = 200;
    State().ballY = 500;
  });
  QObject::connect(form.get(), &Form1::framePresented, form.get(), [this] {
    if (State().stage == 2) {
      QMetaObject::invokeMethod(
          form.get(), [this] { form->close(); }, Qt::QueuedConnection);
    }
  });
  ASSERT_TRUE(WaitUntilClosed());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Game Over");
  EXPECT_EQ(State().stage, 2);
}

// A start refused for a speed box: the message comes up with A still held,
// and the A that closes it, held on, is no new start.
TEST_F(Form1PadTest, TheAThatClosesARefusalStartsNothing) {
  answer = [this](QMessageBox& box) {
    pad->Let(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(QTest::qWaitFor([this] { return pad->Seen(); }, kPatienceMs));
    pad->Hold(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(QTest::qWaitFor([&box] { return !box.isVisible(); }, kPatienceMs));
  };
  OpenWithPad();
  Control<QLineEdit>("Text2")->setText(QStringLiteral("abc"));
  int& ticks = CountTitleTicks();
  pad->Hold(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }, kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeModalWidget() == nullptr; },
                              kPatienceMs));
  const int ticksAfterBox = ticks;
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= ticksAfterBox + 3; }, kPatienceMs));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(State().stage, 0);
  EXPECT_TRUE(Control("Picture2")->isVisible());
}

// While another window has the keyboard the pad's A starts nothing, nor
// does it once the window is back with A still held; pressed again, it does.
TEST_F(Form1PadTest, ReachesTheGameOnlyWhileTheWindowHasTheKeyboard) {
  OpenWithPad();
  int& ticks = CountTitleTicks();
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kPatienceMs));
  pad->Hold(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(QTest::qWaitFor([this] { return pad->Seen(); }, kPatienceMs));
  int from = ticks;
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= from + 3; }, kPatienceMs));
  EXPECT_EQ(State().stage, 0);

  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kPatienceMs));
  from = ticks;
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= from + 3; }, kPatienceMs));
  EXPECT_EQ(State().stage, 0) << "A held while away counted as a press";

  pad->Let(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(QTest::qWaitFor([this] { return pad->Seen(); }, kPatienceMs));
  AfterFrame(1, [this] { form->close(); });
  pad->Hold(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(State().stage, 1);
}

// A press and release between two of the window's readings counts once, as
// a long press does: A and Start start a game on the title, Y opens the menu.
struct TapCase {
  const char* name;
  SDL_GameControllerButton button;
  std::function<bool(Form1PadTest&)> done;
};

class Form1PadTapTest : public Form1PadTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Form1PadTapTest, CountsAPressLetGoBetweenTwoReadings) {
  OpenWithPad();
  // A game started here ends at its first frame.
  AfterFrame(1, [this] { form->close(); });
  pad->Tap(GetParam().button);
  EXPECT_TRUE(QTest::qWaitFor([this] { return GetParam().done(*this); }));
  Menu()->close();
}

bool GameBegan(Form1PadTest& test) {
  return test.State().stage == 1;
}
bool MenuOpen(Form1PadTest& test) {
  return test.Menu()->isVisible();
}

INSTANTIATE_TEST_SUITE_P(Buttons, Form1PadTapTest,
                         ::testing::Values(TapCase{"A", SDL_CONTROLLER_BUTTON_A, GameBegan},
                                           TapCase{"Y", SDL_CONTROLLER_BUTTON_Y, MenuOpen},
                                           TapCase{"Start", SDL_CONTROLLER_BUTTON_START,
                                                   GameBegan}),
                         CaseName());

// A pad plugged in again in the pause its unplugging began: its first Start
// plays on, whether it is down already as the window opens the pad or
// pressed and let go at once after; Start pressed once more pauses again.
struct ReplugCase {
  const char* name;
  bool heldAsOpened;  // else tapped once opened
};

class Form1PadReplugTest : public Form1PadTest, public ::testing::WithParamInterface<ReplugCase> {};

TEST_P(Form1PadReplugTest, CountsTheFirstPressOfAPadPluggedInAgain) {
  OpenWithPad();
  MenuItem("ゲーム開始")->trigger();
  bool paused = false;
  bool playedOn = false;
  bool pausedAgain = false;
  AfterFrame(2, [&] {
    pad->Unplug();
    paused = QTest::qWaitFor([this] { return form->Paused(); });
    pad->Plug();
    if (GetParam().heldAsOpened) {
      pad->Hold(SDL_CONTROLLER_BUTTON_START);
      playedOn = QTest::qWaitFor([this] { return !form->Paused(); });
      pad->Let(SDL_CONTROLLER_BUTTON_START);
    } else {
      playedOn = QTest::qWaitFor([this] { return pad->Opened(); });
      pad->Tap(SDL_CONTROLLER_BUTTON_START);
      playedOn = playedOn && QTest::qWaitFor([this] { return !form->Paused(); });
    }
    AfterFrame(4, [&] {
      pausedAgain = Press(*pad, SDL_CONTROLLER_BUTTON_START) && form->Paused();
      form->close();
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(paused);
  EXPECT_TRUE(playedOn);
  EXPECT_TRUE(pausedAgain);
}

INSTANTIATE_TEST_SUITE_P(Presses, Form1PadReplugTest,
                         ::testing::Values(ReplugCase{"held as it is opened", true},
                                           ReplugCase{"tapped once opened", false}),
                         CaseName());

// The settings panel worked with the pad after "option": the buttons
// pressed in turn, then the speed boxes' texts and whether the panel still
// shows. The panel's first control takes the focus at the first press. No
// game starts.
struct PanelCase {
  const char* name;
  std::vector<SDL_GameControllerButton> presses;
  const char* text1;
  const char* text2;
  bool shown;
};

class Form1PadPanelTest : public Form1PadTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(Form1PadPanelTest, MovesChangesAndCloses) {
  const PanelCase& c = GetParam();
  OpenWithPad();
  MenuItem("設定変更")->trigger();
  ASSERT_TRUE(Control("Frame1")->isVisible());
  int& ticks = CountTitleTicks();
  for (const SDL_GameControllerButton button : c.presses) {
    ASSERT_TRUE(Press(*pad, button));
  }
  EXPECT_EQ(Control<QLineEdit>("Text1")->text(), QString::fromUtf8(c.text1));
  EXPECT_EQ(Control<QLineEdit>("Text2")->text(), QString::fromUtf8(c.text2));
  EXPECT_EQ(Control("Frame1")->isVisible(), c.shown);
  const int from = ticks;
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= from + 3; }));
  EXPECT_EQ(State().stage, 0) << "a game began";
  EXPECT_TRUE(Control("Picture2")->isVisible());
  EXPECT_TRUE(messages.empty());
}

constexpr SDL_GameControllerButton kUp = SDL_CONTROLLER_BUTTON_DPAD_UP;
constexpr SDL_GameControllerButton kDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
constexpr SDL_GameControllerButton kLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
constexpr SDL_GameControllerButton kRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
constexpr SDL_GameControllerButton kA = SDL_CONTROLLER_BUTTON_A;
constexpr SDL_GameControllerButton kB = SDL_CONTROLLER_BUTTON_B;
constexpr SDL_GameControllerButton kX = SDL_CONTROLLER_BUTTON_X;

INSTANTIATE_TEST_SUITE_P(
    Presses, Form1PadPanelTest,
    ::testing::Values(
        PanelCase{
            "right twice on the bar speed steps it up", {kDown, kRight, kRight}, "6", "4", true},
        PanelCase{
            "down to the ball speed and left steps it down", {kDown, kDown, kLeft}, "4", "3", true},
        PanelCase{"A on a speed box goes on to the next", {kDown, kA, kRight}, "4", "5", true},
        PanelCase{"up from the first control goes round to 設定終了, and A closes the panel",
                  {kDown, kUp, kA},
                  "4",
                  "4",
                  false},
        PanelCase{
            "B closes the panel, whatever has the focus", {kDown, kRight, kB}, "5", "4", false},
        PanelCase{"B closes the panel at the first press", {kB}, "4", "4", false}),
    CaseName());

// The score table worked with the pad: the buttons pressed in turn from the
// table's button, which has the focus as it opens, then the speeds chosen
// and whether the table still shows.
struct TableCase {
  const char* name;
  std::vector<SDL_GameControllerButton> presses;
  int speedsChosen;  // 0: all speeds
  bool shown;
};

// With a score table of its own.
class Form1PadScoresTest : public Form1PadTest {
 public:
  void SetUp() override {
    Form1PadTest::SetUp();
    ASSERT_TRUE(data.isValid());
    previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
  }
  void TearDown() override {
    Form1PadTest::TearDown();
    qputenv("XDG_DATA_HOME", previousData);
  }

  // A table of games at two pairs of speeds on the maps played here.
  void WriteTable() {
    ScoreTable table;
    for (const auto& [id, bar] : {std::pair{"slow", 4}, std::pair{"fast", 6}}) {
      ScoreRow row;
      row.id = id;
      row.points = 1000;
      row.barSpeed = static_cast<std::int16_t>(bar);
      row.ballSpeed = 4;
      row.name = "Bo";
      row.set = QFileInfo(QDir::currentPath()).canonicalFilePath().toStdString();
      table.rows.push_back(row);
    }
    const QString place = data.path() + QStringLiteral("/korrandel");
    QDir().mkpath(place);
    QFile file(place + QStringLiteral("/scores.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = FormatScoreTable(table);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  QTemporaryDir data;
  QByteArray previousData;
};

class Form1PadTableTest : public Form1PadScoresTest,
                          public ::testing::WithParamInterface<TableCase> {};

TEST_P(Form1PadTableTest, GoesRoundItsChoicesAndCloses) {
  const TableCase& c = GetParam();
  WriteTable();
  OpenWithPad();
  std::optional<int> chosen;
  bool shownAfter = false;
  bool pressed = true;
  // The table is modal: this timer ticks inside it.
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<ScoreDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || chosen) {
      return;
    }
    auto* speeds = dialog->findChild<QComboBox*>(QStringLiteral("scoreSpeeds"));
    chosen = -1;
    for (const SDL_GameControllerButton button : c.presses) {
      pressed = pressed && Press(*pad, button);
    }
    shownAfter = dialog->isVisible();
    chosen = speeds->currentIndex();
    if (shownAfter) {
      dialog->accept();
    }
  });
  look.start();
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  EXPECT_TRUE(pressed);
  ASSERT_TRUE(chosen.has_value()) << "the table never showed";
  EXPECT_EQ(*chosen, c.speedsChosen);
  EXPECT_EQ(shownAfter, c.shown);
  EXPECT_EQ(State().stage, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, Form1PadTableTest,
    ::testing::Values(
        TableCase{"down goes round to the sets, down to the speeds, right chooses the next",
                  {kDown, kDown, kRight},
                  1,
                  true},
        TableCase{"right twice and left choose the middle speeds",
                  {kDown, kDown, kRight, kRight, kLeft},
                  1,
                  true},
        TableCase{"up leaves the rows for the speeds at once", {kUp, kUp, kRight}, 1, true},
        TableCase{"right on the button changes nothing", {kRight}, 0, true},
        TableCase{"B closes it", {kDown, kDown, kRight, kB}, 1, false}),
    CaseName());

// The name question of the first game to enter the table, worked with the
// pad: A gives the name offered, or X empties it for the keyboard to type
// another, which A then gives.
struct NameCase {
  const char* name;
  bool emptied;   // X before A
  QString typed;  // on the keyboard, between the two
  QString kept;   // empty: the account's name offered
};

class Form1PadNameTest : public Form1PadScoresTest,
                         public ::testing::WithParamInterface<NameCase> {};

TEST_P(Form1PadNameTest, KeepsTheNameOfferedOrEmptiesIt) {
  const NameCase& c = GetParam();
  OpenWithPad();
  QString offered;
  QString beforeTyping;
  bool asked = false;
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* ask = qobject_cast<QInputDialog*>(modal); ask != nullptr && !asked) {
      asked = true;
      offered = ask->textValue();
      if (c.emptied) {
        EXPECT_TRUE(Press(*pad, kX));
        beforeTyping = ask->textValue();
        QTest::keyClicks(ask->findChild<QLineEdit*>(), c.typed);
      }
      EXPECT_TRUE(PressUntil(*pad, kA, [ask] { return !ask->isVisible(); }));
    } else if (auto* table = qobject_cast<ScoreDialog*>(modal)) {
      table->accept();
      form->close();
    }
  });
  look.start();
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(2, [this] {
    State().scoreTens = 5;
    State().ballX = 200;
    State().ballY = 500;
  });
  ASSERT_TRUE(WaitUntilClosed());
  ASSERT_TRUE(asked);
  EXPECT_EQ(offered, ScoreBoard::LoginName());
  if (c.emptied) {
    EXPECT_EQ(beforeTyping, QString());
  }
  QFile file(data.path() + QStringLiteral("/korrandel/scores.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const ScoreTable kept = ParseScoreTable(file.readAll().toStdString());
  EXPECT_EQ(QString::fromStdString(kept.player),
            c.kept.isEmpty() ? QString::fromStdString(CleanName(offered.toStdString())) : c.kept);
}

INSTANTIATE_TEST_SUITE_P(Names, Form1PadNameTest,
                         ::testing::Values(NameCase{"A gives the name offered", false, {}, {}},
                                           NameCase{"X empties it for the keyboard's", true,
                                                    QStringLiteral("Mika"),
                                                    QStringLiteral("Mika")}),
                         CaseName());

// The help shown by the pad's X or by its menu, on the title or over a game
// in play; a button closes it and does nothing more: no game starts on the
// title, the game in play plays on unpaused.
struct ShowHelpCase {
  const char* name;
  bool inPlay;
  bool byMenu;  // the Help menu's item, else X
  SDL_GameControllerButton closer;
};

class Form1PadShowHelpTest : public Form1PadTest,
                             public ::testing::WithParamInterface<ShowHelpCase> {};

TEST_P(Form1PadShowHelpTest, ShowsTheHelpAndAButtonClosesIt) {
  const ShowHelpCase& c = GetParam();
  OpenWithPad();
  const int bandRow = HelpBandArea().top() + 1;
  const auto helpShows = [&] {
    const QImage shown = form->centralWidget()->grab().toImage();
    return shown.pixel(2, bandRow) == PixelFromRgb(0, 0, 0);
  };
  bool shown = false;
  bool heldTheGame = false;
  bool closed = false;
  const auto work = [&] {
    if (c.byMenu) {
      form->findChild<QAction*>(QStringLiteral("helpControls"))->trigger();
      shown = helpShows();
    } else {
      shown = PressUntil(*pad, kX, helpShows);
    }
    heldTheGame = !c.inPlay || form->Paused();
    closed = PressUntil(*pad, c.closer, [&] { return !helpShows(); });
  };
  if (c.inPlay) {
    MenuItem("ゲーム開始")->trigger();
    AfterFrame(2, [&] {
      work();
      const int frames = form->FramesPresented();
      AfterFrame(frames + 2, [this] { form->close(); });
    });
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_FALSE(form->Paused());
  } else {
    int& ticks = CountTitleTicks();
    work();
    const int from = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= from + 3; }));
    EXPECT_EQ(State().stage, 0) << "the button that closed the help began a game";
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(heldTheGame);
  EXPECT_TRUE(closed);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Form1PadShowHelpTest,
    ::testing::Values(
        ShowHelpCase{"X on the title, closed by A", false, false, kA},
        ShowHelpCase{"X on the title, closed by Start", false, false, SDL_CONTROLLER_BUTTON_START},
        ShowHelpCase{"X in play, closed by Start", true, false, SDL_CONTROLLER_BUTTON_START},
        ShowHelpCase{"X in play, closed by the D-pad", true, false, kLeft},
        ShowHelpCase{"the menu on the title, closed by X", false, true, kX},
        ShowHelpCase{"the menu in play, closed by B", true, true, kB}),
    CaseName());

}  // namespace
}  // namespace korrandel
