#include "window/keyboard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "game/platform.h"
#include "input/key_latch.h"
#include "window/game_windows.h"
#include "window/pause.h"

namespace korrandel {

namespace {

// The game's key that `qtKey` stands for: the main Return and the keypad's
// Enter are both its Enter.
std::optional<Key> GameKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Enter;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Right:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

// True while the menu is open or the menu bar has the keyboard: then Return
// and Enter choose a menu item.
bool MenuHasTheKeyboard() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr ||
         qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr;
}

}  // namespace

Keyboard::Keyboard(KeyLatch& latch, const Pause& thePause, const QWidget& theWindow)
    : keys(latch), pause(thePause), window(theWindow) {
  QCoreApplication::instance()->installEventFilter(this);
}

Keyboard::~Keyboard() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool Keyboard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A replay watched over the window, or the window under it, has keys of
  // its own.
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
      !OfAnotherGameWindow(watched, window)) {
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    const std::optional<Key> key = GameKey(keyEvent->key());
    if (key && !keyEvent->isAutoRepeat()) {
      if (type == QEvent::KeyPress) {
        // A key typed while paused never reaches the game, and Alt+Return
        // is the window's fullscreen key.
        const bool windowsOwn =
            pause.Held() || (*key == Key::Enter && (keyEvent->modifiers() & Qt::AltModifier));
        if (!windowsOwn && (*key != Key::Enter || !MenuHasTheKeyboard())) {
          keys.Press(*key);
        }
      } else {
        keys.Release(*key);
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace korrandel
