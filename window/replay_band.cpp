#include "window/replay_band.h"

#include <QEvent>
#include <QFont>
#include <QPainter>
#include <utility>

#include "field/field.h"
#include "window/field_view.h"

namespace korrandel {

namespace {

constexpr int kTextPixels = 11;  // the height of its letters, in field pixels

}  // namespace

ReplayBand::ReplayBand(FieldView& view, QString said)
    : QWidget(&view), field(view), text(std::move(said)) {
  setObjectName(QStringLiteral("replayBand"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(field.rect());
  field.installEventFilter(this);
  // Over the title picture and the score label, which come before it.
  raise();
  show();
}

bool ReplayBand::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &field && event->type() == QEvent::Resize) {
    setGeometry(field.rect());
  }
  return QWidget::eventFilter(watched, event);
}

void ReplayBand::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Enlarged with the field, as the pause band is.
  painter.translate(field.Origin());
  painter.scale(field.Scale(), field.Scale());
  DrawReplayBand(painter, text);
}

void DrawReplayBand(QPainter& painter, const QString& text) {
  painter.save();
  painter.fillRect(0, ReplayBand::kTop, kFieldWidth, ReplayBand::kHeight, Qt::black);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(kTextPixels);
  painter.setFont(font);
  painter.drawText(QRect(0, ReplayBand::kTop, kFieldWidth, ReplayBand::kHeight), Qt::AlignCenter,
                   text);
  painter.restore();
}

}  // namespace korrandel
