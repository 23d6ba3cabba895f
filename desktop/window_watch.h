// WindowWatch: notices, on X, what Qt does not pass on to a program's window.
// When another program destroys the window (xdotool windowclose,
// XDestroyWindow), which Qt reports to nobody, it does what the program does
// when its window goes: the game closes the window as the player's close
// button does (RunKorrandel installs it for Form1), the stage editor keeps the
// author's drawing and ends. When the window manager closes the window (its
// title bar's close button) while a box blocks it, which Qt drops, it closes
// the window as that button does when no box is up.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace korrandel {

class WindowWatch : public QAbstractNativeEventFilter {
 public:
  // `gone` runs once the event that destroyed the window has been handled;
  // by default the window is closed.
  explicit WindowWatch(QWidget& window, std::function<void()> gone = {});

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> watched;
  std::function<void()> whenGone;
  // The atoms of the window manager's close, WM_PROTOCOLS and
  // WM_DELETE_WINDOW; 0 off X.
  std::uint32_t protocols = 0;
  std::uint32_t deleteWindow = 0;
};

}  // namespace korrandel
