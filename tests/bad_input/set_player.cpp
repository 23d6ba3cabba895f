// set_player: the whole program, run exactly as main() runs it, with a
// player who chooses a stage set on the menu 面 at one moment of a session and loses each game with
// Left held: the ball falls beside the bar. It answers every message box with OK and sends the
// score table and its name question away, or, told to, ends the program with SIGTERM as the score
// table of its last game comes up.
//
// Usage: set_player <when> <set> <end> [<the program's own options>...]
//   when  none    one game on the set the command line gives
//         first   the set chosen on the menu before the first game
//         mid     a game begun, the set chosen in play (which sends the
//                 game back to the title as "option" does), a game
//         after   a game lost, the set chosen, a game
//   set   the name of the set to choose on the menu
//   end   close   the window closed once the last game is in the table
//         kill    SIGTERM as the last game's score table shows
// Output, one line each, fields split by tabs:
//   over <points>                   at each "Game Over", the game's true points
//   kept <file name>                for each replay written
//   row <points> <set> <replay>     each row of the window's score table, at the end
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "window/form1.h"
#include "window/run_korrandel.h"
#include "window/score_board.h"
#include "window/score_dialog.h"

namespace {

constexpr int kCheckMs = 10;           // how often the player looks at the window
constexpr int kFramesIntoGame = 30;    // "mid": the frames played before "option"
constexpr int kMostFrames = 60 * 120;  // a session that goes on longer is closed

void Print(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// Where the session stands, step by step.
enum class Step { Begin, Playing, Over, Choosing, LastGame, LastOver, Done };

class Player : public QObject {
 public:
  Player(korrandel::Form1& window, QString whenChosen, QString chosenSet, bool killAtTable)
      : QObject(&window),
        form(window),
        when(std::move(whenChosen)),
        set(std::move(chosenSet)),
        kill(killAtTable) {
    connect(&form.Replays(), &korrandel::GameTape::kept, this,
            [](const QString& name) { Print(QStringLiteral("kept\t%1").arg(name)); });
    connect(&form, &korrandel::Form1::framePresented, this, [this] { FramePlayed(); });
    connect(&look, &QTimer::timeout, this, [this] { Look(); });
    look.start(kCheckMs);
  }

 private:
  // A new game from the title: Enter, and Left held to lose it.
  void StartAGame() {
    QTest::keyClick(&form, Qt::Key_Return);
    QTest::keyPress(&form, Qt::Key_Left);
  }
  // Chooses the set's item on 面, which holds the sets there were as the
  // window opened.
  void ChooseTheSet() {
    auto* menu = form.findChild<QMenu*>(QStringLiteral("setsMenu"));
    auto* item = menu->findChild<QAction*>(QStringLiteral("set ") + set);
    if (item == nullptr) {
      Print(QStringLiteral("no set\t%1").arg(set));
      form.close();
      return;
    }
    item->trigger();
  }
  bool Idle() const {
    return QApplication::activeModalWidget() == nullptr &&
           form.TheGame().Phase() == korrandel::GamePhase::Title;
  }
  void PrintRows() const {
    korrandel::ScoreFile table = form.Scores().File();
    for (const korrandel::ScoreRow& row : table.Read().rows) {
      Print(QStringLiteral("row\t%1\t%2\t%3")
                .arg(row.points)
                .arg(QString::fromStdString(row.set), QString::fromStdString(row.replay)));
    }
  }

  void FramePlayed() {
    if (form.FramesPresented() >= kMostFrames) {
      form.close();
    }
    if (step == Step::Playing && when == QStringLiteral("mid") &&
        form.TheGame().Phase() == korrandel::GamePhase::InPlay &&
        ++framesInGame == kFramesIntoGame) {
      // Posted: the menu's command runs between frames, as a click does.
      QTimer::singleShot(0, this, [this] {
        QTest::keyRelease(&form, Qt::Key_Left);
        ChooseTheSet();
        StartAGame();
        step = Step::LastGame;
      });
    }
  }

  void Look() {
    auto* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && box->isVisible()) {
      if (box->text() == QStringLiteral("Game Over")) {
        Print(QStringLiteral("over\t%1").arg(form.TheGame().Points()));
        step = step == Step::LastGame ? Step::LastOver : Step::Over;
      }
      box->button(QMessageBox::Ok)->click();
      return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal); dialog != nullptr && dialog->isVisible()) {
      if (kill && step == Step::LastOver && qobject_cast<korrandel::ScoreDialog*>(dialog)) {
        PrintRows();
        std::raise(SIGTERM);
      }
      dialog->reject();
      return;
    }
    switch (step) {
      case Step::Begin:
        if (when == QStringLiteral("first")) {
          ChooseTheSet();
        }
        StartAGame();
        step = when == QStringLiteral("none") || when == QStringLiteral("first") ? Step::LastGame
                                                                                 : Step::Playing;
        break;
      case Step::Over:
        // "after": once the lost game is in the table and the title is back.
        if (Idle()) {
          ChooseTheSet();
          StartAGame();
          step = Step::LastGame;
        }
        break;
      case Step::LastOver:
        if (Idle()) {
          PrintRows();
          step = Step::Done;
          form.close();
        }
        break;
      default:
        break;
    }
  }

  korrandel::Form1& form;
  QString when;
  QString set;
  bool kill;
  Step step = Step::Begin;
  int framesInGame = 0;
  QTimer look;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <when> <set> <end> [options]\n", argv[0]);
    return 2;
  }
  const QString when = QString::fromLocal8Bit(argv[1]);
  const QString set = QString::fromLocal8Bit(argv[2]);
  const bool kill = std::string(argv[3]) == "kill";
  // The program's command line: its name, then the options after the player's.
  std::vector<char*> programArgv{argv[0]};
  programArgv.insert(programArgv.end(), argv + 4, argv + argc);
  programArgv.push_back(nullptr);
  int programArgc = argc - 3;
  return korrandel::RunKorrandel(programArgc, programArgv.data(), [&](korrandel::Form1& form) {
    new Player(form, when, set, kill);
  });
}
