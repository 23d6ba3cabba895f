/*
 * Stores replays as files in one folder and limits how many stay there. Save and KeepOnly take the
 * same path: make the folder, take its lock, write one file, then call Prune before the lock goes.
 * Prune reads the keep list and the file names from disk again, so it must come after the write.
 * No list stays in memory between calls.
 */
#include "window/replay_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "desktop/data_folder.h"
#include "desktop/whole_file.h"
#include "window/standard_error.h"

namespace korrandel {

namespace {

// Two programs saving at once take turns through it.
QString LockOf(const QString& folder) {
  return QDir(folder).filePath(QStringLiteral(".lock"));
}

}  // namespace

QString ReplayFolder::Default() {
  return QDir(DataFolder()).filePath(QStringLiteral("replays"));
}

bool ReplayFolder::Save(const QString& name, const std::string& bytes) const {
  if (!QDir().mkpath(path)) {
    PrintWarning(QCoreApplication::translate("Replay",
                                             "cannot make the replays folder %1; the "
                                             "game is not kept")
                     .arg(path));
    return false;
  }
  // The folder must exist by now, since the lock file lies in it. The lock lasts until the return,
  // so it covers Prune too.
  const FileLock lock(LockOf(path));
  const QString file = QDir(path).filePath(name);
  if (!lock.Held() ||
      !WriteWholeFile(file, QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())))) {
    PrintWarning(QCoreApplication::translate("Replay",
                                             "cannot write the replay %1; the game is "
                                             "not kept")
                     .arg(file));
    return false;
  }
  Prune();
  return true;
}

bool ReplayFolder::KeepOnly(QStringList names) const {
  if (!QDir().mkpath(path)) {
    return false;
  }
  const FileLock lock(LockOf(path));
  names.removeDuplicates();
  names.removeAll(QString());
  // With no names the file is a single line break, which Kept reads as an empty list.
  if (!lock.Held() ||
      !WriteWholeFile(QDir(path).filePath(QString::fromLatin1(kKeepList)),
                      (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8())) {
    PrintWarning(QCoreApplication::translate("Replay", "cannot write the replays' keep list in %1")
                     .arg(path));
    return false;
  }
  Prune();
  return true;
}

QStringList ReplayFolder::Kept() const {
  QFile list(QDir(path).filePath(QString::fromLatin1(kKeepList)));
  // Before the first KeepOnly there is no list, and no name counts as kept.
  if (!list.open(QIODevice::ReadOnly)) {
    return {};
  }
  QStringList names;
  for (const QByteArray& line : list.readAll().split('\n')) {
    const QString name = QString::fromUtf8(line).trimmed();
    // The line break at the end of the list leaves an empty last piece, skipped here.
    if (!name.isEmpty()) {
      names.append(name);
    }
  }
  return names;
}

QStringList ReplayFolder::Replays() const {
  // The names begin with the time the program started, so they sort by age.
  return QDir(path).entryList({QStringLiteral("*") + QString::fromLatin1(kSuffix)}, QDir::Files,
                              QDir::Name);
}

QStringList ReplayFolder::RemoveLeftOvers() const {
  if (!QFileInfo(path).isDir()) {
    return {};
  }
  const FileLock lock(LockOf(path), 0);
  if (!lock.Held()) {
    return {};
  }
  return RemoveSaveLeftOvers(
      path, {QString::fromLatin1(kKeepList), QStringLiteral("*") + QString::fromLatin1(kSuffix)});
}

void ReplayFolder::Prune() const {
  const QStringList kept = Kept();
  QStringList others;
  for (const QString& name : Replays()) {
    if (!kept.contains(name)) {
      others.append(name);
    }
  }
  // Oldest first: with 23 games off the keep list, indexes 0 to 2 go and 20 stay; with 20 or
  // fewer, none goes.
  for (qsizetype i = 0; i + kLastGames < others.size(); ++i) {
    QFile::remove(QDir(path).filePath(others[i]));
  }
}

}  // namespace korrandel
