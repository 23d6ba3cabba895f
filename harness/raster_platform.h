// RasterPlatform: the game's platform for measuring. It draws with the real
// Qt-free Raster onto a 512 by 512 backing image from the real sprite sheet,
// notes what changed as the window does, holds the keys of the tests' player,
// and can note the rows each copy touches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "harness/null_platform.h"
#include "harness/player.h"
#include "window/damage.h"
#include "window/raster.h"

namespace korrandel::testing {

// One row of one sprite copy, clipped as Raster::Blit clips it.
struct CopiedRow {
  Pixel* to;
  const Pixel* from;
  std::size_t bytes;
};

class RasterPlatform : public NullPlatform {
 public:
  static constexpr int kImageSize = 512;  // pixels, both ways

  RasterPlatform();

  Raster backing;
  Raster sprites;
  // What the frame changed, worked out as the window does it.
  Damage damage;
  // The record the player watches; set before the first frame.
  const GameState* watched = nullptr;
  Player player;
  // When set, RefreshWindow first brings it up to date through the damage,
  // as the window brings its screen copy.
  Raster* shown = nullptr;
  // While true, every copied row is appended to `rows`.
  bool noting = false;
  std::vector<CopiedRow> rows;
  int refreshes = 0;
  int messages = 0;

  void BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h, std::int16_t sx,
                  std::int16_t sy) override;
  void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                Colour colour) override;
  void RefreshWindow() override;
  bool KeyActive(Key key) override;
  void ShowMessage(std::string_view, std::string_view) override { ++messages; }

 private:
  void NoteRows(int dx, int dy, int w, int h, int sx, int sy);
};

// The sprite sheet of the game as a Raster.
Raster SpriteSheet();

}  // namespace korrandel::testing
