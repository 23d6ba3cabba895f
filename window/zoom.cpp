#include "window/zoom.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "field/field.h"
#include "window/field_view.h"
#include "window/settings_file.h"

namespace korrandel {

namespace {

const QString kZoomKey = QStringLiteral("window/zoom");
const QString kFullScreenKey = QStringLiteral("window/fullScreen");

}  // namespace

int ClampZoom(int zoom) {
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

int LargestZoomFitting(QSize window, QSize room) {
  int zoom = kMaxZoom;
  while (zoom > kMinZoom &&
         (window.width() * zoom > room.width() || window.height() * zoom > room.height())) {
    --zoom;
  }
  return zoom;
}

int FirstStartZoom(QSize window, QSize available) {
  const int comfortable = static_cast<int>(std::floor(available.height() * kFirstStartHeightShare));
  return LargestZoomFitting(window, QSize(available.width(), comfortable));
}

std::optional<ZoomChoice> SavedZoomChoice() {
  const QSettings settings = SettingsFile();
  if (!settings.contains(kZoomKey)) {
    return std::nullopt;
  }
  bool number = false;
  const int zoom = settings.value(kZoomKey).toInt(&number);
  if (!number) {
    return std::nullopt;
  }
  // A file edited by hand may hold anything: a zoom out of range is the
  // nearest one.
  return ZoomChoice{ClampZoom(zoom), settings.value(kFullScreenKey, false).toBool()};
}

void SaveZoomChoice(const ZoomChoice& choice) {
  QSettings settings = SettingsFile();
  settings.setValue(kZoomKey, choice.zoom);
  settings.setValue(kFullScreenKey, choice.fullScreen);
}

ZoomChoice StartZoomChoice(std::optional<int> asked, const std::optional<ZoomChoice>& saved,
                           QSize window, QSize available) {
  ZoomChoice choice;
  if (saved) {
    choice = *saved;
  } else {
    choice.zoom = FirstStartZoom(window, available);
  }
  if (asked) {
    choice.zoom = ClampZoom(*asked);
  }
  return choice;
}

WindowZoom::WindowZoom(QMainWindow& zoomed, FieldView& view)
    : window(zoomed), field(view), unzoomedFont(QApplication::font()) {
  const auto onKeys = [this](const QList<QKeySequence>& sequences, auto action) {
    for (const QKeySequence& sequence : sequences) {
      connect(new QShortcut(sequence, &window), &QShortcut::activated, this, action);
    }
  };
  // Ctrl and the plus key, with or without Shift, and the keypad's.
  onKeys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
         [this] { Step(+1); });
  onKeys({QKeySequence(Qt::CTRL | Qt::Key_Minus),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
         [this] { Step(-1); });
  // The keypad's Enter: X11's and Wayland's key maps hand it to the
  // shortcuts without the keypad modifier, other platforms with it.
  onKeys({QKeySequence(Qt::Key_F11), QKeySequence(Qt::ALT | Qt::Key_Return),
          QKeySequence(Qt::ALT | Qt::Key_Enter),
          QKeySequence(Qt::AltModifier | Qt::KeypadModifier | Qt::Key_Enter)},
         [this] { Toggle(); });
}

WindowZoom::~WindowZoom() {
  if (QApplication::font() != unzoomedFont) {
    QApplication::setFont(unzoomedFont);
  }
}

void WindowZoom::Step(int step) {
  SetZoom(zoom + step);
  SaveZoomChoice({windowedZoom, fullScreen});
}

void WindowZoom::Toggle() {
  SetFullScreen(!fullScreen);
  SaveZoomChoice({windowedZoom, fullScreen});
}

void WindowZoom::Follow(bool windowFullScreen) {
  if (windowFullScreen != fullScreen) {
    SetFullScreen(windowFullScreen);
  }
}

void WindowZoom::SetZoom(int wanted) {
  if (fullScreen) {
    zoom = std::clamp(wanted, kMinZoom, FullScreenZoom());
  } else {
    windowedZoom = ClampZoom(wanted);
    zoom = windowedZoom;
  }
  Apply();
}

void WindowZoom::SetFullScreen(bool on) {
  if (on == fullScreen) {
    return;
  }
  fullScreen = on;
  if (on) {
    // The window takes the screen; the field view fills it, black around.
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    zoom = FullScreenZoom();
    Apply();
    window.showFullScreen();
  } else {
    zoom = windowedZoom;
    window.showNormal();
    Apply();
  }
}

int WindowZoom::FullScreenZoom() const {
  // The menu bar stays above the field; its height grows with the zoom.
  const int menuAtOne = (window.menuBar()->sizeHint().height() + zoom - 1) / zoom;
  const QScreen* where = window.screen();
  if (where == nullptr) {
    return kMinZoom;
  }
  return LargestZoomFitting(QSize(kFieldWidth, kFieldHeight + menuAtOne), where->size());
}

void WindowZoom::Apply() {
  // The menus and the message boxes take the application's font; the
  // settings panel has its own, in pixels, enlarged with its controls.
  QFont font = unzoomedFont;
  if (font.pixelSize() > 0) {
    font.setPixelSize(unzoomedFont.pixelSize() * zoom);
  } else {
    font.setPointSizeF(unzoomedFont.pointSizeF() * zoom);
  }
  if (QApplication::font() != font) {
    QApplication::setFont(font);
  }
  field.SetZoom(zoom, fullScreen);
  if (!fullScreen) {
    // Exactly the menu bar above the enlarged field, as at ×1.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.layout()->activate();
  }
}

void ZoomedControls::Add(QWidget* control, QRect where) {
  placed.push_back({control, where, nullptr, {}});
}

void ZoomedControls::AddPicture(QLabel* label, QRect where, const QImage& picture) {
  placed.push_back({label, where, label, picture});
}

void ZoomedControls::AddFont(QWidget* control, const QFont& font) {
  lettered.push_back({control, font});
}

void ZoomedControls::LayOut(int zoom, QPoint origin, const QWidget* field) const {
  for (const Lettered& one : lettered) {
    QFont font = one.font;
    font.setPixelSize(one.font.pixelSize() * zoom);
    one.control->setFont(font);
  }
  for (const Placed& one : placed) {
    const QPoint shift = one.control->parentWidget() == field ? origin : QPoint();
    one.control->setGeometry(QRect(one.where.topLeft() * zoom + shift, one.where.size() * zoom));
    if (one.label != nullptr) {
      one.label->setPixmap(QPixmap::fromImage(Enlarged(one.picture, zoom)));
    }
  }
}

QImage Enlarged(const QImage& picture, int zoom) {
  if (zoom == 1 || picture.isNull()) {
    return picture;
  }
  // Nearest neighbour: every pixel a square, no blending at the edges.
  return picture.scaled(picture.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace korrandel
