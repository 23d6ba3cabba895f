#include "input/sdl_pads.h"

// SDL.h for SDL_InitSubSystem, without SDL's own main().
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

namespace korrandel {

namespace {

// SDL's buttons for those of input/pad.h, in that order.
constexpr std::array<SDL_GameControllerButton, kPadButtons> kSdlButtons{
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// The events of joysticks and game controllers, which SDL queues as it reads
// them; the queue's other events (the sound's) are left where they are.
constexpr Uint32 kFirstPadEvent = SDL_JOYAXISMOTION;
constexpr Uint32 kLastPadEvent = SDL_FINGERDOWN - 1;

// The place in input/pad.h's buttons of SDL's `button`, or none.
std::optional<std::size_t> ButtonOf(Uint8 button) {
  const auto at = std::find(kSdlButtons.begin(), kSdlButtons.end(), button);
  if (at == kSdlButtons.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(at - kSdlButtons.begin());
}

}  // namespace

struct SdlPads::Pad {
  SDL_JoystickID instance;
  SDL_GameController* controller;
};

std::unique_ptr<SdlPads> SdlPads::Start(std::string& whyNot) {
  // Set before SDL's events start, which is when SDL would take the signals.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    whyNot = SDL_GetError();
    return nullptr;
  }
  // SDL queues a pad's arrival for each pad already plugged in as its game
  // controllers first start. A second reader of the program's (the window
  // of a replay watched from the score table) finds those arrivals taken:
  // the pads plugged in now are opened at once, and their queued arrivals
  // then open nothing twice.
  std::unique_ptr<SdlPads> started(new SdlPads());
  Reading none;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_IsGameController(index) == SDL_TRUE) {
      started->Plugged(index, none);
    }
  }
  return started;
}

SdlPads::~SdlPads() {
  for (const Pad& pad : pads) {
    SDL_GameControllerClose(pad.controller);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlPads::Count() const {
  return static_cast<int>(pads.size());
}

SdlPads::Reading SdlPads::Read() {
  Reading reading;
  // Looks for pads plugged in or out and reads those there are. A button's
  // press comes as an event, queued as SDL reads the pad: a press let go
  // again before this reading still counts, however short it was.
  SDL_PumpEvents();
  std::array<SDL_Event, 32> events{};
  for (;;) {
    const int count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                     kFirstPadEvent, kLastPadEvent);
    for (int i = 0; i < count; ++i) {
      const SDL_Event& event = events[static_cast<std::size_t>(i)];
      if (event.type == SDL_CONTROLLERDEVICEADDED) {
        Plugged(event.cdevice.which, reading);
      } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        Unplugged(event.cdevice.which, reading);
      } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        if (const std::optional<std::size_t> button = ButtonOf(event.cbutton.button)) {
          reading.state.pressed.set(*button);
        }
      }
    }
    if (count < static_cast<int>(events.size())) {
      break;
    }
  }
  for (const Pad& pad : pads) {
    for (std::size_t button = 0; button < kPadButtons; ++button) {
      if (SDL_GameControllerGetButton(pad.controller, kSdlButtons[button]) != 0) {
        reading.state.buttons.set(button);
      }
    }
    const Sint16 x = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    if (std::abs(x) > std::abs(reading.state.stickX)) {
      reading.state.stickX = x;
    }
  }
  return reading;
}

void SdlPads::Plugged(int deviceIndex, Reading& reading) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    return;
  }
  const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (std::any_of(pads.begin(), pads.end(),
                  [instance](const Pad& pad) { return pad.instance == instance; })) {
    // Opened already: SDL counted this opening too.
    SDL_GameControllerClose(controller);
    return;
  }
  pads.push_back({instance, controller});
  ++reading.plugged;
}

void SdlPads::Unplugged(std::int32_t instance, Reading& reading) {
  const auto pad = std::find_if(pads.begin(), pads.end(),
                                [instance](const Pad& open) { return open.instance == instance; });
  if (pad == pads.end()) {
    return;
  }
  SDL_GameControllerClose(pad->controller);
  pads.erase(pad);
  ++reading.unplugged;
}

}  // namespace korrandel
