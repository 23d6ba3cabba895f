/*
 * Runs each game as a child process and pairs it with the temporary folder it works in. Start adds
 * the pair; Ended, reached from the process's signals or a failed start, drops it and the folder
 * with it.
 */
#include "editor/played_games.h"

#include <QProcess>
#include <algorithm>

namespace korrandel::editor {

PlayedGames::PlayedGames(QObject* parent) : QObject(parent) {}

PlayedGames::~PlayedGames() {
  for (Played& game : games) {
    // A QProcess gone kills its game: wait for the player to end it.
    game.process->disconnect(this);
    // With the signals cut, Ended cannot erase from the list this loop walks; -1 waits without a
    // time limit.
    game.process->waitForFinished(-1);
    delete game.process;
  }
}

bool PlayedGames::Start(const QString& program, const QStringList& arguments,
                        std::unique_ptr<QTemporaryDir> copy) {
  auto* process = new QProcess(this);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  // The path is read before the move below empties `copy`.
  process->setWorkingDirectory(copy->path());
  games.push_back({process, std::move(copy)});
  connect(process, &QProcess::finished, this, [this, process] { Ended(process); });
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) {
      Ended(process);
    }
  });
  process->start(program, arguments);
  if (!process->waitForStarted()) {
    Ended(process);
    return false;
  }
  return true;
}

void PlayedGames::Ended(QProcess* process) {
  const auto game = std::find_if(games.begin(), games.end(),
                                 [process](const Played& each) { return each.process == process; });
  // A failed start can come here twice, from errorOccurred and from Start; the second call finds
  // no entry, so ended() is sent once.
  if (game == games.end()) {
    return;
  }
  games.erase(game);
  // Deleted later because this may run inside one of the process's own signals.
  process->deleteLater();
  emit ended();
}

}  // namespace korrandel::editor
