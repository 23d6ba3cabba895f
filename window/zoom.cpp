#include "window/zoom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "desktop/settings_file.h"
#include "field/field.h"
#include "window/field_view.h"

namespace korrandel {

namespace {

// The band that says the zoom is the largest, in field pixels: across the
// top of the field, where the eye goes from the menu bar.
constexpr QRect kNoticeBand(0, 0, kFieldWidth, 24);
constexpr int kNoticePixels = 14;  // the height of its letters, in field pixels
// Long enough to read its line, short enough not to stay in the way.
constexpr int kNoticeMs = 2500;

const QString kZoomKey = QStringLiteral("window/zoom");
const QString kFullScreenKey = QStringLiteral("window/fullScreen");

bool Within(QSize size, QSize room) {
  return size.width() <= room.width() && size.height() <= room.height();
}

}  // namespace

int ClampZoom(int zoom) {
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

int DeviceZoom(int zoom, double ratio) {
  return std::max(1, static_cast<int>(std::lround(zoom * ratio)));
}

QSize ZoomedSize(QSize atOne, int deviceZoom, double ratio) {
  // Whole pixels of the window that hold every device pixel of the picture;
  // the small margin keeps a size already whole from rounding up.
  const auto along = [&](int pixels) {
    return static_cast<int>(std::ceil(pixels * deviceZoom / ratio - 1e-6));
  };
  return QSize(along(atOne.width()), along(atOne.height()));
}

QPoint Scaled(QPoint at, double scale) {
  return QPoint(static_cast<int>(std::lround(at.x() * scale)),
                static_cast<int>(std::lround(at.y() * scale)));
}

int LargestZoomFitting(QSize window, QSize room) {
  int zoom = kMaxZoom;
  while (zoom > kMinZoom &&
         (window.width() * zoom > room.width() || window.height() * zoom > room.height())) {
    --zoom;
  }
  return zoom;
}

int FirstStartZoom(QSize window, QSize available) {
  const int comfortable = static_cast<int>(std::floor(available.height() * kFirstStartHeightShare));
  return LargestZoomFitting(window, QSize(available.width(), comfortable));
}

std::optional<ZoomChoice> SavedZoomChoice() {
  const QSettings settings = SettingsFile();
  if (!settings.contains(kZoomKey)) {
    return std::nullopt;
  }
  bool number = false;
  const int zoom = settings.value(kZoomKey).toInt(&number);
  if (!number) {
    return std::nullopt;
  }
  // A file edited by hand may hold anything: a zoom out of range is the
  // nearest one.
  return ZoomChoice{ClampZoom(zoom), settings.value(kFullScreenKey, false).toBool()};
}

void SaveZoomChoice(const ZoomChoice& choice) {
  QSettings settings = SettingsFile();
  settings.setValue(kZoomKey, choice.zoom);
  settings.setValue(kFullScreenKey, choice.fullScreen);
}

ZoomChoice StartZoomChoice(std::optional<int> asked, const std::optional<ZoomChoice>& saved,
                           QSize window, QSize available) {
  ZoomChoice choice;
  if (saved) {
    choice = *saved;
  } else {
    choice.zoom = FirstStartZoom(window, available);
  }
  if (asked) {
    choice.zoom = ClampZoom(*asked);
  }
  return choice;
}

WindowZoom::WindowZoom(QMainWindow& zoomed, FieldView& view)
    : window(zoomed),
      field(view),
      unzoomedFont(QApplication::font()),
      menuAtOne(zoomed.menuBar()->sizeHint().height()),
      notice(new QLabel(&view)) {
  // White on black, as the pause band; clicks go through it to the title.
  notice->setObjectName(QStringLiteral("ZoomNotice"));
  notice->setAlignment(Qt::AlignCenter);
  notice->setAutoFillBackground(true);
  QPalette colours = notice->palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::WindowText, Qt::white);
  notice->setPalette(colours);
  notice->setAttribute(Qt::WA_TransparentForMouseEvents);
  notice->setFocusPolicy(Qt::NoFocus);
  notice->hide();
  noticeTime.setSingleShot(true);
  noticeTime.setInterval(kNoticeMs);
  connect(&noticeTime, &QTimer::timeout, notice, &QWidget::hide);
  // Shown, the window learns its screen and frame; it may move to another
  // screen later.
  window.installEventFilter(this);
  const auto onKeys = [this](const QList<QKeySequence>& sequences, auto action) {
    for (const QKeySequence& sequence : sequences) {
      connect(new QShortcut(sequence, &window), &QShortcut::activated, this, action);
    }
  };
  // Ctrl and the plus key, with or without Shift, and the keypad's.
  onKeys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
         [this] { Step(+1); });
  onKeys({QKeySequence(Qt::CTRL | Qt::Key_Minus),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
         [this] { Step(-1); });
  // The keypad's Enter: X11's and Wayland's key maps hand it to the
  // shortcuts without the keypad modifier, other platforms with it.
  onKeys({QKeySequence(Qt::Key_F11), QKeySequence(Qt::ALT | Qt::Key_Return),
          QKeySequence(Qt::ALT | Qt::Key_Enter),
          QKeySequence(Qt::AltModifier | Qt::KeypadModifier | Qt::Key_Enter)},
         [this] { Toggle(); });
}

WindowZoom::~WindowZoom() {
  if (QApplication::font() != unzoomedFont) {
    QApplication::setFont(unzoomedFont);
  }
}

bool WindowZoom::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window && event->type() == QEvent::Show) {
    if (QWindow* handle = window.windowHandle()) {
      connect(handle, &QWindow::screenChanged, this, &WindowZoom::Fit, Qt::UniqueConnection);
    }
    Fit();
  }
  return QObject::eventFilter(watched, event);
}

