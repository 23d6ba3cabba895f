#include "window/score_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <string>

#include "desktop/whole_file.h"
#include "game/game_error.h"
#include "window/standard_error.h"

namespace korrandel {

namespace {

constexpr const char* kFileName = "scores.txt";

QString LockOf(const QString& tablePath) {
  return tablePath + QStringLiteral(".lock");
}

}  // namespace

ScoreFile::ScoreFile()
    : ScoreFile(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                QLatin1Char('/') + QLatin1String(kFileName)) {}

ScoreFile::ScoreFile(QString file) : path(std::move(file)) {}

ScoreTable ScoreFile::Read() {
  const FileLock lock(LockOf(path));
  if (!lock.Held()) {
    PrintWarning(tr("the score table %1 could not be read: %2").arg(path, lock.Why()));
    return {};
  }
  return ReadLocked();
}

std::optional<ScoreTable> ScoreFile::Update(const std::function<void(ScoreTable&)>& change) {
  const FileLock lock(LockOf(path));
  if (!lock.Held()) {
    PrintWarning(tr("the score table %1 could not be saved: %2").arg(path, lock.Why()));
    return std::nullopt;
  }
  ScoreTable table = ReadLocked();
  change(table);
  if (!Write(table)) {
    return std::nullopt;
  }
  return table;
}

ScoreTable ScoreFile::ReadLocked() {
  QFile file(path);
  if (!file.exists()) {
    return {};
  }
  QString why;
  if (!file.open(QIODevice::ReadOnly)) {
    why = file.errorString();
  } else {
    const QByteArray bytes = file.read(kLargestFile + 1);
    file.close();
    if (bytes.size() > kLargestFile) {
      why = tr("it is larger than %1 bytes").arg(kLargestFile);
    } else {
      try {
        return ParseScoreTable(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      } catch (const GameError& error) {
        why = QString::fromUtf8(error.what());
      }
    }
  }
  // Kept for the player to look at, under a name no later one takes.
  const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString aside = path + QStringLiteral(".unreadable-") + stamp;
  for (int n = 2; QFile::exists(aside); ++n) {
    aside = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
  }
  if (QFile::rename(path, aside)) {
    PrintWarning(tr("the score table %1 could not be read (%2); it is kept as %3 and a new table "
                    "begins")
                     .arg(path, why, aside));
  } else {
    PrintWarning(tr("the score table %1 could not be read (%2) nor set aside; a new table begins")
                     .arg(path, why));
  }
  return {};
}

bool ScoreFile::Write(const ScoreTable& table) {
  const std::string text = FormatScoreTable(table);
  QString why;
  const bool written =
      WriteWholeFile(path, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), &why);
  if (!written) {
    PrintWarning(tr("the score table %1 could not be saved: %2").arg(path, why));
  }
  return written;
}

}  // namespace korrandel
