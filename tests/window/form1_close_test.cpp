// Closing the window while a box of the game is up: "Game Over", "２面",
// "クリア", the name question or the score table. The window closes, the boxes
// with it, and the program ends as at "exit", with exit code 0: no handler of
// the game runs any more, and the replay and the score table keep what any
// end keeps. The game's own close routes are both taken: the widget's close
// (the window's own keys and pads) and the window's, as a Wayland compositor
// closes it.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "records/score_table.h"
#include "tests/support/case_names.h"
#include "tests/window/form1_fixture.h"
#include "window/replay_folder.h"
#include "window/score_board.h"
#include "window/score_dialog.h"
#include "window/score_file.h"

namespace korrandel {
namespace {

constexpr int kDialogCheckMs = 10;

// How the window is closed.
enum class Route { Widget, Window };

// The box up as the window closes.
enum class Box { GameOver, Stage2, Clear, NameQuestion, Table, TableFromMenu };

// The columns: the name; the box; the route; the player's name the table
// holds before ("" for a first game, which asks it); the rows the table
// holds after, as name and points; the replays kept after.
struct CloseCase {
  const char* name;
  Box box;
  Route route;
  const char* player;
  std::vector<std::pair<std::string, std::int32_t>> rows;
  int replays;
};

constexpr std::int32_t kPoints = 1060;

class Form1CloseTest : public Form1Test, public ::testing::WithParamInterface<CloseCase> {
 public:
  void SetUp() override {
    Form1Test::SetUp();
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(replays.isValid());
    previousData = qgetenv("XDG_DATA_HOME");
    previousUser = qgetenv("USER");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("USER", "tester");
    // The game's boxes are the fixture's to note; this closes the window on
    // the one the case waits for, and notes every other dialog shown.
    answer = [this](QMessageBox& box) {
      shown.push_back(box.text());
      if (Awaited(box.text())) {
        CloseNow();
      } else {
        box.accept();
      }
    };
    dialogs.setInterval(kDialogCheckMs);
    QObject::connect(&dialogs, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible() || qobject_cast<QMessageBox*>(dialog)) {
        return;
      }
      const bool question = qobject_cast<QInputDialog*>(dialog) != nullptr;
      shown.push_back(question ? QStringLiteral("name") : QStringLiteral("table"));
      const Box box = GetParam().box;
      if ((question && box == Box::NameQuestion) ||
          (!question && (box == Box::Table || box == Box::TableFromMenu))) {
        CloseNow();
      } else {
        dialog->accept();
      }
    });
    dialogs.start();
  }
  void TearDown() override {
    dialogs.stop();
    Form1Test::TearDown();
    qputenv("XDG_DATA_HOME", previousData);
    qputenv("USER", previousUser);
  }

  bool Awaited(const QString& text) const {
    switch (GetParam().box) {
      case Box::GameOver:
        return text == QStringLiteral("Game Over");
      case Box::Stage2:
        return text == QStringLiteral("２面");
      case Box::Clear:
        return text == QStringLiteral("クリア");
      default:
        return false;
    }
  }

  void CloseNow() {
    closedAt = form->FramesPresented();
    shownAtClose = shown.size();
    if (GetParam().route == Route::Widget) {
      form->close();
    } else {
      form->windowHandle()->close();
    }
  }

  QTemporaryDir data;
  QTemporaryDir replays;
  QByteArray previousData;
  QByteArray previousUser;
  QTimer dialogs;
  std::vector<QString> shown;  // the boxes and dialogs shown, in order
  int closedAt = -1;           // the frames on screen as the window closed
  std::size_t shownAtClose = 0;
};

