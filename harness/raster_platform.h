// RasterPlatform: the game's platform for measuring. It draws and presents
// through the window's own Qt-free Canvas onto a 512 by 512 backing image from
// the real sprite sheet, with the window's run-ahead when asked, holds the
// keys of the tests' player, and can note the rows each copy writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "game/null_platform.h"
#include "judge/player.h"
#include "screen/canvas.h"
#include "screen/raster.h"
#include "screen/run_ahead.h"

namespace korrandel::harness {

// One row of one sprite copy as the canvas wrote it, with the target in a
// scratch image of the backing image's size.
struct CopiedRow {
  Pixel* to;
  const Pixel* from;
  std::size_t bytes;
};

class RasterPlatform : public NullPlatform {
 public:
  static constexpr int kImageSize = 512;  // pixels, both ways

  RasterPlatform();

  Raster sprites;
  Canvas canvas;
  // The record the player watches; set before the first frame.
  const GameState* watched = nullptr;
  judge::Player player;
  // When set, RefreshWindow brings it up to date as the window brings its
  // screen image.
  ScreenImage* screen = nullptr;
  // When set (with `screen`), RefreshWindow presents through it, the next
  // frame played ahead from `game`, as the window's run-ahead does.
  std::optional<RunAhead> runAhead;
  const Game* game = nullptr;
  // While true, every copied row is appended to `rows`.
  bool noting = false;
  std::vector<CopiedRow> rows;
  Raster floor;  // where the noted rows' targets lie
  // PumpEvents closes the window once this many frames more have been
  // played: a game loop entered then plays exactly them.
  int framesToPlay = 0;
  int refreshes = 0;
  int picturesAhead = 0;  // presents that showed the run-ahead's picture
  int messages = 0;

  void BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h, std::int16_t sx,
                  std::int16_t sy) override;
  void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                Colour colour) override;
  void RefreshWindow() override;
  bool KeyActive(Key key) override;
  void ShowMessage(std::string_view, std::string_view) override { ++messages; }
  std::int16_t PumpEvents() override { return --framesToPlay > 0 ? 1 : 0; }

 private:
  void NoteRows(const Damage::Rect& copied, int dx, int dy, int sx, int sy);
};

// The sprite sheet of the game as a Raster.
Raster SpriteSheet();

}  // namespace korrandel::harness
