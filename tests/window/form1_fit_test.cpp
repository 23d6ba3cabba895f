// The window on screens of every size and scale (tests/window/screens.json):
// never larger than the screen's free area, the zoom chosen on a larger
// screen kept for it; every picture and the field in whole blocks of device
// pixels on desktops scaled to 150 % and 200 %; message boxes enlarged whole.
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <array>
#include <functional>
#include <optional>

#include "desktop/settings_file.h"
#include "tests/support/case_names.h"
#include "tests/support/patience.h"
#include "tests/window/form1_fixture.h"
#include "window/zoom.h"

namespace korrandel {
namespace {

QScreen* ScreenNamed(const char* name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == QString::fromUtf8(name)) {
      return screen;
    }
  }
  return nullptr;
}

// Moves the shown window onto `screen`, as a player dragging it there.
void MoveTo(QWidget& window, QScreen& screen) {
  window.windowHandle()->setScreen(&screen);
  window.move(screen.availableGeometry().topLeft());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.screen() == &screen; }, kPatienceMs));
  QApplication::processEvents();
}

bool FitsOn(const QWidget& window, const QScreen& screen) {
  const QSize frame = window.frameGeometry().size();
  const QSize room = screen.availableGeometry().size();
  return frame.width() <= room.width() && frame.height() <= room.height();
}

// A zoom kept from a run on a larger screen, at the start of a run on the
// screen named. The columns: the name, the screen, the zoom kept, the zoom
// the window shows there.
struct FitCase {
  const char* name;
  const char* screen;
  int kept;
  int shown;
};

class Form1FitTest : public Form1Test, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Form1FitTest, AKeptZoomTooLargeIsLoweredAndKeptForALargerScreen) {
  const FitCase& c = GetParam();
  QScreen* screen = ScreenNamed(c.screen);
  QScreen* big = ScreenNamed("big");
  ASSERT_NE(screen, nullptr) << "the screens of screens.json are not configured";
  ASSERT_NE(big, nullptr);
  SaveZoomChoice({c.kept, false});
  // As a run starts: the window on its screen, the kept zoom, then shown.
  form = std::make_unique<Form1>(TestPictures(), Form1::Options{.sound = false, .pad = false});
  form->setScreen(screen);
  form->move(screen->availableGeometry().topLeft());
  form->SetZoom(SavedZoomChoice()->zoom);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), kPatienceMs));
  QApplication::processEvents();
  ASSERT_EQ(form->screen(), screen);
  EXPECT_EQ(form->Zoom(), c.shown);
  EXPECT_TRUE(FitsOn(*form, *screen)) << form->frameGeometry().height();

  // Ctrl+Plus stops where the window would not fit; the choice stays.
  QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(form->Zoom(), c.shown);
  EXPECT_TRUE(FitsOn(*form, *screen));
  EXPECT_EQ(SavedZoomChoice()->zoom, c.kept) << "the choice for a larger screen was lost";

  // On the larger screen the kept zoom comes back.
  MoveTo(*form, *big);
  EXPECT_EQ(form->Zoom(), c.kept);
  EXPECT_TRUE(FitsOn(*form, *big));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Form1FitTest,
    ::testing::Values(FitCase{"x3 on 1280 by 1024", "small", 3, 1},
                      FitCase{"x3 on a desktop at 150 percent", "scaled 150%", 3, 2},
                      FitCase{"x3 on a desktop at 200 percent", "scaled 200%", 3, 2}),
    CaseName());

// A picture of `size` whose neighbouring pixels differ across and down.
QImage Checkered(QSize size, int shift) {
  static constexpr std::array<Pixel, 3> kColours{PixelFromRgb(255, 0, 0), PixelFromRgb(0, 160, 0),
                                                 PixelFromRgb(0, 0, 255)};
  QImage picture(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      picture.setPixel(x, y, kColours.at(static_cast<std::size_t>((x + 2 * y + shift) % 3)));
    }
  }
  return picture;
}

// Every pixel (x, y) of `picture` for which `counts` holds is, in `shown`,
// a block of `block` by `block` device pixels of its own colour, the block
// of pixel (0, 0) at `at`.
void ExpectBlocks(const QImage& shown, QPoint at, const QImage& picture, int block,
                  const std::function<bool(int, int)>& counts = {}) {
  ASSERT_GE(shown.width(), at.x() + picture.width() * block);
  ASSERT_GE(shown.height(), at.y() + picture.height() * block);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (counts && !counts(x, y)) {
        continue;
      }
      const QRgb colour = picture.pixel(x, y) | 0xFF000000u;
      for (int dy = 0; dy < block; ++dy) {
        for (int dx = 0; dx < block; ++dx) {
          const QPoint device = at + QPoint(x * block + dx, y * block + dy);
          ASSERT_EQ(shown.pixel(device), colour) << "pixel " << x << "," << y << " at device pixel "
                                                 << device.x() << "," << device.y();
        }
      }
    }
  }
}

