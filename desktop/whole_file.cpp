/*
 * Replaces files in one step, sweeps up the temporary files that killed saves leave behind, and
 * takes the lock by which programs share a file. Neither WriteWholeFile nor RemoveSaveLeftOvers
 * takes that lock: the caller holds a FileLock around them and tests Held() first. One age limit,
 * kLeftOverMs, governs both stale locks and leftover files.
 */
#include "desktop/whole_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace korrandel {

bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* why) {
  QSaveFile file(path);
  // The chain stops at the first failure, so commit() runs only after every byte was accepted;
  // otherwise the destructor of QSaveFile discards the new file and the old one stays.
  if (file.open(QIODevice::WriteOnly) &&
      file.write(bytes.data(), bytes.size()) == static_cast<qint64>(bytes.size()) &&
      file.commit()) {
    return true;
  }
  if (why != nullptr) {
    *why = file.errorString();
  }
  return false;
}

QStringList RemoveSaveLeftOvers(const QString& folder, const QStringList& names,
                                bool (*keep)(const QString& path)) {
  // QSaveFile's new file is the file's own name and a dot and six random
  // letters (digits too, in some versions of Qt).
  QStringList patterns;
  for (const QString& name : names) {
    patterns.append(name + QStringLiteral(".??????"));
  }
  // The wildcard's six question marks match any character, so this narrows them: scores.txt.AbCdEf
  // passes, scores.txt.ab-def does not.
  static const QRegularExpression kSuffix(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
  const QDateTime oldest = QDateTime::currentDateTimeUtc().addMSecs(-FileLock::kLeftOverMs);
  QStringList removed;
  const QDir at(folder);
  for (const QFileInfo& file :
       at.entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::CaseSensitive)) {
    if (file.isSymLink() || !kSuffix.match(file.fileName()).hasMatch() ||
        file.lastModified().toUTC() > oldest) {
      continue;
    }
    if (keep != nullptr && keep(file.filePath())) {
      continue;
    }
    if (QFile::remove(file.filePath())) {
      removed.append(file.filePath());
    }
  }
  return removed;
}

FileLock::FileLock(const QString& file, int waitMs) : path(file), lock(file) {
  folderMade = QDir().mkpath(QFileInfo(file).absolutePath());
  lock.setStaleLockTime(kLeftOverMs);
  // Without the folder tryLock is not run and lock.error() says nothing useful, which is why Why()
  // tests folderMade first.
  held = folderMade && lock.tryLock(waitMs);
}

QString FileLock::Why() const {
  const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
  if (!folderMade) {
    return tr("the folder %1 cannot be made").arg(folder);
  }
  if (lock.error() == QLockFile::LockFailedError) {
    return tr("another game kept it locked");
  }
  if (lock.error() == QLockFile::PermissionError || !QFileInfo(folder).isWritable()) {
    return tr("the folder %1 may not be written to").arg(folder);
  }
  return tr("its lock file %1 could not be made").arg(QDir::toNativeSeparators(path));
}

}  // namespace korrandel
