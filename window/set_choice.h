// The stage set to play, chosen on the settings panel (設定) under the two
// speed boxes: the maps the game was started on, then the user's own sets
// (~/.local/share/korrandel/sets/) and the game's own. The panel shows
// over the title, where "option" has sent any game back, so a set chosen
// there is read from the next start on: the game reads its maps from the
// working folder, and the choice makes the set's folder the working one.
// Reached from the keyboard with Tab from the speed boxes, the arrows choose.
#pragma once

#include <QComboBox>
#include <QObject>
#include <QStringList>
#include <functional>

namespace korrandel {

class SetChoice : public QObject {
  Q_OBJECT

 public:
  // The choice on `panel`, at `where` on it, of the sets in the folders
  // `places` names each time the panel shows (StageSetPlaces).
  SetChoice(QWidget* panel, QRect where, std::function<QStringList()> places);

  QComboBox* Box() const { return box; }
  // The folder of each set offered, in the box's order.
  const QStringList& Folders() const { return folders; }
  // Plays the set at `index` of the box from the next start.
  void Choose(int index);

 private:
  void Fill();

  QComboBox* box;
  std::function<QStringList()> places;
  QStringList folders;
};

}  // namespace korrandel
