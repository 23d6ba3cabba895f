// The bar: drawn where it stands, then moved by Left or Right between its
// stops, then the frame is presented. Left wins when both keys are held.
#include "game/game.h"
#include "game/int16.h"
#include "play/play.h"

namespace korrandel {

std::int16_t BarAfterKeys(std::int16_t barX, std::int16_t barSpeed, bool left, bool right) {
  if (left) {
    return barX > kBarLeftLimit ? Sub16(barX, barSpeed) : kBarLeftStop;
  }
  if (right) {
    // Kept: at the right end the bar jumps back to 370 and creeps right
    // again; players have always seen it do so.
    return Add16(barX, kBarRightReach) < kBarRightLimit ? Add16(barX, barSpeed) : kBarRightStop;
  }
  return barX;
}

void Game::MoveBar() {
  platform.BlitSprite(state.barX, state.barY, kBarSpriteWidth, kBarSpriteHeight, kBarSpriteX,
                      kBarSpriteY);
  // The Right key is polled only in a frame in which Left is not held.
  const bool left = platform.KeyActive(Key::Left);
  const bool right = !left && platform.KeyActive(Key::Right);
  state.barX = BarAfterKeys(state.barX, state.barSpeed, left, right);
  platform.RefreshWindow();
}

}  // namespace korrandel
