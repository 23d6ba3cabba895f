// The seam between the game and its window. The core (game/, field/, play/)
// reaches the screen, the keyboard, the timers and the dialogs only through
// these ten operations; Form1 realises them with Qt, the tests with a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korrandel {

// Virtual-key codes of the three keys the game polls.
enum class Key : int { Enter = 13, Left = 37, Right = 39 };
// The three keys as places in a table (Enter 0, Left 1, Right 2), for those
// who keep something for each: the window's key latch, the run-ahead.
inline constexpr std::size_t kGameKeys = 3;
constexpr std::size_t KeySlot(Key key) {
  return key == Key::Enter ? 0 : key == Key::Left ? 1 : 2;
}
enum class TimerId { Timer1, Timer2 };
enum class ControlId { Picture2, Frame1 };
enum class SpeedBox { Text1, Text2 };
struct Colour {
  std::uint8_t red, green, blue;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Drawing, onto the persistent 512 by 512 backing image; nothing reaches the
  // screen before RefreshWindow.
  // Copies the w by h rectangle of the sprite sheet at (sx, sy) to (dx, dy),
  // a plain copy with no transparency, clipped to the image.
  virtual void BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                          std::int16_t sx, std::int16_t sy) = 0;
  // A solid one-pixel line; the game draws only its two white boundary lines.
  virtual void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                        Colour colour) = 0;
  // Puts the backing image on screen under the visible child controls; called
  // once a frame, at the end of MoveBar.
  virtual void RefreshWindow() = 0;

  // Input.
  // True while the key is down, or when it was pressed since its previous
  // poll, whichever control has the focus.
  virtual bool KeyActive(Key key) = 0;

  // Dialogs.
  // A modal box with the text, the title and one OK button; returns once it
  // is dismissed.
  virtual void ShowMessage(std::string_view text, std::string_view title) = 0;

  // Timing.
  // Runs every pending window event (ticks, menu commands, typing, painting)
  // and returns the number of open windows: 0 once the window was closed.
  // The game loop calls it once after every frame.
  virtual std::int16_t PumpEvents() = 0;
  // 0 stops the timer; a nonzero interval in milliseconds starts it.
  virtual void SetTimerInterval(TimerId timer, std::int16_t ms) = 0;

  // Controls.
  // Shows or hides the title picture or the settings panel inside it.
  virtual void SetVisible(ControlId control, bool on) = 0;
  // The speed box's text as a whole number (a half goes to the even one);
  // throws GameError naming the box and its text when that is not a number in
  // the 16-bit range (the start is then refused).
  virtual std::int16_t ReadSpeedBox(SpeedBox box) = 0;

  // Lifetime.
  // Closes the window and ends the program. A platform that cannot end the
  // process returns; the game then makes no call but PumpEvents.
  virtual void EndProgram() = 0;
};

}  // namespace korrandel
