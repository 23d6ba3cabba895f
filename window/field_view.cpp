#include "window/field_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "window/zoom.h"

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
  ratio = devicePixelRatioF();
  deviceZoom = korrandel::DeviceZoom(zoom, ratio);
  if (filling) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    setFixedSize(ZoomedSize(view.size(), deviceZoom, ratio));
  }
  Place();
  update();
}

void FieldView::RepaintImage(const QRegion& changed) {
  if (deviceZoom == 1 && ratio == 1 && origin.isNull()) {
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
  const QSize shown = ZoomedSize(view.size(), deviceZoom, ratio);
  origin = filling ? QPoint(std::max(0, (width() - shown.width()) / 2),
                            std::max(0, (height() - shown.height()) / 2))
                   : QPoint();
  deviceOrigin = Scaled(origin, ratio);
  if (laidOut) {
    laidOut();
  }
}

QRect FieldView::OnView(const QRect& imagePixels) const {
  // The window's pixels that hold the image pixels' device pixels.
  const QRectF onDevice(imagePixels.topLeft() * deviceZoom + deviceOrigin,
                        imagePixels.size() * deviceZoom);
  return QRectF(onDevice.topLeft() / ratio, onDevice.size() / ratio).toAlignedRect();
}

void FieldView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Drawn in device pixels, each image pixel a square of deviceZoom of them
  // sampled from the nearest pixel: the bricks' edges stay sharp, and no
  // pixel is wider than another, whatever the desktop's scale.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.scale(1 / ratio, 1 / ratio);
  const QRect image(deviceOrigin, view.size() * deviceZoom);
  for (const QRect& rect : event->region()) {
    const QRect onDevice =
        QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect();
    const QRect inside = onDevice & image;
    if (inside != onDevice) {
      // Fullscreen: black around the field.
      painter.fillRect(onDevice, Qt::black);
    }
    if (inside.isEmpty()) {
      continue;
    }
    // The image pixels under the rectangle, whole ones, drawn as squares.
    // (QPoint's own division rounds; these are whole, non-negative pixels.)
    const QPoint from = inside.topLeft() - deviceOrigin;
    const QPoint to = inside.bottomRight() - deviceOrigin;
    const QRect source(QPoint(from.x() / deviceZoom, from.y() / deviceZoom),
                       QPoint(to.x() / deviceZoom, to.y() / deviceZoom));
    painter.drawImage(
        QRect(deviceOrigin + source.topLeft() * deviceZoom, source.size() * deviceZoom), view,
        source);
  }
  if (overlay) {
    painter.resetTransform();
    painter.translate(origin);
    painter.scale(Scale(), Scale());
    overlay(painter);
  }
}

}  // namespace korrandel
