// Form1 at play: the menu commands and the panel's button, games started by
// Enter and by "start", a Game Over, the key poll, closing the window during
// play, and errors that end the program.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game_error.h"
#include "tests/support/case_names.h"
#include "tests/support/patience.h"
#include "tests/window/form1_fixture.h"

namespace korrandel {
namespace {

// The panel's commands, on the title screen: what each leaves behind.
struct CommandCase {
  const char* name;
  std::function<void(Form1Test&)> act;
  bool titleShown;
  bool panelShown;
  std::int16_t stage;
  bool frameTimerOn;
  bool titleTimerOn;
};

class Form1CommandTest : public Form1Test, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Form1CommandTest, LeavesTheWindowAsTheGameSays) {
  const CommandCase& c = GetParam();
  OpenWindow();
  c.act(*this);
  EXPECT_EQ(Control("Picture2")->isVisible(), c.titleShown);
  EXPECT_EQ(Control("Frame1")->isVisible(), c.panelShown);
  EXPECT_EQ(State().stage, c.stage);
  EXPECT_EQ(Timer("Timer1")->isActive(), c.frameTimerOn);
  EXPECT_EQ(Timer("Timer2")->isActive(), c.titleTimerOn);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(programEnded.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Form1CommandTest,
    ::testing::Values(CommandCase{"option shows the panel on the title picture",
                                  [](Form1Test& test) { test.MenuItem("設定変更")->trigger(); },
                                  true, true, 0, false, true},
                      CommandCase{"the panel's button hides it",
                                  [](Form1Test& test) {
                                    test.MenuItem("設定変更")->trigger();
                                    QTest::mouseClick(test.Control("Command1"), Qt::LeftButton);
                                  },
                                  true, false, 0, false, true},
                      CommandCase{"start hides the title and arms the frame timer",
                                  [](Form1Test& test) { test.MenuItem("ゲーム開始")->trigger(); },
                                  false, false, 1, true, false},
                      CommandCase{"start with the panel open hides both",
                                  [](Form1Test& test) {
                                    test.MenuItem("設定変更")->trigger();
                                    test.MenuItem("ゲーム開始")->trigger();
                                  },
                                  false, false, 1, true, false}),
    CaseName());

using Form1PlayTest = Form1Test;

TEST_F(Form1PlayTest, ExitEndsTheProgramAtOnceWithExitCodeZero) {
  OpenWindow();
  MenuItem("終了")->trigger();
  EXPECT_EQ(programEnded, 0);
  EXPECT_TRUE(form->Ending());
  EXPECT_EQ(form->ExitCode(), 0);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->PumpEvents(), 0);
}

TEST_F(Form1PlayTest, ExitDuringPlayEndsTheLoopAfterThatFrame) {
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(2, [this] { MenuItem("終了")->trigger(); });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(programEnded, 0);
  EXPECT_EQ(form->FramesPresented(), 2);
  EXPECT_EQ(form->HandlersRunning(), 0);
}

// How a game is started, and with which speed texts.
struct StartCase {
  const char* name;
  bool panelOpen;     // "option" first, so that the boxes can be typed into
  const char* where;  // the control that gets Enter, or "" for "start"
  const char* barText;
  const char* ballText;
  std::int16_t barSpeed;
  std::int16_t ballStep;
};

class Form1StartTest : public Form1Test, public ::testing::WithParamInterface<StartCase> {};

TEST_P(Form1StartTest, StartsAGameThatDrawsTheFieldEachFrame) {
  const StartCase& c = GetParam();
  OpenWindow();
  if (c.panelOpen) {
    MenuItem("設定変更")->trigger();
    Control<QLineEdit>("Text1")->setText(QString::fromUtf8(c.barText));
    Control<QLineEdit>("Text2")->setText(QString::fromUtf8(c.ballText));
  }
  std::int16_t barSpeed = -1;
  std::int16_t ballDX = -1;
  // The bar stands still and no wall is near, so after the first frame both
  // hold what the start read from the boxes.
  AfterFrame(1, [&] {
    barSpeed = State().barSpeed;
    ballDX = State().ballDX;
  });
  constexpr int kFrames = 3;
  AfterFrame(kFrames, [this] { form->close(); });

  if (std::string(c.where).empty()) {
    MenuItem("ゲーム開始")->trigger();
  } else {
    QWidget* target = std::string(c.where) == "Form1" ? form.get() : Control(c.where);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
  }
  ASSERT_TRUE(WaitUntilClosed());

  EXPECT_EQ(State().stage, 1);
  EXPECT_FALSE(Control("Picture2")->isVisibleTo(form.get()));
  EXPECT_EQ(form->FramesPresented(), kFrames);
  EXPECT_EQ(barSpeed, c.barSpeed);
  EXPECT_EQ(ballDX, c.ballStep);
  EXPECT_TRUE(messages.empty());

  // The backing image holds the frame: the two white lines, the bricks of
  // column 0, the score 000, the bar at its start place.
  const Raster& image = form->BackingImage();
  for (const int y : {0, 100, 300, 511}) {
    EXPECT_EQ(image.At(62, y), kWhite) << "left line at y " << y;
    EXPECT_EQ(image.At(449, y), kWhite) << "right line at y " << y;
  }
  for (int code = 1; code <= 6; ++code) {
    EXPECT_EQ(image.At(32, 16 * (code + 2) + 8), BrickFace(code)) << "code " << code;
  }
  EXPECT_EQ(image.At(200, 300), kSheetGrey);
  for (const int x : {16, 32, 48}) {
    EXPECT_EQ(image.At(x + 7, 20 + 5), kDigitCyan) << "digit at x " << x;
  }
  EXPECT_EQ(image.At(300 + 3, 480 + 1), kBarRed);
  EXPECT_EQ(image.At(300 + 66, 480 + 15), kBarRed);
  EXPECT_EQ(image.At(300 + 2, 480 + 8), kSheetGrey);

  // What the window painted: the backing image, under the score label.
  const QImage shown = form->centralWidget()->grab().toImage();
  EXPECT_EQ(shown.pixel(449, 300), kWhite);
  EXPECT_EQ(shown.pixel(32, 16 * 5 + 8), BrickFace(3));
  EXPECT_EQ(shown.pixel(20, 10), kScoreYellow);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, Form1StartTest,
    ::testing::Values(StartCase{"Enter on the title screen", false, "Form1", "4", "4", 4, 4},
                      StartCase{"Enter in a speed box", true, "Text1", "7", "5.5", 7, 6},
                      StartCase{"Enter on the panel's button", true, "Command1", "-2", " 3 ", -2,
                                3},
                      StartCase{"the menu's start", false, "", "4", "4", 4, 4},
                      StartCase{"start with typed speeds", true, "", "0", "2.5", 0, 2}),
    CaseName());

TEST_F(Form1PlayTest, GameOverShowsItsMessageThenTheTitlePictureWithThePanel) {
  OpenWindow();
  MenuItem("設定変更")->trigger();  // the panel is left open over the start
  MenuItem("ゲーム開始")->trigger();
  bool titleDuringMessage = true;
  // Put the ball below the miss line, away from the walls and the bar.
  AfterFrame(2, [this, &titleDuringMessage] {
    State().ballX = 200;
    State().ballY = 500;
    titleDuringMessage = Control("Picture2")->isVisible();
  });
  AfterFrame(6, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "確認");
  EXPECT_EQ(messages[0].text, "Game Over");
  EXPECT_FALSE(titleDuringMessage);
  EXPECT_TRUE(Control("Picture2")->isVisibleTo(form.get()));
  EXPECT_TRUE(Control("Frame1")->isVisibleTo(form.get()));
  EXPECT_FALSE(Timer("Timer1")->isActive());
  EXPECT_TRUE(Timer("Timer2")->isActive());
  EXPECT_EQ(State().stage, 1);
  EXPECT_EQ(form->FramesPresented(), 6);  // the loop went on behind the title
  EXPECT_FALSE(programEnded.has_value());
}

TEST_F(Form1PlayTest, ClosingTheWindowEndsTheLoopAfterThatFrame) {
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  int handlersWhenClosed = 0;
  AfterFrame(5, [this, &handlersWhenClosed] {
    handlersWhenClosed = form->HandlersRunning();
    form->close();
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(handlersWhenClosed, 1);  // inside the game loop's tick of Timer1
  EXPECT_EQ(form->HandlersRunning(), 0);
  EXPECT_EQ(form->FramesPresented(), 5);
  EXPECT_EQ(form->PumpEvents(), 0);
  EXPECT_FALSE(form->Ending());  // a plain close: the application quits with 0
  EXPECT_FALSE(programEnded.has_value());
}

// Key events, as the window gets them, and the polls of Left between them:
// 'p' press, 'r' release, 'R' an auto-repeated press, 't' press and release
// while a speed box has the focus, 'd' another window takes the keyboard,
// '?' a poll ('1' active, '0' not).
struct KeyCase {
  const char* name;
  std::string steps;
  std::string answers;
};

class Form1KeyTest : public Form1Test, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Form1KeyTest, PollReportsDownOrPressedSinceThePreviousPoll) {
  OpenWindow();
  QWidget other;
  std::string answers;
  for (const char step : GetParam().steps) {
    switch (step) {
      case 'p':
        QTest::keyPress(form.get(), Qt::Key_Left);
        break;
      case 'r':
        QTest::keyRelease(form.get(), Qt::Key_Left);
        break;
      case 'R': {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(form.get(), &repeat);
        break;
      }
      case 't': {
        MenuItem("設定変更")->trigger();
        QWidget* box = Control("Text1");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Left);
        break;
      }
      case 'd':
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kPatienceMs));
        break;
      case '?':
        answers += form->KeyActive(Key::Left) ? '1' : '0';
        break;
    }
  }
  EXPECT_EQ(answers, GetParam().answers);
  EXPECT_FALSE(form->KeyActive(Key::Right));
  EXPECT_FALSE(form->KeyActive(Key::Enter));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Form1KeyTest,
    ::testing::Values(KeyCase{"held across polls", "p??r?", "110"},
                      KeyCase{"pressed and released between polls counts once", "?pr??", "010"},
                      KeyCase{"auto repeat is not a press", "pr?R?", "10"},
                      KeyCase{"typing in a speed box still counts", "t??", "10"},
                      KeyCase{"a held key is released when the window loses the keyboard", "p?d??",
                              "100"}),
    CaseName());

