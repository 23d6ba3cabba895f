// ReplayBand: the band along the bottom of the field while a replay plays,
// below the bar, saying that it is a replay and whose (GameTape::BandText).
// It lies over the field and the title picture, never in the backing image:
// the field's pictures stay as the game drew them. Form1 owns it when it
// plays a replay.
#pragma once

#include <QString>
#include <QWidget>

class QPainter;

namespace korrandel {

class FieldView;

class ReplayBand : public QWidget {
 public:
  // Field pixels: the band's top, below the bar's lowest row, and its height.
  static constexpr int kTop = 496;
  static constexpr int kHeight = 16;

  ReplayBand(FieldView& field, QString text);
  const QString& Text() const { return text; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  FieldView& field;
  QString text;
};

// The band drawn in the field's own pixels.
void DrawReplayBand(QPainter& painter, const QString& text);

}  // namespace korrandel
