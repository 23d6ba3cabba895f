// The files a player owns (the score table, the replays and their keep
// list, the stage maps the editor saves) are written whole or not at all,
// and the programs that share one take turns through a lock file beside it.
// The game's window and the stage editor write through these.
#pragma once

#include <QByteArrayView>
#include <QCoreApplication>
#include <QLockFile>
#include <QString>
#include <QStringList>

namespace korrandel {

// Writes `bytes` as the file `path`: to a new file beside it that then takes
// its place (QSaveFile), so that a crash or a kill at any moment leaves the
// old file or the new one, never a part. True when written; otherwise false,
// with `why` (when given) saying what failed, and the old file as it was.
bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* why = nullptr);

// Removes what saves of the files `names` (wildcards, as "*.replay") in
// `folder` left behind when their program was killed: the new files
// WriteWholeFile had not yet put in place, each the file's name and six
// letters or digits (scores.txt.AbCdEf). Only those older than
// FileLock::kLeftOverMs go, so that a save under way elsewhere keeps its
// file: call it holding the lock that every save of those files holds.
// `keep` may spare one that is a player's own after all. The paths removed.
QStringList RemoveSaveLeftOvers(const QString& folder, const QStringList& names,
                                bool (*keep)(const QString& path) = nullptr);

// Holds a lock file for as long as it lives, when it got it: the turn of one
// program among those that read, change and write back the same file.
class FileLock {
  Q_DECLARE_TR_FUNCTIONS(FileLock)

 public:
  // How long a program waits for another one's save before it gives up.
  static constexpr int kWaitMs = 10000;
  // A lock file older than this is left over: a save takes milliseconds. A
  // lock whose program is gone counts as left over at once, unless the
  // program was killed before it could write its process id into it.
  static constexpr int kLeftOverMs = 3000;

  // Waits up to `waitMs` for the lock file `path`, making its folder first.
  explicit FileLock(const QString& path, int waitMs = kWaitMs);
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return held; }
  // Why it is not held, in the player's words.
  QString Why() const;

 private:
  QString path;
  QLockFile lock;
  bool folderMade = true;
  bool held = false;
};

}  // namespace korrandel
