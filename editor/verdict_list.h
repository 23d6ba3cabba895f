// The verdict beside the field: how many of the set's games are won, the
// games played so far, the tie a stage leaves to the next, and the list of
// the lost games by group, each group's games under it, then the games
// won. A group or game chosen in the list shows its moment on its stage:
// where the ball got past the bar or the loop it runs, and in words.
#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QObject>
#include <QProgressBar>
#include <QString>
#include <QTabBar>
#include <QTreeWidget>

#include "editor/grid_view.h"
#include "editor/verdict_runner.h"
#include "judge/explain.h"

namespace korrandel::editor {

class VerdictList : public QObject {
  Q_OBJECT

 public:
  // Its widgets on `parent`, added to `into`; the verdict of `runner`, its
  // moments drawn on `field` at the stage `stageTabs` shows.
  VerdictList(QWidget* parent, QBoxLayout& into, const VerdictRunner& runner, GridView& field,
              QTabBar& stageTabs);

  // The games played of those the verdict needs.
  void ShowProgress(int played, int needed);
  // The verdict whole: the summary, the first tie, the list.
  void ShowVerdict();
  // The game or group chosen in the list: its moment, shown on its stage;
  // else the bricks left by the first game that did not end, when it ended
  // in the stage shown.
  void ShowGameLeft();
  // No verdict while a map does not load.
  void ShowUnjudged();

 private:
  const VerdictRunner& verdict;
  GridView& grid;
  QTabBar& stages;
  QLabel* summary = nullptr;
  QProgressBar* progress = nullptr;
  QLabel* tie = nullptr;
  QLabel* momentWords = nullptr;  // the chosen group's moment in words
  QTreeWidget* games = nullptr;
};

// The verdict's words for one game, in the language shown: its name in the
// list (the player's speeds and lateness); its result; the tie that made it
// lose, as judge::DescribeTie tells it ("" for none).
QString GameName(const judge::Job& job);
QString GameResult(const GameVerdict& game);
QString TieText(const GameVerdict& game);
// A group of lost games (judge::LostGroup): its name in the list (the stage
// and the speeds), its result with the reaction times it is lost at, and its
// moment in words.
QString GroupName(const judge::LostGroup& group);
QString GroupResult(const judge::LostGroup& group, const GameVerdict& first);
QString MomentText(const judge::LostGroup& group);

}  // namespace korrandel::editor
