// The stage sets a player may play besides the shipped maps: each a folder
// of men1.map, men2.map and men3.map named after the set, in the user's data
// folder (~/.local/share/korrandel/sets/NAME/, where the stage editor saves
// them) or among the installed game's sets (prefix/share/korrandel/sets/).
#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace korrandel {

// The user's own sets; header-only, so that the stage editor saves where the
// game looks.
inline QString UserStageSetsFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(QStringLiteral("korrandel/sets"));
}

// The folder of the set `name`: the user's own of that name, else the
// installed game's; empty when neither holds it. Needs the application
// object.
QString StageSetFolder(const QString& name);

}  // namespace korrandel
