// FieldView: the window's client area. It paints the screen image, the
// picture Form1 last presented, beneath the child controls; on a high-DPI
// screen every pixel of the image becomes a crisp square of device pixels.
#pragma once

#include <QImage>
#include <QWidget>

#include "window/raster.h"

namespace korrandel {

class FieldView : public QWidget {
 public:
  // Shows `image`, which must outlive the view; its pixels are read in place.
  FieldView(const Raster& image, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage view;  // wraps the raster's buffer, no copy
};

}  // namespace korrandel
