#include "window/canvas.h"

#include <algorithm>

namespace korrandel {

Canvas::Canvas(const Raster& spriteSheet, int width, int height, Pixel fill)
    : sheet(&spriteSheet), image(width, height, fill), damage(width, height) {}

Damage::Rect Canvas::Blit(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                          std::int16_t sx, std::int16_t sy) {
  // A cell of the field drawn again as it was is left alone: copying it anew
  // every frame, from caches the wait between frames leaves cold, was a
  // quarter of the CPU the window used while playing.
  const Damage::Rect stale = damage.Blit(dx, dy, w, h, sx, sy);
  if (!stale.Empty()) {
    image.Blit(*sheet, stale.x, stale.y, stale.width, stale.height, sx + (stale.x - dx),
               sy + (stale.y - dy));
  }
  return stale;
}

void Canvas::Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  Colour colour) {
  damage.Line(x1, y1, x2, y2);
  image.DrawLine(x1, y1, x2, y2, PixelFromRgb(colour.red, colour.green, colour.blue));
}

void Canvas::PresentTo(ScreenImage& screen) {
  // Only the pixels the frame changed reach the screen (the ball and the bar
  // where they were and are, a changed cell or digit); the rest shows them
  // already.
  screen.Begin();
  for (const Damage::Rect& rect : damage) {
    screen.Show(image, rect);
  }
  damage.Clear();
}

void Canvas::CatchUp(const Canvas& other) {
  // Outside what either drew since, both images hold what `other` held at its
  // last present.
  for (const Damage* drawn : {static_cast<const Damage*>(&damage), &other.damage}) {
    for (const Damage::Rect& rect : *drawn) {
      image.Blit(other.image, rect.x, rect.y, rect.width, rect.height, rect.x, rect.y);
    }
  }
  // The images are equal now, so what `other` knows of its cells holds here.
  damage = other.damage;
  damage.Clear();
}

void ScreenImage::Show(const Raster& image, const Damage::Rect& rect) {
  const Damage::Rect changed = Damage::Changed(image, pixels, rect);
  if (changed.Empty()) {
    return;
  }
  if (count < kMaxChanges) {
    changes[count++] = changed;
    return;
  }
  Damage::Rect& last = changes[count - 1];
  const int left = std::min(last.x, changed.x);
  const int top = std::min(last.y, changed.y);
  const int right = std::max(last.x + last.width, changed.x + changed.width);
  const int bottom = std::max(last.y + last.height, changed.y + changed.height);
  last = {left, top, right - left, bottom - top};
}

}  // namespace korrandel
