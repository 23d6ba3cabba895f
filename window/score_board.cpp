#include "window/score_board.h"

#include <pwd.h>
#include <unistd.h>
#include <QAction>
#include <QDateTime>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QUuid>
#include <algorithm>
#include <vector>

#include "desktop/stage_sets.h"
#include "game/game.h"
#include "window/language.h"
#include "window/score_dialog.h"

namespace korrandel {

ScoreBoard::ScoreBoard(QWidget& owner, const Game& played, ScoreFile scores, QObject* parent)
    : QObject(parent), window(owner), game(played), file(std::move(scores)) {}

ScoreBoard::~ScoreBoard() {
  tally.TitleShown();
  KeepBoardWords();
}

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
  tally.Heard(report);
}

void ScoreBoard::MessageBoxClosed(const std::function<bool()>& windowOpen) {
  const std::optional<EndedGame> ended = tally.TakeEnded();
  if (!ended) {
    return;
  }
  KeepBoardWords();
  ScoreRow row;
  row.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
  row.points = ended->points;
  row.barSpeed = ended->barSpeed;
  row.ballSpeed = ended->ballSpeed;
  row.stagesCleared = ended->stagesCleared;
  row.frames = ended->frames;
  row.date = QDateTime::currentSecsSinceEpoch();
  row.set = StageSetOfGame(ended->set, ended->maps);

  // Whether it would enter as the table stands: only then is a name asked.
  QString damage;
  ScoreTable table = file.Read(&damage);
  NoteDamage(damage);
  ScoreTable trial = table;
  const bool entering = Enter(trial, row);
  QString unsaved;
  if (entering) {
    // With the window gone, no one is there to ask: the login name stands.
    row.name = !table.player.empty() ? table.player
               : windowOpen()        ? AskName().toStdString()
                                     : CleanName(LoginName().toStdString());
    bool entered = false;
    // `kept`: the row goes into the file, and its replay with it.
    const auto enter = [&](ScoreTable& current, bool kept) {
      if (current.player.empty()) {
        current.player = row.name;
      }
      entered = Enter(current, row);
      if (entered && kept && keepReplay) {
        QStringList others;
        for (const ScoreRow& other : current.rows) {
          if (other.id != row.id && !other.replay.empty()) {
            others.append(QString::fromStdString(other.replay));
          }
        }
        row.replay = keepReplay(row, others);
        FindRow(current, row.id)->replay = row.replay;
      }
    };
    damage.clear();
    if (std::optional<ScoreTable> saved =
            file.Update([&](ScoreTable& current) { enter(current, true); }, &unsaved, &damage)) {
      table = std::move(*saved);
    } else {
      // Not kept: shown all the same, the window saying why.
      enter(table, false);
    }
    NoteDamage(damage);
    if (!entered) {
      row.id.clear();
    }
  } else {
    row.id.clear();
  }
  // The window closed meanwhile (during the name question, say): the row is
  // kept, and nothing more is shown.
  if (!windowOpen() || (!entering && !ended->won)) {
    return;
  }
  const QString points = LocaleShown().toString(row.points);
  const bool kept = !row.id.empty() && unsaved.isEmpty();
  QString headline;
  if (ended->won) {
    headline = kept ? tr("Final score: %1 points, a new row in the table").arg(points)
                    : tr("Final score: %1 points").arg(points);
  } else {
    headline = kept ? tr("Game over with %1 points: a new row in the table").arg(points)
                    : tr("Game over with %1 points").arg(points);
  }
  QStringList notes;
  if (!row.id.empty() && !unsaved.isEmpty()) {
    notes.append(tr("This game could not be kept in the score table: %1.").arg(unsaved));
  }
  Show(table, row.id, row.set, headline, notes);
}

void ScoreBoard::ShowTable() {
  QString damage;
  const ScoreTable table = file.Read(&damage);
  NoteDamage(damage);
  // The set of the game in play, else the one a start would play now.
  const std::string set = tally.Playing()
                              ? StageSetOfGame(game.Record().set, game.Record().maps)
                              : StageSetOfGame(game.Maps(), DigestMaps(game.Maps().folder));
  Show(table, {}, set, tr("The best games"), {});
}