TEST_F(Form1PlayTest, EnterStartsAGameAtTheNextTitleTick) {
  OpenWindow();
  AfterFrame(1, [this] { form->close(); });
  QTest::keyClick(form.get(), Qt::Key_Enter);  // the keypad's Enter
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(State().stage, 1);
  EXPECT_EQ(form->FramesPresented(), 1);
}

TEST_F(Form1PlayTest, ReadSpeedBoxNamesTheBoxAndItsText) {
  OpenWindow();
  Control<QLineEdit>("Text1")->setText("4.5");
  Control<QLineEdit>("Text2")->setText("1,5");
  EXPECT_EQ(form->ReadSpeedBox(SpeedBox::Text1), 4);
  try {
    form->ReadSpeedBox(SpeedBox::Text2);
    FAIL() << "read \"1,5\"";
  } catch (const GameError& error) {
    EXPECT_STREQ(error.what(), "玉速度: 「1,5」は -32768 から 32767 までの数ではありません");
  }
}

// How the player closes the message of a refused start.
enum class Close { ClickOk, TapReturn, HoldReturn };

// A start refused by a speed box's text, on the title screen and during
// play. The columns:
//   name        the case
//   phase       title: Enter pressed on the title, or with the panel open in the
//               box itself; play: "start" chosen after frame 2 of a game
//   box         the box that holds the text
//   text        what it holds
//   message     the whole message
//   close       how the player closes the message
enum class Phase { Title, TitleWithPanel, Play };
struct RefusalCase {
  const char* name;
  Phase phase;
  const char* box;
  const char* text;
  const char* message;
  Close close;
};

