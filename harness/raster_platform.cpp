/*
 * Lets the game draw into memory and play without a person. Sprites and lines go to a canvas,
 * which a refresh presents to a screen raster, directly or through the run-ahead, when there is
 * one. Key polls are answered by a simulated player reading the watched game state. While noting
 * is on, each sprite copy is also recorded as rows leading from the sheet to a separate floor
 * raster.
 */
#include "harness/raster_platform.h"

#include <algorithm>

#include "assets/sprite_sheet.h"

namespace korrandel::harness {

namespace {

constexpr int kSheetWidth = 448;  // pixels
constexpr int kSheetHeight = 90;  // pixels

}  // namespace

Raster SpriteSheet() {
  Raster sheet(kSheetWidth, kSheetHeight, 0);
  for (int y = 0; y < kSheetHeight; ++y) {
    for (int x = 0; x < kSheetWidth; ++x) {
      // The OR sets the top eight bits of each pixel, whatever the table holds there.
      sheet.Set(x, y,
                kSpriteSheetPixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] |
                    0xFF000000u);
    }
  }
  return sheet;
}

// The canvas is built from sprites, so sprites must be initialized first, which the order of the
// members in the class decides.
RasterPlatform::RasterPlatform()
    : sprites(SpriteSheet()),
      canvas(sprites, kImageSize, kImageSize, PixelFromRgb(0, 0, 0)),
      floor(kImageSize, kImageSize, PixelFromRgb(0, 0, 0)) {}

void RasterPlatform::BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                                std::int16_t sx, std::int16_t sy) {
  const Damage::Rect copied = canvas.Blit(dx, dy, w, h, sx, sy);
  if (noting) {
    NoteRows(copied, dx, dy, sx, sy);
  }
}

void RasterPlatform::DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                              Colour colour) {
  canvas.Line(x1, y1, x2, y2, colour);
}

void RasterPlatform::RefreshWindow() {
  ++refreshes;
  if (screen == nullptr) {
    canvas.Forget();
  } else if (runAhead && game != nullptr) {
    if (runAhead->Present(canvas, *game, *screen)) {
      ++picturesAhead;
    }
  } else {
    canvas.PresentTo(*screen);
  }
}

// Enter is never held, and without a watched state no key is. The run-ahead is told of each poll,
// inactive ones included.
bool RasterPlatform::KeyActive(Key key) {
  bool active = false;
  if (watched != nullptr && key != Key::Enter) {
    // Both polls of a frame come before the bar moves, so they get one answer.
    const judge::PlayerKeys keys = player.Keys(*watched);
    active = key == Key::Left ? keys.left : keys.right;
  }
  if (runAhead) {
    runAhead->NoteKey(key, active);
  }
  return active;
}

void RasterPlatform::NoteRows(const Damage::Rect& copied, int dx, int dy, int sx, int sy) {
  // The canvas copied `copied` from the same offset in the sheet, clipped to
  // the sheet as Raster::Blit clips it.
  const int fromX = sx + (copied.x - dx);
  // With dy = -4 and the copy clipped to start at y = 0, the source starts 4 rows further down, at
  // sy + 4.
  const int fromY = sy + (copied.y - dy);
  const int width = std::min(copied.width, kSheetWidth - fromX);
  const int height = std::min(copied.height, kSheetHeight - fromY);
  // A height of 0 or less needs no test, as the loop then adds nothing.
  if (fromX < 0 || fromY < 0 || width <= 0) {
    return;
  }
  for (int row = 0; row < height; ++row) {
    const auto to =
        static_cast<std::size_t>(copied.y + row) * kImageSize + static_cast<std::size_t>(copied.x);
    const auto from =
        static_cast<std::size_t>(fromY + row) * kSheetWidth + static_cast<std::size_t>(fromX);
    // Each entry holds pointers into floor and sprites rather than pixels, so it holds good only
    // while both keep their buffers. Offsets count pixels; the length is in bytes.
    rows.push_back(CopiedRow{floor.Data() + to, sprites.Data() + from,
                             static_cast<std::size_t>(width) * sizeof(Pixel)});
  }
}

}  // namespace korrandel::harness
