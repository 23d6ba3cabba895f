// FieldView: the window's client area. It paints the screen image, the
// picture Form1 last presented, beneath the child controls, enlarged by the
// window's zoom with every pixel a crisp square of whole device pixels, on a
// desktop scaled by any factor too; fullscreen it centres the image on
// black. Form1 owns it and lays the controls out on it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "screen/raster.h"

class QPainter;

namespace korrandel {

class FieldView : public QWidget {
 public:
  // Shows `image`, which must outlive the view; its pixels are read in place.
  FieldView(const Raster& image, QWidget* parent);

  // Each pixel of the image becomes a `zoom` by `zoom` square, in device
  // pixels DeviceZoom(zoom, ratio) by as many (window/zoom.h). With `fill`
  // the view takes whatever size its window gives it (fullscreen) and
  // centres the image on black; otherwise it is exactly the image's size.
  void SetZoom(int zoom, bool fill);
  int Zoom() const { return zoom; }
  // The device pixels of one image pixel, a whole number.
  int DeviceZoom() const { return deviceZoom; }
  // The screen's device pixels per pixel of the window as last laid out.
  double Ratio() const { return ratio; }
  // The window's pixels per image pixel: the zoom, or near it on a desktop
  // scaled by a fraction.
  double Scale() const { return deviceZoom / ratio; }
  // Where the image's top-left corner lies in the view.
  QPoint Origin() const { return origin; }
  // Paints again, at once, the pixels of the image in `changed` (in the
  // image's own pixels).
  void RepaintImage(const QRegion& changed);
  // Run after the view's size or zoom changed, to place the controls on it.
  void OnLayout(std::function<void()> layOut) { laidOut = std::move(layOut); }
  // Drawn over the image, never into it, in the image's pixels; none when empty.
  void SetOverlay(std::function<void(QPainter&)> draw);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Place();
  QRect OnView(const QRect& imagePixels) const;

  QImage view;  // wraps the raster's buffer, no copy
  int zoom = 1;
  int deviceZoom = 1;
  double ratio = 1;
  bool filling = false;
  QPoint origin;
  QPoint deviceOrigin;  // the same corner in device pixels
  std::function<void()> laidOut;
  std::function<void(QPainter&)> overlay;
};

}  // namespace korrandel
