// "Play it now": the game started beside the editor on a copy of the set as
// the author has it, at the stage chosen beside the button (the stage
// shown, unless the author chooses another). Each game has a copy of its
// own, kept until that game ends; the games started are watched
// (PlayedGames).
#pragma once

#include <QBoxLayout>
#include <QObject>
#include <QSpinBox>
#include <QString>
#include <QTabBar>

#include "editor/played_games.h"

namespace korrandel::editor {

class EditorWindow;

class PlayItNow : public QObject {
  Q_OBJECT

 public:
  // Its button and stage on `parent`, added to `into`; it plays the set of
  // `window`, at the stage `stages` shows unless another is chosen.
  PlayItNow(QWidget* parent, QBoxLayout& into, const EditorWindow& window, QTabBar& stages);

  // Starts the game on a copy of the set; said on the status line when it
  // cannot.
  void Play();
  // The game Play starts: korrandel beside the editor, unless set.
  void SetGameProgram(const QString& program) { gameProgram = program; }
  PlayedGames& Played() { return *playedGames; }

 signals:
  // Words for the status line.
  void Says(const QString& text);

 private:
  // Writes the set's maps into `to`, as they are.
  bool SaveCopy(const QString& to);

  const EditorWindow& window;
  PlayedGames* playedGames = nullptr;
  QString gameProgram;            // the games of "Play it now", each on its copy
  QSpinBox* playStage = nullptr;  // the stage "Play it now" starts at
};

}  // namespace korrandel::editor
