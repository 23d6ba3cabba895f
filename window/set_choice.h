// The stage set to play, chosen on the settings panel (設定) under the two
// speed boxes: the maps the game was started on, then the user's own sets
// (~/.local/share/korrandel/sets/) and the game's own. The panel shows
// over the title, where "option" has sent any game back; the set chosen is
// given to the game (through Form1, which keeps it on the replay's tape),
// whose next map read is of that set. Reached from the keyboard with Tab from
// the speed boxes, the arrows choose.
#pragma once

#include <QComboBox>
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

#include "game/stage_set.h"

namespace korrandel {

class SetChoice : public QObject {
  Q_OBJECT

 public:
  // The choice on `panel`, at `where` on it, of `first` (the set the game was
  // started on) and the sets in the folders `places` names each time the
  // panel shows (StageSetPlaces). `choose` gives the game the set chosen.
  SetChoice(QWidget* panel, QRect where, StageSet first, std::function<QStringList()> places,
            std::function<void(StageSet)> choose);

  QComboBox* Box() const { return box; }
  // Each set offered, in the box's order.
  const std::vector<StageSet>& Sets() const { return sets; }
  // Plays the set at `index` of the box from the game's next map read.
  void Choose(int index);

 private:
  void Fill();

  QComboBox* box;
  std::function<QStringList()> places;
  std::function<void(StageSet)> choose;
  std::vector<StageSet> sets;
};

}  // namespace korrandel
