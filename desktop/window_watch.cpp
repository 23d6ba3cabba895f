#include "desktop/window_watch.h"

#include <xcb/xcb.h>

#include <QMetaObject>
#include <cstdint>
#include <utility>

namespace korrandel {

WindowWatch::WindowWatch(QWidget& window, std::function<void()> gone)
    : watched(&window), whenGone(std::move(gone)) {}

bool WindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (watched == nullptr || eventType != "xcb_generic_event_t") {
    return false;
  }
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The high bit marks an event sent by another client rather than the server.
  constexpr std::uint8_t kSentByClient = 0x80;
  if ((event->response_type & ~kSentByClient) != XCB_DESTROY_NOTIFY) {
    return false;
  }
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  if (destroyed->window != static_cast<xcb_window_t>(watched->internalWinId())) {
    return false;
  }
  // After the event has been handled, not inside Qt's reading of it.
  if (whenGone) {
    QMetaObject::invokeMethod(watched, whenGone, Qt::QueuedConnection);
  } else {
    QMetaObject::invokeMethod(watched, &QWidget::close, Qt::QueuedConnection);
  }
  return false;
}

}  // namespace korrandel
