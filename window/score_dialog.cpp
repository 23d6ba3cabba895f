/*
 * Shows the score table for one stage set at a time, either over all speeds or for one pair of bar
 * and ball speeds, and lets names be changed in place. The dialog works on its own copy of the
 * table: choosing a set rebuilds the list of speeds, and either choice ends in Fill(), which
 * builds the rows anew from that copy. The hidden id in each name cell ties a displayed row back
 * to its game. Edits and requests to watch a game leave as signals carrying that id, so the dialog
 * itself neither writes the score file nor plays a replay.
 */
#include "window/score_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "desktop/stage_sets.h"
#include "window/language.h"

namespace korrandel {

namespace {

constexpr int kFramesPerSecond = 60;

// Whole seconds only, the rest of the division dropped: 5430 frames give 90 seconds, shown as
// "1:30". Minutes are not carried into hours, so 3600 seconds read "60:00".
QString TimePlayed(std::int64_t frames) {
  const std::int64_t seconds = frames / kFramesPerSecond;
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Leaves out ItemIsEditable, so the table's edit triggers have no effect on these cells; Fill()
// builds the name cell by hand because it needs that flag. The item has no parent here: the table
// takes ownership when setItem() receives it.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  return item;
}

}  // namespace

// Fills the boxes and picks the opening speeds before any of their signals are connected, so these
// first changes start no handlers; the explicit Fill() near the end then shows the final choice.
ScoreDialog::ScoreDialog(ScoreTable shown, std::string markedId, std::string set,
                         const QString& headline, const QStringList& notes, QWidget* parent)
    : QDialog(parent), table(std::move(shown)), marked(std::move(markedId)) {
  setObjectName(QStringLiteral("scoreDialog"));
  setWindowTitle(tr("Best games"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(headline, this);
  title->setObjectName(QStringLiteral("scoreHeadline"));
  layout->addWidget(title);
  auto* note = new QLabel(notes.join(QLatin1Char('\n')), this);
  note->setObjectName(QStringLiteral("scoreNote"));
  note->setWordWrap(true);
  note->setVisible(!notes.isEmpty());
  layout->addWidget(note);

  // The set shown is offered even with no rows yet.
  sets = new QComboBox(this);
  sets->setObjectName(QStringLiteral("scoreSets"));
  std::vector<std::string> known = Sets(table);
  if (std::find(known.begin(), known.end(), set) == known.end()) {
    // Inserting at upper_bound keeps the list in order, which relies on Sets() returning it
    // sorted.
    known.insert(std::upper_bound(known.begin(), known.end(), set), set);
  }
  // The title is only for display; the set's own string travels as the item's data, and
  // ChosenSet() reads it back from there.
  for (const std::string& each : known) {
    sets->addItem(StageSetTitle(each), QString::fromStdString(each));
  }
  sets->setCurrentIndex(
      static_cast<int>(std::find(known.begin(), known.end(), set) - known.begin()));
  layout->addWidget(sets);

  speeds = new QComboBox(this);
  speeds->setObjectName(QStringLiteral("scoreSpeeds"));
  layout->addWidget(speeds);

  rows = new QTableWidget(0, kColumns, this);
  rows->setObjectName(QStringLiteral("scoreRows"));
  rows->setHorizontalHeaderLabels({tr("Rank"), tr("Name"), tr("Points"), tr("Stages"), tr("Time"),
                                   tr("Speeds"), tr("Date"), tr("Board")});
  rows->horizontalHeaderItem(kBoard)->setToolTip(
      tr("A tick: the shared score board played the game again and ranks it"));
  rows->verticalHeader()->hide();
  rows->setSelectionBehavior(QAbstractItemView::SelectRows);
  rows->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab goes on to the next control, as everywhere else in the table: the
  // arrows go from row to row.
  rows->setTabKeyNavigation(false);
  rows->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  rows->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  rows->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
  // Room for every column whole, in the letters' own measure, so that the
  // table grows with the window's zoom and the desktop's scale.
  constexpr int kLettersWide = 88;
  rows->setMinimumWidth(rows->fontMetrics().averageCharWidth() * kLettersWide);
  layout->addWidget(rows);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* close = buttons->button(QDialogButtonBox::Close);
  close->setDefault(true);
  close->setAutoDefault(true);
  // A Close button has the reject role, so the box emits rejected() when it is pressed. The dialog
  // still ends through finished(), which ScoreBoard passes on as dialogClosed.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  layout->addWidget(buttons);

  SetChosen();
  // The marked row's own speeds when its set's table over all has no room
  // for it.
  const auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                [this](const ScoreRow& r) { return r.id == marked; });
  if (row != table.rows.end() && row->set == set) {
    const std::vector<ScoreRow> best = BestOverall(table, set);
    const bool overall =
        std::any_of(best.begin(), best.end(), [this](const ScoreRow& r) { return r.id == marked; });
    if (!overall) {
      const std::vector<SpeedPair> pairs = SpeedPairs(table, set);
      const auto at =
          std::find(pairs.begin(), pairs.end(), SpeedPair{row->barSpeed, row->ballSpeed});
      // One more than the pair's place, because entry 0 is "All speeds": the third pair, at place
      // 2, is entry 3.
      speeds->setCurrentIndex(static_cast<int>(at - pairs.begin()) + 1);
    }
  }
  connect(sets, &QComboBox::currentIndexChanged, this, &ScoreDialog::SetChosen);
  connect(speeds, &QComboBox::currentIndexChanged, this, &ScoreDialog::Fill);
  connect(rows, &QTableWidget::itemChanged, this, &ScoreDialog::NameEdited);
  Fill();
  close->setFocus();
}

// The early return matters for the connection below: made twice, it would ask for the replay twice
// on one double click.
void ScoreDialog::OfferReplays() {
  if (replaysOffered) {
    return;
  }
  replaysOffered = true;
  // Return on a row reaches the table before the dialog's default button.
  rows->installEventFilter(this);
  connect(rows, &QTableWidget::cellDoubleClicked, this, [this](int at, int column) {
    // The name's double click changes the name.
    if (column != kName) {
      AskToWatch(at);
    }
  });
}

bool ScoreDialog::eventFilter(QObject* watched, QEvent* event) {
  // A name being changed has its own editor, which takes its Return.
  if (watched == rows && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that one is masked out before checking that no
    // modifier is held.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && rows->currentRow() >= 0) {
      // A held key's repeats ask for nothing, but they are still consumed below; passed on, they
      // could reach the default Close button.
      if (!key->isAutoRepeat()) {
        AskToWatch(rows->currentRow());
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ScoreDialog::AskToWatch(int at) {
  const QTableWidgetItem* name = rows->item(at, kName);
  if (name != nullptr) {
    emit watchAsked(name->data(kIdRole).toString());
  }
}

std::string ScoreDialog::ChosenSet() const {
  return sets->currentData().toString().toStdString();
}

// Clearing and refilling the box changes its current index, which would run Fill() on a half-built
// list. The blocker holds those signals back, and the single Fill() at the end does the work. A
// new set therefore starts at "All speeds".
void ScoreDialog::SetChosen() {
  const QSignalBlocker quiet(speeds);
  speeds->clear();
  speeds->addItem(tr("All speeds"));
  for (const SpeedPair& pair : SpeedPairs(table, ChosenSet())) {
    // The pair is kept as a QPoint, bar speed in x and ball speed in y. "All speeds" carries no
    // data, and Fill() tells it apart by that invalid QVariant.
    speeds->addItem(tr("Bar speed %1, ball speed %2").arg(pair.first).arg(pair.second),
                    QVariant::fromValue(QPoint(pair.first, pair.second)));
  }
  speeds->setCurrentIndex(0);
  Fill();
}

// Setting items and changing their data or font emits itemChanged, as a player's edit does. The
// `filling` flag makes NameEdited() ignore these, so a refill is not reported as a series of
// renames.
void ScoreDialog::Fill() {
  filling = true;
  const QVariant pair = speeds->currentData();
  const std::string set = ChosenSet();
  const std::vector<ScoreRow> best = pair.isValid()
                                         ? BestAt(table, set,
                                                  {static_cast<std::int16_t>(pair.toPoint().x()),
                                                   static_cast<std::int16_t>(pair.toPoint().y())})
                                         : BestOverall(table, set);
  rows->clearContents();
  rows->setRowCount(static_cast<int>(best.size()));
  const QLocale locale = LocaleShown();
  for (int at = 0; at < static_cast<int>(best.size()); ++at) {
    const ScoreRow& row = best[static_cast<std::size_t>(at)];
    // An empty `marked` means no row is to stand out, as when the table is opened from its menu.
    const bool isMarked = !marked.empty() && row.id == marked;
    auto* rank = Cell(locale.toString(at + 1), Qt::AlignRight);
    rank->setData(kMarkedRole, isMarked);
    rows->setItem(at, kRank, rank);
    auto* name = new QTableWidgetItem(QString::fromStdString(row.name));
    name->setData(kIdRole, QString::fromStdString(row.id));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    rows->setItem(at, kName, name);
    auto* points = Cell(QString(), Qt::AlignRight);
    points->setData(Qt::DisplayRole, row.points);
    rows->setItem(at, kPoints, points);
    rows->setItem(at, kStages, Cell(locale.toString(row.stagesCleared), Qt::AlignRight));
    rows->setItem(at, kTime, Cell(TimePlayed(row.frames), Qt::AlignRight));
    rows->setItem(
        at, kSpeeds,
        Cell(QStringLiteral("%1 / %2").arg(row.barSpeed).arg(row.ballSpeed), Qt::AlignHCenter));
    rows->setItem(
        at, kDate,
        Cell(locale.toString(QDateTime::fromSecsSinceEpoch(row.date), QLocale::ShortFormat)));
    auto* board = Cell(row.board == BoardMark::kVerified  ? QString::fromUtf16(kVerifiedMark)
                       : row.board == BoardMark::kRefused ? QString::fromUtf16(kRefusedMark)
                                                          : QString(),
                       Qt::AlignHCenter);
    rows->setItem(at, kBoard, board);
    if (row.board != BoardMark::kNone) {
      const QString tip = row.board == BoardMark::kVerified
                              ? tr("The score board played this game again and ranks it")
                              : tr("The score board refused this game: %1")
                                    .arg(QString::fromStdString(row.boardReason));
      // Needs every column's item in place, since item() returns null for an empty cell; hence it
      // follows the last setItem() of the row.
      for (int column = 0; column < kColumns; ++column) {
        rows->item(at, column)->setToolTip(tip);
      }
    }
    if (isMarked) {
      for (int column = 0; column < kColumns; ++column) {
        QTableWidgetItem* item = rows->item(at, column);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      rows->setCurrentCell(at, kName);
    }
  }
  filling = false;
}

// Updates the dialog's copy as well as emitting the signal: without that, the next change of set
// or speeds would bring the old name back. ScoreBoard::Rename() receives the signal and writes the
// name to the file.
void ScoreDialog::NameEdited(QTableWidgetItem* item) {
  if (filling || item->column() != kName) {
    return;
  }
  const std::string id = item->data(kIdRole).toString().toStdString();
  const std::string name = CleanName(item->text().toStdString());
  if (ScoreRow* row = FindRow(table, id)) {
    row->name = name;
  }
  emit renamed(QString::fromStdString(id), QString::fromStdString(name));
}

}  // namespace korrandel
