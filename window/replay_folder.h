// ReplayFolder: where the games kept as replays lie, the folder replays/ in
// the player's data folder (desktop/data_folder.h). Each game is a file of
// its own, written whole or not at all (desktop/whole_file.h). The last 20 games
// stay; older ones go, except those on the folder's keep list (the file
// "kept", a replay's file name a line), which stay while they are on it: the
// score table keeps the games behind its rows there, and only those. Two programs saving at once
// take turns through a lock file in the folder.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace korrandel {

class ReplayFolder {
 public:
  // Games kept besides those on the keep list.
  static constexpr int kLastGames = 20;
  // The file of the keep list, in the folder.
  static constexpr const char* kKeepList = "kept";
  // The ending of a replay's file name.
  static constexpr const char* kSuffix = ".replay";

  // The player's replays folder.
  static QString Default();

  explicit ReplayFolder(QString folder = Default()) : path(std::move(folder)) {}
  const QString& Path() const { return path; }

  // Writes the replay's bytes as the file `name` and lets older games go.
  // False, after one line on standard error, when it cannot be written.
  bool Save(const QString& name, const std::string& bytes) const;
  // Makes the keep list exactly `names` (replays' file names, as the game
  // gave them, whether their files are written yet or not) and lets the
  // older games that are no longer on it go. False, after one line on
  // standard error, when the list cannot be written.
  bool KeepOnly(QStringList names) const;
  QStringList Kept() const;
  // The replays in the folder, oldest first.
  QStringList Replays() const;
  // Removes what saves of replays and of the keep list killed halfway left
  // in the folder (desktop/whole_file.h). Takes the lock without waiting:
  // with another game saving, leaves them for the next start. The paths
  // removed.
  QStringList RemoveLeftOvers() const;

 private:
  void Prune() const;

  QString path;
};

}  // namespace korrandel
