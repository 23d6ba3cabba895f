// korrandel_bare_xlib: the limit of key-to-screen latency on an X server,
// measured beside the game. A 512 by 512 Xlib window with a bar at the
// game's place that moves the moment an event arrives: a press of Left or
// Right moves it by 4 pixels, a move of the pointer by 4 pixels towards the
// pointer, drawn and flushed before the next event is read. Its caption is
// "bare xlib".
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSize = 512;                 // pixels, as the game's field
constexpr int kBarY = 480;                 // top edge of the bar, as the game's
constexpr int kBarWidth = 72;              // pixels
constexpr int kBarHeight = 16;             // pixels
constexpr int kBarStep = 4;                // pixels a press, as the game's default bar speed
constexpr int kStartX = 300;               // the bar's left edge at first, pixels
constexpr unsigned long kGrey = 0xC1C1C1;  // on the X server's 24-bit true colour
constexpr unsigned long kRed = 0xFF0000;

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "korrandel_bare_xlib: no X display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kSize,
                                            kSize, 0, kGrey, kGrey);
  XStoreName(display, window, "bare xlib");
  XSelectInput(display, window, KeyPressMask | PointerMotionMask | ExposureMask);
  XMapWindow(display, window);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  int barX = kStartX;
  const auto draw = [&](int from) {
    XSetForeground(display, gc, kGrey);
    XFillRectangle(display, window, gc, from, kBarY, kBarWidth, kBarHeight);
    XSetForeground(display, gc, kRed);
    XFillRectangle(display, window, gc, barX, kBarY, kBarWidth, kBarHeight);
    XFlush(display);
  };
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    const int from = barX;
    if (event.type == Expose) {
      draw(from);
    } else if (event.type == KeyPress) {
      const KeySym key = XLookupKeysym(&event.xkey, 0);
      barX += key == XK_Left ? -kBarStep : key == XK_Right ? kBarStep : 0;
      barX = std::clamp(barX, 0, kSize - kBarWidth);
      draw(from);
    } else if (event.type == MotionNotify) {
      const int goal = event.xmotion.x - kBarWidth / 2;
      if (goal >= barX + kBarStep) {
        barX += kBarStep;
      } else if (goal <= barX - kBarStep) {
        barX -= kBarStep;
      }
      if (barX != from) {
        draw(from);
      }
    }
  }
}
