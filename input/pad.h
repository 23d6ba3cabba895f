// PadMapping: what the player does on a gamepad, turned into the game's three
// keys and the window's own actions. It is fed each reading of the pads (the
// buttons held and the left stick, all pads together) with what the window
// shows at that moment, and answers which game keys the pad holds down and
// which of the window's actions a button asks for. Standard C++ only: the
// reading comes from SDL (input/sdl_pads.h), the answer goes to the window
// (window/gamepad.h).
//
// The D-pad and the left stick are Left and Right, A is Enter, and Start is
// Enter on the title and the pause key in play; Back, Guide or Y opens the
// menu, where the D-pad moves, A chooses and B closes; X shows the help,
// which any button closes. On a box (a message, the score table, the name
// question) and on the settings panel the D-pad's up and down go from
// control to control, its left and right change the value of the one that
// has the focus; A answers a box as Enter does and B as Escape does, X
// empties its text box; on the panel A presses its button and B closes it.
// While a replay plays, Start still pauses and plays on, and B or Back
// leaves it, as Escape does.
//
// A press counts however short it is: each reading brings the buttons that
// went down since the one before, let go again or not.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "game/platform.h"

namespace korrandel {

// The buttons the game uses, by their places on a pad of SDL's layout (A at
// the bottom of the four, B on the right).
enum class PadButton : std::size_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
};
inline constexpr std::size_t kPadButtons = 11;

// One reading of the pads: the buttons held on any of them, those pressed
// since the previous reading (held still or let go again), and the left
// stick's left-right axis, -32768 (full left) to 32767 (full right), of the
// pad whose stick is furthest from the middle.
struct PadState {
  std::bitset<kPadButtons> buttons;
  std::bitset<kPadButtons> pressed;
  std::int16_t stickX = 0;

  bool Held(PadButton button) const { return buttons[static_cast<std::size_t>(button)]; }
  PadState& Hold(PadButton button) {
    buttons.set(static_cast<std::size_t>(button));
    return *this;
  }
  // Pressed and let go again between two readings.
  PadState& Tap(PadButton button) {
    pressed.set(static_cast<std::size_t>(button));
    return *this;
  }
};

// The stick counts as a direction beyond a third of its way to either side
// and goes on counting until it comes back within a quarter: it neither
// trembles in and out at the edge nor moves the bar at rest.
inline constexpr std::int16_t kStickPushed = 10923;
inline constexpr std::int16_t kStickBack = 8192;

// What the window shows, as far as the pad is concerned.
enum class PadScene {
  Title,   // the title picture
  Panel,   // the title picture with the settings panel
  Play,    // a game in play
  Paused,  // a game in play, paused
  Menu,    // メニュー or a menu beside it is open
  Box,     // a box is up: a message, the score table, the name question
  Help,    // the help shows
  Away,    // the window does not have the keyboard: the pad does nothing
};

// What a button asks the window to do; each comes once, as it goes down.
enum class PadCommand : std::size_t {
  Pause,       // Start in play
  PlayOn,      // Start while paused
  OpenMenu,    // Back, Guide or Y outside the menu and the boxes
  MenuUp,      // the D-pad's up in the menu
  MenuDown,    // the D-pad's down in the menu
  MenuLeft,    // the D-pad's left in the menu: the menu beside it (the scores)
  MenuRight,   // the D-pad's right in the menu
  MenuChoose,  // A in the menu
  MenuClose,   // B, Back, Guide or Y in the menu
  BoxOk,       // A on a box: its Return
  BoxEscape,   // B on a box: its Escape
  BoxClear,    // X on a box: its text box emptied
  FocusUp,     // the D-pad's up on a box or the panel: the control before
  FocusDown,   // the D-pad's down there: the control after
  ValueDown,   // the D-pad's left there: the focused control's value or choice before
  ValueUp,     // the D-pad's right there: its value or choice after
  PanelPress,  // A on the panel: its button pressed, or on from a box to the next
  PanelClose,  // B on the panel: closed as 設定終了 closes it
  ShowHelp,    // X on the title, in play or paused
  CloseHelp,   // any button while the help shows
  Leave,       // B or Back outside the menu and the boxes, while a replay plays
};
inline constexpr std::size_t kPadCommands = 21;

struct PadAnswer {
  // Enter, Left and Right (by KeySlot): held down by the pad now.
  std::array<bool, kGameKeys> keys{};
  // Pressed and let go again since the previous reading: the game's next
  // poll still finds the press, as it finds a key's.
  std::array<bool, kGameKeys> taps{};
  std::bitset<kPadCommands> commands;

  bool Holds(Key key) const { return keys[KeySlot(key)]; }
  bool Taps(Key key) const { return taps[KeySlot(key)]; }
  bool Asks(PadCommand command) const { return commands[static_cast<std::size_t>(command)]; }
};

class PadMapping {
 public:
  // The answer to a reading taken while the window showed `scene`.
  //
  // Left and Right are held for as long as the D-pad or the stick is, on the
  // title and in play; elsewhere they count as released, and they count
  // again as soon as the window is back in play with the direction still
  // held. Enter is held from a press of A (or Start on the title) made on
  // the title or in play until that button goes up; a button already down
  // when the scene changed is no press, so the A that closed a message box
  // does not start anything a second time. A command comes with the
  // button's press, from the scene at that moment. On the settings panel A
  // is no Enter: it works the panel; Start still starts a game there, as
  // the keyboard's Enter does.
  PadAnswer Read(const PadState& state, PadScene scene);
  // A replay plays: B and Back ask to leave it instead of opening the menu.
  void Watching(bool on) { watching = on; }

 private:
  std::bitset<kPadButtons> before;  // the buttons of the previous reading
  int stick = 0;                    // the stick's direction: -1 left, 1 right, 0 none
  bool enterByA = false;            // Enter is held by A
  bool enterByStart = false;        // Enter is held by Start, on the title or the panel
  bool watching = false;            // a replay plays
};

}  // namespace korrandel
