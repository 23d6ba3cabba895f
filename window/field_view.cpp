#include "window/field_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace korrandel {

FieldView::FieldView(const Raster& image, QWidget* parent)
    : QWidget(parent),
      view(reinterpret_cast<const uchar*>(image.Data()), image.Width(), image.Height(),
           static_cast<qsizetype>(image.BytesPerLine()), QImage::Format_RGB32) {
  // The image covers every pixel, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(image.Width(), image.Height());
}

void FieldView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Logical pixels map to device pixels by the screen's ratio; sampling the
  // nearest pixel keeps the bricks' edges sharp.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (const QRect& rect : event->region()) {
    painter.drawImage(rect, view, rect);
  }
}

}  // namespace korrandel
