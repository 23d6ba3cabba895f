// One stage of the set drawn as the game draws it: each cell copied out of
// the game's own sprite sheet at the game's own place on the 512 by 512
// field, with the two white boundary lines. Cells the game never draws (codes
// 7 to 9, solid but unseen) are hatched so the author sees them; the cells
// that hold what the stage before left are outlined in dotted blue, and the
// bricks a game of the verdict left in red. The moment a game of the verdict
// was lost at is drawn over it: the ball's last second and where it crossed
// the bar's line, what the bar could reach, and the brick or wall that sent
// it there; or the loop of a stage that never ends. A press or a drag draws
// with the chosen code.
#pragma once

#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "editor/stage_text.h"
#include "judge/explain.h"
#include "judge/playthrough.h"

namespace korrandel::editor {

class GridView : public QWidget {
  Q_OBJECT

 public:
  explicit GridView(QWidget* parent = nullptr);

  // The stage's grid as the game loads it (editor::Grids), and the cells of
  // it that the stage before left there (StageText::Carried), by map line and
  // character (from 1).
  void Show(const FieldMap& stage, const std::vector<judge::Playthrough::Cell>& carried);
  // The bricks to outline, by map line and character (from 1); none when
  // empty.
  void MarkLeft(const std::vector<judge::Playthrough::Cell>& cells);

  // The cells a mend would change, outlined in green; none when empty.
  void MarkMended(const std::vector<judge::Playthrough::Cell>& cells);

  // A note drawn over the bar's lines, where the ball begins the stage: the
  // tie to the stage before; none when empty.
  void ShowNote(const QString& text);

  // The moment a game was lost at (judge::Explain), drawn over the stage;
  // none when empty.
  void ShowMoment(const std::optional<judge::Explanation>& moment);
  const std::optional<judge::Explanation>& Moment() const { return why; }

  QSize sizeHint() const override;
  // The cell under a point of the widget, or false outside the map's lines.
  static bool CellAt(QPoint point, int& col, int& row);

 signals:
  // A press (`begun`) or a drag reached the cell.
  void CellTouched(int col, int row, bool begun);
  void StrokeEnded();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage sprites;
  FieldMap shown{};
  std::vector<judge::Playthrough::Cell> carriedCells;
  std::vector<judge::Playthrough::Cell> left;
  QString note;
  std::vector<judge::Playthrough::Cell> mended;
  std::optional<judge::Explanation> why;
  int lastCol = -1;
  int lastRow = -1;
};

// The picture of a cell code as the palette shows it.
QImage CellPicture(std::int16_t code);

}  // namespace korrandel::editor
