// ScoreFile: the score table's file, scores.txt in the player's data folder
// (QStandardPaths::AppDataLocation: ~/.local/share/Korrandel, or the same
// under $XDG_DATA_HOME). Every read and write holds a lock file beside it, so
// that two games ending at once both keep their rows: each reads the table,
// merges its own row in and writes the whole table back, one after the
// other. A table is written whole to a new file that then takes the old
// one's place (QSaveFile), so a crash or a kill at any moment leaves the old
// table or the new one. A file that cannot be read is set aside under
// another name beside it, with one line on standard error, and a new table
// begins.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <optional>

#include "records/score_table.h"

namespace korrandel {

class ScoreFile {
  Q_DECLARE_TR_FUNCTIONS(ScoreFile)

 public:
  // The largest file read as a table: ten rows for every pair of speeds the
  // player ever tried stay far below it.
  static constexpr qint64 kLargestFile = 1 << 20;

  // The file in the player's data folder.
  ScoreFile();
  explicit ScoreFile(QString path);

  const QString& Path() const { return path; }

  // The table as it is now; an empty one when there is none yet.
  ScoreTable Read();
  // Reads the table, lets `change` change it and writes it back, all under
  // the lock. The table as written, or nothing when it could not be (the lock
  // not had in time, the folder not writable): one line on standard error
  // then says why.
  std::optional<ScoreTable> Update(const std::function<void(ScoreTable&)>& change);

 private:
  // Under the lock: the table in the file, or an empty one after setting an
  // unreadable file aside.
  ScoreTable ReadLocked();
  bool Write(const ScoreTable& table);

  QString path;
};

}  // namespace korrandel