class Form1RefusalTest : public Form1Test, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  void SetUp() override {
    Form1Test::SetUp();
    switch (GetParam().close) {
      case Close::ClickOk:
        break;
      case Close::TapReturn:
        answer = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); };
        break;
      case Close::HoldReturn:
        // Pressed once the box has the keyboard and the window has seen
        // itself lose it, as on a desktop, where the box takes the keyboard
        // as it opens and the player sees it first: the window's own release
        // of every key at that moment is long past, and the Return still held
        // when the box has gone must not count as held down.
        answer = [this](QMessageBox& box) {
          EXPECT_TRUE(QTest::qWaitForWindowActive(&box, kPatienceMs));
          EXPECT_TRUE(QTest::qWaitFor(
              [this] {
                QCoreApplication::sendPostedEvents();
                return !form->isActiveWindow();
              },
              kPatienceMs));
          QCoreApplication::processEvents();
          QTest::keyPress(&box, Qt::Key_Return);
        };
        break;
    }
  }
};

TEST_P(Form1RefusalTest, RefusesTheStartAndEndsNothing) {
  const RefusalCase& c = GetParam();
  OpenWindow();
  auto* box = Control<QLineEdit>(c.box);
  int titleTicks = 0;
  QObject::connect(Timer("Timer2"), &QTimer::timeout, [&titleTicks] { ++titleTicks; });

  if (c.phase == Phase::Play) {
    MenuItem("ゲーム開始")->trigger();
    GameState before;
    GameState after;
    AfterFrame(2, [&] {
      box->setText(QString::fromUtf8(c.text));
      before = State();
      MenuItem("ゲーム開始")->trigger();
      after = State();
    });
    // Mended, the box gives a start like any other: one stage on.
    AfterFrame(4, [&] {
      box->setText(QStringLiteral("3"));
      MenuItem("ゲーム開始")->trigger();
    });
    AfterFrame(5, [this] { form->close(); });
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(after, before);
    EXPECT_EQ(form->FramesPresented(), 5);
    EXPECT_EQ(State().stage, 2);
    EXPECT_EQ(std::string(c.box) == "Text1" ? State().barSpeed : State().ballDX, 3);
    EXPECT_FALSE(Control("Picture2")->isVisibleTo(form.get()));
  } else {
    if (c.phase == Phase::TitleWithPanel) {
      MenuItem("設定変更")->trigger();
    }
    box->setText(QString::fromUtf8(c.text));
    const GameState before = State();
    QWidget* where = c.phase == Phase::TitleWithPanel ? static_cast<QWidget*>(box) : form.get();
    where->setFocus();
    QTest::keyClick(where, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }, kPatienceMs));
    // The title keeps looking for Enter; the Enter that closed the message
    // starts nothing, nor does one still held.
    const int ticksAtMessage = titleTicks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return titleTicks >= ticksAtMessage + 3; }, kPatienceMs));
    if (c.close == Close::HoldReturn) {
      QTest::keyRelease(form.get(), Qt::Key_Return);
    }
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(Control("Picture2")->isVisible());
    EXPECT_TRUE(Control("Frame1")->isVisible());
    EXPECT_EQ(form->focusWidget(), box);
    EXPECT_EQ(box->selectedText(), QString::fromUtf8(c.text));
    EXPECT_FALSE(Timer("Timer1")->isActive());
    EXPECT_TRUE(Timer("Timer2")->isActive());
    EXPECT_EQ(form->FramesPresented(), 0);

    // Mended, Enter in the box starts the game.
    box->setText(QStringLiteral("3"));
    AfterFrame(1, [this] { form->close(); });
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(State().stage, 1);
    EXPECT_EQ(std::string(c.box) == "Text1" ? State().barSpeed : State().ballDX, 3);
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Korrandel");
  EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
  EXPECT_FALSE(programEnded.has_value());
  EXPECT_FALSE(form->Ending());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Form1RefusalTest,
    ::testing::Values(
        RefusalCase{"letters, Enter on the title", Phase::Title, "Text2", "abc",
                    "玉速度: 「abc」は -32768 から 32767 までの数ではありません", Close::TapReturn},
        RefusalCase{"nothing, Enter in the box", Phase::TitleWithPanel, "Text1", "",
                    "バー速度: 「」は -32768 から 32767 までの数ではありません", Close::ClickOk},
        RefusalCase{"above the range, Return held to close", Phase::TitleWithPanel, "Text2",
                    "40000", "玉速度: 「40000」は -32768 から 32767 までの数ではありません",
                    Close::HoldReturn},
        RefusalCase{
            "a long text is quoted by its beginning", Phase::TitleWithPanel, "Text1",
            "1234567890abcdefghijklmnopqrstuvwxyz",
            "バー速度: 「1234567890abcdefghijklmn…」は -32768 から 32767 までの数ではありません",
            Close::TapReturn},
        RefusalCase{"an exponent during play", Phase::Play, "Text2", "1e3",
                    "玉速度: 「1e3」は -32768 から 32767 までの数ではありません", Close::TapReturn},
        RefusalCase{"full-width digits during play", Phase::Play, "Text1", "４",
                    "バー速度: 「４」は -32768 から 32767 までの数ではありません", Close::ClickOk}),
    CaseName());