void WindowZoom::Step(int step) {
  // A window as large as fits stays as it is, and so does the choice; the
  // player learns why.
  const int largest = fullScreen ? FullScreenZoom() : FittingZoom();
  if (step > 0 && zoom >= largest) {
    ShowLargest(largest);
    return;
  }
  SetZoom(zoom + step);
  SaveZoomChoice({chosenZoom, fullScreen});
}

void WindowZoom::ShowLargest(int largest) {
  notice->setText(
      largest >= kMaxZoom
          ? QCoreApplication::translate("korrandel::WindowZoom", "×%1 is the largest zoom")
                .arg(largest)
          : QCoreApplication::translate("korrandel::WindowZoom",
                                        "×%1 is the largest zoom for this screen")
                .arg(largest));
  // Enlarged with the field, as the pause band is.
  const double scale = field.Scale();
  QFont font = notice->font();
  font.setPixelSize(static_cast<int>(std::lround(kNoticePixels * scale)));
  notice->setFont(font);
  notice->setGeometry(QRect(Scaled(kNoticeBand.topLeft(), scale) + field.Origin(),
                            ZoomedSize(kNoticeBand.size(), field.DeviceZoom(), field.Ratio())));
  notice->raise();
  notice->show();
  noticeTime.start();
}

void WindowZoom::Toggle() {
  SetFullScreen(!fullScreen);
  SaveZoomChoice({chosenZoom, fullScreen});
}

void WindowZoom::Follow(bool windowFullScreen) {
  if (windowFullScreen != fullScreen) {
    SetFullScreen(windowFullScreen);
  }
}

void WindowZoom::SetZoom(int wanted) {
  if (fullScreen) {
    zoom = std::clamp(wanted, kMinZoom, FullScreenZoom());
  } else {
    chosenZoom = ClampZoom(wanted);
    windowedZoom = std::min(chosenZoom, FittingZoom());
    zoom = windowedZoom;
  }
  Apply();
}

void WindowZoom::Fit() {
  if (fullScreen) {
    zoom = std::min(zoom, FullScreenZoom());
  } else {
    windowedZoom = std::min(chosenZoom, FittingZoom());
    zoom = windowedZoom;
  }
  // Applied even at the same zoom: the new screen may have other pixels.
  Apply();
}

void WindowZoom::SetFullScreen(bool on) {
  if (on == fullScreen) {
    return;
  }
  fullScreen = on;
  if (on) {
    // The window takes the screen; the field view fills it, black around.
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    zoom = FullScreenZoom();
    Apply();
    window.showFullScreen();
  } else {
    windowedZoom = std::min(chosenZoom, FittingZoom());
    zoom = windowedZoom;
    window.showNormal();
    Apply();
  }
}

QSize WindowZoom::WindowSize(int at) const {
  // The menu bar above the field; its height grows with the zoom.
  const QSize fieldSize =
      ZoomedSize(QSize(kFieldWidth, kFieldHeight), DeviceZoom(at, window.devicePixelRatioF()),
                 window.devicePixelRatioF());
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  return QSize(fieldSize.width(), fieldSize.height() + menuAtOne * at) + frame;
}

int WindowZoom::FittingZoom() const {
  const QScreen* where = window.screen();
  if (where == nullptr) {
    return kMaxZoom;
  }
  const QSize room = where->availableGeometry().size();
  int fitting = kMaxZoom;
  while (fitting > kMinZoom && !Within(WindowSize(fitting), room)) {
    --fitting;
  }
  return fitting;
}

int WindowZoom::FullScreenZoom() const {
  const QScreen* where = window.screen();
  if (where == nullptr) {
    return kMinZoom;
  }
  // The whole screen, the frame gone.
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  const QSize room = where->size();
  int fitting = kMaxZoom;
  while (fitting > kMinZoom && !Within(WindowSize(fitting) - frame, room)) {
    --fitting;
  }
  return fitting;
}

