// The window's boxes, menus and dialogs whole at every zoom, in each
// language and on scaled desktops: every message box at least as wide as
// its title bar needs for its title (TitleBarWidth), every menu item's text
// drawn whole, and the name question and the score table enlarged with
// their margins, icons and rows, the table showing as many rows as at ×1.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionTitleBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "records/score_table.h"
#include "tests/support/case_names.h"
#include "tests/window/form1_fixture.h"
#include "window/language.h"
#include "window/score_dialog.h"
#include "window/score_file.h"
#include "window/zoom.h"

namespace korrandel {
namespace {

constexpr int kDialogCheckMs = 10;

QScreen* ScreenNamed(const char* name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == QString::fromUtf8(name)) {
      return screen;
    }
  }
  return nullptr;
}

// A window of the language `language` ("ja", "en"); the other tests see the
// game's own texts again after it.
class Form1FitsTest : public Form1Test {
 public:
  void TearDown() override {
    Form1Test::TearDown();
    ShowLanguage(QLocale(QLocale::Japanese));
  }

  // The font of window titles at ×1, as the desktop gives it; then the
  // window at `zoom` on `screen`. Skips the test where the screen has no
  // room for the zoom (with QT_SCALE_FACTOR, say); the caller returns then.
  void Open(const char* language, int zoom, const char* screenName = "big") {
    ShowLanguage(QLocale(QString::fromUtf8(language)));
    titleFont = QApplication::font("QMdiSubWindowTitleBar");
    QScreen* screen = ScreenNamed(screenName);
    ASSERT_NE(screen, nullptr) << "the screens of screens.json are not configured";
    OpenWindow(Form1::Options{.sound = false, .pad = false});
    form->windowHandle()->setScreen(screen);
    form->move(screen->availableGeometry().topLeft());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->screen() == screen; }));
    form->SetZoom(zoom);
    QApplication::processEvents();
    if (form->Zoom() != zoom) {
      GTEST_SKIP() << "the screen has no room for x" << zoom;
    }
  }
  bool Stopped() const { return IsSkipped() || HasFatalFailure(); }

  QFont titleFont;
};

// The columns: the name, the language, the zoom, the screen (tests/window/
// screens.json: "big" at 100 %, the others scaled).
struct TitleCase {
  const char* name;
  const char* language;
  int zoom;
  const char* screen;
};

class Form1BoxTitleTest : public Form1FitsTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(Form1BoxTitleTest, EveryBoxIsAsWideAsItsTitleBarNeeds) {
  const TitleCase& c = GetParam();
  Open(c.language, c.zoom, c.screen);
  if (Stopped()) {
    return;
  }
  struct Shown {
    QString title;
    int width;
    int needed;
  };
  std::vector<Shown> shown;
  answer = [&](QMessageBox& box) {
    shown.push_back({box.windowTitle(), box.width(),
                     TitleBarWidth(box.windowTitle(), titleFont, *box.style(), c.zoom)});
    box.accept();
  };
  // The game's messages, and the box of a start refused, titled as the
  // error's box is.
  for (const std::string_view text : {"Game Over", "２面", "３面", "クリア"}) {
    form->ShowMessage(text, kMessageTitle);
  }
  form->ShowMessage("?", kRefusalTitle);
  ASSERT_EQ(shown.size(), 5u);
  for (const Shown& box : shown) {
    EXPECT_GE(box.width, box.needed) << box.title.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Form1BoxTitleTest,
    ::testing::Values(
        TitleCase{"Japanese at x1", "ja", 1, "big"}, TitleCase{"English at x1", "en", 1, "big"},
        TitleCase{"Japanese at x2", "ja", 2, "big"}, TitleCase{"English at x3", "en", 3, "big"},
        TitleCase{"Japanese at x4", "ja", 4, "big"}, TitleCase{"English at x4", "en", 4, "big"},
        TitleCase{"English at x1 on a desktop at 150 percent", "en", 1, "scaled 150%"},
        TitleCase{"Japanese at x2 on a desktop at 200 percent", "ja", 2, "scaled 200%"}),
    CaseName());

// The measure itself: a title bar of the style as wide as TitleBarWidth at
// ×1 leaves its label room for the whole title in the bold title font, with
// every button beside it; at a zoom, the room grows with it.
TEST(TitleBarWidthTest, LeavesTheLabelRoomForTheWholeTitle) {
  const QFont font = QApplication::font("QMdiSubWindowTitleBar");
  QFont bold = font;
  bold.setBold(true);
  const QStyle& style = *QApplication::style();
  for (const char* title : {"確認", "Notice", "Korrandel", "ベスト10", "Best games"}) {
    SCOPED_TRACE(title);
    const QString text = QString::fromUtf8(title);
    QStyleOptionTitleBar bar;
    bar.fontMetrics = QFontMetrics(bold);
    bar.text = text;
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    bar.subControls = QStyle::SC_All;
    bar.rect = QRect(0, 0, TitleBarWidth(text, font, style, 1),
                     style.pixelMetric(QStyle::PM_TitleBarHeight, &bar));
    const QRect label = style.subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel);
    EXPECT_GE(label.width(), QFontMetrics(bold).horizontalAdvance(text));
    for (const int zoom : {2, 3, 4}) {
      EXPECT_GE(TitleBarWidth(text, font, style, zoom),
                QFontMetrics(ZoomedFont(bold, zoom)).horizontalAdvance(text) +
                    (bar.rect.width() - label.width()) * zoom)
          << "at x" << zoom;
    }
  }
}