// A start refused during play leaves the panel closed; the next "option"
// opens it at the box to mend.
TEST_F(Form1PlayTest, OptionAfterARefusalDuringPlayOpensAtTheRefusedBox) {
  OpenWindow();
  auto* box = Control<QLineEdit>("Text2");
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(2, [&] {
    box->setText(QStringLiteral("fast"));
    MenuItem("ゲーム開始")->trigger();
  });
  AfterFrame(3, [this] { MenuItem("設定変更")->trigger(); });
  AfterFrame(4, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(form->focusWidget(), box);
  EXPECT_EQ(box->selectedText(), QStringLiteral("fast"));
}

// The menu, opened by a click or from the keyboard, chosen with the keyboard
// (its Return belongs to the menu) and with the mouse: what the window shows
// once the title timer has looked for Enter a few times.
struct MenuCase {
  const char* name;
  std::function<void(Form1Test&)> choose;
  bool panelShown;
  std::int16_t stage;
};

class Form1MenuTest : public Form1Test, public ::testing::WithParamInterface<MenuCase> {};

// Opens メニュー with a click on the menu bar, as a player does.
QMenu* OpenMenu(Form1Test& test) {
  QMenuBar* bar = test.form->menuBar();
  auto* menu = test.form->findChild<QMenu*>(QStringLiteral("メニュー"));
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, kPatienceMs));
  return menu;
}

