// Pause: holds a game in play while the player is away. P and the Pause key
// pause and resume; losing the keyboard, being minimised and an open menu
// pause by themselves. Form1 owns it, feeds it the window's events and waits
// in it from PumpEvents: the game only sees one long PumpEvents.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QPainter;

namespace korrandel {

class Pause : public QObject {
  Q_OBJECT

 public:
  enum class Cause {
    Player,     // P or Pause: ends only with P or Pause
    FocusLost,  // another window took the keyboard: as the player's own
    Minimised,  // as the player's own
    Menu,       // the menu is open: ends when it closes
  };

  // `inPlay` says whether a game is in play now: the loop runs, the title
  // picture is hidden and no message box is up. Nothing pauses otherwise.
  // Watches the application's keys for P and Pause.
  Pause(std::function<bool()> inPlay, QObject* parent);
  ~Pause() override;
  Pause(const Pause&) = delete;
  Pause& operator=(const Pause&) = delete;

  bool Held() const { return held; }

  // A cause of pausing happened; a pause begins if a game is in play.
  void Begin(Cause cause);
  // The window lost the keyboard: a pause begins if `stillAway` holds a
  // moment later. A message box of the game, coming and going, takes the
  // keyboard for that long and gives it back; that is no leaving.
  void FocusLost(std::function<bool()> stillAway);
  // The menu closed: a pause that only the menu held ends.
  void MenuClosed();
  // The pause ends, whatever held it: P or Pause, a menu command, closing.
  void End();

  // Waits while the pause holds and `open` stays true, handling the window's
  // events as they come and sleeping otherwise: no timer runs for it.
  void Wait(const std::function<bool()>& open);

 signals:
  // The pause began: held keys count as released, the band shows.
  void began();
  // The pause ended: the field shows its frame again.
  void ended();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> inPlay;
  std::function<bool()> away;  // asked when focusGrace ends
  QTimer focusGrace;
  bool held = false;
  bool byMenuOnly = false;  // held only while the menu is open
};

// The band that shows the pause over the middle of the field, drawn in the
// field's own pixels: "PAUSE", and the key that plays on.
void DrawPauseBand(QPainter& painter);

}  // namespace korrandel