// The columns: the name, the language, the zoom.
struct MenuCase {
  const char* name;
  const char* language;
  int zoom;
};

class Form1MenuFitTest : public Form1FitsTest, public ::testing::WithParamInterface<MenuCase> {};

// How far the dark pixels of the text run across `item` of `menu` drawn.
int InkWidth(const QImage& drawn, QRect item) {
  int left = item.right() + 1;
  int right = item.left() - 1;
  for (int y = item.top(); y <= item.bottom(); ++y) {
    for (int x = item.left(); x <= item.right(); ++x) {
      if (qGray(drawn.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return std::max(0, right - left + 1);
}

TEST_P(Form1MenuFitTest, EveryItemShowsItsTextWholeWithItsMarginsEnlarged) {
  const MenuCase& c = GetParam();
  Open(c.language, c.zoom);
  if (Stopped()) {
    return;
  }
  form->SetZoom(1);
  std::vector<QMenu*> menus;
  for (QAction* top : form->menuBar()->actions()) {
    if (top->menu() != nullptr) {
      menus.push_back(top->menu());
    }
  }
  ASSERT_FALSE(menus.empty());
  const auto open = [this](QMenu& menu) {
    menu.popup(form->mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
  };
  // The items' widths at ×1, then at the zoom.
  std::vector<int> atOne;
  for (QMenu* menu : menus) {
    open(*menu);
    for (QAction* action : menu->actions()) {
      atOne.push_back(menu->actionGeometry(action).width());
    }
    menu->hide();
  }
  form->SetZoom(c.zoom);
  ASSERT_EQ(form->Zoom(), c.zoom) << "the screen has no room for the zoom";
  std::size_t at = 0;
  for (QMenu* menu : menus) {
    SCOPED_TRACE(menu->title().toStdString());
    open(*menu);
    const QImage drawn = menu->grab().toImage();
    const QFontMetrics letters(menu->font());
    for (QAction* action : menu->actions()) {
      SCOPED_TRACE(action->text().toStdString());
      const QRect item = menu->actionGeometry(action);
      if (action->isSeparator()) {
        ++at;
        continue;
      }
      EXPECT_GE(item.width(), letters.horizontalAdvance(action->text()));
      EXPECT_GE(item.width(), atOne.at(at++) * c.zoom) << "its margins do not grow with the zoom";
      // Cut, the text shows as its ends around "…", far narrower.
      const double scale = drawn.devicePixelRatio();
      const QRect device(Scaled(item.topLeft(), scale), Scaled(item.bottomRight(), scale));
      EXPECT_GE(InkWidth(drawn, device) / scale,
                letters.tightBoundingRect(action->text()).width() - 3)
          << "the text is cut";
    }
    menu->hide();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, Form1MenuFitTest,
    ::testing::Values(MenuCase{"Japanese at x1", "ja", 1}, MenuCase{"English at x2", "en", 2},
                      MenuCase{"Japanese at x3", "ja", 3}, MenuCase{"English at x3", "en", 3},
                      MenuCase{"Japanese at x4", "ja", 4}, MenuCase{"English at x4", "en", 4}),
    CaseName());

// What the name question and the score table show at a zoom.
struct DialogLayout {
  QMargins margins;
  QSize button;
  QSize icon;
  int width = 0;
  int titleWidth = 0;  // what its title bar needs
  int wholeRows = 0;   // the table's rows shown whole; 0 for the question
};

class Form1DialogFitTest : public Form1FitsTest, public ::testing::WithParamInterface<int> {
 public:
  void SetUp() override {
    Form1FitsTest::SetUp();
    ASSERT_TRUE(data.isValid());
    previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
  }
  void TearDown() override {
    Form1FitsTest::TearDown();
    qputenv("XDG_DATA_HOME", previousData);
  }

  // Plays a game to its Game Over at `zoom` over a table of nine better
  // games and no player's name: the name is asked, then the table of ten
  // shows. Both are noted as they show.
  void Play(int zoom) {
    ScoreTable better;
    for (int n = 0; n < 9; ++n) {
      ScoreRow row;
      row.id = "best-" + std::to_string(n);
      row.points = 2000 + n;
      row.barSpeed = 4;
      row.ballSpeed = 4;
      row.name = "Bo";
      row.set = QFileInfo(QDir::currentPath()).canonicalFilePath().toStdString();
      better.rows.push_back(row);
    }
    ScoreFile().Update([&](ScoreTable& kept) { kept = better; });
    Open("en", zoom);
    if (Stopped()) {
      return;
    }
    QTimer dialogs;
    dialogs.setInterval(kDialogCheckMs);
    QObject::connect(&dialogs, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible() || qobject_cast<QMessageBox*>(dialog)) {
        return;
      }
      DialogLayout layout;
      layout.margins = dialog->layout()->contentsMargins();
      auto* button = dialog->findChild<QPushButton*>();
      layout.button = button->size();
      layout.icon = button->iconSize();
      layout.width = dialog->width();
      layout.titleWidth = TitleBarWidth(dialog->windowTitle(), titleFont, *dialog->style(), zoom);
      if (auto* rows = dialog->findChild<QTableWidget*>()) {
        for (int row = 0; row < rows->rowCount(); ++row) {
          if (rows->rowViewportPosition(row) + rows->rowHeight(row) <= rows->viewport()->height()) {
            ++layout.wholeRows;
          }
        }
        table.push_back(layout);
      } else {
        question.push_back(layout);
      }
      dialog->accept();
    });
    dialogs.start();
    MenuItem("ゲーム開始")->trigger();
    AfterFrame(2, [this] {
      State().scoreHundreds = 10;
      State().scoreTens = 6;
      State().ballX = 200;
      State().ballY = 500;
    });
    AfterFrame(6, [this] { form->close(); });
    ASSERT_TRUE(WaitUntilClosed());
    form.reset();
    QFile::remove(ScoreFile().Path());
  }

  QTemporaryDir data;
  QByteArray previousData;
  std::vector<DialogLayout> question;
  std::vector<DialogLayout> table;
};

TEST_P(Form1DialogFitTest, TheNameQuestionAndTheTableGrowWholeWithTheZoom) {
  const int zoom = GetParam();
  Play(1);
  Play(zoom);
  if (Stopped()) {
    return;
  }
  ASSERT_EQ(question.size(), 2u) << "the name was not asked at each zoom";
  ASSERT_EQ(table.size(), 2u) << "the table did not show at each zoom";
  for (const std::vector<DialogLayout>* shown : {&question, &table}) {
    const DialogLayout& one = (*shown)[0];
    const DialogLayout& zoomed = (*shown)[1];
    EXPECT_EQ(zoomed.margins, one.margins * zoom);
    EXPECT_EQ(zoomed.icon, one.icon * zoom);
    EXPECT_GE(zoomed.button.width(), one.button.width() * zoom);
    EXPECT_GE(zoomed.button.height(), one.button.height() * zoom);
    EXPECT_GE(one.width, one.titleWidth);
    EXPECT_GE(zoomed.width, zoomed.titleWidth);
  }
  EXPECT_GE(table[0].wholeRows, 5) << "the table at x1 shows less than it did";
  EXPECT_GE(table[1].wholeRows, table[0].wholeRows);
}

INSTANTIATE_TEST_SUITE_P(Zooms, Form1DialogFitTest, ::testing::Values(2, 3, 4));

}  // namespace
}  // namespace korrandel
