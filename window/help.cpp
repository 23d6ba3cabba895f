#include "window/help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <array>
#include <string_view>

#include "field/field.h"
#include "window/field_view.h"
#include "window/game_windows.h"
#include "window/pause.h"

namespace korrandel {

namespace {

// Every control of the game, in the order the band lists them, grouped by
// device: the first line of each device heads its group.
struct HelpLine {
  const char* device;
  const char* what;
  const char* how;
};
constexpr std::array kHelpLines{
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Keyboard"),
             QT_TRANSLATE_NOOP("korrandel::Help", "move the bar"),
             QT_TRANSLATE_NOOP("korrandel::Help", "Left, Right")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Keyboard"),
             QT_TRANSLATE_NOOP("korrandel::Help", "start a game, at the title"),
             QT_TRANSLATE_NOOP("korrandel::Help", "Enter")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Keyboard"),
             QT_TRANSLATE_NOOP("korrandel::Help", "pause, and play on"),
             QT_TRANSLATE_NOOP("korrandel::Help", "P, Pause")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Keyboard"),
             QT_TRANSLATE_NOOP("korrandel::Help", "the menu"),
             QT_TRANSLATE_NOOP("korrandel::Help", "F10, Alt")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Keyboard"),
             QT_TRANSLATE_NOOP("korrandel::Help", "this help"),
             QT_TRANSLATE_NOOP("korrandel::Help", "F1")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Keyboard"),
             QT_TRANSLATE_NOOP("korrandel::Help", "sound on or off"),
             QT_TRANSLATE_NOOP("korrandel::Help", "M")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Keyboard"),
             QT_TRANSLATE_NOOP("korrandel::Help", "fullscreen, and back"),
             QT_TRANSLATE_NOOP("korrandel::Help", "F11, Alt+Return")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Keyboard"),
             QT_TRANSLATE_NOOP("korrandel::Help", "zoom in, zoom out"),
             QT_TRANSLATE_NOOP("korrandel::Help", "Ctrl+Plus, Ctrl+Minus")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Keyboard"),
             QT_TRANSLATE_NOOP("korrandel::Help", "a replay: pause, 4× faster, leave"),
             QT_TRANSLATE_NOOP("korrandel::Help", "P, F, Escape")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Pointer"),
             QT_TRANSLATE_NOOP("korrandel::Help", "steer the bar"),
             QT_TRANSLATE_NOOP("korrandel::Help", "moving over the field")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Pointer"),
             QT_TRANSLATE_NOOP("korrandel::Help", "start a game, at the title"),
             QT_TRANSLATE_NOOP("korrandel::Help", "a click on the title")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Gamepad"),
             QT_TRANSLATE_NOOP("korrandel::Help", "move the bar"),
             QT_TRANSLATE_NOOP("korrandel::Help", "D-pad, left stick")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Gamepad"),
             QT_TRANSLATE_NOOP("korrandel::Help", "start a game, at the title"),
             QT_TRANSLATE_NOOP("korrandel::Help", "A, Start")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Gamepad"),
             QT_TRANSLATE_NOOP("korrandel::Help", "pause, and play on"),
             QT_TRANSLATE_NOOP("korrandel::Help", "Start")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Gamepad"),
             QT_TRANSLATE_NOOP("korrandel::Help", "the menu"),
             QT_TRANSLATE_NOOP("korrandel::Help", "Back, Guide, Y")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Gamepad"),
             QT_TRANSLATE_NOOP("korrandel::Help", "this help"),
             QT_TRANSLATE_NOOP("korrandel::Help", "X")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Gamepad"),
             QT_TRANSLATE_NOOP("korrandel::Help", "settings, boxes: move, change"),
             QT_TRANSLATE_NOOP("korrandel::Help", "D-pad")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Gamepad"),
             QT_TRANSLATE_NOOP("korrandel::Help", "settings, boxes: press, close"),
             QT_TRANSLATE_NOOP("korrandel::Help", "A, B")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Gamepad"),
             QT_TRANSLATE_NOOP("korrandel::Help", "a box: empty its name"),
             QT_TRANSLATE_NOOP("korrandel::Help", "X")},
    HelpLine{QT_TRANSLATE_NOOP("korrandel::Help", "Gamepad"),
             QT_TRANSLATE_NOOP("korrandel::Help", "a replay: pause, leave"),
             QT_TRANSLATE_NOOP("korrandel::Help", "Start; B, Back")},
};

constexpr bool HeadsAGroup(std::size_t line) {
  return line == 0 ||
         std::string_view(kHelpLines[line].device) != std::string_view(kHelpLines[line - 1].device);
}

// The band's lines: a heading for each device, then its controls.
constexpr int BandLines() {
  int lines = 0;
  for (std::size_t line = 0; line < kHelpLines.size(); ++line) {
    lines += HeadsAGroup(line) ? 2 : 1;
  }
  return lines;
}

// In field pixels, as the pause band's: white letters on black across the
// whole field, in its middle.
constexpr int kMargin = 8;         // above the title and below the last line
constexpr int kTitlePixels = 24;   // the height of "HELP"
constexpr int kTitleRow = 32;      // from the title's top to the first line's
constexpr int kLinePixels = 14;    // the height of a line's letters
constexpr int kLineHeight = 18;    // from one line's top to the next one's
constexpr int kHintGap = 8;        // between the controls and how the help closes
constexpr int kHeadingLeft = 16;   // where a device's heading begins
constexpr int kKeysRight = 232;    // where the controls end, right-aligned
constexpr int kMeaningLeft = 248;  // where what they do begins
constexpr int kBandHeight =
    kMargin + kTitleRow + BandLines() * kLineHeight + kHintGap + kLineHeight + kMargin;
static_assert(kBandHeight <= kFieldHeight, "the help's lines no longer fit on the field");
constexpr int kBandTop = (kFieldHeight - kBandHeight) / 2;

// A text of the band in the language shown.
QString Text(const char* text) {
  return QCoreApplication::translate("korrandel::Help", text);
}

}  // namespace

