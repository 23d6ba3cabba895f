// SettingsPanel: the settings panel 設定 on the title picture, with the two
// speed boxes and the button that closes it. Form1 owns it, reads the speeds
// through it and shows or hides it for the game. Besides typing, Up and Down
// step a speed box's number by one, as a spin box's do, and Escape on the
// panel closes it as 設定終了 does; that is how the gamepad works it too
// (window/gamepad.h).
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

#include "game/platform.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace korrandel {

class ZoomedControls;

// A box whose text was no number at a start is remembered: the panel opens
// with the focus in it, for the player to mend it. The controls keep the
// game's places in every language; a text too wide for its control at the
// panel's font (a translation, a wide font) is shown in smaller letters.
class SettingsPanel : public QObject {
  Q_OBJECT

 public:
  // On `title`, the title picture, which owns it and hides it with itself.
  // Placed through `zoomed`, after `tabBefore` in the tab order; `done` runs
  // as 設定終了 is clicked.
  SettingsPanel(QLabel& title, QWidget& tabBefore, ZoomedControls& zoomed,
                std::function<void()> done);

  // The speed typed in `box`; a text that is no number throws GameError,
  // naming the box by its label in the language shown.
  std::int16_t ReadSpeed(SpeedBox box);
  // Shows or hides the panel. Shown after a refused start, or the next time
  // after one refused during play, the box to mend has the focus, its text
  // selected.
  void SetVisible(bool on);
  // The panel itself, Frame1, with its controls.
  QWidget& Frame() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* Box(SpeedBox box) const { return box == SpeedBox::Text1 ? Text1 : Text2; }
  QLabel* Label(SpeedBox box) const { return box == SpeedBox::Text1 ? Label1 : Label2; }

  QGroupBox* Frame1;      // the panel itself, 設定
  QLabel* Label1;         // バー速度, over Text1
  QLineEdit* Text1;       // the bar's speed
  QLabel* Label2;         // 玉速度, over Text2
  QLineEdit* Text2;       // the ball's speed
  QPushButton* Command1;  // 設定終了: the game closes the panel
  // The box whose text could not be read at the last start.
  std::optional<SpeedBox> refusedBox;
};

}  // namespace korrandel
