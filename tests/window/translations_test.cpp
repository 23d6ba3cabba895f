// The translation files against the window's sources: lupdate, run over the
// window's folder and the records' (the replays' messages) as `cmake --build build --target
// update_translations` runs it, finds every text already in them, and both the English and the
// Japanese file translate each one. A text added or changed without its translation fails here.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace korrandel {
namespace {

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TranslationsTest, EveryTextOfTheWindowIsInEachFileAndTranslatedInEach) {
  const QDir sources(QStringLiteral(KORRANDEL_SOURCE_DIR "/window"));
  const QDir committed(sources.filePath(QStringLiteral("translations")));
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QStringList files{QStringLiteral("korrandel_ja.ts"), QStringLiteral("korrandel_en.ts")};
  QStringList arguments = QString::fromUtf8(KORRANDEL_LUPDATE_OPTIONS).split(QLatin1Char(' '));
  // The project's folder for the includes, by which lupdate knows the
  // classes whose texts it finds.
  arguments << QStringLiteral("-I") << QStringLiteral(KORRANDEL_SOURCE_DIR) << sources.path()
            << QStringLiteral(KORRANDEL_SOURCE_DIR "/records") << QStringLiteral("-ts");
  for (const QString& file : files) {
    ASSERT_TRUE(QFile::copy(committed.filePath(file), scratch.filePath(file)))
        << file.toStdString();
    arguments << scratch.filePath(file);
  }
  QProcess lupdate;
  lupdate.start(QStringLiteral(KORRANDEL_LUPDATE), arguments);
  ASSERT_TRUE(lupdate.waitForFinished(60000));
  ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

  const char* update =
      "; run `cmake --build build --target update_translations` and translate the new texts";
  for (const QString& file : files) {
    EXPECT_EQ(Contents(scratch.filePath(file)), Contents(committed.filePath(file)))
        << file.toStdString() << " is not up to date with the window's texts" << update;
  }
  // Each file translates every text, so that the window shows one language
  // wholly: a text added later in English and left out of the Japanese file
  // would show in English amid the Japanese ones.
  for (const QString& file : files) {
    EXPECT_FALSE(Contents(committed.filePath(file)).contains("type=\"unfinished\""))
        << file.toStdString() << " leaves texts untranslated" << update;
  }
}

}  // namespace
}  // namespace korrandel
