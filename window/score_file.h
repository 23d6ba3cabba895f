// ScoreFile: the score table's file, scores.txt in the player's data folder
// (desktop/data_folder.h), read and written whole. ScoreBoard
// (window/score_board.h) reads and changes it and says what its notes tell.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "records/score_table.h"

namespace korrandel {

// Reading takes no lock: a table is only ever replaced whole
// (desktop/whole_file.h), so a reader sees the old table or the new one.
// Every change holds a lock file beside it, so that two games ending at once
// both keep their rows: each reads the table, merges its own row in and
// writes the whole table back, one after the other. A file that cannot be
// read whole keeps every row that reads: a copy of it as it was is set
// aside beside it, with one line on standard error, and the rows are
// written back.
class ScoreFile {
  Q_DECLARE_TR_FUNCTIONS(ScoreFile)

 public:
  // The largest file read as a table: ten rows for every pair of speeds the
  // player ever tried stay far below it. What lies beyond is not read.
  static constexpr qint64 kLargestFile = 1 << 20;
  // The ending of the name of a damaged table's copy set aside.
  static constexpr const char* kSetAside = ".unreadable-";

  // The file in the player's data folder.
  ScoreFile();
  explicit ScoreFile(QString path);

  const QString& Path() const { return path; }

  // The table as it is now; an empty one when there is none yet. When the
  // file cannot be read whole, the rows that read; `damage` (when given) is
  // then one line for the player saying so and where the file went, and
  // stays empty otherwise.
  ScoreTable Read(QString* damage = nullptr) const;
  // Reads the table, lets `change` change it and writes it back, all under
  // the lock. The table as written, or nothing when it could not be (the lock
  // not had in time, the folder not writable, a damaged file that could not
  // be set aside): `why` (when given) says why in the player's words, and one
  // line on standard error too. `damage` as for Read.
  std::optional<ScoreTable> Update(const std::function<void(ScoreTable&)>& change,
                                   QString* why = nullptr, QString* damage = nullptr) const;
  // Removes what saves of the table killed halfway left beside it (never a
  // copy that reads as a whole table: that may be the player's own). Takes
  // the lock without waiting: with another game saving, leaves it for the
  // next start. The paths removed.
  QStringList RemoveLeftOvers() const;

 private:
  // Under the lock: the rows in the file, after setting a damaged file aside
  // and writing its rows back; nothing when a damaged file could not be set
  // aside, with `why`.
  std::optional<ScoreTable> ReadLocked(QString* why, QString* damage) const;
  bool Write(const ScoreTable& table, QString* why) const;

  QString path;
};

}  // namespace korrandel
