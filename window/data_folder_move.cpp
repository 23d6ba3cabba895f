#include "window/data_folder_move.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "desktop/data_folder.h"
#include "desktop/whole_file.h"
#include "window/replay_folder.h"
#include "window/score_file.h"
#include "window/standard_error.h"

namespace korrandel {

namespace {

constexpr const char* kScores = "scores.txt";

// The lock files of the table and of the replays folder: a game's turn,
// never the player's data; they go with the old folder.
bool LockFile(const QString& relative) {
  return relative == QLatin1String(kScores) + QStringLiteral(".lock") ||
         relative == QStringLiteral("replays/.lock");
}

// A name in `folder` no file has, for the old file of `name`: a replay
// stays a replay (NAME-from-Korrandel.replay), anything else gets the words
// after it.
QString FreeName(const QDir& folder, const QString& name) {
  const QString suffix = QString::fromLatin1(ReplayFolder::kSuffix);
  const bool replay = name.endsWith(suffix);
  const QString stem = replay ? name.chopped(suffix.size()) : name;
  for (int n = 1;; ++n) {
    const QString tag = QString::fromLatin1(DataFolderMove::kKeptAs) +
                        (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
    const QString free =
        replay ? stem + QLatin1Char('-') + tag + suffix : stem + QLatin1Char('.') + tag;
    if (!QFileInfo::exists(folder.filePath(free)) &&
        !QFileInfo(folder.filePath(free)).isSymLink()) {
      return free;
    }
  }
}

bool SameBytes(const QString& a, const QString& b) {
  QFile one(a);
  QFile two(b);
  if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly) ||
      one.size() != two.size()) {
    return false;
  }
  constexpr qint64 kChunk = 1 << 16;
  while (!one.atEnd()) {
    if (one.read(kChunk) != two.read(kChunk)) {
      return false;
    }
  }
  return true;
}

// The old table's rows entered into the new one. True when every one of
// them is in the table written and the old file was read whole, so that it
// has nothing more.
bool MergeTables(const QString& from, const QString& to) {
  QFile file(from);
  if (!file.open(QIODevice::ReadOnly)) {
    return false;
  }
  const QByteArray bytes = file.read(ScoreFile::kLargestFile + 1);
  const ScoreTableRead read =
      ReadScoreTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  const ScoreTable& old = read.table;
  std::set<std::string> kept;
  const std::optional<ScoreTable> merged = ScoreFile(to).Update([&](ScoreTable& table) {
    if (table.player.empty()) {
      table.player = old.player;
    }
    for (const ScoreRow& row : old.rows) {
      Enter(table, row);
    }
  });
  if (!merged) {
    return false;
  }
  for (const ScoreRow& row : merged->rows) {
    kept.insert(row.id);
  }
  return read.Whole() && bytes.size() <= ScoreFile::kLargestFile &&
         std::all_of(old.rows.begin(), old.rows.end(),
                     [&](const ScoreRow& row) { return kept.contains(row.id); });
}

QStringList KeptNames(const QString& list) {
  return ReplayFolder(QFileInfo(list).absolutePath()).Kept();
}

// The replays kept by either list, kept by the new one.
bool MergeKeepLists(const QString& from, const QString& to) {
  QStringList names = KeptNames(to);
  for (const QString& name : KeptNames(from)) {
    if (!names.contains(name)) {
      names.append(name);
    }
  }
  const FileLock lock(QDir(QFileInfo(to).absolutePath()).filePath(QStringLiteral(".lock")));
  return lock.Held() &&
         WriteWholeFile(to, (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

class Mover {
 public:
  explicit Mover(QStringList& said) : lines(said) {}

  // Moves the entries of `from` into `to`; `relative` is where `from` lies
  // in the old folder ("" for the old folder itself).
  void Folder(const QString& from, const QString& to, const QString& relative) {
    if (!QDir().mkpath(to)) {
      Say(DataFolderMove::tr("the folder %1 cannot be made; %2 stays where it is").arg(to, from));
      return;
    }
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot)) {
      const QString name = entry.fileName();
      const QString path = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
      const QString target = QDir(to).filePath(name);
      if (LockFile(path)) {
        continue;
      }
      if (entry.isDir() && !entry.isSymLink()) {
        const QFileInfo there(target);
        if (!there.exists() && !there.isSymLink() && QDir().rename(entry.filePath(), target)) {
          continue;
        }
        if (there.isDir() && !there.isSymLink()) {
          Folder(entry.filePath(), target, path);
        } else {
          Aside(entry.filePath(), to, name);
        }
        continue;
      }
      File(entry.filePath(), to, name, path);
    }
  }

 private:
  void File(const QString& file, const QString& to, const QString& name, const QString& path) {
    const QString target = QDir(to).filePath(name);
    const QFileInfo there(target);
    if (!there.exists() && !there.isSymLink()) {
      if (!QFile::rename(file, target)) {
        Say(DataFolderMove::tr("%1 could not be moved into %2").arg(file, to));
      }
      return;
    }
    const std::function<bool(const QString&, const QString&)> merge =
        path == QLatin1String(kScores)           ? MergeTables
        : path == QStringLiteral("replays/kept") ? MergeKeepLists
                                                 : nullptr;
    if (merge ? merge(file, target) : SameBytes(file, target)) {
      QFile::remove(file);
      return;
    }
    Aside(file, to, name);
  }

  // Keeps the old `from` in `to` under a name of its own, beside the new
  // file of its name.
  void Aside(const QString& from, const QString& to, const QString& name) {
    const QString free = QDir(to).filePath(FreeName(QDir(to), name));
    if (QFileInfo(from).isDir() ? QDir().rename(from, free) : QFile::rename(from, free)) {
      Say(DataFolderMove::tr("%1 is kept as %2: the new folder has a file of its name")
              .arg(from, free));
    } else {
      Say(DataFolderMove::tr("%1 could not be moved into %2").arg(from, to));
    }
  }

  void Say(const QString& line) {
    PrintWarning(line);
    lines.append(line);
  }

  QStringList& lines;
};

// Removes the folders left empty under `folder`, and it when empty too.
void RemoveEmpty(const QString& folder) {
  const QDir at(folder);
  for (const QFileInfo& entry :
       at.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (!entry.isSymLink()) {
      RemoveEmpty(entry.filePath());
    }
  }
  QDir().rmdir(folder);
}

}  // namespace

QStringList DataFolderMove::MoveInto(const QString& from, const QString& to) {
  const QFileInfo old(from);
  if (!old.isDir() || old.isSymLink()) {
    return {};
  }
  // A file system blind to case finds the new folder in the old one.
  const QFileInfo now(to);
  if (now.exists() && now.canonicalFilePath() == old.canonicalFilePath()) {
    return {};
  }
  QStringList said;
  Mover(said).Folder(from, to, QString());
  // The old lock files go, once no game holds them.
  for (const QString& lock : {QDir(from).filePath(QLatin1String(kScores) + QStringLiteral(".lock")),
                              QDir(from).filePath(QStringLiteral("replays/.lock"))}) {
    if (QFileInfo::exists(lock)) {
      const FileLock free(lock, 0);
    }
  }
  RemoveEmpty(from);
  return said;
}

QStringList DataFolderMove::Move() {
  return MoveInto(OldDataFolder(), DataFolder());
}

}  // namespace korrandel
