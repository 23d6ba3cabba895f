// PointerPlay: the bar played with the pointer. Over the field in play the
// pointer leads the bar once it moves there: the bar goes to stand under it
// at its own speed, moved by Left or Right, which the pointer holds for it in
// the key latch (input/pointer_steer.h), so the game sees only its keys. A
// pointer resting where it was leaves the keyboard's play as it is; a press
// of Left or Right takes the bar back, and so do a pause and a message box,
// until the pointer moves again. The pointer is hidden over the field in
// play and shown everywhere else; a click on the field at the title is an
// Enter press. The game never moves the pointer. Form1 owns it when the
// pointer plays, one of its input devices (window/input_device.h).
#pragma once

#include <QObject>
#include <QPointF>
#include <chrono>
#include <functional>
#include <optional>

#include "input/pointer_steer.h"
#include "window/input_device.h"

namespace korrandel {

class FieldView;
class Game;
class KeyLatch;
class Pause;

class PointerPlay : public QObject, public InputDevice {
 public:
  // The pointer over `field` for `game`, feeding `keys`; all of them and
  // `pause` outlive it. `inPlay` says whether a game is in play now, as the game tells it, and
  // no message box is up; while `pause` holds, nothing is in play either.
  PointerPlay(FieldView& field, KeyLatch& keys, const Game& game, const Pause& pause,
              std::function<bool()> inPlay);
  ~PointerPlay() override;
  PointerPlay(const PointerPlay&) = delete;
  PointerPlay& operator=(const PointerPlay&) = delete;

  // Each frame, once it is presented: the key the pointer holds for the next
  // frame, from where the bar stands now. It lies in the latch that the
  // game's polls read, so the run-ahead, which answers its frame's polls as
  // the real ones were answered, plays with the pointer's key as with a key
  // held down.
  void FramePresented();

  // The pointer's moves come as the window's events, which wake the wait
  // themselves, and lead the bar as they come: nothing is left to read.
  std::optional<std::chrono::milliseconds> ReadWithin() const override { return std::nullopt; }
  void ReadInPlay() override {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // In play and not paused: the pointer leads, and is hidden.
  bool Playing() const;
  // The pointer is at `onView` on the field's view, `global` on the screen.
  void Moved(QPointF onView, QPointF global);
  // The field's pixel column under `onView`, through the zoom.
  int FieldX(QPointF onView) const;
  void ShowOrHide();

  FieldView& field;
  KeyLatch& keys;
  const Game& game;
  const Pause& pause;
  std::function<bool()> inPlay;
  PointerSteer steer;
  // Where the pointer was last seen, on the screen: a move that does not
  // leave it, as a window system may repeat, is no move.
  QPointF lastSeen;
  bool hidden = false;
};

}  // namespace korrandel