void ChooseWithKeys(Form1Test& test, int downs) {
  QMenu* menu = OpenMenu(test);
  for (int i = 0; i < downs; ++i) {
    QTest::keyClick(menu, Qt::Key_Down);
  }
  QTest::keyClick(menu, Qt::Key_Return);
}

// Opens メニュー from the keyboard with `opener`, F10 or Alt, then types
// `downs` times Down and Return into it.
void ChooseFromTheKeyboard(Form1Test& test, Qt::Key opener, int downs) {
  QTest::keyClick(test.form->windowHandle(), opener);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "the menu did not open";
  for (int i = 0; i < downs; ++i) {
    QTest::keyClick(menu, Qt::Key_Down);
  }
  QTest::keyClick(menu, Qt::Key_Return);
}

void ChooseWithTheMouse(Form1Test& test, const char* item) {
  QMenu* menu = OpenMenu(test);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(test.MenuItem(item)).center());
}

TEST_P(Form1MenuTest, TheKeyThatChoosesAnItemIsNotTheGamesEnter) {
  const MenuCase& c = GetParam();
  OpenWindow();
  int titleTicks = 0;
  QObject::connect(Timer("Timer2"), &QTimer::timeout, [&titleTicks] { ++titleTicks; });
  c.choose(*this);
  ASSERT_TRUE(QTest::qWaitFor([&] { return titleTicks >= 3 || !Timer("Timer2")->isActive(); },
                              kPatienceMs));
  QTest::qWait(0);
  EXPECT_EQ(Control("Frame1")->isVisible(), c.panelShown);
  EXPECT_EQ(State().stage, c.stage);
  EXPECT_EQ(Timer("Timer1")->isActive(), c.stage > 0);
  EXPECT_FALSE(form->KeyActive(Key::Enter));
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Form1MenuTest,
    ::testing::Values(
        MenuCase{"option by Down Down Return", [](Form1Test& test) { ChooseWithKeys(test, 2); },
                 true, 0},
        MenuCase{"option by a click", [](Form1Test& test) { ChooseWithTheMouse(test, "設定変更"); },
                 true, 0},
        MenuCase{"start by Down Return", [](Form1Test& test) { ChooseWithKeys(test, 1); }, false,
                 1},
        MenuCase{"option by F10 Down Return",
                 [](Form1Test& test) { ChooseFromTheKeyboard(test, Qt::Key_F10, 1); }, true, 0},
        MenuCase{"start by Alt, then Return",
                 [](Form1Test& test) { ChooseFromTheKeyboard(test, Qt::Key_Alt, 0); }, false, 1},
        MenuCase{"Return while the menu bar has the keyboard",
                 [](Form1Test& test) {
                   QMenuBar* bar = test.form->menuBar();
                   bar->setFocus();
                   QTest::keyClick(bar, Qt::Key_Return);
                 },
                 false, 0}),
    CaseName());

