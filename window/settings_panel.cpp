#include "window/settings_panel.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "game/game_error.h"
#include "input/speed_text.h"
#include "window/zoom.h"

namespace korrandel {

namespace {

// The smallest letters, in pixels at ×1, a text too wide for its control is
// made smaller to.
constexpr int kSmallestLetters = 8;

QString TextOf(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    return label->text();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
    return button->text();
  }
  if (const auto* frame = qobject_cast<const QGroupBox*>(&control)) {
    return frame->title();
  }
  return {};
}

// The width a control's text has: a label's whole width, a button's inside
// its bevel, the frame's title inside the frame, as far from its right edge
// as it begins from the left.
int TextRoom(const QWidget& control) {
  if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
  }
  if (const auto* frame = qobject_cast<const QGroupBox*>(&control)) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, frame);
    return frame->width() - 2 * std::max(title.left(), 0);
  }
  return control.width();
}

// The control's text in smaller letters when it is too wide for its place
// at the panel's font, as an English text may be where the game's own fit:
// the panel keeps the places of its controls in every language.
void FitText(QWidget& control, ZoomedControls& zoomed) {
  const QString text = TextOf(control);
  const int room = TextRoom(control);
  QFont font = control.font();
  while (font.pixelSize() > kSmallestLetters && QFontMetrics(font).horizontalAdvance(text) > room) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  if (font.pixelSize() != control.font().pixelSize()) {
    // The frame's smaller title leaves the letters inside it as they were.
    for (QWidget* inside : control.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!inside->testAttribute(Qt::WA_SetFont)) {
        const QFont own = inside->font();
        inside->setFont(own);
        zoomed.AddFont(inside, own);
      }
    }
    control.setFont(font);
    zoomed.AddFont(&control, font);
  }
}

}  // namespace

SettingsPanel::SettingsPanel(QLabel& title, QWidget& tabBefore, ZoomedControls& zoomed,
                             std::function<void()> done)
    : QObject(&title) {
  // On the title picture's top-left corner. Its font is sized to the fixed
  // heights of its labels and boxes.
  // Kept: the panel is a child of the title picture, so a start, which hides
  // the title, hides an open panel with it, and the next Game Over shows it
  // again with the title.
  Frame1 = new QGroupBox(tr("設定"), &title);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(0, 0, 153, 185);
  Frame1->setAutoFillBackground(true);
  QFont panelFont = Frame1->font();
  panelFont.setPixelSize(12);
  Frame1->setFont(panelFont);
  zoomed.AddFont(Frame1, panelFont);
  Frame1->hide();

  Label1 = new QLabel(tr("バー速度"), Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(16, 24, 81, 17);
  Text1 = new QLineEdit(QStringLiteral("4"), Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setAlignment(Qt::AlignRight);
  Text1->setGeometry(16, 48, 105, 18);

  Label2 = new QLabel(tr("玉速度"), Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(16, 88, 65, 17);
  Text2 = new QLineEdit(QStringLiteral("4"), Frame1);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setAlignment(Qt::AlignRight);
  Text2->setGeometry(16, 104, 105, 18);

  Command1 = new QPushButton(tr("設定終了"), Frame1);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(24, 152, 97, 25);
  for (QWidget* control : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Label1),
                           static_cast<QWidget*>(Text1), static_cast<QWidget*>(Label2),
                           static_cast<QWidget*>(Text2), static_cast<QWidget*>(Command1)}) {
    zoomed.Add(control, control->geometry());
  }
  // The frame's title last, so that the letters inside it are fitted first.
  for (QWidget* control : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                           static_cast<QWidget*>(Command1), static_cast<QWidget*>(Frame1)}) {
    FitText(*control, zoomed);
  }
  connect(Command1, &QPushButton::clicked, this, std::move(done));

  QWidget::setTabOrder(&tabBefore, Text1);
  QWidget::setTabOrder(Text1, Text2);
  QWidget::setTabOrder(Text2, Command1);
  for (QWidget* control : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2),
                           static_cast<QWidget*>(Command1)}) {
    control->installEventFilter(this);
  }
}

QWidget& SettingsPanel::Frame() const {
  return *Frame1;
}

bool SettingsPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) {
    return QObject::eventFilter(watched, event);
  }
  const auto* key = static_cast<const QKeyEvent*>(event);
  if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) {
    return QObject::eventFilter(watched, event);
  }
  if (key->key() == Qt::Key_Escape) {
    Command1->click();
    return true;
  }
  auto* box = qobject_cast<QLineEdit*>(watched);
  if ((box == Text1 || box == Text2) && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
    // A text that is no number stays for the player to mend; the number
    // stays within the 16-bit range the game reads.
    try {
      const int speed = SpeedFromText(box->text().toStdString(), {});
      const int step = key->key() == Qt::Key_Up ? 1 : -1;
      const int stepped = std::clamp(speed + step, int{std::numeric_limits<std::int16_t>::min()},
                                     int{std::numeric_limits<std::int16_t>::max()});
      box->setText(QString::number(stepped));
      box->selectAll();
    } catch (const GameError&) {
    }
    return true;
  }
  return QObject::eventFilter(watched, event);
}

std::int16_t SettingsPanel::ReadSpeed(SpeedBox box) {
  refusedBox.reset();
  const QString label = Label(box)->text();
  const std::string text = Box(box)->text().toStdString();
  try {
    return SpeedFromText(text, label.toStdString());
  } catch (const GameError&) {
    refusedBox = box;
    // The same message in the language shown.
    throw GameError(tr("%1: \"%2\" is not a number from -32768 to 32767")
                        .arg(label, QString::fromStdString(SpeedTextInMessage(text)))
                        .toStdString());
  }
}

void SettingsPanel::SetVisible(bool on) {
  Frame1->setVisible(on);
  if (on && refusedBox) {
    QLineEdit* refused = Box(*refusedBox);
    refused->setFocus(Qt::OtherFocusReason);
    refused->selectAll();
    refusedBox.reset();
  }
}

}  // namespace korrandel
