// The window's texts in each language: the game's own Japanese ones under a
// Japanese locale, the English translation under any other, and --lang or
// lang= under [window] choosing otherwise, --lang first. The texts are the
// window's controls, every message of the game with its title, and the
// message of a refused start, which names its box as the panel does. The
// window speaks one language wholly: the menus the remake added (スコア and 面
// beside メニュー), the bands drawn on the field and Qt's own buttons speak it too,
// the bands' letters inside the field.
#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <string_view>

#include "field/field.h"
#include "game/game.h"
#include "game/game_error.h"
#include "tests/support/case_names.h"
#include "tests/window/form1_fixture.h"
#include "window/help.h"
#include "window/language.h"
#include "window/pause.h"

namespace korrandel {
namespace {

// What the window says, control by control, and the game's messages.
struct WindowTexts {
  const char* menu;
  const char* start;
  const char* option;
  const char* exit;
  const char* panel;
  const char* barSpeed;
  const char* ballSpeed;
  const char* done;
  const char* messageTitle;
  const char* gameOver;
  const char* stage2;
  const char* stage3;
  const char* cleared;
  const char* refusal;  // the bar speed box holding "fast"
  const char* scores;   // the menu of the score table
  const char* table;    // its one item
  const char* sets;     // the menu of the stage sets
};

constexpr WindowTexts kJapanese{
    "メニュー", "start",
    "option",   "exit",
    "設定",     "バー速度",
    "玉速度",   "設定終了",
    "確認",     "Game Over",
    "２面",     "３面",
    "クリア",   "バー速度: 「fast」は -32768 から 32767 までの数ではありません",
    "スコア",   "ベスト10",
    "面"};

constexpr WindowTexts kEnglish{
    "Menu",       "Start",
    "Options",    "Exit",
    "Settings",   "Bar speed",
    "Ball speed", "Done",
    "Notice",     "Game Over",
    "Stage 2",    "Stage 3",
    "All clear!", "Bar speed: \"fast\" is not a number from -32768 to 32767",
    "Scores",     "Best games",
    "Stages"};

// The columns: the case; what --lang says ("" for no --lang), what lang=
// under [window] says ("" for none), the locale; the texts shown.
struct LanguageCase {
  const char* name;
  const char* asked;
  const char* setting;
  const char* locale;
  const WindowTexts& texts;
};

class Form1LanguageTest : public Form1Test, public ::testing::WithParamInterface<LanguageCase> {
 public:
  // The other window tests see the game's own texts, as their main chose.
  void TearDown() override {
    Form1Test::TearDown();
    ShowLanguage(QLocale(QLocale::Japanese));
  }
};

QString Text(const char* text) {
  return QString::fromUtf8(text);
}

TEST_P(Form1LanguageTest, TheWindowSpeaksTheChosenLanguage) {
  const LanguageCase& c = GetParam();
  ShowLanguage(ChosenLocale(Text(c.asked), Text(c.setting), QLocale(Text(c.locale))));
  OpenWindow();
  const WindowTexts& want = c.texts;

  EXPECT_EQ(form->findChild<QMenu*>(QStringLiteral("メニュー"))->title(), Text(want.menu));
  EXPECT_EQ(MenuItem("ゲーム開始")->text(), Text(want.start));
  EXPECT_EQ(MenuItem("設定変更")->text(), Text(want.option));
  EXPECT_EQ(MenuItem("終了")->text(), Text(want.exit));
  EXPECT_EQ(Control<QGroupBox>("Frame1")->title(), Text(want.panel));
  EXPECT_EQ(Control<QLabel>("Label1")->text(), Text(want.barSpeed));
  EXPECT_EQ(Control<QLabel>("Label2")->text(), Text(want.ballSpeed));
  EXPECT_EQ(Control<QPushButton>("Command1")->text(), Text(want.done));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Korrandel"));
  EXPECT_EQ(form->findChild<QMenu*>(QStringLiteral("scoreMenu"))->title(), Text(want.scores));
  EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("scoreTable"))->text(), Text(want.table));
  EXPECT_EQ(form->findChild<QMenu*>(QStringLiteral("setsMenu"))->title(), Text(want.sets));

