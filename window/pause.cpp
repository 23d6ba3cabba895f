#include "window/pause.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFont>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QWidget>

#include "field/field.h"
#include "window/game_windows.h"
#include "window/letter_keys.h"

namespace korrandel {

namespace {

// The band across the whole field, in field pixels: across its middle, where
// the ball is often and the bar never is.
constexpr int kBandTop = 216;     // pixels from the field's top
constexpr int kBandHeight = 80;   // pixels
constexpr int kTitlePixels = 32;  // the height of "PAUSE", in field pixels
constexpr int kHintPixels = 14;   // the height of the line under it, in field pixels
// How long the keyboard must stay away before a pause: longer than a window
// system takes to give it back from a closed message box, short enough that
// the ball has not gone far.
constexpr int kFocusGraceMs = 150;
// A message box that has just closed hands the keyboard back to the window
// a moment later; the window may hear of the box's taking it only then.
constexpr auto kBoxHandsBack = std::chrono::seconds(1);

bool PauseKey(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Pause) {
    return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
  }
  return IsLetterKey(key, Qt::Key_P);
}

}  // namespace

Pause::Pause(QWidget& theWindow, QTimer& frames, std::function<bool()> playing)
    : QObject(&theWindow), window(theWindow), frameTimer(frames), inPlay(std::move(playing)) {
  focusGrace.setSingleShot(true);
  focusGrace.setInterval(kFocusGraceMs);
  connect(&focusGrace, &QTimer::timeout, this, [this] {
    if (StillAway()) {
      Hold(kAway);
    }
  });
  backGrace.setSingleShot(true);
  backGrace.setInterval(kFocusGraceMs);
  connect(&backGrace, &QTimer::timeout, this, [this] {
    // Back, and not moved: from another program. The game waits for P, as
    // after Pause.
    if ((holders & kAway) != 0) {
      holders = (holders & ~static_cast<unsigned>(kAway)) | kPlayer;
    }
  });
  QCoreApplication::instance()->installEventFilter(this);
}

Pause::~Pause() {
  QCoreApplication::instance()->removeEventFilter(this);
}

void Pause::Begin() {
  Hold(kPlayer);
}

void Pause::MenuOpened() {
  Hold(kMenu);
}

void Pause::MenuClosed() {
  Let(kMenu);
}

void Pause::HelpShown() {
  Hold(kHelp);
}

void Pause::HelpClosed() {
  Let(kHelp);
}

void Pause::Hold(Holder by) {
  if (holders != 0) {
    // Held by one more: the menu or the help opened on a pause of the
    // player's own leaves it his as they go; the player's pause begun while
    // they are there (the keyboard gone) outlasts them.
    holders |= by;
    return;
  }
  if (!inPlay()) {
    return;
  }
  holders = by;
  // Timer1's ticks do nothing while the loop runs; without them the paused
  // program sleeps until the player comes back.
  frameTimerHeld = frameTimer.isActive();
  frameTimer.stop();
  emit began();
}

void Pause::Let(Holder by) {
  if (holders == by) {
    End();
  } else {
    holders &= ~static_cast<unsigned>(by);
  }
}

void Pause::FocusLost() {
  movedAway = false;
  backGrace.stop();
  if (!Held() && inPlay()) {
    focusGrace.start();
  }
}

void Pause::FocusBack() {
  if ((holders & kAway) == 0) {
    return;
  }
  if (movedAway) {
    Let(kAway);
  } else {
    // A window manager may tell the window where it was dropped only after
    // it has handed the keyboard back.
    backGrace.start();
  }
}

void Pause::MessageBoxClosed() {
  boxClosedAt = Clock::now();
}

bool Pause::StillAway() const {
  // The open menu has the keyboard without taking it from the window.
  return !window.isActiveWindow() && QApplication::activePopupWidget() == nullptr &&
         Clock::now() - boxClosedAt >= kBoxHandsBack;
}

void Pause::End() {
  if (holders == 0) {
    return;
  }
  holders = 0;
  if (frameTimerHeld) {
    frameTimer.start();
  }
  emit ended();
}

void Pause::Wait(const std::function<bool()>& open) {
  while (Held() && open()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

bool Pause::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Move && watched == &window) {
    movedAway = true;
    if (backGrace.isActive()) {
      backGrace.stop();
      Let(kAway);
    }
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The key of a pause is the window's, not the focused control's: it
    // types no "p" anywhere. Auto-repeats of a held P do nothing, and so
    // does P while the open menu holds the game: it plays on when the menu
    // closes. A dialog of the window's own over the game (the score table,
    // its name) types it.
    const QWidget* modal = QApplication::activeModalWidget();
    const bool ownDialog = qobject_cast<const QDialog*>(modal) != nullptr &&
                           qobject_cast<const QMessageBox*>(modal) == nullptr;
    if (PauseKey(*key) && (Held() || inPlay()) && !ownDialog &&
        !OfAnotherGameWindow(watched, window)) {
      if (!key->isAutoRepeat() && (holders & kMenu) == 0) {
        if (Held()) {
          End();
        } else {
          Begin();
        }
      }
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

QString PlayOnHint() {
  // A player on a gamepad reads the band too: Start plays on as P does.
  return QCoreApplication::translate("korrandel::Pause",
                                     "P or Pause, or Start on a gamepad: play on");
}

void DrawPauseBand(QPainter& painter) {
  painter.save();
  painter.fillRect(0, kBandTop, kFieldWidth, kBandHeight, Qt::black);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(kTitlePixels);
  painter.setFont(font);
  painter.drawText(QRect(0, kBandTop + 8, kFieldWidth, kTitlePixels + 8), Qt::AlignCenter,
                   QCoreApplication::translate("korrandel::Pause", "PAUSE"));
  font.setBold(false);
  font.setPixelSize(kHintPixels);
  painter.setFont(font);
  painter.drawText(
      QRect(0, kBandTop + kBandHeight - kHintPixels - 16, kFieldWidth, kHintPixels + 8),
      Qt::AlignCenter, PlayOnHint());
  painter.restore();
}

}  // namespace korrandel
