// WindowWatch: notices, on X, what Qt does not pass on to the game's window:
// another program destroying it (xdotool windowclose, XDestroyWindow), which
// Qt reports to nobody, and the window manager's close (its title bar's close
// button) while a box of the game is up, which Qt drops for a window that a
// modal box blocks. Either way it then closes the window as the player's
// close button does in play, so that the program ends instead of playing on.
// RunKorrandel installs it for Form1.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace korrandel {

class WindowWatch : public QAbstractNativeEventFilter {
 public:
  explicit WindowWatch(QWidget& window);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> watched;
  // The atoms of the window manager's close, WM_PROTOCOLS and
  // WM_DELETE_WINDOW; 0 off X.
  std::uint32_t protocols = 0;
  std::uint32_t deleteWindow = 0;
};

}  // namespace korrandel
