/*
 * Feeds made-up button and stick input to SDL through a virtual joystick and keeps its own record
 * of what was last set. Seen compares that record with the state SDL reports, which follows only
 * when the joysticks are updated. PressUntil and Press rest on this: they set a button, let Qt's
 * events run until a condition holds, then release it and wait again.
 */
#include "tests/window/virtual_pad.h"

#include <gtest/gtest.h>

#include <QTest>

#include "tests/support/patience.h"

namespace korrandel {

VirtualPad::VirtualPad() {
  Plug();
}

// Unplug asserts an open joystick, so a pad the test has already unplugged is passed over.
VirtualPad::~VirtualPad() {
  if (joystick != nullptr) {
    Unplug();
  }
}

void VirtualPad::Plug() {
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "Korrandel test pad";
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(index, 0) << SDL_GetError();
  joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  // The new device starts with everything released; presses remembered from the old one would keep
  // Seen false.
  buttons.clear();
  stickX = 0;
}

void VirtualPad::Unplug() {
  ASSERT_NE(joystick, nullptr);
  // Read while the joystick is still open, since the loop below needs it after the close.
  const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
  SDL_JoystickClose(joystick);
  joystick = nullptr;
  // The device's place among the joysticks changes as others come and go.
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
      ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
      return;
    }
  }
  ADD_FAILURE() << "the test pad is gone already";
}

void VirtualPad::Set(SDL_GameControllerButton button, bool down) {
  ASSERT_NE(joystick, nullptr);
  buttons[button] = down;
  ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0), 0) << SDL_GetError();
}

void VirtualPad::Stick(std::int16_t x) {
  ASSERT_NE(joystick, nullptr);
  stickX = x;
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x), 0)
      << SDL_GetError();
}

bool VirtualPad::Opened() const {
  // The test opens it only as a joystick.
  return joystick != nullptr &&
         SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(joystick)) != nullptr;
}

void VirtualPad::Tap(SDL_GameControllerButton button) {
  Hold(button);
  // Without an update between the two, the release would overwrite the press and SDL would report
  // neither.
  SDL_JoystickUpdate();
  Let(button);
  SDL_JoystickUpdate();
}

bool VirtualPad::Seen() const {
  // The virtual pad's buttons and axes are SDL's game controller's own, in
  // its order; its state moves only when the pads are read (SDL_PumpEvents).
  for (const auto& [button, down] : buttons) {
    if ((SDL_JoystickGetButton(joystick, button) != 0) != down) {
      return false;
    }
  }
  return SDL_JoystickGetAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX) == stickX;
}

bool PressUntil(VirtualPad& pad, SDL_GameControllerButton button,
                const std::function<bool()>& done) {
  pad.Hold(button);
  const bool happened = QTest::qWaitFor(done, kPatienceMs);
  pad.Let(button);
  // The wait stands before `happened` so that the release is awaited even when `done` never held.
  return QTest::qWaitFor([&pad] { return pad.Seen(); }, kPatienceMs) && happened;
}

bool Press(VirtualPad& pad, SDL_GameControllerButton button) {
  pad.Hold(button);
  const bool held = QTest::qWaitFor([&pad] { return pad.Seen(); });
  pad.Let(button);
  return QTest::qWaitFor([&pad] { return pad.Seen(); }) && held;
}

}  // namespace korrandel
