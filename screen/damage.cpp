/*
 * Drawing leaves two records: Add lists the rectangles to repaint, and the grid keeps, per cell,
 * its last source and the bounds Stain has widened since. A later whole-cell Blit from the same
 * source reads that stain to cut the copy down to it, then resets it. Clearing the list leaves the
 * cells alone, so they carry over from frame to frame. Changed uses neither record: it compares
 * two rasters and brings the second up to the first.
 */
#include "screen/damage.h"

#include <algorithm>
#include <cstring>

namespace korrandel {

namespace {

Damage::Rect Bounds(const Damage::Rect& a, const Damage::Rect& b) {
  // Skipped, since a default stain at (0, 0) would otherwise stretch the bounds to the image's
  // corner.
  if (a.Empty()) {
    return b;
  }
  if (b.Empty()) {
    return a;
  }
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

Damage::Rect Intersection(const Damage::Rect& a, const Damage::Rect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  // Without overlap a side comes out zero or negative, which Empty() catches: spans 0 to 10 and 20
  // to 30 give a width of -10.
  return {left, top, right - left, bottom - top};
}

}  // namespace

Damage::Damage(int imageWidth, int imageHeight)
    : width(std::max(imageWidth, 0)), height(std::max(imageHeight, 0)) {
  Add({0, 0, width, height});
}

Damage::Cell* Damage::CellAt(int column, int row) {
  if (column < 0 || row < 0 || column >= kMaxColumns || row >= kMaxRows) {
    return nullptr;
  }
  return &cells[static_cast<std::size_t>(row * kMaxColumns + column)];
}

Damage::Rect Damage::Clip(Rect rect) const {
  return Intersection(rect, {0, 0, width, height});
}

Damage::Rect Damage::Blit(int dx, int dy, int w, int h, int sx, int sy) {
  // The common case first: a whole cell of the grid, as the field drawing
  // copies 231 of them a frame.
  if (w == kCellWidth && h == kCellHeight && dx >= 0 && dy >= 0 && dx % kCellWidth == 0 &&
      dy % kCellHeight == 0 && dx + w <= width && dy + h <= height) {
    if (Cell* cell = CellAt(dx / kCellWidth, dy / kCellHeight)) {
      Rect stale{dx, dy, w, h};
      if (cell->known && cell->sourceX == sx && cell->sourceY == sy) {
        // When the stain is empty, Add ignores it and the caller has nothing to copy.
        stale = cell->stain;
      }
      Add(stale);
      *cell = Cell{true, sx, sy, Rect{}};
      return stale;
    }
  }
  const Rect target = Clip({dx, dy, w, h});
  if (!target.Empty()) {
    Add(target);
    // The cells keep their known source, so this copy counts as something drawn over them.
    Stain(target);
  }
  return target;
}

void Damage::Line(int x1, int y1, int x2, int y2) {
  const Rect bounds{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) - std::min(x1, x2) + 1,
                    std::max(y1, y2) - std::min(y1, y2) + 1};
  const Rect target = Clip(bounds);
  if (target.Empty()) {
    return;
  }
  Add(target);
  Stain(target);
}

void Damage::Stain(Rect rect) {
  const int firstColumn = rect.x / kCellWidth;
  // The last pixel inside, so that a rectangle ending on a cell's edge leaves the next cell alone.
  // Callers pass clipped, non-empty rectangles, so nothing here is negative.
  const int lastColumn = (rect.x + rect.width - 1) / kCellWidth;
  const int firstRow = rect.y / kCellHeight;
  const int lastRow = (rect.y + rect.height - 1) / kCellHeight;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (Cell* cell = CellAt(column, row)) {
        const Rect area{column * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight};
        // Cut to the cell, as Blit later returns the stain as the part of that cell to copy.
        cell->stain = Bounds(cell->stain, Intersection(rect, area));
      }
    }
  }
}

void Damage::Add(Rect rect) {
  if (rect.Empty()) {
    return;
  }
  // Each part as it comes: the window's QRegion joins them.
  if (count < kMaxRects) {
    rects[count++] = rect;
    return;
  }
  rects[count - 1] = Bounds(rects[count - 1], rect);
}

Damage::Rect Damage::Changed(const Raster& now, Raster& shown, Rect rect) {
  rect = Intersection(
      rect, {0, 0, std::min(now.Width(), shown.Width()), std::min(now.Height(), shown.Height())});
  if (rect.Empty()) {
    return {};
  }
  // Inverted bounds, so that finding no difference returns an empty rectangle: x 10 and width 4
  // start as left 14 and right 9, a width of -4.
  int left = rect.x + rect.width, right = rect.x - 1;
  int top = rect.y + rect.height, bottom = rect.y - 1;
  const auto rowBytes = static_cast<std::size_t>(rect.width) * sizeof(Pixel);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const Pixel* from = now.Data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(now.Width()) +
                        static_cast<std::size_t>(rect.x);
    Pixel* to = shown.Data() +
                static_cast<std::size_t>(y) * static_cast<std::size_t>(shown.Width()) +
                static_cast<std::size_t>(rect.x);
    if (std::memcmp(from, to, rowBytes) == 0) {
      continue;
    }
    int first = 0;
    // Needs no limit: memcmp has just found a difference in this row.
    while (from[first] == to[first]) {
      ++first;
    }
    int last = rect.width - 1;
    while (from[last] == to[last]) {
      --last;
    }
    left = std::min(left, rect.x + first);
    right = std::max(right, rect.x + last);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    std::memcpy(to + first, from + first,
                static_cast<std::size_t>(last - first + 1) * sizeof(Pixel));
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace korrandel