  // Every message of the game, as the game passes it, and the refusal.
  for (const std::string_view text : {"Game Over", "２面", "３面", "クリア"}) {
    form->ShowMessage(text, kMessageTitle);
  }
  Control<QLineEdit>("Text1")->setText(QStringLiteral("fast"));
  try {
    form->ReadSpeedBox(SpeedBox::Text1);
    ADD_FAILURE() << "read \"fast\"";
  } catch (const GameError& error) {
    form->ShowMessage(error.what(), kRefusalTitle);
  }
  ASSERT_EQ(messages.size(), 5u);
  const std::array<const char*, 5> shown{want.gameOver, want.stage2, want.stage3, want.cleared,
                                         want.refusal};
  for (std::size_t at = 0; at < shown.size(); ++at) {
    EXPECT_EQ(messages[at].text, Text(shown[at]));
    EXPECT_EQ(messages[at].title,
              at + 1 < shown.size() ? Text(want.messageTitle) : QStringLiteral("Korrandel"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, Form1LanguageTest,
    ::testing::Values(
        LanguageCase{"a Japanese locale", "", "", "ja_JP", kJapanese},
        LanguageCase{"an English locale", "", "", "en_US", kEnglish},
        LanguageCase{"a locale the game has no texts for", "", "", "de_DE", kEnglish},
        LanguageCase{"the C locale", "", "", "C", kEnglish},
        LanguageCase{"--lang en on a Japanese locale", "en", "", "ja_JP", kEnglish},
        LanguageCase{"--lang ja on an English locale", "ja", "", "en_GB", kJapanese},
        LanguageCase{"the setting en on a Japanese locale", "", "en", "ja_JP", kEnglish},
        LanguageCase{"the setting ja on a French locale", "", "ja", "fr_FR", kJapanese},
        LanguageCase{"--lang before the setting", "ja", "en", "en_US", kJapanese},
        LanguageCase{"a setting of no language leaves the locale", "", "fr", "ja_JP", kJapanese}),
    CaseName());

// The bands drawn over the field, the help and the pause, in each language:
// each line of letters stays inside the field's width. A text too long for its
// place is cut at the field's edge, or at its column's (the help's keys end
// short of the field's left), and leaves its letters against that edge.
struct BandCase {
  const char* name;
  const char* language;
  std::function<void(QPainter&)> draw;
};

class BandTest : public ::testing::TestWithParam<BandCase> {
 public:
  void TearDown() override { ShowLanguage(QLocale(QLocale::Japanese)); }
};

TEST_P(BandTest, ItsLettersStayInsideTheField) {
  ShowLanguage(QLocale(Text(GetParam().language)));
  QImage image(kFieldWidth, kFieldHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    GetParam().draw(painter);
  }
  // A few pixels' margin on either side, as the letters of every line keep.
  constexpr int kEdge = 4;
  int lettered = 0;  // the rows holding letters
  for (int y = 0; y < image.height(); ++y) {
    bool letters = false;
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) <= 128) {
        continue;
      }
      letters = true;
      ASSERT_TRUE(x >= kEdge && x < image.width() - kEdge)
          << "a letter at the field's edge, x " << x << ", y " << y;
    }
    lettered += letters ? 1 : 0;
  }
  EXPECT_GT(lettered, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, BandTest,
                         ::testing::Values(BandCase{"help in Japanese", "ja", DrawHelpBand},
                                           BandCase{"help in English", "en", DrawHelpBand},
                                           BandCase{"pause in Japanese", "ja", DrawPauseBand},
                                           BandCase{"pause in English", "en", DrawPauseBand}),
                         CaseName());

// Qt's own buttons speak the window's language too: the Cancel of the name
// question (a QInputDialog) and the Close under the score table (a
// QDialogButtonBox). The other language is shown first, so that its Qt texts
// must give way. The columns: the case, the language shown, the one before
// it, the two buttons' texts.
struct QtTextsCase {
  const char* name;
  const char* language;
  const char* before;
  const char* cancel;
  const char* close;
};

class QtTextsTest : public ::testing::TestWithParam<QtTextsCase> {
 public:
  void TearDown() override { ShowLanguage(QLocale(QLocale::Japanese)); }
};

TEST_P(QtTextsTest, StandardButtonsSpeakTheWindowsLanguage) {
  const QtTextsCase& c = GetParam();
  const QString qtTexts = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                              .filePath(QStringLiteral("qtbase_%1.qm").arg(Text(c.language)));
  if (QLocale(Text(c.language)).language() != QLocale::English && !QFile::exists(qtTexts)) {
    GTEST_SKIP() << "Qt's own translation " << qtTexts.toStdString()
                 << " is not installed (the package qt6-translations-l10n, which scripts/setup "
                    "installs)";
  }
  ShowLanguage(QLocale(Text(c.before)));
  ShowLanguage(QLocale(Text(c.language)));

  QInputDialog question;
  question.setLabelText(QStringLiteral("name"));
  // It builds its buttons as it first shows.
  question.show();
  const auto* answers = question.findChild<QDialogButtonBox*>();
  ASSERT_NE(answers, nullptr);
  ASSERT_NE(answers->button(QDialogButtonBox::Cancel), nullptr);
  EXPECT_EQ(answers->button(QDialogButtonBox::Cancel)->text().toStdString(), c.cancel);

  const QDialogButtonBox table(QDialogButtonBox::Close);
  EXPECT_EQ(table.button(QDialogButtonBox::Close)->text().toStdString(), c.close);
}

INSTANTIATE_TEST_SUITE_P(Languages, QtTextsTest,
                         ::testing::Values(QtTextsCase{"Japanese", "ja", "en", "キャンセル",
                                                       "閉じる"},
                                           QtTextsCase{"English", "en", "ja", "Cancel", "Close"}),
                         CaseName());

// The pause band's line names every way to play on, in each language: a
// translation that leaves one out leaves a player at that key or pad without
// a word of it.
class PlayOnHintTest : public ::testing::TestWithParam<const char*> {
 public:
  void TearDown() override { ShowLanguage(QLocale(QLocale::Japanese)); }
};

TEST_P(PlayOnHintTest, NamesPAndPauseAndAPadsStart) {
  ShowLanguage(QLocale(Text(GetParam())));
  const QString hint = PlayOnHint();
  QStringList words;
  for (const QRegularExpressionMatch& word :
       QRegularExpression(QStringLiteral("[A-Za-z]+")).globalMatch(hint)) {
    words.append(word.captured());
  }
  for (const char* key : {"P", "Pause", "Start"}) {
    EXPECT_TRUE(words.contains(Text(key))) << key << " is not in " << hint.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayOnHintTest, ::testing::Values("ja", "en"));

}  // namespace
}  // namespace korrandel