QImage Grab(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Ctrl+Plus at the largest zoom says why it does nothing: a band over the top
// of the field, enlarged with it, that goes by itself; a Ctrl+Plus that
// steps says nothing. The columns: the name, the screen, fullscreen, the zoom
// before, the zoom after, what the band says (none when it does not show).
struct LargestCase {
  const char* name;
  const char* screen;
  bool fullScreen;
  int before;
  int after;
  const char* notice;
};

class Form1LargestZoomTest : public Form1Test, public ::testing::WithParamInterface<LargestCase> {};

TEST_P(Form1LargestZoomTest, SaysWhyCtrlPlusDoesNothing) {
  const LargestCase& c = GetParam();
  QScreen* screen = ScreenNamed(c.screen);
  ASSERT_NE(screen, nullptr) << "the screens of screens.json are not configured";
  OpenWindow(Form1::Options{.sound = false, .pad = false});
  MoveTo(*form, *screen);
  if (c.fullScreen) {
    form->SetFullScreen(true);
    QApplication::processEvents();
  } else {
    form->SetZoom(c.before);
  }
  ASSERT_EQ(form->Zoom(), c.before);
  auto* notice = Control<QLabel>("ZoomNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->isVisible());

  QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(form->Zoom(), c.after);
  if (c.notice == nullptr) {
    EXPECT_FALSE(notice->isVisible()) << notice->text().toStdString();
    return;
  }
  ASSERT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text().toStdString(), c.notice);
  // Across the field's top, over the title picture, which covers the field.
  const QRect title = Control("Picture2")->geometry();
  EXPECT_EQ(notice->geometry().topLeft(), title.topLeft());
  EXPECT_EQ(notice->width(), title.width());
  QWidget& field = *form->centralWidget();
  const QPointF inside = QPointF(title.topLeft() + QPoint(1, 1)) * field.devicePixelRatioF();
  EXPECT_EQ(Grab(field).pixel(inside.toPoint()), PixelFromRgb(0, 0, 0))
      << "the band does not show over the title";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, kPatienceMs))
      << "the band stayed";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Form1LargestZoomTest,
    ::testing::Values(
        LargestCase{"x3 on the big screen steps", "big", false, 3, 4, nullptr},
        LargestCase{"x4, the game's largest", "big", false, 4, 4, "×4 が最大の拡大です"},
        LargestCase{"x1 on 1280 by 1024", "small", false, 1, 1, "この画面では ×1 が最大の拡大です"},
        LargestCase{"x2 on a desktop at 200 percent", "scaled 200%", false, 2, 2,
                    "この画面では ×2 が最大の拡大です"},
        LargestCase{"fullscreen on 1280 by 1024", "small", true, 1, 1,
                    "この画面では ×1 が最大の拡大です"}),
    CaseName());

// The window on a scaled desktop. The columns: the name, the screen, the
// zoom, the device pixels of one picture pixel across.
struct CrispCase {
  const char* name;
  const char* screen;
  int zoom;
  int block;
};

class Form1CrispTest : public Form1Test, public ::testing::WithParamInterface<CrispCase> {};

