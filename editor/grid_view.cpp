/*
 * Draws one stage's grid in a widget of fixed size and turns mouse strokes over it into cell
 * signals. The setters store what to show and ask for a repaint; paintEvent later draws everything
 * anew in layers: cells, boundary lines, outlines, the moment of a lost game and last the note,
 * each over what came before. The mouse handlers share lastCol and lastRow: a press sets them, a
 * move to another cell updates them and a release ends the stroke. A stroke changes no cell here:
 * the new drawing appears when Show is called with the changed grid.
 */
#include "editor/grid_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "assets/pictures.h"
#include "field/field.h"
#include "play/play.h"

namespace korrandel::editor {

namespace {

// The map's lines as drawn: line 33 lies below the field, one cell high.
constexpr int kViewHeight = kMapLines * kCellHeight;

// The sheet is loaded on the first call and shared afterwards, so painting a whole grid does not
// load the resource again for each cell.
const QImage& SpriteSheet() {
  static const QImage sheet(kSpriteSheetResource);
  return sheet;
}

}  // namespace

QImage CellPicture(std::int16_t code) {
  QImage picture(kCellWidth, kCellHeight, QImage::Format_RGB32);
  QPainter painter(&picture);
  // A code past the end of the table has no place on the sheet and takes the empty cell's picture.
  const int x = code < static_cast<int>(kCellSpriteX.size())
                    ? kCellSpriteX[static_cast<std::size_t>(code)]
                    : kEmptyCellSpriteX;
  painter.drawImage(0, 0, SpriteSheet(), x, kCellSpriteY, kCellWidth, kCellHeight);
  // A solid code past the table would look just like an empty cell, so it is hatched and numbered.
  // If the table held 7 entries, a solid code 8 would get the empty picture with the hatching and
  // an 8 over it.
  if (IsSolid(code) && code >= static_cast<int>(kCellSpriteX.size())) {
    painter.fillRect(picture.rect(), QBrush(Qt::gray, Qt::BDiagPattern));
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(code));
  }
  return picture;
}

GridView::GridView(QWidget* parent) : QWidget(parent), sprites(SpriteSheet()) {
  setFixedSize(sizeHint());
  // Without tracking, Qt sends move events just while a button is held, which is all that a stroke
  // needs.
  setMouseTracking(false);
}

void GridView::Show(const FieldMap& stage, const std::vector<judge::Playthrough::Cell>& carried) {
  shown = stage;
  carriedCells = carried;
  update();
}

void GridView::MarkLeft(const std::vector<judge::Playthrough::Cell>& cells) {
  left = cells;
  update();
}

void GridView::MarkMended(const std::vector<judge::Playthrough::Cell>& cells) {
  mended = cells;
  update();
}

void GridView::ShowMoment(const std::optional<judge::Explanation>& moment) {
  why = moment;
  update();
}

namespace {

// The ball's middle, where its path is drawn.
QPointF BallMiddle(const judge::Playthrough::Frame& frame) {
  return {frame.ballX + kBallSize / 2.0, frame.ballY + kBallSize / 2.0};
}

// Joins the ball's middles in frame order. With `closed`, the first point is added again at the
// end, so that the line returns to its start. No frames draw nothing, which also keeps front() and
// back() off an empty list.
void DrawPath(QPainter& painter, const std::vector<judge::Playthrough::Frame>& frames,
              const QColor& colour, bool closed) {
  if (frames.empty()) {
    return;
  }
  QPolygonF path;
  for (const judge::Playthrough::Frame& frame : frames) {
    path << BallMiddle(frame);
  }
  if (closed) {
    path << path.front();
  }
  painter.setPen(QPen(colour, 2));
  painter.drawPolyline(path);
  // Where the ball ends: its square.
  painter.drawRect(QRectF(frames.back().ballX, frames.back().ballY, kBallSize, kBallSize));
}

// The moment of a lost game: its path, the bar's reach and the ball's
// crossing of the bar's line, and what sent it there.
void DrawMoment(QPainter& painter, const judge::Explanation& why) {
  const QColor sender(255, 160, 0);
  painter.setPen(QPen(sender, 3));
  switch (why.sentBy) {
    case judge::Playthrough::Turn::By::Brick:
      // Lines and characters of a brick count from 1, pixels from 0: character 3 begins at 2 *
      // kCellWidth. The inset of 1 keeps most of the thick outline inside the cell.
      painter.drawRect((why.brick.character - 1) * kCellWidth + 1,
                       (why.brick.line - 1) * kCellHeight + 1, kCellWidth - 2, kCellHeight - 2);
      break;
    case judge::Playthrough::Turn::By::LeftWall:
      painter.drawLine(kLeftWall, 0, kLeftWall, kBarStartY);
      break;
    case judge::Playthrough::Turn::By::RightWall:
      painter.drawLine(kRightWall, 0, kRightWall, kBarStartY);
      break;
    case judge::Playthrough::Turn::By::Top:
      painter.drawLine(kLeftWall, kTop, kRightWall, kTop);
      break;
    case judge::Playthrough::Turn::By::Nothing:
      break;
  }
  if (why.kind == judge::Explanation::Kind::Endless) {
    // A loop, when there is one, is drawn closed; without one the path stands in for it and stays
    // open.
    DrawPath(painter, why.loop.empty() ? why.path : why.loop, Qt::cyan, !why.loop.empty());
    return;
  }
  // Kinds other than Endless and Missed show just the brick or wall marked above.
  if (why.kind != judge::Explanation::Kind::Missed) {
    return;
  }
  // The bar's line, and the stretch of it the bar could cover.
  painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
  painter.drawLine(kLeftWall, kBarStartY, kRightWall, kBarStartY);
  // The bar's positions are its left edges, so its width is added to the rightmost one: from 100
  // to 200, the stretch is 100 pixels plus the bar's width.
  painter.fillRect(
      QRect(why.barLeftmost, kBarStartY, why.barRightmost + kBarWidthSeenByBall - why.barLeftmost,
            kBarHeightSeenByBall),
      QColor(0, 255, 0, 90));
  DrawPath(painter, why.path, Qt::yellow, false);
  painter.setPen(QPen(Qt::red, 3));
  painter.drawEllipse(QPointF(why.crossingX + kBallSize / 2.0, kBarStartY), 6, 6);
}

}  // namespace

