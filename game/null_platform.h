// NullPlatform: a platform whose operations do nothing. It draws nowhere,
// holds no key, dismisses every message at once, keeps the window open and
// answers both speed boxes with the number they hold at first. The game
// played with no window derives from it and overrides only what it watches
// or steers: the judge's quiet playthrough, a replay played unseen, the
// harness's raster platform and the fuzzers' platform.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/platform.h"

namespace korrandel {

class NullPlatform : public Platform {
 public:
  // What both speed boxes hold when the window opens, in pixels per frame.
  static constexpr std::int16_t kFirstSpeed = 4;

  void BlitSprite(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                  std::int16_t) override {}
  void DrawLine(std::int16_t, std::int16_t, std::int16_t, std::int16_t, Colour) override {}
  void RefreshWindow() override {}
  bool KeyActive(Key) override { return false; }
  void ShowMessage(std::string_view, std::string_view) override {}
  // One open window: the game loop runs until a derived platform closes it.
  std::int16_t PumpEvents() override { return 1; }
  void SetTimerInterval(TimerId, std::int16_t) override {}
  void SetVisible(ControlId, bool) override {}
  std::int16_t ReadSpeedBox(SpeedBox) override { return kFirstSpeed; }
  void EndProgram() override {}
};

}  // namespace korrandel
