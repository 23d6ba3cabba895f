#include "window/gamepad.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <string>
#include <utility>

#include "window/game_windows.h"
#include "window/help.h"
#include "window/pause.h"
#include "window/standard_error.h"

namespace korrandel {

namespace {

constexpr std::array<Key, kGameKeys> kKeys{Key::Enter, Key::Left, Key::Right};

// A key typed on `widget`, down and up, as the keyboard would type it.
void Type(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointer<QWidget> to(widget);
  if (!to) {
    return;
  }
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(to, &press);
  // Return on a message box's button closes the box; the box itself goes
  // only once its event loop has ended.
  if (to) {
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &release);
  }
}

// The key that takes `control`'s value one step up (the D-pad's right) or
// down: a list's next choice lies below, as Down reaches it, a number's
// greater value above, as Up reaches it. None for a button, whose arrows
// would only move the focus.
std::optional<int> ValueKey(const QWidget* control, bool up) {
  if (control == nullptr || qobject_cast<const QAbstractButton*>(control) != nullptr) {
    return std::nullopt;
  }
  const bool list = qobject_cast<const QComboBox*>(control) != nullptr ||
                    qobject_cast<const QAbstractItemView*>(control) != nullptr;
  return up != list ? Qt::Key_Up : Qt::Key_Down;
}

// The controls of `panel` that Tab reaches, in the window's tab order.
QList<QWidget*> PanelControls(QWidget& panel) {
  QList<QWidget*> controls;
  QWidget* top = panel.window();
  for (QWidget* control = top->nextInFocusChain(); control != top;
       control = control->nextInFocusChain()) {
    if (panel.isAncestorOf(control) && control->isVisible() && control->isEnabled() &&
        (control->focusPolicy() & Qt::TabFocus) != 0) {
      controls.append(control);
    }
  }
  return controls;
}

// The control of the message box up that has the keyboard: its button.
QWidget* BoxControl() {
  QWidget* box = QApplication::activeModalWidget();
  if (box == nullptr) {
    return nullptr;
  }
  QWidget* focus = box->focusWidget();
  return focus != nullptr ? focus : box;
}

}  // namespace

std::unique_ptr<Gamepad> Gamepad::Start(QMainWindow& window, QMenu& menu, QWidget& panel,
                                        KeyLatch& keys, Pause& pause, Help& help,
                                        std::function<bool()> inPlay) {
  std::string whyNot;
  std::unique_ptr<SdlPads> pads = SdlPads::Start(whyNot);
  if (!pads) {
    PrintWarning(QStringLiteral("no gamepads: SDL's game controllers did not start (%1); the "
                                "keyboard plays")
                     .arg(QString::fromStdString(whyNot)));
    return nullptr;
  }
  return std::unique_ptr<Gamepad>(
      new Gamepad(std::move(pads), window, menu, panel, keys, pause, help, std::move(inPlay)));
}

Gamepad::Gamepad(std::unique_ptr<SdlPads> sdlPads, QMainWindow& theWindow, QMenu& theMenu,
                 QWidget& thePanel, KeyLatch& latch, Pause& thePause, Help& theHelp,
                 std::function<bool()> playing)
    : pads(std::move(sdlPads)),
      window(theWindow),
      menu(theMenu),
      panel(thePanel),
      keys(latch),
      pause(thePause),
      help(theHelp),
      inPlay(std::move(playing)) {
  connect(&reader, &QTimer::timeout, this, &Gamepad::Read);
  // Opens the pads plugged in already and sets the timer by them.
  Read();
  reader.start();
}

Gamepad::~Gamepad() = default;

void Gamepad::LeaveWith(std::function<void()> leaving) {
  leave = std::move(leaving);
  mapping.Watching(static_cast<bool>(leave));
}

std::optional<std::chrono::milliseconds> Gamepad::ReadWithin() const {
  if (!Plugged()) {
    return std::nullopt;
  }
  return kReadInWait;
}

