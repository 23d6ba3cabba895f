// Form1's own features, outside the game: the pause and the zoom with
// fullscreen. None of them makes a platform call of the game's or changes
// what it draws: a pause holds time inside PumpEvents, the zoom enlarges the
// backing image as it is painted.
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "window/field_view.h"
#include "window/form1.h"
#include "window/pause.h"

namespace korrandel {

bool Form1::Paused() const {
  return pause->Held();
}

bool Form1::InPlay() const {
  // The game loop runs inside a tick of Timer1 and the title picture is
  // hidden; a message box of the game holds the frame by itself.
  return Open() && handlersRunning > 0 && Timer1 != nullptr && Timer1->isActive() &&
         Picture2->isHidden() && QApplication::activeModalWidget() == nullptr;
}

void Form1::BuildPause() {
  pause = new Pause(*this, *Timer1, [this] { return InPlay(); });
  connect(pause, &Pause::began, this, [this] {
    // Keys held now count as released; none typed while paused counts.
    keys.ReleaseAll();
    field->SetOverlay(DrawPauseBand);
  });
  // The frame as it was: the band was never drawn into the backing image.
  connect(pause, &Pause::ended, this, [this] { field->SetOverlay({}); });
}

void Form1::BuildZoomKeys() {
  unzoomedFont = QApplication::font();
  const auto onKeys = [this](const QList<QKeySequence>& sequences, auto action) {
    for (const QKeySequence& sequence : sequences) {
      connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
    }
  };
  // Ctrl and the plus key, with or without Shift, and the keypad's.
  onKeys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
         [this] { StepZoom(+1); });
  onKeys({QKeySequence(Qt::CTRL | Qt::Key_Minus),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
         [this] { StepZoom(-1); });
  onKeys({QKeySequence(Qt::Key_F11), QKeySequence(Qt::ALT | Qt::Key_Return),
          QKeySequence(Qt::AltModifier | Qt::KeypadModifier | Qt::Key_Enter)},
         [this] { ToggleFullScreen(); });
}

void Form1::StepZoom(int step) {
  SetZoom(zoom + step);
  SaveZoomChoice({windowedZoom, fullScreen});
}

void Form1::ToggleFullScreen() {
  SetFullScreen(!fullScreen);
  SaveZoomChoice({windowedZoom, fullScreen});
}

void Form1::FollowFullScreen(bool on) {
  if (on != fullScreen) {
    SetFullScreen(on);
  }
}

void Form1::SetZoom(int wanted) {
  if (fullScreen) {
    zoom = std::clamp(wanted, kMinZoom, FullScreenZoom());
  } else {
    windowedZoom = ClampZoom(wanted);
    zoom = windowedZoom;
  }
  ApplyZoom();
}

void Form1::SetFullScreen(bool on) {
  if (on == fullScreen) {
    return;
  }
  fullScreen = on;
  if (on) {
    // The window takes the screen; the field view fills it, black around.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    zoom = FullScreenZoom();
    ApplyZoom();
    showFullScreen();
  } else {
    zoom = windowedZoom;
    showNormal();
    ApplyZoom();
  }
}

int Form1::FullScreenZoom() const {
  // The menu bar stays above the field; its height grows with the zoom.
  const int menuAtOne = (menuBar()->sizeHint().height() + zoom - 1) / zoom;
  const QScreen* where = screen();
  if (where == nullptr) {
    return kMinZoom;
  }
  return LargestZoomFitting(QSize(kClientWidth, kClientHeight + menuAtOne), where->size());
}

void Form1::ApplyZoom() {
  // The menus and the message boxes take the application's font; the
  // settings panel has its own, in pixels, enlarged with its controls.
  QFont font = unzoomedFont;
  if (font.pixelSize() > 0) {
    font.setPixelSize(unzoomedFont.pixelSize() * zoom);
  } else {
    font.setPointSizeF(unzoomedFont.pointSizeF() * zoom);
  }
  if (QApplication::font() != font) {
    QApplication::setFont(font);
  }
  field->SetZoom(zoom, fullScreen);
  if (!fullScreen) {
    // Exactly the menu bar above the enlarged field, as at ×1.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
  }
}

}  // namespace korrandel
