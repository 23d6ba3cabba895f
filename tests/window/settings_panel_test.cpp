// The settings panel 設定 as the game has always shown it: in Japanese at ×1
// every control in its place with its text and the panel's font, and the
// panel pixel for pixel the picture of the game's own panel
// (tests/fixtures/panel/settings-panel-ja.png, the panel as it was before the
// stage sets had a chooser on it, drawn on the tests' screens). In every
// language and with a wide font, each text fits its control, and the
// controls keep the Japanese places.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/window/form1_fixture.h"
#include "window/language.h"

namespace korrandel {
namespace {

// The panel's controls at ×1, within Frame1 (Frame1 itself within Picture2).
struct Placed {
  const char* name;
  QRect where;
};

const std::vector<Placed>& PanelControls() {
  static const std::vector<Placed> controls{
      {"Frame1", {0, 0, 153, 185}}, {"Label1", {16, 24, 81, 17}},  {"Text1", {16, 48, 105, 18}},
      {"Label2", {16, 88, 65, 17}}, {"Text2", {16, 104, 105, 18}}, {"Command1", {24, 152, 97, 25}},
  };
  return controls;
}

// The panel's letters, in pixels at ×1.
constexpr int kPanelLetters = 12;

class SettingsPanelTest : public Form1Test {
 public:
  void TearDown() override {
    Form1Test::TearDown();
    QApplication::setFont(applicationFont);
    ShowLanguage(QLocale(QLocale::Japanese));
  }

 protected:
  // The window at ×1 with the panel shown.
  void OpenThePanel() {
    OpenWindow();
    form->SetZoom(1);
    MenuItem("設定変更")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Control("Frame1")->isVisible());
  }

  const QFont applicationFont = QApplication::font();
};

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
  return qobject_cast<const QLineEdit*>(&control)->text();
}

TEST_F(SettingsPanelTest, TheJapanesePanelIsTheGamesOwn) {
  ASSERT_NO_FATAL_FAILURE(OpenThePanel());
  const std::vector<const char*> texts{"設定", "バー速度", "4", "玉速度", "4", "設定終了"};
  for (std::size_t at = 0; at < PanelControls().size(); ++at) {
    const Placed& placed = PanelControls()[at];
    SCOPED_TRACE(placed.name);
    QWidget* control = Control(placed.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), placed.where);
    EXPECT_EQ(TextOf(*control), QString::fromUtf8(texts[at]));
    EXPECT_EQ(control->font().pixelSize(), kPanelLetters);
    EXPECT_EQ(control->font().family(), applicationFont.family());
  }
  // Only the speed boxes and the button are on the panel.
  EXPECT_EQ(Control("Frame1")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
            static_cast<qsizetype>(PanelControls().size() - 1));

  // The picture was drawn on the tests' screens (screens.json): 96 dots to
  // the inch, unscaled, where the style draws its corners as it did then.
  const QScreen* screen = form->screen();
  ASSERT_EQ(screen->logicalDotsPerInch(), 96.0)
      << "run on the tests' screens: "
         "QT_QPA_PLATFORM=offscreen:configfile=tests/window/screens.json";
  ASSERT_EQ(screen->devicePixelRatio(), 1.0);
  const QImage golden =
      QImage(QStringLiteral(KORRANDEL_SOURCE_DIR "/tests/fixtures/panel/settings-panel-ja.png"))
          .convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(golden.isNull());
  const QImage shown = Control("Frame1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), golden.size());
  int differing = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < golden.height(); ++y) {
    for (int x = 0; x < golden.width(); ++x) {
      if (shown.pixel(x, y) != golden.pixel(x, y)) {
        first = differing++ == 0 ? QPoint(x, y) : first;
      }
    }
  }
  if (differing > 0) {
    const QString kept = QDir::temp().filePath(QStringLiteral("settings-panel-ja-shown.png"));
    shown.save(kept);
    ADD_FAILURE() << differing << " pixels differ from the game's panel, the first at ("
                  << first.x() << ", " << first.y() << "); the panel shown is in "
                  << kept.toStdString();
  }
}

// The columns: the case; the language shown; the family of the
// application's font, which the panel takes ("" the tests' own); whether
// "Ball speed" is too wide for Label2 in it at the panel's letters, so that
// the panel must make it smaller.
struct FitCase {
  const char* name;
  const char* language;
  const char* family;
  bool tooWide;
};

class SettingsPanelFitTest : public SettingsPanelTest,
                             public ::testing::WithParamInterface<FitCase> {};

// The room a text has in its control: a label's width, a button's inside
// its bevel as the style draws it, the frame's width for its title.
int RoomOf(const QWidget& control) {
  if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
  }
  return control.width();
}

TEST_P(SettingsPanelFitTest, EachTextFitsItsControlInTheJapanesePlaces) {
  const FitCase& c = GetParam();
  if (*c.family != '\0') {
    QFont wide = applicationFont;
    wide.setFamily(QString::fromUtf8(c.family));
    QApplication::setFont(wide);
  }
  ShowLanguage(QLocale(QString::fromUtf8(c.language)));
  if (c.tooWide) {
    QFont letters = QApplication::font();
    letters.setPixelSize(kPanelLetters);
    ASSERT_GT(QFontMetrics(letters).horizontalAdvance(QStringLiteral("Ball speed")), 65)
        << c.family << " is no wider than the tests' font";
  }
  ASSERT_NO_FATAL_FAILURE(OpenThePanel());
  // At ×1, and enlarged, where the letters made smaller grow with the rest.
  for (const int zoom : {1, 2}) {
    form->SetZoom(zoom);
    QApplication::processEvents();
    ASSERT_EQ(form->Zoom(), zoom);
    for (const Placed& placed : PanelControls()) {
      SCOPED_TRACE(std::string(placed.name) + " at ×" + std::to_string(zoom));
      QWidget* control = Control(placed.name);
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->geometry(),
                QRect(placed.where.topLeft() * zoom, placed.where.size() * zoom));
      const QString text = TextOf(*control);
      ASSERT_FALSE(text.isEmpty());
      const QFontMetrics metrics = control->fontMetrics();
      EXPECT_LE(metrics.horizontalAdvance(text), RoomOf(*control)) << text.toStdString();
      EXPECT_LE(metrics.boundingRect(text).width(), RoomOf(*control)) << text.toStdString();
      EXPECT_LE(metrics.height(), control->height()) << text.toStdString();
      // Made smaller only as far as it must: legible still.
      EXPECT_GE(control->font().pixelSize(), 8 * zoom);
    }
  }
  form->SetZoom(1);
  QApplication::processEvents();
  // The title within the frame's title place, clear of its right edge.
  const auto* frame = Control<QGroupBox>("Frame1");
  QStyleOptionGroupBox option;
  option.initFrom(frame);
  option.text = frame->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect title =
      frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
  EXPECT_TRUE(frame->rect().contains(title))
      << title.x() << "," << title.y() << " " << title.width() << "x" << title.height();
  // The box's text and the speeds it holds are the game's in every language.
  EXPECT_EQ(Control<QLineEdit>("Text1")->text(), "4");
  EXPECT_EQ(Control<QLineEdit>("Text2")->text(), "4");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SettingsPanelFitTest,
    ::testing::Values(FitCase{"Japanese", "ja", "", false}, FitCase{"English", "en", "", false},
                      FitCase{"Japanese in a wide font", "ja", "DejaVu Sans Mono", false},
                      FitCase{"English in a wide font", "en", "DejaVu Sans Mono", true}),
    CaseName());

}  // namespace
}  // namespace korrandel
