#include "window/zoom.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QActionEvent>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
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

QFont ZoomedFont(const QFont& font, int zoom) {
  QFont zoomed = font;
  if (font.pixelSize() > 0) {
    zoomed.setPixelSize(font.pixelSize() * zoom);
  } else {
    zoomed.setPointSizeF(font.pointSizeF() * zoom);
  }
  return zoomed;
}

int TitleBarWidth(const QString& title, const QFont& font, const QStyle& style, int zoom) {
  QFont bold = font;
  bold.setBold(true);
  QStyleOptionTitleBar bar;
  bar.fontMetrics = QFontMetrics(bold);
  bar.text = title;
  bar.state = QStyle::State_Active | QStyle::State_Enabled;
  bar.titleBarState = Qt::WindowActive;
  bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
  bar.subControls = QStyle::SC_All;
  // Any width wider than the buttons: the room beside the label is what
  // stays the same.
  constexpr int kAnyWidth = 1000;
  bar.rect = QRect(0, 0, kAnyWidth, style.pixelMetric(QStyle::PM_TitleBarHeight, &bar));
  const QRect label = style.subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel);
  // Room for a window manager's own icon and buttons, which run larger.
  constexpr int kBarHeightsBeside = 6;
  const int beside = std::max(kAnyWidth - label.width(), kBarHeightsBeside * bar.rect.height());
  return QFontMetrics(ZoomedFont(bold, zoom)).horizontalAdvance(title) + beside * zoom;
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
      titleFont(QApplication::font("QMdiSubWindowTitleBar")),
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
  // The menus there are, and those added later.
  window.menuBar()->installEventFilter(this);
  for (QAction* action : window.menuBar()->actions()) {
    WatchMenu(action->menu());
  }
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
  if (watched == window.menuBar() && event->type() == QEvent::ActionAdded) {
    WatchMenu(static_cast<QActionEvent*>(event)->action()->menu());
  }
  if (watched == &window && event->type() == QEvent::Show) {
    if (QWindow* handle = window.windowHandle()) {
      connect(handle, &QWindow::screenChanged, this, &WindowZoom::Fit, Qt::UniqueConnection);
    }
    Fit();
  }
  return QObject::eventFilter(watched, event);
}

void WindowZoom::WatchMenu(QMenu* menu) {
  if (menu != nullptr) {
    connect(menu, &QMenu::aboutToShow, this, &WindowZoom::MenuShowing, Qt::UniqueConnection);
  }
}

void WindowZoom::MenuShowing() {
  // Before the menu takes its size.
  if (auto* menu = qobject_cast<QMenu*>(sender())) {
    for (QAction* action : menu->actions()) {
      WatchMenu(action->menu());
    }
    FitMenu(*menu);
  }
}

void WindowZoom::FitMenu(QMenu& menu) const {
  if (zoom == kMinZoom) {
    menu.setMinimumWidth(0);
    return;
  }
  // The same items in a menu of the font at ×1, as the style sizes them.
  QMenu atOne;
  atOne.setFont(unzoomedFont);
  atOne.addActions(menu.actions());
  menu.setMinimumWidth(atOne.sizeHint().width() * zoom);
}

int WindowZoom::TitleWidth(const QWidget& dialog) const {
  return TitleBarWidth(dialog.windowTitle(), titleFont, *dialog.style(), zoom);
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
  const QFont font = ZoomedFont(unzoomedFont, zoom);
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

namespace {

// The margins and the spacing of every layout of `dialog`, the button
// rows' too, `zoom` times.
void ScaleLayouts(QWidget& dialog, int zoom) {
  for (QLayout* layout : dialog.findChildren<QLayout*>()) {
    layout->setContentsMargins(layout->contentsMargins() * zoom);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      if (grid->horizontalSpacing() > 0) {
        grid->setHorizontalSpacing(grid->horizontalSpacing() * zoom);
      }
      if (grid->verticalSpacing() > 0) {
        grid->setVerticalSpacing(grid->verticalSpacing() * zoom);
      }
    } else if (layout->spacing() > 0) {
      layout->setSpacing(layout->spacing() * zoom);
    }
  }
}

// Each button of `dialog` at least its size at ×1 (in `atOneFont`) times
// the zoom, its icon too: the text grows with the font, the button's margins
// and its least width with this.
void ScaleButtons(QWidget& dialog, const QFont& atOneFont, int zoom) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    QPushButton atOne(button->icon(), button->text());
    atOne.setFont(atOneFont);
    atOne.setAutoDefault(button->autoDefault());
    atOne.setDefault(button->isDefault());
    button->setMinimumSize(atOne.sizeHint() * zoom);
    button->setIconSize(atOne.iconSize() * zoom);
  }
}

}  // namespace

void WindowZoom::ScaleWhole(QMessageBox& box) const {
  if (zoom > kMinZoom) {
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
      // An icon drawn no larger than ×1 is enlarged smoothly: it is no
      // picture of the game's.
      const QSize device = (QSizeF(side) * ratio).toSize();
      if (icon.size() != device) {
        icon = icon.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        icon.setDevicePixelRatio(ratio);
      }
      box.setIconPixmap(icon);
    }
    ScaleLayouts(box, zoom);
    ScaleButtons(box, unzoomedFont, zoom);
  }
  // The box sizes itself as it shows, from its layout's least width: the
  // row of buttons, which spans it, holds the title bar's width.
  if (auto* buttons = box.findChild<QDialogButtonBox*>(); buttons != nullptr && box.layout()) {
    const QMargins margins = box.layout()->contentsMargins();
    buttons->setMinimumWidth(
        std::max(buttons->minimumWidth(), TitleWidth(box) - margins.left() - margins.right()));
  }
}

void WindowZoom::ScaleWhole(QDialog& dialog) const {
  // Asked its least size, a dialog that builds its layout late (the name
  // question) builds it now.
  static_cast<void>(dialog.minimumSizeHint());
  if (zoom > kMinZoom) {
    ScaleLayouts(dialog, zoom);
    ScaleButtons(dialog, unzoomedFont, zoom);
    for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
      box->setIconSize(box->iconSize() * zoom);
    }
    // A table's rows as high as at ×1 times the zoom, and the table as many
    // of them high as at ×1: its height there is the style's, in pixels.
    for (QTableView* table : dialog.findChildren<QTableView*>()) {
      QHeaderView* rows = table->verticalHeader();
      const int rowAtOne =
          table->style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeVertical, nullptr, rows);
      rows->setDefaultSectionSize(std::max(rows->defaultSectionSize(), rowAtOne * zoom));
      table->setMinimumHeight(std::max(table->minimumHeight(), table->sizeHint().height() * zoom));
      table->setIconSize(table->iconSize() * zoom);
    }
  }
  // A dialog whose layout sets its least size (the name question's does)
  // takes it from its row of buttons, which spans it.
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  if (buttons != nullptr && dialog.layout() != nullptr &&
      dialog.layout()->sizeConstraint() == QLayout::SetMinAndMaxSize) {
    const QMargins margins = dialog.layout()->contentsMargins();
    buttons->setMinimumWidth(std::max(buttons->minimumWidth(),
                                      TitleWidth(dialog) - margins.left() - margins.right()));
  }
  dialog.setMinimumWidth(std::max(dialog.minimumWidth(), TitleWidth(dialog)));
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
