#include "window/gamepad.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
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
void Type(QWidget* widget, int key) {
  const QPointer<QWidget> to(widget);
  if (!to) {
    return;
  }
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(to, &press);
  // Return on a message box's button closes the box; the box itself goes
  // only once its event loop has ended.
  if (to) {
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(to, &release);
  }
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

std::unique_ptr<Gamepad> Gamepad::Start(QMainWindow& window, QMenu& menu, KeyLatch& keys,
                                        Pause& pause, Help& help, std::function<bool()> inPlay) {
  std::string whyNot;
  std::unique_ptr<SdlPads> pads = SdlPads::Start(whyNot);
  if (!pads) {
    PrintWarning(QStringLiteral("no gamepads: SDL's game controllers did not start (%1); the "
                                "keyboard plays")
                     .arg(QString::fromStdString(whyNot)));
    return nullptr;
  }
  return std::unique_ptr<Gamepad>(
      new Gamepad(std::move(pads), window, menu, keys, pause, help, std::move(inPlay)));
}

Gamepad::Gamepad(std::unique_ptr<SdlPads> sdlPads, QMainWindow& theWindow, QMenu& theMenu,
                 KeyLatch& latch, Pause& thePause, Help& theHelp, std::function<bool()> playing)
    : pads(std::move(sdlPads)),
      window(theWindow),
      menu(theMenu),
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
  if (pause.Held()) {
    return PadScene::Paused;
  }
  return inPlay() ? PadScene::Play : PadScene::Title;
}

void Gamepad::Read() {
  const SdlPads::Reading reading = pads->Read();
  reader.setInterval(pads->Count() > 0 ? kReadMs : kLookMs);
  const PadAnswer answer = mapping.Read(reading.state, Scene());
  // A direction held counts as held at each reading, also after the window
  // let every key go (a pause, a message box) with the pad's still down.
  for (const Key key : kKeys) {
    const bool down = answer.Holds(key);
    if (down) {
      keys.Press(key);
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
  Carry(answer);
}

void Gamepad::Carry(const PadAnswer& answer) {
  // Any button of the pad closes the help, as any key does, and does no
  // more: Start closing it plays on under nothing else than the help.
  if (help.Shown()) {
    if (answer.commands.any()) {
      help.Close();
    }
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
  if (answer.Asks(PadCommand::BoxOk)) {
    Type(BoxControl(), Qt::Key_Return);
  } else if (answer.Asks(PadCommand::BoxEscape)) {
    Type(BoxControl(), Qt::Key_Escape);
  }
}

}  // namespace korrandel
