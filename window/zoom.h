// Zoom: the whole window enlarged by a whole number, 1 to 4, fullscreen, and
// the player's choice of them kept between runs. Form1 owns a WindowZoom and
// lays its controls out through ZoomedControls; RunKorrandel picks the zoom a
// run starts with.
#pragma once

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <optional>
#include <vector>

class QDialog;
class QLabel;
class QMainWindow;
class QMenu;
class QMessageBox;
class QStyle;
class QWidget;

namespace korrandel {

class FieldView;

constexpr int kMinZoom = 1;  // the window as the game has always had it
constexpr int kMaxZoom = 4;  // a 512 by 512 field becomes 2048 by 2048 pixels

// The part of the screen's height a window chosen at the first start may
// take: a window that fills the screen is hard to move and hides the rest.
constexpr double kFirstStartHeightShare = 2.0 / 3.0;

int ClampZoom(int zoom);

// The device pixels each picture pixel takes at `zoom` on a screen of
// `ratio` device pixels to a pixel (2 on a desktop scaled to 200 %): a whole
// number, so that every pixel is a square of one colour, the nearest to
// zoom times ratio and at least 1. On a desktop at 150 % the ×1 window is a
// little larger than 150 %, each pixel 2 by 2 device pixels, never unevenly
// 1 and 2.
int DeviceZoom(int zoom, double ratio);

// The size, in the window's own pixels, that holds `atOne` pixels of a
// picture each `deviceZoom` device pixels wide on a screen of `ratio`.
QSize ZoomedSize(QSize atOne, int deviceZoom, double ratio);

// `font` enlarged `zoom` times, in the unit it is given in (points or
// pixels).
QFont ZoomedFont(const QFont& font, int zoom);

// The width a box needs for its title bar to show `title` whole at `zoom`.
// The title bar is the window manager's, drawn in its own font with its own
// buttons, which no program can ask; the sound measure is the widest of what
// Qt knows of title bars: the title in `font`, the font Qt gives window
// titles (QApplication::font("QMdiSubWindowTitleBar"): the desktop's title
// font where its theme gives one, else the application's) at ×1, made bold
// as most window managers and `style`'s own title bars draw an active one;
// beside it the room `style`'s title bar keeps for the window's icon and the
// minimise, maximise and close buttons, all of them, as window managers put
// them on dialogs too whatever the dialog asks for, and no less than six
// title bars' heights: window managers draw larger buttons than the style's,
// with padding between them (Openbox's left "確認" as ".." in the style's
// room). All of it enlarged with
// the zoom, as the rest of the box is: a title bar drawn with the
// application's font (Qt's own decorations on Wayland) grows with it, and a
// window manager's, at the desktop's size, needs no more room than at ×1.
// Widths are in the window's pixels, so a desktop's scale (devicePixelRatio,
// QT_SCALE_FACTOR) changes nothing of it.
int TitleBarWidth(const QString& title, const QFont& font, const QStyle& style, int zoom);

// The largest zoom at which `window` (its size at ×1, in pixels) fits in
// `room`; kMinZoom when not even ×1 fits.
int LargestZoomFitting(QSize window, QSize room);

// The zoom of a first start: the largest whose window fits on the screen's
// `available` area and takes at most kFirstStartHeightShare of its height.
int FirstStartZoom(QSize window, QSize available);

// What the player chose last, kept in the settings file of the usual place
// (~/.config/korrandel/korrandel.conf): the zoom of the window and whether
// it played fullscreen. Nothing when the game never ran here before.
struct ZoomChoice {
  int zoom = kMinZoom;
  bool fullScreen = false;
};
std::optional<ZoomChoice> SavedZoomChoice();
void SaveZoomChoice(const ZoomChoice& choice);

// What a run starts with: the zoom `asked` on the command line (fullscreen
// as last chosen), else the player's last choice, else the first start's
// zoom for a window of `window` pixels at ×1 on a screen of `available`.
ZoomChoice StartZoomChoice(std::optional<int> asked, const std::optional<ZoomChoice>& saved,
                           QSize window, QSize available);

// The zoom and fullscreen of the game's window: what the window shows now,
// the zoom the player chose, the zoom of the window when not fullscreen (the
// chosen one, or the largest whose window fits the screen's free area when
// the chosen one does not), and the application's font at ×1, which the
// menus and message boxes take enlarged; the menus, the boxes and the
// dialogs are laid out whole at every zoom, margins and all. The player's
// keys: Ctrl with plus
// or minus steps the zoom, up to the largest that fits, F11, Alt+Return and
// Alt with the keypad's Enter turn fullscreen on or off; the choice is kept
// for the next run. Ctrl with plus at the largest zoom says so for a moment,
// in a band over the top of the field: the largest for this screen, or the
// game's largest, ×4. On a screen too small for the chosen zoom the window is
// smaller, and the choice is kept all the same, for a larger screen. None of
// it makes a platform call of the game's or changes what it draws: the field
// view enlarges the backing image as it is painted.
class WindowZoom : public QObject {
 public:
  // Zooms `window`, whose client area is `field`; both outlive it. The
  // window starts at ×1; the application gets its font at ×1 back when
  // the zoom goes.
  WindowZoom(QMainWindow& window, FieldView& field);
  ~WindowZoom() override;
  WindowZoom(const WindowZoom&) = delete;
  WindowZoom& operator=(const WindowZoom&) = delete;

