// A picture under construction: a grid of palette indices with the few
// drawing operations the picture generator needs. It knows nothing of colours;
// the index 0 has no special meaning here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korrandel::pictures {

class IndexedCanvas {
 public:
  IndexedCanvas(int width, int height, std::uint8_t fill)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  std::uint8_t At(int x, int y) const { return pixels_[Offset(x, y)]; }
  // Pixels outside the canvas are ignored, so shapes may be clipped freely.
  void Set(int x, int y, std::uint8_t index) {
    if (Contains(x, y)) {
      pixels_[Offset(x, y)] = index;
    }
  }
  void FillRect(int x, int y, int w, int h, std::uint8_t index) {
    for (int row = y; row < y + h; ++row) {
      for (int col = x; col < x + w; ++col) {
        Set(col, row, index);
      }
    }
  }
  // Copies every pixel of `source` whose index differs from `skip`, with its
  // top-left corner at (x, y).
  void Overlay(const IndexedCanvas& source, int x, int y, std::uint8_t skip) {
    for (int row = 0; row < source.height(); ++row) {
      for (int col = 0; col < source.width(); ++col) {
        if (source.At(col, row) != skip) {
          Set(x + col, y + row, source.At(col, row));
        }
      }
    }
  }
  const std::uint8_t* Row(int y) const { return pixels_.data() + Offset(0, y); }

 private:
  std::size_t Offset(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace korrandel::pictures
