#include "screen/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace korrandel {

Raster::Raster(int columns, int rows, Pixel fill)
    : width(std::max(columns, 0)),
      height(std::max(rows, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void Raster::Set(int x, int y, Pixel pixel) {
  if (Contains(x, y)) {
    pixels[Index(x, y)] = pixel;
  }
}

void Raster::Blit(const Raster& source, int dx, int dy, int w, int h, int sx, int sy) {
  // Work in 64 bits so that no sum of positions and sizes can overflow.
  std::int64_t dstX = dx, dstY = dy, srcX = sx, srcY = sy, copyWidth = w, copyHeight = h;

  // Cut away what lies left of or above either raster...
  const std::int64_t cutLeft = std::max({std::int64_t{0}, -dstX, -srcX});
  dstX += cutLeft;
  srcX += cutLeft;
  copyWidth -= cutLeft;
  const std::int64_t cutTop = std::max({std::int64_t{0}, -dstY, -srcY});
  dstY += cutTop;
  srcY += cutTop;
  copyHeight -= cutTop;
  // ...then what lies right of or below either one.
  copyWidth = std::min({copyWidth, std::int64_t{width} - dstX, std::int64_t{source.width} - srcX});
  copyHeight =
      std::min({copyHeight, std::int64_t{height} - dstY, std::int64_t{source.height} - srcY});
  if (copyWidth <= 0 || copyHeight <= 0) {
    return;
  }

  const auto rowBytes = static_cast<std::size_t>(copyWidth) * sizeof(Pixel);
  const auto rows = static_cast<std::size_t>(copyHeight);
  Pixel* to = &pixels[Index(static_cast<int>(dstX), static_cast<int>(dstY))];
  const Pixel* from = &source.pixels[source.Index(static_cast<int>(srcX), static_cast<int>(srcY))];
  const auto toStride = static_cast<std::size_t>(width);
  const auto fromStride = static_cast<std::size_t>(source.width);
  if (&source != this) {
    // Two rasters never overlap: a plain memcpy a row, the cheapest copy.
    for (std::size_t row = 0; row < rows; ++row, to += toStride, from += fromStride) {
      std::memcpy(to, from, rowBytes);
    }
    return;
  }
  // Within one raster, rows may overlap (memmove), and a rectangle that moves
  // down is copied from the bottom row up.
  if (dstY > srcY) {
    for (std::size_t row = rows; row-- > 0;) {
      std::memmove(to + row * toStride, from + row * fromStride, rowBytes);
    }
  } else {
    for (std::size_t row = 0; row < rows; ++row, to += toStride, from += fromStride) {
      std::memmove(to, from, rowBytes);
    }
  }
}

void Raster::DrawLine(int x1, int y1, int x2, int y2, Pixel pixel) {
  if (x1 == x2) {
    // A vertical line, the only kind the game draws: straight down one column
    // of the part inside the raster.
    if (x1 < 0 || x1 >= width) {
      return;
    }
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), height - 1);
    for (int y = top; y <= bottom; ++y) {
      pixels[Index(x1, y)] = pixel;
    }
    return;
  }
  // Bresenham's line over all eight octants, in 64 bits against overflow.
  std::int64_t x = x1, y = y1;
  const std::int64_t deltaX = std::llabs(std::int64_t{x2} - x1);
  const std::int64_t deltaY = -std::llabs(std::int64_t{y2} - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  std::int64_t error = deltaX + deltaY;
  for (;;) {
    Set(static_cast<int>(x), static_cast<int>(y), pixel);
    if (x == x2 && y == y2) {
      return;
    }
    const std::int64_t twice = 2 * error;
    if (twice >= deltaY) {
      error += deltaY;
      x += stepX;
    }
    if (twice <= deltaX) {
      error += deltaX;
      y += stepY;
    }
  }
}

}  // namespace korrandel
