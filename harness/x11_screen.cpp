/*
 * Drives and observes a real window over Xlib by polling: nothing here listens for X events. The
 * waiting functions hand a condition to WaitFor, which asks it again until it holds or the
 * patience runs out. Windows are found by walking the root's children and comparing captions, and
 * what they show is judged from the pixels of a fresh Shot each time. Requests that expect no
 * reply are flushed at once, since Xlib would otherwise keep them in its buffer.
 */
#include "harness/x11_screen.h"

#include <X11/extensions/XTest.h>

#include <cstdio>
#include <thread>

#include "harness/virtual_server.h"

namespace korrandel::x11 {

Connection::Connection(const char* name) : display(XOpenDisplay(name)) {}

Connection::~Connection() {
  if (display != nullptr) {
    XCloseDisplay(display);
  }
}

// The null check must come first, because the extension query needs an open display.
bool Connection::Usable() const {
  if (display == nullptr) {
    std::fprintf(stderr, "no X display: give the path of Xvfb\n");
    return false;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "the X server lacks the XTEST extension\n");
    return false;
  }
  return true;
}

std::vector<Window> TopLevelWindows(Display* display, Kind kind) {
  std::vector<Window> found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return found;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // A child whose attributes cannot be read, or that is not viewable, is skipped.
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      continue;
    }
    const bool popUp = attributes.override_redirect == True;
    // For Framed the inner comparison is false, so it matches windows whose popUp is false; for
    // PopUp it matches the others.
    if (kind == Kind::Any || (kind == Kind::PopUp) == popUp) {
      found.push_back(children[i]);
    }
  }
  XFree(children);
  return found;
}

std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  std::string text;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    text = name;
    XFree(name);
  }
  return text;
}

std::vector<Window> GameWindows(Display* display) {
  std::vector<Window> found;
  for (const Window window : TopLevelWindows(display)) {
    if (WindowName(display, window) == kGameCaption) {
      found.push_back(window);
    }
  }
  return found;
}

Window WaitForGameWindow(Display* display) {
  Window window = 0;
  WaitFor([&] {
    const std::vector<Window> windows = GameWindows(display);
    // Set anew at each poll, so a wait that times out returns 0.
    window = windows.empty() ? 0 : windows.front();
    return window != 0;
  });
  return window;
}

bool ShowsTitle(Display* display, Window window) {
  // At x1 the field is some 450 by 450 pixels less the letters: a third of
  // the window is far more than anything else shows in that colour.
  const Shot shot(display, window);
  // Multiplying by 3 avoids integer division: a 512 by 512 window needs at least 87382 such
  // pixels, as 3 * 87382 = 262146 exceeds 262144.
  return shot.Valid() && 3 * shot.Count(0, 0, shot.Width(), shot.Height(), kTitleField) >
                             shot.Width() * shot.Height();
}

bool WaitForTitle(Display* display, Window window) {
  return WaitFor([&] { return ShowsTitle(display, window); });
}

bool WaitForPlay(Display* display, Window window, int changes, const std::function<bool()>& stop) {
  std::uint64_t last = 0;
  int seen = -1;  // the first picture after the title is no change yet
  WaitFor([&] {
    // Ends the wait only; the result still depends on `seen`, so a stop before enough changes
    // gives false.
    if (stop && stop()) {
      return true;
    }
    if (ShowsTitle(display, window)) {
      return false;
    }
    const std::uint64_t now = Shot(display, window).Digest();
    // With `changes` 3, the first picture takes `seen` from -1 to 0 and three differing ones take
    // it to 3. Frames drawn between two polls count as one change at most.
    if (seen < 0 || now != last) {
      ++seen;
      last = now;
    }
    return seen >= changes;
  });
  return seen >= changes;
}

void CloseWindow(Display* display, Window window) {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib read the data as longs, hence data.l below.
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
}

void DestroyWindow(Display* display, Window window) {
  XDestroyWindow(display, window);
  XFlush(display);
}

void Focus(Display* display, Window window) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XFlush(display);
}

void SetKey(Display* display, KeySym key, bool down) {
  // XTest takes keycodes, not keysyms, so the key is looked up in the server's current keyboard
  // mapping.
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, 0);
  XFlush(display);
}

void PressKey(Display* display, KeySym key) {
  // SetKey flushes, so the press leaves before the sleep and the key is really held for that time;
  // the caller blocks meanwhile.
  SetKey(display, key, true);
  std::this_thread::sleep_for(kKeyPulse);
  SetKey(display, key, false);
}

void PressKey(Display* display, Window window, KeySym key) {
  Focus(display, window);
  PressKey(display, key);
}

Shot::Shot(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  width = attributes.width;
  height = attributes.height;
  image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), AllPlanes, ZPixmap);
}

// The rectangle must lie inside the window, or the server refuses the picture.
Shot::Shot(Display* display, Window window, int x, int y, int w, int h) : width(w), height(h) {
  image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), AllPlanes, ZPixmap);
}

Shot::~Shot() {
  if (image != nullptr) {
    XDestroyImage(image);
  }
}

bool Shot::Valid() const {
  // At, Count and Digest do not check these masks, so test Valid before comparing colours.
  return image != nullptr && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
         image->blue_mask == 0xFF;
}

unsigned long Shot::At(int x, int y) const {
  if (image == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
    return kNoColour;
  }
  // The mask drops any bits above the 24 of colour, so a real pixel can never equal kNoColour.
  return XGetPixel(image, x, y) & 0xFFFFFF;
}

int Shot::Count(int x, int y, int w, int h, unsigned long colour) const {
  int count = 0;
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      count += At(col, row) == colour ? 1 : 0;
    }
  }
  return count;
}

std::uint64_t Shot::Digest() const {
  std::uint64_t digest = 14695981039346656037ULL;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      // Each step depends on the digest so far, so the order of pixels matters; the unsigned
      // product wraps modulo 2^64. The size is not mixed in.
      digest = (digest ^ At(col, row)) * 1099511628211ULL;
    }
  }
  return digest;
}

}  // namespace korrandel::x11
