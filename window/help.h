// Help: F1, a gamepad's X (window/gamepad.h) or its own menu shows a band
// over the field that lists every control of the game, drawn as the pause
// band is (window/pause.h): over the field, never into its backing image.
// Any key, a click or a button of the pad closes it and does nothing else.
// Over a game in play the help holds it through the pause; over the title it
// only shows. Form1 owns it; it watches the application's keys and clicks
// itself.
#pragma once

#include <QObject>
#include <QRect>

class QMenu;
class QMenuBar;
class QPainter;
class QWidget;

namespace korrandel {

class FieldView;
class Pause;

class Help : public QObject {
 public:
  // `window` is the game's window and `field` its client area; the help
  // holds a game in play with `pause`. All three outlive it. Build it after
  // the other watchers of the application's keys: it sees the keys first,
  // so that the key that closes it reaches nothing else.
  Help(QWidget& window, FieldView& field, Pause& pause);
  ~Help() override;
  Help(const Help&) = delete;
  Help& operator=(const Help&) = delete;

  // Its menu, added to `bar` after the others, with the item that shows it;
  // Form1 lets it pause a game as メニュー does.
  QMenu* AddMenu(QMenuBar& bar);

  bool Shown() const { return shown; }
  void Show();
  // Closes the help, if it shows: a key, a click, the window closing.
  void Close();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Band;

  // The event goes to the game's window, not to another one.
  bool Ours(const QObject* watched) const;

  QWidget& window;
  Pause& pause;
  Band* band = nullptr;
  bool shown = false;
  bool clickClosed = false;  // the help closed at a press: its release is the help's too
};

// Where the help band lies, in the field's own pixels.
QRect HelpBandArea();

// The help band: "HELP", the controls by device, and how it closes, drawn in
// the field's own pixels.
void DrawHelpBand(QPainter& painter);

}  // namespace korrandel
