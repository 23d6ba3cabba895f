// The editor's texts in each language: started with --lang, or with lang=
// under [window] in the game's settings file, its window speaks that
// language; the verdict's words and their numbers read right in each; and
// its translation files hold every text of its code, each translated.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
#include <string>
#include <vector>

#include "desktop/settings_file.h"
#include "editor/editor_start.h"
#include "editor/editor_window.h"
#include "tests/support/case_names.h"
#include "tests/support/translation_files.h"

namespace korrandel::editor {
namespace {

QString Text(const char* text) {
  return QString::fromUtf8(text);
}

struct StartCase {
  std::string name;
  std::vector<const char*> arguments;  // after the program's name
  const char* setting;                 // lang= under [window]; "" for none
  const char* title;
  const char* fileMenu;
  const char* editMenu;
  const char* firstStage;
};

class EditorStartTest : public ::testing::TestWithParam<StartCase> {
 protected:
  void SetUp() override {
    if (*GetParam().setting != '\0') {
      SettingsFile().setValue(QStringLiteral("window/lang"), Text(GetParam().setting));
    }
  }
  void TearDown() override {
    SettingsFile().remove(QStringLiteral("window/lang"));
    ShowEditorLanguage(QLocale(QLocale::English));
  }
};

TEST_P(EditorStartTest, TheWindowSpeaksTheLanguageChosen) {
  QStringList arguments{QStringLiteral("korrandel-editor")};
  for (const char* argument : GetParam().arguments) {
    arguments << Text(argument);
  }
  const EditorStart start = StartEditor(arguments);
  ASSERT_FALSE(start.exitCode);
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const EditorWindow window(scratch.path());
  EXPECT_EQ(window.windowTitle(), Text(GetParam().title));
  const QList<QAction*> menus = window.menuBar()->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), Text(GetParam().fileMenu));
  EXPECT_EQ(menus[1]->text(), Text(GetParam().editMenu));
  const auto* stages = window.findChild<QTabBar*>();
  ASSERT_NE(stages, nullptr);
  EXPECT_EQ(stages->tabText(0), Text(GetParam().firstStage));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, EditorStartTest,
    ::testing::Values(
        StartCase{"lang ja",
                  {"--lang", "ja"},
                  "",
                  "Korrandel 面エディタ",
                  "ファイル(&F)",
                  "編集(&E)",
                  "1 面"},
        StartCase{
            "lang en", {"--lang=en"}, "", "Korrandel stage editor", "&File", "&Edit", "Stage 1"},
        StartCase{
            "the setting ja", {}, "ja", "Korrandel 面エディタ", "ファイル(&F)", "編集(&E)", "1 面"},
        StartCase{"lang en over the setting ja",
                  {"--lang", "en"},
                  "ja",
                  "Korrandel stage editor",
                  "&File",
                  "&Edit",
                  "Stage 1"}),
    CaseName());

// A game of the verdict that ran for ever in stage 2, because stage 1 left
// the ball going its way.
GameVerdict TiedGame() {
  GameVerdict game;
  game.job = {judge::BarHolder::UnderTheBall, {4, 4}, 0, false};
  game.played.end = judge::Playthrough::End::RunsForEver;
  game.played.stageFrames = {1200, 3000};
  game.tie = "tied";
  game.tieStage = 2;
  game.tieWay = "left and up";
  game.tieEndingWay = "right and down";
  return game;
}

GameVerdict LostGame() {
  GameVerdict game;
  game.job = {judge::BarHolder::Player, {1, 3}, 5, false};
  game.played.end = judge::Playthrough::End::GameOver;
  game.played.stageFrames = {1500, 812};
  return game;
}

struct WordsCase {
  std::string name;
  const char* language;
  GameVerdict game;
  const char* gameName;
  const char* result;
};

class VerdictWordsTest : public ::testing::TestWithParam<WordsCase> {
 protected:
  void SetUp() override { ShowEditorLanguage(QLocale(Text(GetParam().language))); }
  void TearDown() override { ShowEditorLanguage(QLocale(QLocale::English)); }
};