void Gamepad::ReadInPlay() {
  if (Scene() == PadScene::Play) {
    Read();
  }
}

PadScene Gamepad::Scene() const {
  // The keyboard is the game's: its window has it, or the window's message
  // box or open menu does; not another program, nor another window.
  // A replay watched over the score table has pads of its own, and under
  // it the window's are away.
  const QWidget* box = ModalOver(window);
  const bool keyboard = QGuiApplication::applicationState() == Qt::ApplicationActive &&
                        !OfAnotherGameWindow(box, window) &&
                        (window.isActiveWindow() || (box != nullptr && box->isActiveWindow()) ||
                         QApplication::activePopupWidget() != nullptr);
  if (!window.isVisible() || !keyboard) {
    return PadScene::Away;
  }
  if (box != nullptr) {
    return PadScene::Box;
  }
  if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr) {
    return PadScene::Menu;
  }
  if (help.Shown()) {
    return PadScene::Help;
  }
  if (pause.Held()) {
    return PadScene::Paused;
  }
  if (inPlay()) {
    return PadScene::Play;
  }
  // The panel shows only with the title picture.
  return panel.isVisible() ? PadScene::Panel : PadScene::Title;
}

void Gamepad::Read() {
  const SdlPads::Reading reading = pads->Read();
  // A pad unplugged is looked for more often until one is back, so that
  // the press of a pad plugged in again is not lost before it is opened.
  if (reading.unplugged > 0) {
    missing = true;
  }
  if (pads->Count() > 0) {
    missing = false;
  }
  reader.setInterval(pads->Count() > 0 || missing ? kReadMs : kLookMs);
  const PadScene scene = Scene();
  const PadAnswer answer = mapping.Read(reading.state, scene);
  // A direction held counts as held at each reading, also after the window
  // let every key go (a pause, a message box) with the pad's still down. A
  // press already let go is pressed and released at once: the latch keeps
  // it for the game's next poll.
  for (const Key key : kKeys) {
    const bool down = answer.Holds(key);
    if (down) {
      keys.Press(key);
    } else if (answer.Taps(key)) {
      keys.Press(key);
      keys.Release(key);
    } else if (held[KeySlot(key)]) {
      keys.Release(key);
    }
    held[KeySlot(key)] = down;
  }
  if (reading.unplugged > 0) {
    // Pauses only in play.
    pause.Begin();
  }
  // Last, when all the above is done: a menu command may open a message box
  // and read the pads again from inside it.
  Carry(answer, scene);
}

void Gamepad::Carry(const PadAnswer& answer, PadScene scene) {
  // Any button of the pad closes the help, as any key does, and does no
  // more: Start closing it plays on under nothing else than the help.
  if (answer.Asks(PadCommand::CloseHelp)) {
    help.Close();
    return;
  }
  if (answer.Asks(PadCommand::ShowHelp)) {
    help.Show();
    return;
  }
  if (answer.Asks(PadCommand::Pause)) {
    pause.Begin();
  }
  if (answer.Asks(PadCommand::PlayOn)) {
    pause.End();
  }
  if (answer.Asks(PadCommand::Leave) && leave) {
    leave();
    return;
  }
  if (answer.Asks(PadCommand::OpenMenu)) {
    window.menuBar()->setActiveAction(menu.menuAction());
    return;
  }
  QWidget* popup = QApplication::activePopupWidget();
  if (popup != nullptr) {
    if (answer.Asks(PadCommand::MenuUp)) {
      Type(popup, Qt::Key_Up);
    }
    if (answer.Asks(PadCommand::MenuDown)) {
      Type(popup, Qt::Key_Down);
    }
    // Left and right go to the menu beside, as the arrow keys do.
    if (answer.Asks(PadCommand::MenuLeft)) {
      Type(popup, Qt::Key_Left);
    }
    if (answer.Asks(PadCommand::MenuRight)) {
      Type(popup, Qt::Key_Right);
    }
    if (answer.Asks(PadCommand::MenuChoose)) {
      Type(popup, Qt::Key_Return);
    } else if (answer.Asks(PadCommand::MenuClose)) {
      popup->close();
    }
  }
  if (scene == PadScene::Box) {
    CarryOnBox(answer);
  } else if (scene == PadScene::Panel) {
    CarryOnPanel(answer);
  }
}

