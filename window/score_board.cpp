#include "window/score_board.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QUuid>

#include "desktop/stage_sets.h"
#include "game/game.h"
#include "window/score_dialog.h"

namespace korrandel {

ScoreBoard::ScoreBoard(QWidget& owner, const Game& played, ScoreFile scores, QObject* parent)
    : QObject(parent), window(owner), game(played), file(std::move(scores)) {}

QMenu* ScoreBoard::AddMenu(QMenuBar& bar, std::function<void()> first) {
  QMenu* menu = bar.addMenu(tr("Scores"));
  menu->setObjectName(QStringLiteral("scoreMenu"));
  QAction* table = menu->addAction(tr("Best games"));
  table->setObjectName(QStringLiteral("scoreTable"));
  connect(table, &QAction::triggered, this, [this, first = std::move(first)] {
    first();
    ShowTable();
  });
  return menu;
}

void ScoreBoard::Happened(const PlayReport& report) {
  // At a start the speeds it read are the game's own; later reports leave
  // them to the tally. The set it plays is the one its start recorded.
  if (report.what == PlayReport::What::Start && !tally.Playing()) {
    playedSet = StageSetOf(report.game != nullptr ? report.game->set : game.Maps());
  }
  tally.Heard(report, game.state.barSpeed, game.state.ballDX);
}

void ScoreBoard::MessageBoxClosed(bool windowOpen) {
  const std::optional<EndedGame> ended = tally.TakeEnded();
  if (!ended) {
    return;
  }
  ScoreRow row;
  row.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
  row.points = ended->points;
  row.barSpeed = ended->barSpeed;
  row.ballSpeed = ended->ballSpeed;
  row.stagesCleared = ended->stagesCleared;
  row.frames = ended->frames;
  row.date = QDateTime::currentSecsSinceEpoch();
  row.set = playedSet;

  // Whether it would enter as the table stands: only then is a name asked.
  ScoreTable table = file.Read();
  ScoreTable trial = table;
  const bool entering = Enter(trial, row);
  if (entering) {
    // With the window gone, no one is there to ask: the login name stands.
    row.name = !table.player.empty() ? table.player
               : windowOpen          ? AskName().toStdString()
                                     : CleanName(LoginName().toStdString());
    bool entered = false;
    const auto enter = [&](ScoreTable& current) {
      if (current.player.empty()) {
        current.player = row.name;
      }
      entered = Enter(current, row);
      if (entered && keepReplay) {
        QStringList others;
        for (const ScoreRow& kept : current.rows) {
          if (kept.id != row.id && !kept.replay.empty()) {
            others.append(QString::fromStdString(kept.replay));
          }
        }
        row.replay = keepReplay(row, others);
        FindRow(current, row.id)->replay = row.replay;
      }
    };
    if (std::optional<ScoreTable> saved = file.Update(enter)) {
      table = std::move(*saved);
    } else {
      // Not saved (a line on standard error says why): shown all the same.
      enter(table);
    }
    if (!entered) {
      row.id.clear();
    }
  } else {
    row.id.clear();
  }
  if (!windowOpen || (!entering && !ended->won)) {
    return;
  }
  const QString points = QLocale().toString(row.points);
  QString headline;
  if (ended->won) {
    headline = row.id.empty() ? tr("Final score: %1 points").arg(points)
                              : tr("Final score: %1 points, a new row in the table").arg(points);
  } else {
    headline = tr("Game over with %1 points: a new row in the table").arg(points);
  }
  Show(table, row.id, row.set, headline);
}

void ScoreBoard::ShowTable() {
  Show(file.Read(), {}, StageSetOf(game.Maps()), tr("The best games"));
}

void ScoreBoard::Show(const ScoreTable& table, const std::string& marked, const std::string& set,
                      const QString& headline) {
  ScoreDialog dialog(table, marked, set, headline, &window);
  connect(&dialog, &ScoreDialog::renamed, this,
          [this, marked](const QString& id, const QString& name) { Rename(id, name, marked); });
  // As it closes, before anything else runs: the title may look for Enter
  // before exec() has returned.
  connect(&dialog, &QDialog::finished, this, &ScoreBoard::dialogClosed);
  dialog.exec();
}

void ScoreBoard::Rename(const QString& id, const QString& name, const std::string& marked) {
  const std::string rowId = id.toStdString();
  const std::string newName = CleanName(name.toStdString());
  file.Update([&](ScoreTable& table) {
    if (ScoreRow* row = FindRow(table, rowId)) {
      row->name = newName;
    }
    // The name of the game just ended is the player's name from now on.
    if (rowId == marked) {
      table.player = newName;
    }
  });
}

QString ScoreBoard::LoginName() {
  return qEnvironmentVariable("USER", QDir::home().dirName());
}

QString ScoreBoard::AskName() {
  const QString login = LoginName();
  QInputDialog ask(&window);
  ask.setObjectName(QStringLiteral("scoreName"));
  ask.setWindowTitle(tr("Best games"));
  ask.setLabelText(tr("Your name in the score table:"));
  ask.setTextValue(login);
  const bool given = ask.exec() == QDialog::Accepted;
  const QString name = QString::fromStdString(CleanName(ask.textValue().toStdString()));
  // Closed without a name, the login name stands.
  return given && !name.isEmpty() ? name : QString::fromStdString(CleanName(login.toStdString()));
}

}  // namespace korrandel
