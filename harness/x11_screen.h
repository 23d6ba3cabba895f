// The X side of a harness that drives the real program: a connection to the
// display, the game's top-level windows, keys pressed through XTest, and the
// pixels of a window as they are on screen. Xlib's macros clash with Qt's and
// GoogleTest's names: include this after those.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korrandel::x11 {

constexpr const char* kGameCaption = "Korrandel";  // the game's window and its message boxes
constexpr auto kKeyPulse = std::chrono::milliseconds(150);  // a key down, longer than a title tick
constexpr unsigned long kNoColour = 0x1000000;              // Shot::At outside the picture
constexpr unsigned long kTitleField = 0xCB0088;             // the title picture's magenta field

// An open display, closed with the object.
class Connection {
 public:
  // `name` as XOpenDisplay takes it: nullptr for $DISPLAY.
  explicit Connection(const char* name);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Null when the display could not be opened.
  Display* Get() const { return display; }
  // Whether the display is open and has the XTEST extension, which the key
  // presses need; when not, says which is missing on stderr, in the words of
  // a tool that may be given the path of Xvfb.
  bool Usable() const;

 private:
  Display* display = nullptr;
};

// Which of the mapped top-level windows.
enum class Kind {
  Any,
  Framed,  // the ones a window manager would frame: no menus and other pop-ups
  PopUp,   // menus and other pop-ups (override-redirect)
};

// Mapped children of the root window of that kind, in stacking order.
std::vector<Window> TopLevelWindows(Display* display, Kind kind = Kind::Any);
// The window's caption; empty when it has none.
std::string WindowName(Display* display, Window window);
// Mapped top-level windows captioned kGameCaption, in stacking order: the
// game's window and its message boxes.
std::vector<Window> GameWindows(Display* display);
// The first of GameWindows once there is one, waited for within kPatience;
// 0 when none came.
Window WaitForGameWindow(Display* display);
// Whether the window shows the title picture: its field's colour over much
// of the window, at any zoom. The title picture is the game's first picture
// on screen: once it shows, the window takes keys.
bool ShowsTitle(Display* display, Window window);
// ShowsTitle once it holds, waited for within kPatience; false when it never
// came.
bool WaitForTitle(Display* display, Window window);
// Waits, within kPatience, until the game is seen to play in the window: the
// title picture gone and the picture changed `changes` times since, as the
// ball moves every frame; or until `stop` holds (a message box up, say). Each
// change seen is at least one frame drawn, however slow the machine. Whether
// it played.
bool WaitForPlay(Display* display, Window window, int changes,
                 const std::function<bool()>& stop = {});
// Asks the window to close, as a window manager's close button does.
void CloseWindow(Display* display, Window window);
// Destroys the window outright, as another program may (xdotool windowclose).
void DestroyWindow(Display* display, Window window);

// Keys through XTest, each sent at once.
void Focus(Display* display, Window window);
void SetKey(Display* display, KeySym key, bool down);
// Down for kKeyPulse, then up; to the window that has the focus.
void PressKey(Display* display, KeySym key);
// The same, after giving `window` the focus.
void PressKey(Display* display, Window window, KeySym key);

// A picture of a window, or of a rectangle of it, as it is on screen.
class Shot {
 public:
  Shot(Display* display, Window window);
  Shot(Display* display, Window window, int x, int y, int width, int height);
  ~Shot();
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  // Whether the server gave a picture at all.
  bool Taken() const { return image != nullptr; }
  // Taken, and in 24-bit colour as 0xRRGGBB.
  bool Valid() const;
  int Width() const { return width; }
  int Height() const { return height; }
  // 0xRRGGBB at (x, y) of the picture; kNoColour outside it.
  unsigned long At(int x, int y) const;
  // Pixels of `colour` in the rectangle at (x, y), w by h.
  int Count(int x, int y, int w, int h, unsigned long colour) const;
  // Every pixel in one number (FNV-1a): two shots alike have the same.
  std::uint64_t Digest() const;

 private:
  int width = 0;
  int height = 0;
  XImage* image = nullptr;
};

}  // namespace korrandel::x11
