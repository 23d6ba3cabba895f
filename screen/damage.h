// Damage: which parts of the backing image a frame may have changed, noted
// from its copies and lines, and within those the pixels that really differ
// from what the screen shows, so that the window repaints only those.
// Standard C++ only.
#pragma once

#include <array>
#include <cstddef>

#include "field/field.h"
#include "screen/raster.h"

namespace korrandel {

class Damage {
 public:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
  };
  // More than a frame of the game notes (its 231 cells and a dozen more
  // parts); beyond it, the last rectangle grows to hold the rest.
  static constexpr std::size_t kMaxRects = 256;

  // For an image of width by height pixels, all of it damaged at first.
  Damage(int width, int height);

  // Notes a plain copy of the w by h rectangle at (sx, sy) of the sprite
  // sheet to (dx, dy). A whole cell of the field's 64 by 16 grid copied from
  // the same place as last time damages only what was drawn over that cell
  // since: the rest of it already shows those very pixels.
  // Returns the part of the target the copy must still write, the rest
  // showing already what it would write there (the sheet never changes):
  // nothing for such a cell not drawn over since, the bounds of what was
  // drawn over it, or else the whole target inside the image. Copying just
  // that part, from the same offset in the sheet, leaves the image exactly as
  // the whole copy would.
  Rect Blit(int dx, int dy, int w, int h, int sx, int sy);
  // Notes a line from (x1, y1) to (x2, y2), both ends included.
  void Line(int x1, int y1, int x2, int y2);

  // The damaged rectangles, inside the image, as they were noted; they may
  // overlap.
  const Rect* begin() const { return rects.data(); }
  const Rect* end() const { return rects.data() + count; }
  bool Empty() const { return count == 0; }
  // Forgets the damage once it is on screen.
  void Clear() { count = 0; }

  // The bounds of the pixels within `rect` where `now` differs from `shown`
  // (what the screen shows), which are then copied to `shown`. Parts drawn
  // again with the same pixels, such as the field's white lines over their
  // cells, drop out here.
  static Rect Changed(const Raster& now, Raster& shown, Rect rect);

 private:
  // The grid of the field's cells, over the whole field.
  static constexpr int kMaxColumns = kFieldWidth / kCellWidth;
  static constexpr int kMaxRows = kFieldHeight / kCellHeight;

  // What a cell of the grid shows: the sheet's cell at (sourceX, sourceY),
  // exact but for `stain`, the bounds of what was drawn over it since.
  struct Cell {
    bool known = false;
    int sourceX = 0;
    int sourceY = 0;
    Rect stain;
  };

  Rect Clip(Rect rect) const;
  void Add(Rect rect);
  // Marks what `rect` covers as drawn over, in every cell it touches.
  void Stain(Rect rect);
  Cell* CellAt(int column, int row);

  int width;
  int height;
  std::array<Cell, kMaxColumns * kMaxRows> cells{};
  std::array<Rect, kMaxRects> rects{};
  std::size_t count = 0;
};

}  // namespace korrandel
