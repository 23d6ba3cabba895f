#include "window/score_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "desktop/data_folder.h"
#include "desktop/whole_file.h"
#include "window/standard_error.h"

namespace korrandel {

namespace {

constexpr const char* kFileName = "scores.txt";

QString LockOf(const QString& tablePath) {
  return tablePath + QStringLiteral(".lock");
}

// The file's bytes as far as a table may go, and whether there were more.
struct FileBytes {
  bool exists = false;
  bool opened = false;
  QString error;
  QByteArray bytes;
  bool tooLarge = false;
};

FileBytes ReadBytes(const QString& path) {
  FileBytes read;
  QFile file(path);
  read.exists = file.exists();
  if (!read.exists) {
    return read;
  }
  read.opened = file.open(QIODevice::ReadOnly);
  if (!read.opened) {
    read.error = file.errorString();
    return read;
  }
  read.bytes = file.read(ScoreFile::kLargestFile + 1);
  read.tooLarge = read.bytes.size() > ScoreFile::kLargestFile;
  if (read.tooLarge) {
    read.bytes.truncate(ScoreFile::kLargestFile);
  }
  return read;
}

// What the bytes hold: every row that reads, and, when that is not the file
// whole, what is wrong in the words of standard error.
struct Rows {
  ScoreTableRead read;
  QString wrong;  // empty: the file is a table whole
};

Rows RowsOf(const FileBytes& file) {
  Rows rows;
  if (!file.exists) {
    rows.read.isTable = true;
    return rows;
  }
  if (!file.opened) {
    rows.wrong = file.error;
    return rows;
  }
  rows.read = ReadScoreTable(
      std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())));
  if (file.tooLarge) {
    rows.wrong = ScoreFile::tr("it is larger than %1 bytes").arg(ScoreFile::kLargestFile);
  } else if (!rows.read.Whole()) {
    rows.wrong = QString::fromStdString(rows.read.faults.front());
  }
  return rows;
}

// Whether a file beside the table reads as a table whole: a copy the
// player made, never a save's leftover.
bool WholeTable(const QString& path) {
  const FileBytes file = ReadBytes(path);
  return file.opened && !file.tooLarge &&
         ReadScoreTable(
             std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())))
             .Whole();
}

}  // namespace

ScoreFile::ScoreFile() : ScoreFile(QDir(DataFolder()).filePath(QLatin1String(kFileName))) {}

ScoreFile::ScoreFile(QString file) : path(std::move(file)) {}

ScoreTable ScoreFile::Read(QString* damage) const {
  Rows rows = RowsOf(ReadBytes(path));
  if (rows.wrong.isEmpty()) {
    return std::move(rows.read.table);
  }
  // Set aside and mended under the lock, when this game may write here.
  const FileLock lock(LockOf(path));
  if (lock.Held()) {
    QString why;
    if (std::optional<ScoreTable> mended = ReadLocked(&why, damage)) {
      return std::move(*mended);
    }
  } else {
    PrintWarning(tr("the score table %1 could not be read whole (%2) nor set aside (%3); the rows "
                    "that could be read are shown")
                     .arg(path, rows.wrong, lock.Why()));
    if (damage != nullptr) {
      *damage = tr("The score table could not be read whole, nor its file set aside (%1): the "
                   "rows that could be read are shown, and the file is left as it is.")
                    .arg(lock.Why());
    }
  }
  return std::move(rows.read.table);
}

std::optional<ScoreTable> ScoreFile::Update(const std::function<void(ScoreTable&)>& change,
                                            QString* why, QString* damage) const {
  QString failure;
  const FileLock lock(LockOf(path));
  std::optional<ScoreTable> table;
  if (!lock.Held()) {
    failure = lock.Why();
  } else {
    table = ReadLocked(&failure, damage);
  }
  if (table) {
    change(*table);
    if (Write(*table, &failure)) {
      return table;
    }
  }
  PrintWarning(tr("the score table %1 could not be saved: %2").arg(path, failure));
  if (why != nullptr) {
    *why = failure;
  }
  return std::nullopt;
}

std::optional<ScoreTable> ScoreFile::ReadLocked(QString* why, QString* damage) const {
  const FileBytes file = ReadBytes(path);
  Rows rows = RowsOf(file);
  if (rows.wrong.isEmpty()) {
    return std::move(rows.read.table);
  }
  // A copy as it was, for the player to look at, under a name no later one
  // takes; a file that cannot even be opened is moved aside whole.
  const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString aside = path + QLatin1String(kSetAside) + stamp;
  for (int n = 2; QFile::exists(aside); ++n) {
    aside = path + QLatin1String(kSetAside) + QStringLiteral("%1-%2").arg(stamp).arg(n);
  }
  const bool setAside = file.opened ? QFile::copy(path, aside) : QFile::rename(path, aside);
  if (!setAside) {
    PrintWarning(tr("the score table %1 could not be read whole (%2) nor set aside as %3; the rows "
                    "that could be read are shown")
                     .arg(path, rows.wrong, aside));
    if (damage != nullptr) {
      *damage =
          tr("The score table could not be read whole, nor its file set aside: the rows that "
             "could be read are shown, and the file is left as it is.");
    }
    *why = tr("its damaged file could not be set aside");
    return std::nullopt;
  }
  const ScoreTable& kept = rows.read.table;
  const bool none = kept.rows.empty() && kept.player.empty();
  PrintWarning(none ? tr("the score table %1 could not be read (%2); it is kept as %3 and a new "
                         "table begins")
                          .arg(path, rows.wrong, aside)
                    : tr("the score table %1 could not be read whole (%2); it is kept as %3 and "
                         "the rows that could be read stay in the table")
                          .arg(path, rows.wrong, aside));
  if (damage != nullptr) {
    const QString shown = QDir::toNativeSeparators(aside);
    *damage = none ? tr("The score table could not be read: a new table begins, and the file as "
                        "it was is kept as %1.")
                         .arg(shown)
                   : tr("The score table could not be read whole: the rows that could be read "
                        "are kept, and the file as it was is kept as %1.")
                         .arg(shown);
  }
  // The rows written back at once, so that the next read finds them whole;
  // a change to come writes them again.
  QString unwritten;
  Write(kept, &unwritten);
  return std::move(rows.read.table);
}

bool ScoreFile::Write(const ScoreTable& table, QString* why) const {
  const std::string text = FormatScoreTable(table);
  return WriteWholeFile(path, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
                        why);
}

QStringList ScoreFile::RemoveLeftOvers() const {
  if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
    return {};
  }
  const FileLock lock(LockOf(path), 0);
  if (!lock.Held()) {
    return {};
  }
  return RemoveSaveLeftOvers(QFileInfo(path).absolutePath(), {QFileInfo(path).fileName()},
                             WholeTable);
}

}  // namespace korrandel