// Errors: each ends the program with one message naming it and exit code 1.
struct ErrorCase {
  const char* name;
  std::function<void(Form1Test&)> arrange;  // before the start
  std::function<void(Form1Test&)> inLoop;   // after frame 2, or nothing
  std::vector<const char*> messageParts;
  int frames;  // frames presented before the program ended
};

class Form1ErrorTest : public Form1Test, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(Form1ErrorTest, ShowsTheErrorAndEndsWithExitCodeOne) {
  const ErrorCase& c = GetParam();
  OpenWindow();
  if (c.arrange) {
    c.arrange(*this);
  }
  if (c.inLoop) {
    AfterFrame(2, [this, &c] { c.inLoop(*this); });
  }
  MenuItem("ゲーム開始")->trigger();
  ASSERT_TRUE(WaitUntilClosed());

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Korrandel");
  for (const char* part : c.messageParts) {
    EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8(part)))
        << messages[0].text.toStdString() << " lacks " << part;
  }
  EXPECT_EQ(programEnded, 1);
  EXPECT_EQ(form->ExitCode(), 1);
  EXPECT_EQ(form->FramesPresented(), c.frames);
  EXPECT_EQ(form->HandlersRunning(), 0);
  EXPECT_FALSE(Timer("Timer1")->isActive());
  EXPECT_FALSE(Timer("Timer2")->isActive());
}

std::string MapWithLine(int line, const std::string& text) {
  std::string map;
  for (int row = 1; row <= 33; ++row) {
    map += (row == line ? text : "0000000") + "\r\n";
  }
  return map;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, Form1ErrorTest,
    ::testing::Values(ErrorCase{"a map line of nine characters",
                                [](Form1Test& test) {
                                  test.WriteFile("men1.map", MapWithLine(12, "000000000"));
                                },
                                nullptr,
                                {"men1.map", "12"},
                                0},
                      ErrorCase{"a missing map",
                                [](Form1Test&) { QFile::remove(QStringLiteral("men1.map")); },
                                nullptr,
                                {"men1.map"},
                                0},
                      // Nested in the game loop: the loop stops with the program.
                      ErrorCase{"an overflow during play",
                                nullptr,
                                [](Form1Test& test) { test.State().ballX = 32767; },
                                {"Overflow"},
                                2}),
    CaseName());

// name: the window's setting
// runAhead: whether the next frame is played ahead
// barOnScreen: where the screen shows the bar's left edge once the frame that
//   read Right is presented
struct RunAheadCase {
  const char* name;
  bool runAhead;
  int barOnScreen;
};

class Form1RunAheadTest : public Form1Test, public ::testing::WithParamInterface<RunAheadCase> {};

