// Keyboard: the game's three keys on the keyboard, Return and Enter for its
// Enter and the arrows for Left and Right, fed into the key latch the game
// polls. Form1 owns it, the first of its input devices.
#pragma once

#include <QObject>
#include <chrono>
#include <optional>

#include "window/input_device.h"

class QWidget;

namespace korrandel {

class KeyLatch;
class Pause;

// Watches every key event of the application, whichever control has the
// focus. It only looks: the events go on to their controls as usual.
// Auto-repeats are not presses, and the Return that chooses a menu item
// belongs to the menu, not to the game.
class Keyboard : public QObject, public InputDevice {
 public:
  // Feeds `keys` with the keys of `window` and its boxes; nothing typed
  // while `pause` holds reaches the game.
  Keyboard(KeyLatch& keys, const Pause& pause, const QWidget& window);
  ~Keyboard() override;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The keys come as the window's events, which wake the wait themselves,
  // and are in the latch as they come: nothing is left to read.
  std::optional<std::chrono::milliseconds> ReadWithin() const override { return std::nullopt; }
  void ReadInPlay() override {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  KeyLatch& keys;
  const Pause& pause;
  const QWidget& window;
};

}  // namespace korrandel