void WindowZoom::Apply() {
  // Said of the zoom that was.
  notice->hide();
  noticeTime.stop();
  // The menus and the message boxes take the application's font; the
  // settings panel has its own, in pixels, enlarged with its controls.
  QFont font = unzoomedFont;
  if (font.pixelSize() > 0) {
    font.setPixelSize(unzoomedFont.pixelSize() * zoom);
  } else {
    font.setPointSizeF(unzoomedFont.pointSizeF() * zoom);
  }
  if (QApplication::font() != font) {
    QApplication::setFont(font);
  }
  field.SetZoom(zoom, fullScreen);
  if (!fullScreen) {
    // Exactly the menu bar above the enlarged field, as at ×1.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.layout()->activate();
  }
}

void WindowZoom::ScaleWhole(QMessageBox& box) const {
  if (zoom == kMinZoom) {
    return;
  }
  const QStyle* style = box.style();
  // The icon at its size times the zoom, drawn anew where the style can.
  QStyle::StandardPixmap standard = QStyle::SP_CustomBase;
  switch (box.icon()) {
    case QMessageBox::Information:
      standard = QStyle::SP_MessageBoxInformation;
      break;
    case QMessageBox::Warning:
      standard = QStyle::SP_MessageBoxWarning;
      break;
    case QMessageBox::Critical:
      standard = QStyle::SP_MessageBoxCritical;
      break;
    case QMessageBox::Question:
      standard = QStyle::SP_MessageBoxQuestion;
      break;
    case QMessageBox::NoIcon:
      break;
  }
  const QPixmap iconAtOne = box.iconPixmap();
  if (standard != QStyle::SP_CustomBase && !iconAtOne.isNull()) {
    const double ratio = box.devicePixelRatioF();
    const QSize side = (iconAtOne.deviceIndependentSize() * zoom).toSize();
    QPixmap icon = style->standardIcon(standard, nullptr, &box).pixmap(side, ratio);
    // An icon drawn no larger than ×1 is enlarged smoothly: it is no picture
    // of the game's.
    const QSize device = (QSizeF(side) * ratio).toSize();
    if (icon.size() != device) {
      icon = icon.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      icon.setDevicePixelRatio(ratio);
    }
    box.setIconPixmap(icon);
  }
  // Its margins and spacing, once the box has laid itself out anew.
  if (QLayout* layout = box.layout()) {
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins * zoom);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      if (grid->horizontalSpacing() > 0) {
        grid->setHorizontalSpacing(grid->horizontalSpacing() * zoom);
      }
      if (grid->verticalSpacing() > 0) {
        grid->setVerticalSpacing(grid->verticalSpacing() * zoom);
      }
    }
  }
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
    if (QLayout* row = buttons->layout(); row != nullptr && row->spacing() > 0) {
      row->setSpacing(row->spacing() * zoom);
    }
  }
  // Each button at least its size at ×1 times the zoom: the text grows
  // with the font, the button's margins and its least width with this.
  for (QAbstractButton* button : box.buttons()) {
    QPushButton atOne(button->text());
    atOne.setFont(unzoomedFont);
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
      atOne.setAutoDefault(push->autoDefault());
      atOne.setDefault(push->isDefault());
    }
    button->setMinimumSize(atOne.sizeHint() * zoom);
  }
}

void ZoomedControls::Add(QWidget* control, QRect where) {
  placed.push_back({control, where, nullptr, {}});
}

void ZoomedControls::AddPicture(QLabel* label, QRect where, const QImage& picture) {
  // From the corner, as the field's own pixels are: centred, the picture
  // could fall between two device pixels.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  placed.push_back({label, where, label, picture});
}

void ZoomedControls::AddFont(QWidget* control, const QFont& font) {
  lettered.push_back({control, font});
}

void ZoomedControls::LayOut(const FieldView& field) const {
  // The window's pixels per picture pixel: the zoom, or near it on a
  // desktop scaled by a fraction.
  const double ratio = field.Ratio();
  const double scale = field.Scale();
  for (const Lettered& one : lettered) {
    QFont font = one.font;
    font.setPixelSize(static_cast<int>(std::lround(one.font.pixelSize() * scale)));
    one.control->setFont(font);
  }
  for (const Placed& one : placed) {
    const QPoint shift = one.control->parentWidget() == &field ? field.Origin() : QPoint();
    one.control->setGeometry(QRect(Scaled(one.where.topLeft(), scale) + shift,
                                   ZoomedSize(one.where.size(), field.DeviceZoom(), ratio)));
    if (one.label != nullptr) {
      // In the screen's own pixels, so that nothing enlarges it again.
      QPixmap pixmap = QPixmap::fromImage(Enlarged(one.picture, field.DeviceZoom()));
      pixmap.setDevicePixelRatio(ratio);
      one.label->setPixmap(pixmap);
    }
  }
}

QImage Enlarged(const QImage& picture, int zoom) {
  if (zoom == 1 || picture.isNull()) {
    return picture;
  }
  // Nearest neighbour: every pixel a square, no blending at the edges.
  return picture.scaled(picture.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace korrandel