void GridView::ShowNote(const QString& text) {
  note = text;
  update();
}

QSize GridView::sizeHint() const {
  return {kFieldWidth, kViewHeight};
}

// Gives the column and row from 0, unlike the cells of a playthrough, which count from 1. On
// false, col and row are left as they were. The test for negative points must come before the
// division, which rounds towards zero and would put x = -5 in column 0.
bool GridView::CellAt(QPoint point, int& col, int& row) {
  if (point.x() < 0 || point.y() < 0 || point.x() >= kEditedColumns * kCellWidth ||
      point.y() >= kViewHeight) {
    return false;
  }
  col = point.x() / kCellWidth;
  row = point.y() / kCellHeight;
  return true;
}

void GridView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  for (int row = 0; row < kMapLines; ++row) {
    for (int col = 0; col < kEditedColumns; ++col) {
      // The grid is indexed by column first, then by row.
      painter.drawImage(
          col * kCellWidth, row * kCellHeight,
          CellPicture(shown[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]));
    }
  }
  painter.setPen(QColor(kLineColour.red, kLineColour.green, kLineColour.blue));
  painter.drawLine(kLeftLineX, kLineTop, kLeftLineX, kLineBottom - 1);
  painter.drawLine(kRightLineX, kLineTop, kRightLineX, kLineBottom - 1);
  painter.setPen(QPen(QColor(80, 160, 255), 1, Qt::DotLine));
  // The dotted outline lies two pixels inside the cell, so a red or green outline around the same
  // cell leaves it visible.
  for (const judge::Playthrough::Cell& cell : carriedCells) {
    painter.drawRect((cell.character - 1) * kCellWidth + 2, (cell.line - 1) * kCellHeight + 2,
                     kCellWidth - 5, kCellHeight - 5);
  }
  painter.setPen(QPen(Qt::red, 2));
  for (const judge::Playthrough::Cell& cell : left) {
    painter.drawRect((cell.character - 1) * kCellWidth + 1, (cell.line - 1) * kCellHeight + 1,
                     kCellWidth - 2, kCellHeight - 2);
  }
  painter.setPen(QPen(Qt::green, 2));
  // Green is drawn after red with the same rectangle, so it covers the red where a cell is in both
  // lists.
  for (const judge::Playthrough::Cell& cell : mended) {
    painter.drawRect((cell.character - 1) * kCellWidth + 1, (cell.line - 1) * kCellHeight + 1,
                     kCellWidth - 2, kCellHeight - 2);
  }
  if (why) {
    DrawMoment(painter, *why);
  }
  if (!note.isEmpty()) {
    constexpr int kNoteRow = 25;  // the first of the bar's lines
    const QRect band(kLeftLineX + 4, kNoteRow * kCellHeight, kRightLineX - kLeftLineX - 8,
                     4 * kCellHeight);
    painter.fillRect(band, QColor(0, 0, 0, 200));
    painter.setPen(Qt::yellow);
    painter.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, note);
  }
}

void GridView::mousePressEvent(QMouseEvent* event) {
  int col = 0;
  int row = 0;
  if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), col, row)) {
    lastCol = col;
    lastRow = row;
    emit CellTouched(col, row, true);
  }
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
  int col = 0;
  int row = 0;
  // A lastCol of -1 means that no stroke is under way. A drag inside one cell emits nothing more,
  // and each newly reached cell is told once on entering it. Cells that the pointer skips between
  // two events are not filled in.
  if (lastCol >= 0 && CellAt(event->position().toPoint(), col, row) &&
      (col != lastCol || row != lastRow)) {
    lastCol = col;
    lastRow = row;
    emit CellTouched(col, row, false);
  }
}

void GridView::mouseReleaseEvent(QMouseEvent*) {
  if (lastCol >= 0) {
    // Resetting lastCol alone ends the stroke, since lastRow is read just while lastCol is 0 or
    // more.
    lastCol = -1;
    emit StrokeEnded();
  }
}

}  // namespace korrandel::editor
