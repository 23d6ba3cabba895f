// SetsMenu: the menu 面 on the menu bar, beside メニュー and スコア: the
// stage sets to play, the one the game plays checked. The maps the game was
// started on come first (a folder given on the command line, the working
// folder's or the game's own), then the user's own sets
// (~/.local/share/korrandel/sets/) and the game's own, each by its name,
// read again each time the menu opens. Form1 owns it and gives the game the
// set chosen (keeping it on the replay's tape); the game reads its next map
// from it.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

#include "game/stage_set.h"

class QActionGroup;
class QMenu;
class QMenuBar;

namespace korrandel {

class SetsMenu : public QObject {
  Q_OBJECT

 public:
  // The menu, added at the end of `bar`, of `first` (the set the game was
  // started on) and the sets in the folders `places` names (StageSetPlaces)
  // as the menu opens. `played` tells the set the game plays, which is
  // checked; `choose` gives the game the set chosen.
  SetsMenu(QMenuBar& bar, StageSet first, std::function<QStringList()> places,
           std::function<StageSet()> played, std::function<void(StageSet)> choose);

  QMenu* Menu() const { return menu; }
  // Each set offered, in the menu's order of its items.
  const std::vector<StageSet>& Sets() const { return sets; }
  // Reads the sets again and checks the one played, as the menu does each
  // time it opens.
  void Fill();

 private:
  QMenu* menu;
  QActionGroup* items;
  StageSet first;
  std::function<QStringList()> places;
  std::function<StageSet()> played;
  std::function<void(StageSet)> choose;
  std::vector<StageSet> sets;
};

}  // namespace korrandel