TEST_P(VerdictWordsTest, AGameAndItsResultInTheLanguageShown) {
  EXPECT_EQ(GameName(GetParam().game.job), Text(GetParam().gameName));
  EXPECT_EQ(GameResult(GetParam().game), Text(GetParam().result));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, VerdictWordsTest,
    ::testing::Values(
        WordsCase{"tied en", "en", TiedGame(), "ball caught, ball 4",
                  "stage 2 runs for ever (stage 2 begins with the ball going left and up at ball "
                  "4, as stage 1 leaves it; going right and down, it would end)"},
        WordsCase{"tied ja", "ja", TiedGame(), "玉を受けたまま、玉速度 4",
                  "2 面がいつまでも終わらない（玉速度 4 では 2 面は 1 面の終わりのまま玉が左上へ"
                  "向かって始まる。右下へ向かえば終わる）"},
        WordsCase{"lost en", "en", LostGame(), "bar 1, ball 3, 5 frames late",
                  "lost at stage 2, frame 812"},
        WordsCase{"lost ja", "ja", LostGame(), "バー速度 1、玉速度 3、5 フレーム遅れ",
                  "2 面のフレーム 812 でゲームオーバー"}),
    CaseName());

// The texts that count, with one thing and with several: English says "1
// game" and "2 games", Japanese has one form for both.
struct CountCase {
  std::string name;
  const char* language;
  int count;
  const char* playing;
  const char* mend;
};

TEST(EditorCountTest, EachLanguageCountsAsItSpeaks) {
  const std::vector<CountCase> cases{
      {"en 1", "en", 1, "Playing 1 game…", "The mend changes 1 cell, outlined in green."},
      {"en 2", "en", 2, "Playing 2 games…", "The mend changes 2 cells, outlined in green."},
      {"ja 1", "ja", 1, "1 回のゲームを試しています…", "直すと 1 マスが変わります (緑の枠)。"},
      {"ja 2", "ja", 2, "2 回のゲームを試しています…", "直すと 2 マスが変わります (緑の枠)。"},
  };
  for (const CountCase& c : cases) {
    ShowEditorLanguage(QLocale(Text(c.language)));
    EXPECT_EQ(VerdictList::tr("Playing %n games…", nullptr, c.count), Text(c.playing)) << c.name;
    EXPECT_EQ(MendPanel::tr("The mend changes %n cells, outlined in green.", nullptr, c.count),
              Text(c.mend))
        << c.name;
  }
  ShowEditorLanguage(QLocale(QLocale::English));
}

// lupdate, run over the editor's folder as `cmake --build build --target
// update_translations` runs it, finds every text already in both files, and
// each file translates every one: a text added or changed without its
// translation fails here.
TEST(EditorTranslationsTest, EveryTextOfTheEditorIsInEachFileAndTranslatedInEach) {
  const QDir sources(QStringLiteral(KORRANDEL_SOURCE_DIR "/editor"));
  const QDir committed(sources.filePath(QStringLiteral("translations")));
  const QStringList files{QStringLiteral("korrandel-editor_ja.ts"),
                          QStringLiteral("korrandel-editor_en.ts")};
  testing::ExpectTranslationFilesUpToDate(QStringLiteral(KORRANDEL_LUPDATE),
                                          Text(KORRANDEL_EDITOR_LUPDATE_OPTIONS),
                                          QStringLiteral(KORRANDEL_SOURCE_DIR), {sources.path()},
                                          committed, files, "the editor's texts");
  // The Japanese file is in Japanese: no text left as its English source.
  QXmlStreamReader japanese(testing::FileContents(committed.filePath(files[0])));
  QString source;
  int translated = 0;
  while (!japanese.atEnd()) {
    if (japanese.readNext() != QXmlStreamReader::StartElement) {
      continue;
    }
    if (japanese.name() == QLatin1String("source")) {
      source = japanese.readElementText();
    } else if (japanese.name() == QLatin1String("translation") ||
               japanese.name() == QLatin1String("numerusform")) {
      const QString text = japanese.readElementText(QXmlStreamReader::IncludeChildElements);
      if (!text.trimmed().isEmpty()) {
        ++translated;
        EXPECT_TRUE(
            std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() > 0x7f; }))
            << "left in English: " << source.toStdString();
      }
    }
  }
  EXPECT_FALSE(japanese.hasError()) << japanese.errorString().toStdString();
  EXPECT_GT(translated, 0);
}

}  // namespace
}  // namespace korrandel::editor
