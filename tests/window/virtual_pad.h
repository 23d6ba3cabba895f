// VirtualPad: a gamepad for the window tests, one of SDL's virtual joysticks
// shaped as a game controller, so that no device is needed. Its buttons and
// left stick are set here and read by the window's own reading of the pads.
// SDL's joysticks must be started (SDL_INIT_JOYSTICK) while one lives.
#pragma once

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>

namespace korrandel {

class VirtualPad {
 public:
  // Plugged in.
  VirtualPad();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Hold(SDL_GameControllerButton button) { Set(button, true); }
  void Let(SDL_GameControllerButton button) { Set(button, false); }
  // Pressed and let go again before the window reads the pads: SDL reads
  // the press and the release as a device's driver would, between two of
  // the window's readings, and queues both for the next one.
  void Tap(SDL_GameControllerButton button);
  void Stick(std::int16_t x);
  // True once the window's reading of the pads has seen every button and
  // the stick as they were last set.
  bool Seen() const;

  // True once the window has opened the pad as a game controller.
  bool Opened() const;

  void Unplug();
  // In again, everything let go.
  void Plug();

 private:
  void Set(SDL_GameControllerButton button, bool down);

  SDL_Joystick* joystick = nullptr;  // none while unplugged
  std::map<SDL_GameControllerButton, bool> buttons;
  std::int16_t stickX = 0;
};

// Presses `button` until `done` holds, lets it go and waits until the
// window's reading has seen that too; false when `done` never held.
bool PressUntil(VirtualPad& pad, SDL_GameControllerButton button,
                const std::function<bool()>& done);
// Presses `button` until the window's reading has seen it, and lets it go
// the same way; false when the window did not read the pad.
bool Press(VirtualPad& pad, SDL_GameControllerButton button);

}  // namespace korrandel
