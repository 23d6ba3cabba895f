// PlayedGames: the games "Play it now" started, each on its own copy of the
// set as it was then. A copy stays until its game has ended, as the game
// reads each stage's map when the stage begins; closing the editor waits for
// the games still running before their copies go. The games' own lines go
// to the editor's terminal.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class QProcess;

namespace korrandel::editor {

class PlayedGames : public QObject {
  Q_OBJECT

 public:
  explicit PlayedGames(QObject* parent = nullptr);
  // Waits for each game still running, then removes its copy.
  ~PlayedGames() override;
  PlayedGames(const PlayedGames&) = delete;
  PlayedGames& operator=(const PlayedGames&) = delete;

  // Starts `program` with `arguments` on `copy`, which is kept until the
  // game ends. False, with the copy gone, when it cannot start.
  bool Start(const QString& program, const QStringList& arguments,
             std::unique_ptr<QTemporaryDir> copy);
  // The games still running.
  int Running() const { return static_cast<int>(games.size()); }

 signals:
  // A game has ended and its copy is gone.
  void ended();

 private:
  struct Played {
    QProcess* process;
    std::unique_ptr<QTemporaryDir> copy;
  };
  void Ended(QProcess* process);

  std::vector<Played> games;
};

}  // namespace korrandel::editor
