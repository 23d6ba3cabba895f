// Canvas and ScreenImage: the window's drawing without Qt. A Canvas is the
// backing image the game draws on, with the record of what each frame changed
// and the skip-copy of cells that already show what a copy would write; a
// ScreenImage is the picture on screen, brought up to date from a canvas
// pixel by pixel where it differs. Form1, its run-ahead and the benchmarks'
// raster platform all draw and present through these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/platform.h"
#include "screen/damage.h"
#include "screen/raster.h"

namespace korrandel {

class ScreenImage;

// Whether `rect` is one of [first, last): the same part noted twice, as the
// two white lines are by every frame, need be copied or compared only once.
inline bool NotedAmong(const Damage::Rect& rect, const Damage::Rect* first,
                       const Damage::Rect* last) {
  for (; first != last; ++first) {
    if (first->x == rect.x && first->y == rect.y && first->width == rect.width &&
        first->height == rect.height) {
      return true;
    }
  }
  return false;
}

class Canvas {
 public:
  // A width by height image, every pixel `fill`, drawn on from `sheet`, which
  // must outlive the canvas and never change.
  Canvas(const Raster& sheet, int width, int height, Pixel fill);

  // The bodies of the platform's BlitSprite and DrawLine. Blit returns the
  // part of the target it really wrote (empty when the target showed those
  // pixels already).
  Damage::Rect Blit(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                    std::int16_t sx, std::int16_t sy);
  void Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, Colour colour);

  const Raster& Image() const { return image; }
  // What was drawn since the last present.
  const Damage& Drawn() const { return damage; }

  // The body of RefreshWindow: brings `screen` up to date with what was drawn
  // since the last present, and forgets it.
  void PresentTo(ScreenImage& screen);
  // Forgets what was drawn, once it is presented by other means.
  void Forget() { damage.Clear(); }

  // Becomes a copy of `other` as it stands, to draw on apart from it: copies
  // back `other`'s pixels where either canvas drew since the previous catch-up,
  // takes over what `other` knows of its cells and notes nothing as drawn.
  // Holds when this canvas started as a copy of `other` and caught up at each
  // of `other`'s presents since. Allocates nothing.
  void CatchUp(const Canvas& other);

 private:
  const Raster* sheet;
  Raster image;
  Damage damage;
};

class ScreenImage {
 public:
  // More than a present notes: a frame's damage, the run-ahead's and the one
  // before it. Beyond it, the last rectangle grows to hold the rest.
  static constexpr std::size_t kMaxChanges = 3 * Damage::kMaxRects;

  // The screen showing `start`.
  explicit ScreenImage(const Raster& start) : pixels(start) {}

  const Raster& Pixels() const { return pixels; }

  // Starts a present: no part is noted as changed.
  void Begin() { count = 0; }
  // Copies what differs from `image` within `rect` and notes its bounds.
  void Show(const Raster& image, const Damage::Rect& rect);
  // The parts changed since Begin, each the bounds of what changed within
  // one rectangle shown; they may overlap.
  const Damage::Rect* begin() const { return changes.data(); }
  const Damage::Rect* end() const { return changes.data() + count; }

 private:
  Raster pixels;
  std::array<Damage::Rect, kMaxChanges> changes{};
  std::size_t count = 0;
};

}  // namespace korrandel
