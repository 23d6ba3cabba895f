// ForwardingPlatform: a platform that stands between the game and another
// one and passes every operation on to it unchanged. A platform in between
// (the recorder of a replay, a replay played in the window, the window's
// pacing of it) derives from it and overrides only what it changes.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/platform.h"

namespace korrandel {

class ForwardingPlatform : public Platform {
 public:
  // `to` must outlive this.
  explicit ForwardingPlatform(Platform& to) : next(to) {}

  void BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h, std::int16_t sx,
                  std::int16_t sy) override {
    next.BlitSprite(dx, dy, w, h, sx, sy);
  }
  void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                Colour colour) override {
    next.DrawLine(x1, y1, x2, y2, colour);
  }
  void RefreshWindow() override { next.RefreshWindow(); }
  bool KeyActive(Key key) override { return next.KeyActive(key); }
  void ShowMessage(std::string_view text, std::string_view title) override {
    next.ShowMessage(text, title);
  }
  std::int16_t PumpEvents() override { return next.PumpEvents(); }
  void SetTimerInterval(TimerId timer, std::int16_t ms) override {
    next.SetTimerInterval(timer, ms);
  }
  void SetVisible(ControlId control, bool on) override { next.SetVisible(control, on); }
  std::int16_t ReadSpeedBox(SpeedBox box) override { return next.ReadSpeedBox(box); }
  void EndProgram() override { next.EndProgram(); }

 protected:
  // The platform every operation goes on to.
  Platform& Next() { return next; }

 private:
  Platform& next;
};

}  // namespace korrandel
