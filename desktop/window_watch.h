// WindowWatch: notices, on X, when another program destroys a program's
// window (xdotool windowclose, XDestroyWindow), which Qt reports to nobody,
// and then does what the program does when its window goes: the game closes
// the window as the player's close button does (RunKorrandel installs it for
// Form1), the stage editor keeps the author's drawing and ends.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QPointer>
#include <QWidget>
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
};

}  // namespace korrandel
