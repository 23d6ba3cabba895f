// SdlPads: the gamepads through SDL 2's game controller API, read when the
// window asks and never otherwise: SDL runs no thread and no event loop of
// its own for them. It owns SDL's game controller part (SDL counts its users,
// so the sound's audio part stays its own) and every pad plugged in, and
// turns their buttons, the presses SDL reported of them and their left
// sticks into one reading of input/pad.h.
// Without Qt, and without SDL in its header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/pad.h"

namespace korrandel {

class SdlPads {
 public:
  // Starts SDL's game controller part, on the thread that reads the pads,
  // with SDL's handlers of SIGINT and SIGTERM left out: those belong to the
  // program. Nothing when SDL cannot (`whyNot` then says why); the game
  // plays on the keyboard.
  static std::unique_ptr<SdlPads> Start(std::string& whyNot);
  ~SdlPads();
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  struct Reading {
    PadState state;     // all pads together
    int plugged = 0;    // pads plugged in since the previous reading
    int unplugged = 0;  // pads unplugged since then
  };
  // Takes in the pads plugged in and out since the previous reading, and
  // reads the buttons and sticks of those there are, with every press made
  // since then. SDL tells of no press made before a pad is opened: the
  // buttons a pad just plugged in holds already are only held.
  Reading Read();
  // How many pads are plugged in, as of the last reading.
  int Count() const;

 private:
  struct Pad;

  SdlPads() = default;
  void Plugged(int deviceIndex, Reading& reading);
  void Unplugged(std::int32_t instance, Reading& reading);

  std::vector<Pad> pads;
};

}  // namespace korrandel
