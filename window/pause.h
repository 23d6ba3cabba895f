// Pause: holds a game in play while the player is away. P and the Pause key
// pause and resume, P by its letter or by its place on the keyboard (on a
// Cyrillic or Greek layout another letter is there); losing the keyboard,
// being minimised, an open menu and the help (window/help.h) pause by
// themselves, and dragging the window only until the drop. Form1 owns it,
// feeds it the window's events and waits in it from PumpEvents: the game
// only sees one long PumpEvents. While it holds, the frame timer (Timer1) stands still, so
// that the paused program sleeps until the player comes back.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

class QPainter;
class QWidget;

namespace korrandel {

class Pause : public QObject {
  Q_OBJECT

 public:
  // `window` is the game's window, which owns the pause; `frameTimer` is its
  // Timer1. `inPlay` says whether a game is in play now, as the game tells
  // it, and no message box is up. Nothing pauses otherwise. Watches the
  // application's keys for P and Pause.
  Pause(QWidget& window, QTimer& frameTimer, std::function<bool()> inPlay);
  ~Pause() override;
  Pause(const Pause&) = delete;
  Pause& operator=(const Pause&) = delete;

  bool Held() const { return holders != 0; }

  // The player's own pause begins, if a game is in play: P or Pause, the
  // window minimised. It ends only with P or Pause, a menu command or
  // closing; a menu's pause becomes the player's.
  void Begin();
  // The menu opened: a pause begins that ends when the menu closes. A pause
  // already held stays as it was, and P and Pause do nothing while the menu
  // is open.
  void MenuOpened();
  // The menu closed: a pause that only the menu held ends.
  void MenuClosed();
  // The help shows, and closes: it holds a pause as the open menu does.
  void HelpShown();
  void HelpClosed();
  // The window lost the keyboard: a pause begins if the window is still
  // without it a moment later. A message box of the game, coming and going,
  // takes the keyboard for that long and gives it back; that is no leaving,
  // and neither is the open menu.
  void FocusLost();
  // The window has the keyboard again. The pause its loss began becomes the
  // player's own, unless the window was moved meanwhile or is moved a moment
  // later: the window manager holds the keyboard while the player drags the
  // window by its title bar, and the pause of a move ends with the drop.
  void FocusBack();
  // A message box of the game has just closed; it hands the keyboard back a
  // moment later.
  void MessageBoxClosed();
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
  using Clock = std::chrono::steady_clock;
  // What holds the pause: the player's own holds until P, Pause, a menu
  // command or closing; the menu's and the help's only while they are there;
  // the keyboard's absence until it comes back.
  enum Holder : unsigned { kPlayer = 1, kMenu = 2, kHelp = 4, kAway = 8 };

  void Hold(Holder by);
  // `by` holds no more: the pause ends when nothing else holds it.
  void Let(Holder by);
  // The keyboard is still with another program, not with the game's own
  // menu or a message box that has just closed.
  bool StillAway() const;

  QWidget& window;
  QTimer& frameTimer;
  std::function<bool()> inPlay;
  QTimer focusGrace;
  QTimer backGrace;               // the keyboard is back: a moment for the drop's move
  unsigned holders = 0;           // the Holders of the pause; none: not paused
  bool frameTimerHeld = false;    // Timer1 was running when the pause began
  Clock::time_point boxClosedAt;  // when the last message box of the game closed
  bool movedAway = false;         // the window moved since it lost the keyboard
};

// The line under "PAUSE", in the language shown: every way to play on, the
// keyboard's P and Pause and a gamepad's Start.
QString PlayOnHint();

// The band that shows the pause over the middle of the field, drawn in the
// field's own pixels: "PAUSE", and PlayOnHint().
void DrawPauseBand(QPainter& painter);

}  // namespace korrandel