// The band, over the field and over every control on it (the title picture
// among them): a child of the field, on top, that clicks pass through.
class Help::Band : public QWidget {
 public:
  explicit Band(FieldView& view) : QWidget(&view), field(view) {
    setObjectName(QStringLiteral("HelpBand"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    field.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &field && event->type() == QEvent::Resize) {
      setGeometry(field.rect());
    }
    return QWidget::eventFilter(watched, event);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Enlarged with the field, as the pause band is.
    painter.translate(field.Origin());
    painter.scale(field.Scale(), field.Scale());
    DrawHelpBand(painter);
  }

 private:
  FieldView& field;
};

Help::Help(QWidget& theWindow, FieldView& field, Pause& thePause)
    : QObject(&theWindow), window(theWindow), pause(thePause), band(new Band(field)) {
  band->setGeometry(field.rect());
  QCoreApplication::instance()->installEventFilter(this);
}

Help::~Help() {
  QCoreApplication::instance()->removeEventFilter(this);
}

QMenu* Help::AddMenu(QMenuBar& bar) {
  QMenu* menu = bar.addMenu(Text(QT_TRANSLATE_NOOP("korrandel::Help", "Help")));
  menu->setObjectName(QStringLiteral("helpMenu"));
  QAction* controls = menu->addAction(Text(QT_TRANSLATE_NOOP("korrandel::Help", "Controls")));
  controls->setObjectName(QStringLiteral("helpControls"));
  connect(controls, &QAction::triggered, this, &Help::Show);
  return menu;
}

void Help::Show() {
  if (shown) {
    return;
  }
  shown = true;
  band->raise();
  band->show();
  // A game in play stands still under the help; the title just lies under it.
  pause.HelpShown();
}

void Help::Close() {
  if (!shown) {
    return;
  }
  shown = false;
  band->hide();
  pause.HelpClosed();
}

bool Help::Ours(const QObject* watched) const {
  // Keys and clicks reach the window system's window first, then the widget.
  if (watched->isWidgetType()) {
    return static_cast<const QWidget*>(watched)->window() == &window;
  }
  return watched->isWindowType() && watched == window.windowHandle();
}

bool Help::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Asked before a key goes to a shortcut (F11, Ctrl+Plus): while the
      // help shows, every key comes as a key, and closes it.
      if (shown && Ours(watched)) {
        event->accept();
        return true;
      }
      break;
    case QEvent::KeyPress: {
      if (!Ours(watched)) {
        break;
      }
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (shown) {
        // A key held since before the help repeats; that closes nothing.
        if (!key->isAutoRepeat()) {
          Close();
        }
        event->accept();
        return true;
      }
      const bool plain = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                              Qt::AltModifier | Qt::MetaModifier)) == 0;
      // Only the window's own keyboard: not while its menu or a message box
      // has it.
      if (key->key() == Qt::Key_F1 && plain && QApplication::activePopupWidget() == nullptr &&
          ModalOver(window) == nullptr) {
        if (!key->isAutoRepeat()) {
          Show();
        }
        return true;
      }
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (shown && Ours(watched)) {
        Close();
        clickClosed = true;
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      if (clickClosed && Ours(watched)) {
        clickClosed = false;
        return true;
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

QRect HelpBandArea() {
  return QRect(0, kBandTop, kFieldWidth, kBandHeight);
}

void DrawHelpBand(QPainter& painter) {
  painter.save();
  painter.fillRect(HelpBandArea(), Qt::black);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(kTitlePixels);
  painter.setFont(font);
  int top = kBandTop + kMargin;
  painter.drawText(QRect(0, top, kFieldWidth, kTitleRow), Qt::AlignHCenter | Qt::AlignTop,
                   Text(QT_TRANSLATE_NOOP("korrandel::Help", "HELP")));
  top += kTitleRow;

  QFont heading = font;
  heading.setPixelSize(kLinePixels);
  QFont plain = heading;
  plain.setBold(false);
  const int flags = Qt::AlignTop | Qt::TextSingleLine;
  for (std::size_t line = 0; line < kHelpLines.size(); ++line) {
    const HelpLine& help = kHelpLines[line];
    if (HeadsAGroup(line)) {
      painter.setFont(heading);
      painter.drawText(QRect(kHeadingLeft, top, kFieldWidth - kHeadingLeft, kLineHeight),
                       flags | Qt::AlignLeft, Text(help.device));
      top += kLineHeight;
    }
    painter.setFont(plain);
    painter.drawText(QRect(0, top, kKeysRight, kLineHeight), flags | Qt::AlignRight,
                     Text(help.how));
    painter.drawText(QRect(kMeaningLeft, top, kFieldWidth - kMeaningLeft, kLineHeight),
                     flags | Qt::AlignLeft, Text(help.what));
    top += kLineHeight;
  }
  top += kHintGap;
  painter.drawText(
      QRect(0, top, kFieldWidth, kLineHeight), flags | Qt::AlignHCenter,
      Text(QT_TRANSLATE_NOOP("korrandel::Help",
                             "Any key, a click or a gamepad button closes this help")));
  painter.restore();
}

}  // namespace korrandel
