// WindowWatch: notices, on X, when another program destroys the game's
// window (xdotool windowclose, XDestroyWindow), which Qt reports to nobody,
// and then closes the window as the player's close button does, so that the
// program ends instead of playing on without one. RunKorrandel installs it
// for Form1.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QPointer>
#include <QWidget>

namespace korrandel {

class WindowWatch : public QAbstractNativeEventFilter {
 public:
  explicit WindowWatch(QWidget& window) : watched(&window) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> watched;
};

}  // namespace korrandel
