#include "screen/run_ahead.h"

namespace korrandel {

void RunAhead::Window::BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                                  std::int16_t sx, std::int16_t sy) {
  canvas.Blit(dx, dy, w, h, sx, sy);
}

void RunAhead::Window::DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                                Colour colour) {
  canvas.Line(x1, y1, x2, y2, colour);
}

bool RunAhead::Window::KeyActive(Key key) {
  // Read from the real polls, never from the keyboard: a press the real
  // game has not polled yet stays for the real game.
  return answers[KeySlot(key)];
}

RunAhead::RunAhead(const Canvas& real)
    : copy(real), window(copy, answers), ahead(window), further(window) {}

bool RunAhead::Present(Canvas& real, const Game& game, ScreenImage& screen) {
  CatchUp(real);
  shownAhead = ahead.PlayAhead(game) ? 1 : 0;
  Show(real, screen);
  real.Forget();
  return shownAhead == 1;
}

bool RunAhead::PresentAgain(const Canvas& real, const Game& game, const KeyAnswers& next,
                            ScreenImage& screen) {
  // Where the picture on screen has the bar go in the next frame, as its
  // speculative frame's polls answered.
  const int shownBefore = shownAhead;
  const std::int16_t barGoingTo = ahead.state.barX;
  answers = next;
  CatchUp(real);
  // The next frame draws what is on screen already, the bar where it
  // stands, and only then polls; the frame after it shows the new move.
  shownAhead = ahead.PlayAhead(game) ? 1 : 0;
  const bool moves = shownAhead == 1 && (shownBefore == 0 || ahead.state.barX != barGoingTo);
  // While the bar goes where it went, the picture stays the one on screen.
  if (shownAhead == 1 && (moves || shownBefore == 2) && further.PlayAhead(ahead)) {
    shownAhead = 2;
  }
  Show(real, screen);
  return moves && shownAhead == 2;
}

void RunAhead::CatchUp(const Canvas& real) {
  // What the copy drew for the picture on screen, to put back and to take
  // off the screen.
  drawnBeforeCount = 0;
  for (const Damage::Rect& rect : copy.Drawn()) {
    drawnBefore[drawnBeforeCount++] = rect;
  }
  copy.CatchUp(real);
}

void RunAhead::Show(const Canvas& real, ScreenImage& screen) {
  // The screen shows the real image but where the real frame or the copy
  // drew since the last present, and the picture to show differs from the
  // real image only where the copy drew now.
  const bool speculated = shownAhead > 0;
  const Raster& shown = speculated ? copy.Image() : real.Image();
  // A part noted in an earlier list shows `shown` already.
  const Damage::Rect* before = drawnBefore.data();
  const Damage::Rect* beforeEnd = before + drawnBeforeCount;
  screen.Begin();
  for (const Damage::Rect* rect = before; rect != beforeEnd; ++rect) {
    screen.Show(shown, *rect);
  }
  for (const Damage::Rect& rect : real.Drawn()) {
    if (!NotedAmong(rect, before, beforeEnd)) {
      screen.Show(shown, rect);
    }
  }
  if (speculated) {
    for (const Damage::Rect& rect : copy.Drawn()) {
      if (!NotedAmong(rect, before, beforeEnd) &&
          !NotedAmong(rect, real.Drawn().begin(), real.Drawn().end())) {
        screen.Show(shown, rect);
      }
    }
  }
}

}  // namespace korrandel
