// Form1 at play: the menu commands and the panel's button, games started by
// Enter and by "start", a Game Over, the key poll, closing the window during
// play, and errors that end the program.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "game/game_error.h"
#include "tests/support/case_names.h"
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
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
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
    const std::string message = error.what();
    EXPECT_NE(message.find("玉速度"), std::string::npos) << message;
    EXPECT_NE(message.find("\"1,5\""), std::string::npos) << message;
  }
}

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
    ::testing::Values(
        ErrorCase{"a map line of nine characters",
                  [](Form1Test& test) { test.WriteFile("men1.map", MapWithLine(12, "000000000")); },
                  nullptr,
                  {"men1.map", "12"},
                  0},
        ErrorCase{"a missing map",
                  [](Form1Test&) { QFile::remove(QStringLiteral("men1.map")); },
                  nullptr,
                  {"men1.map"},
                  0},
        ErrorCase{"a speed box that is not a number",
                  [](Form1Test& test) { test.Control<QLineEdit>("Text1")->setText("x"); },
                  nullptr,
                  {"バー速度", "\"x\""},
                  0},
        // Nested in the game loop: the loop stops with the program.
        ErrorCase{"a bad speed at a start during play",
                  nullptr,
                  [](Form1Test& test) {
                    test.Control<QLineEdit>("Text2")->setText("");
                    test.MenuItem("ゲーム開始")->trigger();
                  },
                  {"玉速度", "\"\""},
                  2}),
    CaseName());

}  // namespace
}  // namespace korrandel
