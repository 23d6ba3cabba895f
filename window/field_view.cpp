#include "window/field_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace korrandel {

FieldView::FieldView(const Raster& image, QWidget* parent)
    : QWidget(parent),
      view(reinterpret_cast<const uchar*>(image.Data()), image.Width(), image.Height(),
           static_cast<qsizetype>(image.BytesPerLine()), QImage::Format_RGB32) {
  // The image covers every pixel, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(image.Width(), image.Height());
}

void FieldView::SetZoom(int newZoom, bool fill) {
  zoom = newZoom;
  filling = fill;
  if (filling) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    setFixedSize(view.size() * zoom);
  }
  Place();
  update();
}

void FieldView::RepaintImage(const QRegion& changed) {
  if (zoom == 1 && origin.isNull()) {
    repaint(changed);
    return;
  }
  QRegion onView;
  for (const QRect& rect : changed) {
    onView += OnView(rect);
  }
  repaint(onView);
}

void FieldView::SetOverlay(std::function<void(QPainter&)> draw) {
  overlay = std::move(draw);
  update();
}

void FieldView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place();
}

void FieldView::Place() {
  const QSize shown = view.size() * zoom;
  origin = filling ? QPoint(std::max(0, (width() - shown.width()) / 2),
                            std::max(0, (height() - shown.height()) / 2))
                   : QPoint();
  if (laidOut) {
    laidOut();
  }
}

QRect FieldView::OnView(const QRect& imagePixels) const {
  return QRect(imagePixels.topLeft() * zoom + origin, imagePixels.size() * zoom);
}

void FieldView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Logical pixels map to device pixels by the zoom and the screen's ratio;
  // sampling the nearest pixel keeps the bricks' edges sharp.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect image = OnView(view.rect());
  for (const QRect& rect : event->region()) {
    const QRect inside = rect & image;
    if (inside != rect) {
      // Fullscreen: black around the field.
      painter.fillRect(rect, Qt::black);
    }
    if (inside.isEmpty()) {
      continue;
    }
    // The image pixels under the rectangle, whole ones, drawn as squares.
    // (QPoint's own division rounds; these are whole, non-negative pixels.)
    const QPoint from = inside.topLeft() - origin;
    const QPoint to = inside.bottomRight() - origin;
    const QRect source(QPoint(from.x() / zoom, from.y() / zoom),
                       QPoint(to.x() / zoom, to.y() / zoom));
    painter.drawImage(OnView(source), view, source);
  }
  if (overlay) {
    painter.translate(origin);
    painter.scale(zoom, zoom);
    overlay(painter);
  }
}

}  // namespace korrandel
