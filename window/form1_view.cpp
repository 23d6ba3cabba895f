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

}  // namespace korrandel
