// DataFolderMove: what the data folder of earlier games (Korrandel) holds,
// moved into the one the game keeps everything in now (korrandel,
// desktop/data_folder.h) at the game's start. run_korrandel.cpp calls it.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace korrandel {

// Once: when the old folder is empty it goes, and later starts find nothing
// to move. Nothing is lost on the way: a file the new folder has a file of
// the same name for never replaces it. The two score tables become one,
// every row of the old entered into the new (the old file stays, under
// another name, when some of its rows did not make the table); the replays'
// keep lists become one; any other file of the old is kept beside the new
// one under another name, unless the two are the same.
class DataFolderMove {
  Q_DECLARE_TR_FUNCTIONS(DataFolderMove)

 public:
  // What the old file of a name the new folder has too is kept as.
  static constexpr const char* kKeptAs = "from-Korrandel";

  // Moves what `from` holds into `to`. One line on standard error for each
  // file kept under another name or that could not be moved; those lines
  // are also returned.
  static QStringList MoveInto(const QString& from, const QString& to);
  // The same from the old data folder into the data folder.
  static QStringList Move();
};

}  // namespace korrandel