TEST_P(Form1CloseTest, TheWindowClosesAndTheProgramEndsKeepingWhatAnyEndKeeps) {
  const CloseCase& c = GetParam();
  if (*c.player != '\0') {
    ScoreTable table;
    table.player = c.player;
    ScoreFile().Update([&](ScoreTable& kept) { kept = table; });
  }
  Form1::Options options;
  options.tape.recordTo = replays.path();
  OpenWindow(options);
  if (c.box == Box::TableFromMenu) {
    MenuItem("ゲーム開始")->trigger();
    AfterFrame(2, [this] { form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger(); });
  } else {
    MenuItem("ゲーム開始")->trigger();
    AfterFrame(2, [this, &c] {
      State().scoreHundreds = kPoints / 100;
      State().scoreTens = kPoints / 10 % 10;
      if (c.box == Box::Stage2) {
        State().bricksBroken = StageClearCount(1);
      } else if (c.box == Box::Clear) {
        State().stage = 3;
        State().bricksBroken = StageClearCount(3);
      } else {
        State().ballX = 200;
        State().ballY = 500;
      }
    });
  }
  ASSERT_TRUE(WaitUntilClosed()) << "the window stayed open";
  ASSERT_GE(closedAt, 0) << "the box never showed";

  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(shown.size(), shownAtClose)
      << "a dialog showed after the window closed: " << shown.back().toStdString();
  for (QDialog* dialog : form->findChildren<QDialog*>()) {
    EXPECT_FALSE(dialog->isVisible()) << dialog->windowTitle().toStdString();
  }
  EXPECT_EQ(programEnded, 0);
  EXPECT_EQ(form->ExitCode(), 0);
  EXPECT_EQ(form->HandlersRunning(), 0) << "the game loop did not end";
  EXPECT_EQ(form->FramesPresented(), closedAt) << "a frame was played after the close";
  EXPECT_FALSE(Timer("Timer1")->isActive());
  EXPECT_FALSE(Timer("Timer2")->isActive());

  // What is kept: the game's replay as it ended or stood, its row when it
  // entered the table.
  form.reset();
  EXPECT_EQ(ReplayFolder(replays.path()).Replays().size(), c.replays);
  std::vector<std::pair<std::string, std::int32_t>> rows;
  for (const ScoreRow& row : ScoreFile().Read().rows) {
    rows.emplace_back(row.name, row.points);
  }
  std::vector<std::pair<std::string, std::int32_t>> expected = c.rows;
  for (auto& row : expected) {
    if (row.first == "{login}") {
      row.first = CleanName(ScoreBoard::LoginName().toStdString());
    }
  }
  EXPECT_EQ(rows, expected);
}

const std::vector<std::pair<std::string, std::int32_t>> kAsLogin{{"{login}", kPoints}};
const std::vector<std::pair<std::string, std::int32_t>> kAsBo{{"Bo", kPoints}};

INSTANTIATE_TEST_SUITE_P(
    Boxes, Form1CloseTest,
    ::testing::Values(
        CloseCase{"game over closed as a widget", Box::GameOver, Route::Widget, "", kAsLogin, 1},
        CloseCase{"game over closed as a window", Box::GameOver, Route::Window, "Bo", kAsBo, 1},
        CloseCase{"stage 2 closed as a widget", Box::Stage2, Route::Widget, "", {}, 1},
        CloseCase{"stage 2 closed as a window", Box::Stage2, Route::Window, "", {}, 1},
        CloseCase{"the clear closed as a widget", Box::Clear, Route::Widget, "Bo", kAsBo, 1},
        CloseCase{"the clear closed as a window", Box::Clear, Route::Window, "", kAsLogin, 1},
        CloseCase{"the name question closed as a widget", Box::NameQuestion, Route::Widget, "",
                  kAsLogin, 1},
        CloseCase{"the name question closed as a window", Box::NameQuestion, Route::Window, "",
                  kAsLogin, 1},
        CloseCase{"the table after the game closed as a widget", Box::Table, Route::Widget, "Bo",
                  kAsBo, 1},
        CloseCase{"the table after the game closed as a window", Box::Table, Route::Window, "Bo",
                  kAsBo, 1},
        CloseCase{"the table chosen in play closed as a window",
                  Box::TableFromMenu,
                  Route::Window,
                  "",
                  {},
                  1}),
    CaseName());

}  // namespace
}  // namespace korrandel
