// korrandel_bare_loop: the floor of key-to-screen latency for a Qt Widgets
// program on X, measured beside the game. A 512 by 512 window with a bar at
// the game's place: a 16 ms timer reads the key state on its tick, moves the
// bar by 4 pixels while Left or Right is down, or towards where the pointer
// last moved until the pointer stands over its middle, and repaints at once.
// Set up as the game sets up Qt (no MIT-SHM). Its caption is "bare loop".
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "window/run_korrandel.h"

namespace {

constexpr int kSize = 512;      // pixels, as the game's field
constexpr int kBarY = 480;      // top edge of the bar, as the game's
constexpr int kBarWidth = 72;   // pixels
constexpr int kBarHeight = 16;  // pixels
constexpr int kBarStep = 4;     // pixels a tick, as the game's default bar speed
constexpr int kTickMs = 16;     // between key reads
constexpr int kStartX = 300;    // the bar's left edge at first, pixels

class BareLoop : public QWidget {
 public:
  BareLoop() {
    setWindowTitle(QStringLiteral("bare loop"));
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [this] { Tick(); });
    timer.start(kTickMs);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override { Note(event, true); }
  void keyReleaseEvent(QKeyEvent* event) override { Note(event, false); }
  void mouseMoveEvent(QMouseEvent* event) override {
    goal = static_cast<int>(event->position().x()) - kBarWidth / 2;
    steering = true;
  }
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(193, 193, 193));
    painter.fillRect(barX, kBarY, kBarWidth, kBarHeight, QColor(255, 0, 0));
  }

 private:
  void Note(QKeyEvent* event, bool down) {
    if (event->isAutoRepeat()) {
      return;
    }
    steering = false;
    if (event->key() == Qt::Key_Left) {
      left = down;
    } else if (event->key() == Qt::Key_Right) {
      right = down;
    }
  }
  void Tick() {
    int step = left ? -kBarStep : right ? kBarStep : 0;
    if (steering) {
      step = goal >= barX + kBarStep ? kBarStep : goal <= barX - kBarStep ? -kBarStep : 0;
    }
    if (step == 0) {
      return;
    }
    // Round the rows: off one side, on at the other.
    constexpr int kPlaces = kSize - kBarWidth + 1;
    barX = ((barX + step) % kPlaces + kPlaces) % kPlaces;
    repaint(QRect(0, kBarY, kSize, kBarHeight));
  }

  QTimer timer;
  int barX = kStartX;
  bool left = false;
  bool right = false;
  bool steering = false;  // the pointer moved since the last key
  int goal = kStartX;     // where the pointer has the bar's left edge go
};

}  // namespace

int main(int argc, char* argv[]) {
  korrandel::ChooseQtSettings();
  QApplication app(argc, argv);
  BareLoop window;
  window.show();
  return QApplication::exec();
}