TEST_P(Form1RunAheadTest, TheScreenShowsAKeyOneFrameSooner) {
  const RunAheadCase& c = GetParam();
  OpenWindow(Form1::Options{.runAhead = c.runAhead});
  MenuItem("ゲーム開始")->trigger();
  std::optional<Raster> shown4, backing4, backing5;
  QImage painted4;
  // Right goes down before frame 4, whose bar is drawn at 300 and then moves.
  AfterFrame(3, [this] { QTest::keyPress(form.get(), Qt::Key_Right); });
  AfterFrame(4, [&] {
    shown4.emplace(form->ScreenPicture());
    backing4.emplace(form->BackingImage());
    painted4 = form->centralWidget()->grab().toImage();
  });
  AfterFrame(5, [&] {
    backing5.emplace(form->BackingImage());
    form->close();
  });
  ASSERT_TRUE(WaitUntilClosed());
  ASSERT_TRUE(shown4 && backing4 && backing5);

  const Raster& expected = c.runAhead ? *backing5 : *backing4;
  int differing = 0;
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      differing += shown4->At(x, y) != expected.At(x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of the screen unlike the frame it should show";
  EXPECT_EQ(shown4->At(c.barOnScreen + 3, 481), kBarRed);
  EXPECT_EQ(shown4->At(c.barOnScreen + 1, 481), kSheetGrey);
  // The window paints what its screen image holds.
  EXPECT_EQ(painted4.pixel(c.barOnScreen + 3, 490), kBarRed);
  EXPECT_EQ(painted4.pixel(c.barOnScreen + 1, 490), kSheetGrey);
}

INSTANTIATE_TEST_SUITE_P(Settings, Form1RunAheadTest,
                         ::testing::Values(RunAheadCase{"run-ahead on", true, 304},
                                           RunAheadCase{"run-ahead off", false, 300}),
                         CaseName());

// Right pressed between frames 3 and 4 of a game, with the run-ahead on or
// off: the backing image at each frame's present, and the screen picture
// each time the field was painted between those two frames after the press.
struct AtOnceGame {
  std::vector<Raster> backing;
  std::vector<Raster> paintedBetween;
  int picturesAtOnce = 0;
};

class Form1AtOnceTest : public Form1Test {
 public:
  AtOnceGame Play(bool runAhead) {
    OpenWindow(Form1::Options{.runAhead = runAhead});
    AtOnceGame played;
    bool pressed = false;
    QObject::connect(form.get(), &Form1::framePresented, form.get(),
                     [&] { played.backing.push_back(form->BackingImage()); });
    PaintWatch watch([&] {
      if (pressed && form->FramesPresented() == 3) {
        played.paintedBetween.push_back(form->ScreenPicture());
      }
    });
    form->centralWidget()->installEventFilter(&watch);
    MenuItem("ゲーム開始")->trigger();
    AfterFrame(3, [&] {
      QTest::keyPress(form.get(), Qt::Key_Right);
      pressed = true;
    });
    AfterFrame(6, [this] { form->close(); });
    EXPECT_TRUE(WaitUntilClosed());
    played.picturesAtOnce = form->PicturesAtOnce();
    form->centralWidget()->removeEventFilter(&watch);
    form.reset();
    return played;
  }

 private:
  class PaintWatch : public QObject {
   public:
    explicit PaintWatch(std::function<void()> painted) : onPaint(std::move(painted)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        onPaint();
      }
      return QObject::eventFilter(watched, event);
    }

   private:
    std::function<void()> onPaint;
  };
};

TEST_F(Form1AtOnceTest, AKeyBetweenTwoFramesIsOnScreenBeforeTheNext) {
  const AtOnceGame without = Play(false);
  const AtOnceGame with = Play(true);
  EXPECT_EQ(without.picturesAtOnce, 0);
  EXPECT_EQ(with.picturesAtOnce, 1);
  ASSERT_EQ(with.backing.size(), without.backing.size());
  for (std::size_t frame = 0; frame < with.backing.size(); ++frame) {
    EXPECT_TRUE(with.backing[frame] == without.backing[frame])
        << "the backing image of frame " << frame + 1;
  }
  // Painted at once: what frame 5 draws, the bar at 304 after frame 4 read
  // Right.
  ASSERT_FALSE(with.paintedBetween.empty()) << "nothing painted before frame 4";
  ASSERT_GE(with.backing.size(), 5u);
  const Raster& atOnce = with.paintedBetween.back();
  EXPECT_TRUE(atOnce == with.backing[4]);
  EXPECT_EQ(atOnce.At(304 + 3, 481), kBarRed);
  EXPECT_EQ(atOnce.At(304 + 1, 481), kSheetGrey);
}

// A pause holds the picture as it was: the keys it lets go of change the
// bar's next move, but nothing shows it until the game plays on.
TEST_F(Form1Test, APauseShowsNoPictureAtOnce) {
  // Frames' ticks long enough for several frames had the game not been held.
  constexpr int kPausedTicks = 18;
  OpenWindow(Form1::Options{.runAhead = true});
  MenuItem("ゲーム開始")->trigger();
  std::optional<Raster> atPause;
  bool held = false;
  int atOnceBefore = -1;
  AfterFrame(2, [this] { QTest::keyPress(form.get(), Qt::Key_Right); });
  AfterFrame(4, [&] {
    atOnceBefore = form->PicturesAtOnce();
    QTest::keyClick(form.get(), Qt::Key_P);
    atPause.emplace(form->ScreenPicture());
    AfterFrameTicks(kPausedTicks, [&] {
      held = form->Paused() && form->ScreenPicture() == *atPause;
      form->close();
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(atOnceBefore, 1) << "Right pressed showed no picture at once";
  EXPECT_TRUE(held) << "the picture changed under the pause";
  EXPECT_EQ(form->PicturesAtOnce(), atOnceBefore);
}

}  // namespace
}  // namespace korrandel
