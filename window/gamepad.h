// Gamepad: the window played with a gamepad. It reads the pads through SDL
// (input/sdl_pads.h), lets input/pad.h say what their buttons and sticks
// mean where the window is, and carries that out: the game's keys into the
// key latch, Start into the pause, X into the help and any button out of
// it, and B or Back leaving a replay watched (LeaveWith). The menu, the
// boxes (a message, the score table, the name question) and the settings
// panel are worked with the keys their controls answer to, typed on the
// control that has the focus: Tab and Backtab, the arrows, Return, Space,
// Escape. Form1 owns it, one of its input devices (window/input_device.h):
// the wait between frames of play reads it every few milliseconds while a
// pad is plugged in; elsewhere (the title, a pause, the menu, a box) its own
// timer reads the pads ten times a second, and once a second while none has
// been plugged in, so that the program still sleeps there. A pad unplugged
// in play pauses the game. The pads reach the game only while the window
// has the keyboard.
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "game/platform.h"
#include "input/key_latch.h"
#include "input/pad.h"
#include "input/sdl_pads.h"
#include "window/input_device.h"

class QMainWindow;
class QMenu;

namespace korrandel {

class Help;
class Pause;

class Gamepad : public QObject, public InputDevice {
 public:
  // Ten times a second where nothing moves while a pad is plugged in, or
  // one was unplugged and none is back yet, and once a second while none
  // has been plugged in.
  static constexpr int kReadMs = 100;
  static constexpr int kLookMs = 1000;
  // While a pad is plugged in, the wait for the next frame reads it this
  // often, so that its moves show at once too.
  static constexpr std::chrono::milliseconds kReadInWait{4};

  // Plays `window`, whose menu is `menu` and whose settings panel is
  // `panel`, with the pads: feeds `keys`, pauses and plays on through
  // `pause`, shows and closes `help`. `inPlay` says whether a game is in
  // play with no message box up, as for the pause. Nothing when SDL's game
  // controllers do not start; one line on standard error then says why.
  static std::unique_ptr<Gamepad> Start(QMainWindow& window, QMenu& menu, QWidget& panel,
                                        KeyLatch& keys, Pause& pause, Help& help,
                                        std::function<bool()> inPlay);
  ~Gamepad() override;
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // Read within kReadInWait while a pad is plugged in; without one nothing
  // more wakes the wait.
  std::optional<std::chrono::milliseconds> ReadWithin() const override;
  // Between two frames of play: reads the pads for the next frame.
  // Elsewhere the timer reads them and this does nothing.
  void ReadInPlay() override;
  // Whether a pad is plugged in now.
  bool Plugged() const { return pads->Count() > 0; }
  // A replay plays: B or Back runs `leave`, as Escape does (input/pad.h).
  void LeaveWith(std::function<void()> leaving);

 private:
  Gamepad(std::unique_ptr<SdlPads> pads, QMainWindow& window, QMenu& menu, QWidget& panel,
          KeyLatch& keys, Pause& pause, Help& help, std::function<bool()> inPlay);

  void Read();
  PadScene Scene() const;
  void Carry(const PadAnswer& answer, PadScene scene);
  // The settings panel worked with the pad.
  void CarryOnPanel(const PadAnswer& answer);
  // A box worked with the pad: its control that has the focus.
  void CarryOnBox(const PadAnswer& answer);

  std::unique_ptr<SdlPads> pads;
  QMainWindow& window;
  QMenu& menu;
  QWidget& panel;
  KeyLatch& keys;
  Pause& pause;
  Help& help;
  std::function<bool()> inPlay;
  std::function<void()> leave;  // none unless a replay plays
  PadMapping mapping;
  std::array<bool, kGameKeys> held{};  // the game keys the pads hold down in the latch
  bool missing = false;                // a pad was unplugged and none is plugged in since
  QTimer reader;
};

}  // namespace korrandel
