#include "window/menu_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>

namespace korrandel {

namespace {

constexpr Qt::KeyboardModifiers kChordModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

MenuKeys::MenuKeys(QWidget& theWindow, QMenuBar& theBar, QMenu& theMenu)
    : QObject(&theWindow), window(theWindow), bar(theBar), menu(theMenu) {
  QCoreApplication::instance()->installEventFilter(this);
}

MenuKeys::~MenuKeys() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool MenuKeys::Ours(const QObject* watched) const {
  // A key reaches the window system's window first, then the widget with the
  // focus; the open menu is a window of its own.
  if (watched->isWidgetType()) {
    const QWidget* top = static_cast<const QWidget*>(watched)->window();
    return top == &window || OnTheBar(top);
  }
  if (!watched->isWindowType()) {
    return false;
  }
  if (watched == window.windowHandle()) {
    return true;
  }
  const QMenu* open = Shown();
  return open != nullptr && watched == open->windowHandle();
}

bool MenuKeys::OnTheBar(const QWidget* widget) const {
  const auto* asMenu = qobject_cast<const QMenu*>(widget);
  return asMenu != nullptr && bar.actions().contains(asMenu->menuAction());
}

QMenu* MenuKeys::Shown() const {
  // The menus beside メニュー come later than this watcher: looked up as the
  // keys come.
  for (const QAction* action : bar.actions()) {
    QMenu* onBar = QMenu::menuInAction(action);
    if (onBar != nullptr && onBar->isVisible()) {
      return onBar;
    }
  }
  return nullptr;
}

void MenuKeys::Open() {
  // Through the menu bar, as a click on its title: the title shows chosen,
  // and the menu tells the pause it shows.
  bar.setActiveAction(menu.menuAction());
  if (menu.isVisible() && !menu.actions().isEmpty()) {
    menu.setActiveAction(menu.actions().constFirst());
  }
}

void MenuKeys::Close() {
  if (QMenu* open = Shown()) {
    open->hide();
  }
  LeaveTheBar();
}

void MenuKeys::LeaveTheBar() {
  // Qt's menu bar takes the keyboard at Alt and keeps it after Escape, its
  // title chosen, until a second Escape: then Return would open the menu
  // again rather than start a game. That second Escape, given here, hands
  // the keyboard back to where it was. Not while another of the bar's menus
  // is open: Left or Right, from a menu opened by Alt, hides one menu as it
  // opens the next, and the Escape would close that one.
  if (Shown() == nullptr && bar.hasFocus()) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &escape);
  }
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (key->key() == Qt::Key_Alt) {
        // A held Alt repeats; that is no other key.
        if (!key->isAutoRepeat() && !altAlone) {
          altAlone = Ours(watched) && (key->modifiers() & kChordModifiers & ~Qt::AltModifier) == 0;
          openAtAlt = Shown() != nullptr;
        }
        break;
      }
      altAlone = false;
      if (key->key() == Qt::Key_Escape && Shown() != nullptr && Ours(watched)) {
        // Closes the menu and gives the keyboard back at once.
        Close();
        return true;
      }
      if (key->key() == Qt::Key_F10 && (key->modifiers() & kChordModifiers) == 0 && Ours(watched)) {
        if (!key->isAutoRepeat()) {
          if (Shown() != nullptr) {
            Close();
          } else {
            Open();
          }
        }
        return true;
      }
      break;
    }
    case QEvent::ShortcutOverride:
      // A key bound to a shortcut (Alt+Return) comes only as this: Alt is
      // a modifier there.
      if (static_cast<const QKeyEvent*>(event)->key() != Qt::Key_Alt) {
        altAlone = false;
      }
      break;
    case QEvent::KeyRelease: {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && altAlone && Ours(watched)) {
        altAlone = false;
        if (openAtAlt) {
          Close();
        } else {
          Open();
        }
      }
      break;
    }
    case QEvent::Hide:
      // However a menu of the bar closed (a click beside it, a command), it
      // leaves the keyboard to the game; posted, as the menu hands it to the
      // bar only after it has gone, and another menu of the bar may be
      // opening in its place.
      if (watched->isWidgetType() && OnTheBar(static_cast<const QWidget*>(watched))) {
        QMetaObject::invokeMethod(
            this, [this] { LeaveTheBar(); }, Qt::QueuedConnection);
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
      // Alt with the mouse is the window manager's, or the window went away
      // with Alt down (Alt+Tab).
      altAlone = false;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace korrandel
