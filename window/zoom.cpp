#include "window/zoom.h"

#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <cmath>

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
