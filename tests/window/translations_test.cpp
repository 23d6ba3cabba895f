// The translation files against the window's sources: lupdate, run over the
// window's folder, the records' (the replays' messages) and desktop/ (the
// sets' names) as `cmake --build build --target update_translations` runs it,
// finds every text already in them, and both the English and the Japanese
// file translate each one. A text added or changed without its translation
// fails here.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QTranslator>
#include <filesystem>
#include <fstream>
#include <string>

#include "records/replay.h"
#include "tests/support/translation_files.h"
#include "window/game_tape.h"

namespace korrandel {
namespace {

// Each file translates every text, so that the window shows one language
// wholly: a text added later in English and left out of the Japanese file
// would show in English amid the Japanese ones.
TEST(TranslationsTest, EveryTextOfTheWindowIsInEachFileAndTranslatedInEach) {
  const QDir sources(QStringLiteral(KORRANDEL_SOURCE_DIR "/window"));
  testing::ExpectTranslationFilesUpToDate(
      QStringLiteral(KORRANDEL_LUPDATE), QString::fromUtf8(KORRANDEL_LUPDATE_OPTIONS),
      QStringLiteral(KORRANDEL_SOURCE_DIR),
      {sources.path(), QStringLiteral(KORRANDEL_SOURCE_DIR "/records"),
       QStringLiteral(KORRANDEL_SOURCE_DIR "/desktop")},
      QDir(sources.filePath(QStringLiteral("translations"))),
      {QStringLiteral("korrandel_ja.ts"), QStringLiteral("korrandel_en.ts")}, "the window's texts");
}

// A language of the test's own, for a few of the replays' texts.
class FewTexts : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char*, int) const override {
    static const QHash<QString, QString> texts{
        {QStringLiteral("This replay was made on other maps, which are not here: looked in %2; "
                        "in %3, %1 differ from the maps it was made on"),
         QStringLiteral("OTHER MAPS %1 IN %3 (LOOKED IN %2)")},
        {QStringLiteral("%1 (missing here)"), QStringLiteral("%1 GONE")},
        {QStringLiteral(", "), QStringLiteral(" + ")},
    };
    return QString::fromUtf8(context) == QLatin1String(records::kTextScope)
               ? texts.value(QString::fromUtf8(source))
               : QString();
  }
};

// The maps that differ are named in the player's language, each with why,
// and the list joined as that language joins one; the names stay.
TEST(TranslationsTest, AReplayOnOtherMapsSaysWhichInThePlayersLanguage) {
  const records::Replay won = records::ReadReplayFile(
      KORRANDEL_SOURCE_DIR "/tests/fixtures/replays/won-on-shipped-maps.replay");
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const std::filesystem::path maps = scratch.path().toStdString();
  for (const char* name : {"men1.map", "men2.map"}) {
    std::filesystem::copy_file(std::filesystem::path(KORRANDEL_MAPS) / name, maps / name);
  }
  std::ofstream(maps / "men2.map", std::ios::app) << "\r\n";
  FewTexts language;
  QCoreApplication::installTranslator(&language);
  QString said;
  try {
    static_cast<void>(records::CheckPlayable(won.info, maps));
  } catch (const records::ReplayError& error) {
    said = TranslatedText(error);
  }
  QCoreApplication::removeTranslator(&language);
  EXPECT_EQ(said, QStringLiteral("OTHER MAPS men2.map + men3.map GONE IN %1 (LOOKED IN %1)")
                      .arg(scratch.path()));
}

}  // namespace
}  // namespace korrandel