  // The whole window enlarged by a whole number, kMinZoom to kMaxZoom, and
  // no larger than fits the screen's free area; the game goes on where it
  // was. Fullscreen, at most the largest zoom that fits, and the window's
  // own zoom stays for when fullscreen ends.
  void SetZoom(int zoom);
  int Zoom() const { return zoom; }
  // The zoom the player chose, which the window shows where it fits.
  int ChosenZoom() const { return chosenZoom; }
  // Fullscreen: the largest zoom that fits the screen, centred on black.
  // Leaving it gives the window its own zoom back.
  void SetFullScreen(bool on);
  bool FullScreen() const { return fullScreen; }
  // The window manager made the window fullscreen, or ended it: the game's
  // own fullscreen all the same.
  void Follow(bool windowFullScreen);
  // `box`, a message box of the window, enlarged whole with the window: its
  // icon, margins, spacing and buttons, as its text is by the font; and at
  // every zoom at least as wide as its title bar needs (TitleBarWidth).
  void ScaleWhole(QMessageBox& box) const;
  // The same for a dialog of the window's own (the name question, the score
  // table), built and about to show: the margins and spacing of its layouts,
  // its buttons with their icons, and its tables, whose rows grow with the
  // zoom and which show as many of them as at ×1.
  void ScaleWhole(QDialog& dialog) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The player's keys; both kept for the next run.
  void Step(int step);
  // The menus of the menu bar and their submenus, each laid out anew as it
  // opens (FitMenu); `menu` is one of them, or of a menu added later.
  void WatchMenu(QMenu* menu);
  void MenuShowing();
  // `menu` at least its width at ×1 times the zoom: its text grows with the
  // font, its margins, its icons' column and its least width with this. The
  // style's own sizes leave the text of a large font too little room: Fusion
  // draws the text right of a column that grows with the item's height but
  // sizes the item with the column at ×1, and cuts the text in the middle.
  void FitMenu(QMenu& menu) const;
  // The width `dialog` needs for its title at the zoom (TitleBarWidth).
  int TitleWidth(const QWidget& dialog) const;
  // Says for a moment that `largest` is the largest zoom there is here.
  void ShowLargest(int largest);
  void Toggle();
  // The window's size at `zoom`, with the window manager's frame.
  QSize WindowSize(int zoom) const;
  // The largest zoom whose window fits the free area of the screen it is on.
  int FittingZoom() const;
  int FullScreenZoom() const;
  // The window shown, or moved to another screen: the chosen zoom again, or
  // as much of it as fits there.
  void Fit();
  void Apply();

  QMainWindow& window;
  FieldView& field;
  QFont unzoomedFont;           // the application's font at ×1: menus, message boxes
  QFont titleFont;              // the font of window titles at ×1
  int menuAtOne = 0;            // the menu bar's height at ×1
  int zoom = kMinZoom;          // what the window shows now
  int chosenZoom = kMinZoom;    // the player's choice, kept for the next run
  int windowedZoom = kMinZoom;  // the zoom of the window when not fullscreen
  bool fullScreen = false;
  QLabel* notice;     // the band that says why Ctrl+Plus does nothing
  QTimer noticeTime;  // how long it stays
};

// The controls of the window at their places at ×1, laid out again at any
// zoom: their rectangles, their pictures enlarged pixel for pixel in whole
// device pixels, as the field is, and the fonts given in pixels enlarged
// with them.
class ZoomedControls {
 public:
  // `where` is its rectangle at ×1 within its parent.
  void Add(QWidget* control, QRect where);
  // As Add, and the label shows `picture` enlarged, from its top-left corner.
  void AddPicture(QLabel* label, QRect where, const QImage& picture);
  // A control whose own font is `font` at ×1, given in pixels.
  void AddFont(QWidget* control, const QFont& font);

  // Places every control as `field` shows its pixels. Controls whose parent
  // is the field are shifted by the field's top-left corner in its view.
  void LayOut(const FieldView& field) const;

 private:
  struct Placed {
    QWidget* control;
    QRect where;
    QLabel* label;  // the same control when it shows a picture, else null
    QImage picture;
  };
  struct Lettered {
    QWidget* control;
    QFont font;
  };
  std::vector<Placed> placed;
  std::vector<Lettered> lettered;
};

// `picture` enlarged `zoom` times, each pixel a square of zoom by zoom.
QImage Enlarged(const QImage& picture, int zoom);

// `at` on a picture whose pixels are `scale` of the window's pixels wide.
QPoint Scaled(QPoint at, double scale);

}  // namespace korrandel
