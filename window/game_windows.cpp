#include "window/game_windows.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>
#include <QWindow>

namespace korrandel {

namespace {

// The widget `object` is, or whose window it is.
const QWidget* WidgetOf(const QObject* object) {
  if (object == nullptr) {
    return nullptr;
  }
  if (object->isWidgetType()) {
    return static_cast<const QWidget*>(object);
  }
  if (object->isWindowType()) {
    for (const QWidget* top : QApplication::topLevelWidgets()) {
      if (top->windowHandle() == object) {
        return top;
      }
    }
  }
  return nullptr;
}

}  // namespace

QWidget* ModalOver(const QWidget& window) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal == &window ? nullptr : modal;
}

bool OfAnotherGameWindow(const QObject* object, const QWidget& window) {
  // The first game window met going up the parents is the one it lies in;
  // a box with no parent is every window's.
  for (const QWidget* at = WidgetOf(object); at != nullptr; at = at->parentWidget()) {
    if (at == &window) {
      return false;
    }
    if (qobject_cast<const QMainWindow*>(at) != nullptr) {
      return true;
    }
  }
  return false;
}

}  // namespace korrandel
