// The bar: drawn where it stands, then moved by Left or Right between its
// stops, then the frame is presented. Left wins when both keys are held.
#include "game/game.h"
#include "game/int16.h"
#include "play/play.h"

namespace korrandel {

void Game::MoveBar() {
  platform.BlitSprite(state.barX, state.barY, kBarSpriteWidth, kBarSpriteHeight, kBarSpriteX,
                      kBarSpriteY);
  if (platform.KeyActive(Key::Left)) {
    state.barX = state.barX > kBarLeftLimit ? Sub16(state.barX, state.barSpeed) : kBarLeftStop;
  } else if (platform.KeyActive(Key::Right)) {
    // Kept: at the right end the bar jumps back to 370 and creeps right
    // again; players have always seen it do so.
    state.barX = Add16(state.barX, kBarRightReach) < kBarRightLimit
                     ? Add16(state.barX, state.barSpeed)
                     : kBarRightStop;
  }
  platform.RefreshWindow();
}

}  // namespace korrandel