void Gamepad::CarryOnBox(const PadAnswer& answer) {
  // Tab and Backtab go round the box's controls, as they do from the
  // keyboard.
  if (answer.Asks(PadCommand::FocusUp)) {
    Type(BoxControl(), Qt::Key_Backtab, Qt::ShiftModifier);
  }
  if (answer.Asks(PadCommand::FocusDown)) {
    Type(BoxControl(), Qt::Key_Tab);
  }
  for (const auto& [command, up] :
       {std::pair{PadCommand::ValueDown, false}, std::pair{PadCommand::ValueUp, true}}) {
    if (answer.Asks(command)) {
      QWidget* control = BoxControl();
      if (const std::optional<int> key = ValueKey(control, up)) {
        Type(control, *key);
      }
    }
  }
  // The name offered emptied, for the keyboard to type another.
  if (answer.Asks(PadCommand::BoxClear)) {
    if (auto* text = qobject_cast<QLineEdit*>(BoxControl())) {
      Type(text, Qt::Key_A, Qt::ControlModifier);
      Type(text, Qt::Key_Backspace);
    }
  }
  if (answer.Asks(PadCommand::BoxOk)) {
    Type(BoxControl(), Qt::Key_Return);
  } else if (answer.Asks(PadCommand::BoxEscape)) {
    Type(BoxControl(), Qt::Key_Escape);
  }
}

void Gamepad::CarryOnPanel(const PadAnswer& answer) {
  const QList<QWidget*> controls = PanelControls(panel);
  if (controls.isEmpty()) {
    return;
  }
  const auto focusAt = [&controls] { return controls.indexOf(QApplication::focusWidget()); };
  const auto focusOn = [&controls](qsizetype at) {
    const qsizetype count = controls.size();
    controls[((at % count) + count) % count]->setFocus(Qt::TabFocusReason);
  };
  if (answer.Asks(PadCommand::PanelClose)) {
    if (focusAt() < 0) {
      focusOn(0);
    }
    // Escape on the panel closes it as 設定終了 does.
    Type(QApplication::focusWidget(), Qt::Key_Escape);
    return;
  }
  if (focusAt() < 0) {
    // The panel's first control takes the focus at the first press; the
    // window's other controls are no part of the panel.
    if (answer.commands.any()) {
      focusOn(0);
    }
    return;
  }
  // Tab would go on from the panel to the title picture: the pad's moves go
  // round the panel's own controls.
  if (answer.Asks(PadCommand::FocusUp)) {
    focusOn(focusAt() - 1);
  }
  if (answer.Asks(PadCommand::FocusDown)) {
    focusOn(focusAt() + 1);
  }
  for (const auto& [command, up] :
       {std::pair{PadCommand::ValueDown, false}, std::pair{PadCommand::ValueUp, true}}) {
    if (answer.Asks(command)) {
      QWidget* control = QApplication::focusWidget();
      if (const std::optional<int> key = ValueKey(control, up)) {
        Type(control, *key);
      }
    }
  }
  if (answer.Asks(PadCommand::PanelPress)) {
    QWidget* control = QApplication::focusWidget();
    // Space presses a button without Return, which would be the game's
    // Enter; from a box or the set's choice A goes on to the next control.
    if (qobject_cast<QAbstractButton*>(control) != nullptr) {
      Type(control, Qt::Key_Space);
    } else {
      focusOn(focusAt() + 1);
    }
  }
}

}  // namespace korrandel
