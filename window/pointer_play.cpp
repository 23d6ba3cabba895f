#include "window/pointer_play.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

#include "game/game.h"
#include "input/key_latch.h"
#include "window/field_view.h"
#include "window/pause.h"

namespace korrandel {

PointerPlay::PointerPlay(FieldView& fieldView, KeyLatch& latch, const Game& theGame,
                         const Pause& thePause, std::function<bool()> playing)
    : field(fieldView),
      keys(latch),
      game(theGame),
      pause(thePause),
      inPlay(std::move(playing)),
      lastSeen(QCursor::pos()) {
  // A move over a picture on the field stops at the picture, so the moves
  // are watched on their way to any part of the field.
  QCoreApplication::instance()->installEventFilter(this);
  connect(&pause, &Pause::began, this, [this] { ShowOrHide(); });
  connect(&pause, &Pause::ended, this, [this] { ShowOrHide(); });
}

PointerPlay::~PointerPlay() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool PointerPlay::Playing() const {
  return inPlay() && !pause.Held();
}

void PointerPlay::FramePresented() {
  ShowOrHide();
  if (keys.Steering() && Playing()) {
    keys.Steer(steer.KeyFor(game.state));
  }
}

bool PointerPlay::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseMove && watched->isWidgetType()) {
    const auto* onto = static_cast<const QWidget*>(watched);
    if (onto == &field || field.isAncestorOf(onto)) {
      const QPointF global = static_cast<const QMouseEvent*>(event)->globalPosition();
      Moved(field.mapFromGlobal(global), global);
    }
  } else if (type == QEvent::MouseButtonPress && watched == &field) {
    // The title waits for Enter: a click on it is one. A click on the
    // settings panel, even beside its boxes, stays the panel's.
    const auto* press = static_cast<const QMouseEvent*>(event);
    const QWidget* under = field.childAt(press->position().toPoint());
    if (press->button() == Qt::LeftButton && game.Phase() == GamePhase::Title &&
        (under == nullptr || under->parentWidget() == &field)) {
      keys.Press(Key::Enter);
      keys.Release(Key::Enter);
    }
  }
  return QObject::eventFilter(watched, event);
}

void PointerPlay::Moved(QPointF onView, QPointF global) {
  const bool moved = global != lastSeen;
  lastSeen = global;
  ShowOrHide();
  if (!moved || !Playing()) {
    return;
  }
  steer.Aim(FieldX(onView));
  keys.Steer(steer.KeyFor(game.state));
}

int PointerPlay::FieldX(QPointF onView) const {
  return static_cast<int>(std::floor((onView.x() - field.Origin().x()) / field.Scale()));
}

void PointerPlay::ShowOrHide() {
  const bool hide = Playing();
  if (hide == hidden) {
    return;
  }
  hidden = hide;
  if (hide) {
    field.setCursor(Qt::BlankCursor);
  } else {
    field.unsetCursor();
  }
}

}  // namespace korrandel
