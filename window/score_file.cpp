/*
 * Keeps the score table on disk as text, parsed on the way in and formatted on the way out. Read
 * and Update each take the lock first and hold it until they return; ReadLocked and Write take
 * none themselves and count on that. Trouble with the lock or the file ends in a warning and an
 * empty table or no value.
 */
#include "window/score_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <string>

#include "game/game_error.h"
#include "window/standard_error.h"

namespace korrandel {

namespace {

constexpr const char* kFileName = "scores.txt";

// Holds the table's lock file for as long as it lives, when it got it.
class TableLock {
 public:
  explicit TableLock(const QString& tablePath) : lock(tablePath + QStringLiteral(".lock")) {
    // The lock file lies in the table's folder, so that folder must exist before tryLock can
    // create anything there.
    QDir().mkpath(QFileInfo(tablePath).absolutePath());
    // Set before tryLock, which judges a lock it finds by this age: 3000 ms against a wait of
    // 10000, so a left-over lock gives way within the wait.
    lock.setStaleLockTime(ScoreFile::kLeftOverLockMs);
    held = lock.tryLock(ScoreFile::kLockWaitMs);
  }
  bool Held() const { return held; }
  QString Why() const {
    return lock.error() == QLockFile::LockFailedError
               ? QCoreApplication::translate("ScoreFile", "another game kept it locked")
               : QCoreApplication::translate("ScoreFile", "its lock file could not be made");
  }

 private:
  QLockFile lock;
  bool held = false;
};

}  // namespace

ScoreFile::ScoreFile()
    : ScoreFile(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                QLatin1Char('/') + QLatin1String(kFileName)) {}

ScoreFile::ScoreFile(QString file) : path(std::move(file)) {}

ScoreTable ScoreFile::Read() {
  const TableLock lock(path);
  if (!lock.Held()) {
    PrintWarning(tr("the score table %1 could not be read: %2").arg(path, lock.Why()));
    return {};
  }
  return ReadLocked();
}

std::optional<ScoreTable> ScoreFile::Update(const std::function<void(ScoreTable&)>& change) {
  const TableLock lock(path);
  if (!lock.Held()) {
    PrintWarning(tr("the score table %1 could not be saved: %2").arg(path, lock.Why()));
    return std::nullopt;
  }
  ScoreTable table = ReadLocked();
  // Runs with the lock held, so it must be quick: a lock held longer than kLeftOverLockMs counts
  // as left over to another game.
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
    // One byte beyond the limit is asked for: a file of exactly 1048576 bytes passes, while a
    // larger one yields 1048577 and is refused without being read whole.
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
  // The stamp counts whole seconds, so a further file set aside within the same second gets -2,
  // then -3.
  for (int n = 2; QFile::exists(aside); ++n) {
    aside = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
  }
  // Moved away before the empty table is returned, because Update then writes its new table to
  // this same path.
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
  QSaveFile file(path);
  // A failed open or a short write stops before commit, and without commit QSaveFile leaves the
  // old table in place.
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(text.data(), static_cast<qint64>(text.size())) ==
                           static_cast<qint64>(text.size()) &&
                       file.commit();
  if (!written) {
    PrintWarning(tr("the score table %1 could not be saved: %2").arg(path, file.errorString()));
  }
  return written;
}

}  // namespace korrandel
