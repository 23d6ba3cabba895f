#include "window/display_check.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstring>

namespace korrandel {

namespace {

// The value of Qt's option `name` (-display, -platform) on the command line,
// with one dash or two; nothing when it is not given.
std::optional<QByteArray> QtOption(int argc, char* argv[], const char* name) {
  for (int i = 1; i + 1 < argc; ++i) {
    const char* word = argv[i];
    if (word[0] != '-') {
      continue;
    }
    word += word[1] == '-' ? 2 : 1;
    if (std::strcmp(word, name) == 0) {
      return QByteArray(argv[i + 1]);
    }
  }
  return std::nullopt;
}

// Whether an X server answers on `display` (":0", "host:1.0").
bool XServerAnswers(const QByteArray& display) {
  if (display.isEmpty()) {
    return false;
  }
  xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

// Whether Qt's Wayland plugin is installed where Qt looks for its plugins.
bool WaylandPluginInstalled() {
  for (const QString& path : QCoreApplication::libraryPaths()) {
    const QDir platforms(QDir(path).filePath(QStringLiteral("platforms")));
    if (!platforms.entryList({QStringLiteral("libqwayland-*")}, QDir::Files).isEmpty()) {
      return true;
    }
  }
  return false;
}

// Whether the Wayland compositor of the desktop has its socket: the one
// WAYLAND_DISPLAY names, in XDG_RUNTIME_DIR unless it is a whole path.
bool WaylandSocketThere() {
  const QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
  if (name.isEmpty()) {
    return false;
  }
  if (QDir::isAbsolutePath(name)) {
    return QFileInfo::exists(name);
  }
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(name));
}

}  // namespace

std::optional<QString> NoDisplayMessage(int argc, char* argv[]) {
  // What ChooseQtSettings leaves, or -platform names: nothing (X11), "xcb",
  // "wayland" or "wayland;xcb".
  const QByteArray platforms =
      QtOption(argc, argv, "platform").value_or(qgetenv("QT_QPA_PLATFORM"));
  bool wayland = false;
  bool x11 = platforms.isEmpty();  // Qt's default on Linux
  for (const QByteArray& platform : platforms.split(';')) {
    const QByteArray name = platform.split(':').constFirst();
    if (name == "wayland") {
      wayland = true;
    } else if (name == "xcb") {
      x11 = true;
    } else if (!name.isEmpty()) {
      return std::nullopt;
    }
  }
  if (wayland && WaylandPluginInstalled() && WaylandSocketThere()) {
    return std::nullopt;
  }
  if (x11 && XServerAnswers(QtOption(argc, argv, "display").value_or(qgetenv("DISPLAY")))) {
    return std::nullopt;
  }
  return QCoreApplication::translate(
      "korrandel",
      "no display to open the window on: no X server answers at DISPLAY, and no Wayland desktop "
      "is reachable through Qt's Wayland plugin (the package qt6-wayland)");
}

}  // namespace korrandel
