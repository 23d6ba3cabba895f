/*
 * Looks at raw xcb events before Qt handles them and reacts to two: the watched window's
 * destruction, and a close request that arrives while another modal widget is up. Every path
 * returns false, so Qt still processes the event itself. Reactions are queued on the watched
 * widget and run later from the event loop. The constructor only looks up atoms; the filter must
 * be installed separately.
 */
#include "desktop/window_watch.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace korrandel {

namespace {

std::uint32_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  // Waits for the server's answer. The reply is allocated by xcb and must be freed here; 0 stands
  // for no atom.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) {
    return 0;
  }
  const std::uint32_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

WindowWatch::WindowWatch(QWidget& window, std::function<void()> gone)
    : watched(&window), whenGone(std::move(gone)) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 != nullptr && x11->connection() != nullptr) {
    protocols = Atom(x11->connection(), "WM_PROTOCOLS");
    deleteWindow = Atom(x11->connection(), "WM_DELETE_WINDOW");
  }
}

bool WindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (watched == nullptr || eventType != "xcb_generic_event_t") {
    return false;
  }
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // internalWinId() gives 0 when no native window exists yet, where winId() would create one from
  // inside the filter.
  const auto ours = static_cast<xcb_window_t>(watched->internalWinId());
  // The high bit marks an event sent by another client rather than the server.
  constexpr std::uint8_t kSentByClient = 0x80;
  // A client message sent by another program arrives as 0x80 | 33 = 161; clearing the bit gives
  // 33, XCB_CLIENT_MESSAGE.
  const auto type = static_cast<std::uint8_t>(event->response_type & ~kSentByClient);
  if (type == XCB_DESTROY_NOTIFY) {
    if (static_cast<const xcb_destroy_notify_event_t*>(message)->window != ours) {
      return false;
    }
    // After the event has been handled, not inside Qt's reading of it.
    if (whenGone) {
      // With the widget as context, the queued call is dropped if the widget is deleted first.
      QMetaObject::invokeMethod(watched, whenGone, Qt::QueuedConnection);
    } else {
      QMetaObject::invokeMethod(watched, &QWidget::close, Qt::QueuedConnection);
    }
    return false;
  }
  if (type == XCB_CLIENT_MESSAGE && deleteWindow != 0) {
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // Qt hands the close on itself unless a box blocks the window.
    const bool closing = client->window == ours && client->type == protocols &&
                         client->format == 32 && client->data.data32[0] == deleteWindow &&
                         QApplication::activeModalWidget() != nullptr &&
                         QApplication::activeModalWidget() != watched;
    if (closing) {
      QMetaObject::invokeMethod(watched, &QWidget::close, Qt::QueuedConnection);
    }
  }
  return false;
}

}  // namespace korrandel
