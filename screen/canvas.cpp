#include "screen/canvas.h"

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
  for (const Damage::Rect& rect : damage) {
    image.Blit(other.image, rect.x, rect.y, rect.width, rect.height, rect.x, rect.y);
  }
  for (const Damage::Rect& rect : other.damage) {
    if (!NotedAmong(rect, damage.begin(), damage.end())) {
      image.Blit(other.image, rect.x, rect.y, rect.width, rect.height, rect.x, rect.y);
    }
  }
  // The images are equal now, so what `other` knows of its cells holds here.
  damage = other.damage;
  damage.Clear();
}

namespace {

bool Overlap(const Damage::Rect& a, const Damage::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Grows `into` to hold `rect` as well.
void Join(Damage::Rect& into, const Damage::Rect& rect) {
  const int left = std::min(into.x, rect.x);
  const int top = std::min(into.y, rect.y);
  const int right = std::max(into.x + into.width, rect.x + rect.width);
  const int bottom = std::max(into.y + into.height, rect.y + rect.height);
  into = {left, top, right - left, bottom - top};
}

}  // namespace

void ScreenImage::Show(const Raster& image, const Damage::Rect& rect) {
  const Damage::Rect changed = Damage::Changed(image, pixels, rect);
  if (changed.Empty()) {
    return;
  }
  // A change that overlaps one noted already joins it: the ball or the bar
  // where it was and where it is now, as the frame and the run-ahead's frame
  // both note them. The window then repaints a few pixels that did not
  // change, but with fewer parts to join.
  for (std::size_t i = 0; i < count; ++i) {
    if (Overlap(changes[i], changed)) {
      Join(changes[i], changed);
      return;
    }
  }
  if (count < kMaxChanges) {
    changes[count++] = changed;
    return;
  }
  Join(changes[count - 1], changed);
}

}  // namespace korrandel
