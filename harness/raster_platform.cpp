#include "harness/raster_platform.h"

#include <algorithm>

#include "assets/sprite_sheet.h"

namespace korrandel::testing {

namespace {

constexpr int kSheetWidth = 448;  // pixels
constexpr int kSheetHeight = 90;  // pixels

}  // namespace

Raster SpriteSheet() {
  Raster sheet(kSheetWidth, kSheetHeight, 0);
  for (int y = 0; y < kSheetHeight; ++y) {
    for (int x = 0; x < kSheetWidth; ++x) {
      sheet.Set(x, y,
                kSpriteSheetPixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] |
                    0xFF000000u);
    }
  }
  return sheet;
}

RasterPlatform::RasterPlatform()
    : backing(kImageSize, kImageSize, PixelFromRgb(0, 0, 0)),
      sprites(SpriteSheet()),
      damage(kImageSize, kImageSize) {}

void RasterPlatform::BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                                std::int16_t sx, std::int16_t sy) {
  if (noting) {
    NoteRows(dx, dy, w, h, sx, sy);
  }
  damage.Blit(dx, dy, w, h, sx, sy);
  backing.Blit(sprites, dx, dy, w, h, sx, sy);
}

void RasterPlatform::DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                              Colour colour) {
  damage.Line(x1, y1, x2, y2);
  backing.DrawLine(x1, y1, x2, y2, PixelFromRgb(colour.red, colour.green, colour.blue));
}

void RasterPlatform::RefreshWindow() {
  ++refreshes;
  if (shown != nullptr) {
    for (const Damage::Rect& rect : damage) {
      Damage::Changed(backing, *shown, rect);
    }
  }
  damage.Clear();
}

bool RasterPlatform::KeyActive(Key key) {
  if (watched == nullptr || key == Key::Enter) {
    return false;
  }
  // Both polls of a frame come before the bar moves, so they get one answer.
  const PlayerKeys keys = player.Keys(*watched);
  return key == Key::Left ? keys.left : keys.right;
}

void RasterPlatform::NoteRows(int dx, int dy, int w, int h, int sx, int sy) {
  // The same clipping as Raster::Blit, for the rectangles the game uses.
  const int left = std::max({0, -dx, -sx});
  const int top = std::max({0, -dy, -sy});
  const int width =
      std::min({w - left, backing.Width() - (dx + left), sprites.Width() - (sx + left)});
  const int height =
      std::min({h - top, backing.Height() - (dy + top), sprites.Height() - (sy + top)});
  for (int row = 0; row < height; ++row) {
    const auto to =
        static_cast<std::size_t>(dy + top + row) * kImageSize + static_cast<std::size_t>(dx + left);
    const auto from = static_cast<std::size_t>(sy + top + row) * kSheetWidth +
                      static_cast<std::size_t>(sx + left);
    rows.push_back(CopiedRow{backing.Data() + to, sprites.Data() + from,
                             static_cast<std::size_t>(std::max(width, 0)) * sizeof(Pixel)});
  }
}

}  // namespace korrandel::testing
