// ScoreDialog: the score table on screen, one stage set's at a time, the set
// chosen at the top. The best ten of the set over all speeds, or those of
// one pair of speeds chosen below the set, with each row's rank, name,
// points, stages cleared, time played, speeds, date and what the shared
// score board said of its game: a tick once it verified the game, a cross
// once it refused it, with why as the whole row's tip. The row of the game
// just ended, if any, is marked (bold, and the current row). A row's name can
// be changed in place (a double click, F2, or typing over it); the change is
// handed on at once to be saved. Below the headline, a line for each thing
// the player should know of the file: a damaged file set aside, a game that
// could not be kept. Return, Escape or the button close it; offered replays
// (OfferReplays), Return on a row, or a double click on it beside its name,
// asks to watch the row's game again.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <string>

#include "records/score_table.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace korrandel {

class ScoreDialog : public QDialog {
  Q_OBJECT

 public:
  // Columns of the rows.
  enum Column { kRank, kName, kPoints, kStages, kTime, kSpeeds, kDate, kBoard, kColumns };
  // What the board's column shows of a game it verified, and of one it
  // refused.
  static constexpr const char16_t* kVerifiedMark = u"\u2713";
  static constexpr const char16_t* kRefusedMark = u"\u2717";
  // Item data of the rank cell: whether the row is the marked one.
  static constexpr int kMarkedRole = Qt::UserRole;
  // Item data of the name cell: the row's id.
  static constexpr int kIdRole = Qt::UserRole + 1;

  // Shows `table` under `headline` and the lines `notes` at the set `set`,
  // with the row of id `marked` (if any, of that set) marked; its speeds are
  // chosen first when that row is not among the set's best ten over all.
  ScoreDialog(ScoreTable table, std::string marked, std::string set, const QString& headline,
              const QStringList& notes, QWidget* parent);

  // Return on a row, or a double click on it beside its name, asks to
  // watch it (`watchAsked`).
  void OfferReplays();
  // The table as shown, names changed here included.
  const ScoreTable& Table() const { return table; }

 signals:
  // The player changed the name of the row of `id`.
  void renamed(const QString& id, const QString& name);
  // The player asked to watch the game of the row of `id` again.
  void watchAsked(const QString& id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Asks to watch the game of the table's row `at`.
  void AskToWatch(int at);
  // The set chosen: its pairs of speeds in the speeds box, then its rows.
  void SetChosen();
  std::string ChosenSet() const;
  void Fill();
  void NameEdited(QTableWidgetItem* item);

  ScoreTable table;
  std::string marked;
  QComboBox* sets = nullptr;
  QComboBox* speeds = nullptr;
  QTableWidget* rows = nullptr;
  bool filling = false;
  bool replaysOffered = false;
};

}  // namespace korrandel
