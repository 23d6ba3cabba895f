// Raster: a rectangle of 32-bit pixels (0xFFRRGGBB) in one buffer, row after
// row. The window's backing image and the sprite sheet are Rasters; the game
// draws on them with plain rectangle copies and one-pixel lines only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korrandel {

// One pixel: alpha always 0xFF, then red, green and blue, 8 bits each. Qt shows
// this layout as QImage::Format_RGB32 without a copy.
using Pixel = std::uint32_t;

constexpr Pixel PixelFromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return 0xFF000000u | (Pixel{red} << 16) | (Pixel{green} << 8) | Pixel{blue};
}

class Raster {
 public:
  // A width by height raster (pixels), every pixel `fill`. Sizes below 0 count as 0.
  Raster(int columns, int rows, Pixel fill);

  int Width() const { return width; }
  int Height() const { return height; }
  // Bytes from the start of one row to the start of the next.
  std::size_t BytesPerLine() const { return static_cast<std::size_t>(width) * sizeof(Pixel); }
  const Pixel* Data() const { return pixels.data(); }
  Pixel* Data() { return pixels.data(); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // The pixel at (x, y), which must lie inside.
  Pixel At(int x, int y) const { return pixels[Index(x, y)]; }
  // Sets the pixel at (x, y); nothing happens outside the raster.
  void Set(int x, int y, Pixel pixel);

  // Copies the w by h rectangle of `source` at (sx, sy) to (dx, dy), every
  // pixel as it is (no transparency). Only the part that lies inside both
  // rasters is copied; the rest is clipped away. `source` may be this raster.
  void Blit(const Raster& source, int dx, int dy, int w, int h, int sx, int sy);

  // A solid line one pixel wide from (x1, y1) to (x2, y2), both ends included,
  // clipped to the raster.
  void DrawLine(int x1, int y1, int x2, int y2, Pixel pixel);

  // The same size and every pixel the same.
  bool operator==(const Raster&) const = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }

  int width;
  int height;
  std::vector<Pixel> pixels;
};

}  // namespace korrandel
