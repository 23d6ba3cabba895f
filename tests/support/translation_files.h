// The translation files of a program against its sources, for the tests of
// the game's window and of the stage editor: lupdate, run over the sources
// as `cmake --build build --target update_translations` runs it, on copies
// of the files, must change nothing in them, and no text may be left
// unfinished. A text added or changed without its translation fails there.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace korrandel::testing {

inline QByteArray FileContents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `lupdate` with `options` (as the build gives them) over the folders
// `sources`, the project's folder `project` for the includes, by which it
// knows the classes whose texts it finds; `files` in the folder `committed`;
// `whose` names the texts in the messages.
inline void ExpectTranslationFilesUpToDate(const QString& lupdate, const QString& options,
                                           const QString& project, const QStringList& sources,
                                           const QDir& committed, const QStringList& files,
                                           const char* whose) {
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  QStringList arguments = options.split(QLatin1Char(' '));
  arguments << QStringLiteral("-I") << project << sources << QStringLiteral("-ts");
  for (const QString& file : files) {
    ASSERT_TRUE(QFile::copy(committed.filePath(file), scratch.filePath(file)))
        << file.toStdString();
    arguments << scratch.filePath(file);
  }
  QProcess run;
  run.start(lupdate, arguments);
  ASSERT_TRUE(run.waitForFinished(60000));
  ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  const char* update =
      "; run `cmake --build build --target update_translations` and translate the new texts";
  for (const QString& file : files) {
    EXPECT_EQ(FileContents(scratch.filePath(file)), FileContents(committed.filePath(file)))
        << file.toStdString() << " is not up to date with " << whose << update;
    EXPECT_FALSE(FileContents(committed.filePath(file)).contains("type=\"unfinished\""))
        << file.toStdString() << " leaves texts untranslated" << update;
  }
}

}  // namespace korrandel::testing