TEST_P(Form1CrispTest, PicturesAndTheFieldAreWholeBlocksOfDevicePixels) {
  const CrispCase& c = GetParam();
  QScreen* screen = ScreenNamed(c.screen);
  ASSERT_NE(screen, nullptr) << "the screens of screens.json are not configured";
  Pictures pictures = TestPictures();
  pictures.title = Checkered(pictures.title.size(), 0);
  pictures.score = Checkered(pictures.score.size(), 1);
  pictures.sprites = Checkered(pictures.sprites.size(), 2);
  OpenWindow(Form1::Options{.runAhead = false, .sound = false, .pad = false}, pictures);
  MoveTo(*form, *screen);
  form->SetZoom(c.zoom);
  QApplication::processEvents();
  ASSERT_EQ(form->Zoom(), c.zoom);
  QWidget& field = *form->centralWidget();
  ASSERT_DOUBLE_EQ(field.devicePixelRatioF(), screen->devicePixelRatio());

  {
    SCOPED_TRACE("the title picture");
    ExpectBlocks(Grab(field), QPoint(), pictures.title, c.block);
  }
  // The field, with lines across and down, under the score label.
  form->SetVisible(ControlId::Picture2, false);
  for (int x = 0; x < 512; x += 3) {
    form->DrawLine(static_cast<std::int16_t>(x), 0, static_cast<std::int16_t>(x), 511,
                   Colour{255, 255, 255});
  }
  for (int y = 1; y < 512; y += 4) {
    form->DrawLine(0, static_cast<std::int16_t>(y), 511, static_cast<std::int16_t>(y),
                   Colour{0, 0, 255});
  }
  form->RefreshWindow();
  const QImage shown = Grab(field);
  const Raster& screenPicture = form->ScreenPicture();
  const QImage fieldPicture(reinterpret_cast<const uchar*>(screenPicture.Data()),
                            screenPicture.Width(), screenPicture.Height(),
                            static_cast<qsizetype>(screenPicture.BytesPerLine()),
                            QImage::Format_RGB32);
  {
    SCOPED_TRACE("the score label");
    ExpectBlocks(shown, QPoint(), pictures.score, c.block);
  }
  {
    SCOPED_TRACE("the field");
    ExpectBlocks(shown, QPoint(), fieldPicture, c.block,
                 [&](int x, int y) { return x >= pictures.score.width() || y >= 20; });
  }
  // The sprite sheet's box, its picture inside its frame.
  auto* gazou = Control<QLabel>("gazou");
  gazou->show();
  {
    SCOPED_TRACE("the sprite sheet's box");
    const QPointF inside = QPointF(gazou->contentsRect().topLeft()) * field.devicePixelRatioF();
    ASSERT_EQ(inside, inside.toPoint()) << "the frame is not whole device pixels wide";
    ExpectBlocks(Grab(*gazou), inside.toPoint(), pictures.sprites, c.block);
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, Form1CrispTest,
                         ::testing::Values(CrispCase{"150 percent at x1", "scaled 150%", 1, 2},
                                           CrispCase{"150 percent at x2", "scaled 150%", 2, 3},
                                           CrispCase{"200 percent at x1", "scaled 200%", 1, 2},
                                           CrispCase{"200 percent at x2", "scaled 200%", 2, 4}),
                         CaseName());

// A message box of the window at x2 against the same at x1: the icon, the
// margins and the button all twice as large, as the text is. The columns:
// the name; `icon`: the box has one; `show`: makes the window show it.
struct BoxCase {
  const char* name;
  bool icon;
  std::function<void(Form1Test&)> show;
};

struct BoxSizes {
  QSize icon;
  QMargins margins;
  QSize button;
};

class Form1MessageBoxTest : public Form1Test, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(Form1MessageBoxTest, ScalesWholeWithTheZoom) {
  const BoxCase& c = GetParam();
  std::array<std::optional<BoxSizes>, 2> sizes;
  for (const int zoom : {1, 2}) {
    SCOPED_TRACE(zoom);
    OpenWindow(Form1::Options{.sound = false, .pad = false});
    form->SetZoom(zoom);
    ASSERT_EQ(form->Zoom(), zoom);
    answer = [&sizes, zoom](QMessageBox& box) {
      const QPixmap icon = box.iconPixmap();
      sizes.at(static_cast<std::size_t>(zoom - 1)) =
          BoxSizes{(icon.deviceIndependentSize()).toSize(), box.layout()->contentsMargins(),
                   box.button(QMessageBox::Ok)->size()};
      box.button(QMessageBox::Ok)->click();
    };
    c.show(*this);
    ASSERT_TRUE(sizes.at(static_cast<std::size_t>(zoom - 1)).has_value()) << "no box was shown";
    form.reset();
    messages.clear();
  }
  const BoxSizes& one = *sizes[0];
  const BoxSizes& two = *sizes[1];
  if (c.icon) {
    EXPECT_FALSE(one.icon.isEmpty());
  }
  EXPECT_EQ(two.icon, one.icon * 2);
  EXPECT_EQ(two.margins, one.margins * 2);
  EXPECT_GE(two.button.width(), one.button.width() * 2);
  EXPECT_GE(two.button.height(), one.button.height() * 2);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Form1MessageBoxTest,
    ::testing::Values(BoxCase{"a message of the game", false,
                              [](Form1Test& test) { test.form->ShowMessage("２面", "確認"); }},
                      BoxCase{"an error", true,
                              [](Form1Test& test) {
                                // A map line of nine characters.
                                test.WriteFile(QStringLiteral("men1.map"), "00" + StageMap());
                                test.MenuItem("ゲーム開始")->trigger();
                                test.WaitUntilClosed();
                              }}),
    CaseName());

}  // namespace
}  // namespace korrandel