void ScoreBoard::TitleShown() {
  tally.TitleShown();
  KeepBoardWords();
}

void ScoreBoard::KeepBoardWords() {
  std::vector<BoardWord> heard;
  heard.swap(heardInPlay);
  for (const BoardWord& word : heard) {
    MarkGame(word.replay, word.verified, word.reason);
  }
}

void ScoreBoard::MarkGame(const QString& replay, bool verified, const QString& reason) {
  if (replay.isEmpty()) {
    return;
  }
  if (tally.Playing()) {
    heardInPlay.push_back({replay, verified, reason});
    return;
  }
  const BoardMark mark = verified ? BoardMark::kVerified : BoardMark::kRefused;
  // Read first, so that a game gone from the table writes nothing. A
  // damaged file is mended by either, and said in the next table.
  QString damage;
  ScoreTable table = file.Read(&damage);
  NoteDamage(damage);
  if (!MarkBoard(table, replay.toStdString(), mark, reason.toStdString())) {
    return;
  }
  damage.clear();
  file.Update(
      [&](ScoreTable& current) {
        MarkBoard(current, replay.toStdString(), mark, reason.toStdString());
      },
      nullptr, &damage);
  NoteDamage(damage);
}

void ScoreBoard::NoteDamage(const QString& damage) {
  if (!damage.isEmpty() && !damages.contains(damage)) {
    damages.append(damage);
  }
}

void ScoreBoard::Show(const ScoreTable& table, const std::string& marked, const std::string& set,
                      const QString& headline, QStringList notes) {
  // What the file went through since a table was last shown, said once.
  notes = damages + notes;
  damages.clear();
  ScoreDialog dialog(table, marked, set, headline, notes, &window);
  connect(&dialog, &ScoreDialog::renamed, this,
          [this, marked](const QString& id, const QString& name) { Rename(id, name, marked); });
  // As it closes, before anything else runs: the title may look for Enter
  // before exec() has returned.
  connect(&dialog, &QDialog::finished, this, &ScoreBoard::dialogClosed);
  if (fitDialog) {
    fitDialog(dialog);
  }
  if (watchReplay) {
    dialog.OfferReplays();
    connect(&dialog, &ScoreDialog::watchAsked, this, [this, &dialog](const QString& id) {
      const std::vector<ScoreRow>& shown = dialog.Table().rows;
      const auto row = std::find_if(shown.begin(), shown.end(), [&id](const ScoreRow& each) {
        return each.id == id.toStdString();
      });
      if (row != shown.end()) {
        // A copy: the row stays as it was while its game plays.
        watchReplay(ScoreRow(*row), dialog);
      }
    });
  }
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
  if (const passwd* account = ::getpwuid(::getuid())) {
    const QString name = AccountName(account->pw_name, account->pw_gecos);
    if (!name.isEmpty()) {
      return name;
    }
  }
  // An account the system does not list (a container's, say).
  return qEnvironmentVariable("USER");
}

QString ScoreBoard::AccountName(const QByteArray& login, const QByteArray& gecos) {
  const qsizetype comma = gecos.indexOf(',');
  const QString full = QString::fromLocal8Bit(comma < 0 ? gecos : gecos.left(comma));
  return full.trimmed().isEmpty() ? QString::fromLocal8Bit(login).trimmed() : full.trimmed();
}

QString ScoreBoard::AskName() {
  const QString login = LoginName();
  QInputDialog ask(&window);
  ask.setObjectName(QStringLiteral("scoreName"));
  ask.setWindowTitle(tr("Best games"));
  ask.setLabelText(tr("Your name in the score table:"));
  ask.setTextValue(login);
  if (fitDialog) {
    fitDialog(ask);
  }
  const bool given = ask.exec() == QDialog::Accepted;
  const QString name = QString::fromStdString(CleanName(ask.textValue().toStdString()));
  // Closed without a name, the login name stands.
  return given && !name.isEmpty() ? name : QString::fromStdString(CleanName(login.toStdString()));
}

}  // namespace korrandel
