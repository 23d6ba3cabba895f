// The stage sets a player may play besides the shipped maps: each a folder
// of men1.map, men2.map and men3.map named after the set, in the user's data
// folder (~/.local/share/korrandel/sets/NAME/, where the stage editor saves
// them) or among the installed game's sets (prefix/share/korrandel/sets/).
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

#include "desktop/data_folder.h"
#include "game/stage_set.h"

namespace korrandel {

// The user's own sets, in the data folder (desktop/data_folder.h): the
// stage editor saves where the game looks.
inline QString UserStageSetsFolder() {
  return QDir(DataFolder()).filePath(QStringLiteral("sets"));
}

// The maps folder of the installed game, found from the program's own place:
// prefix/bin/korrandel beside prefix/share/korrandel/maps. Empty when there is
// none, as for the game run from its build folder. Needs the application
// object.
std::filesystem::path InstalledMapsFolder();
// The game's own maps: the installed game's, or, for the program run from
// the folder it was built in, the maps/ of its sources; empty when there are
// none. Needs the application object.
std::filesystem::path ShippedMapsFolder();

// The folder of the game's own sets besides its maps: the installed game's
// (prefix/share/korrandel/sets/), or, for the game run from the folder it
// was built in, the sets/ of its sources; empty when there is none. Needs
// the application object.
QString ShippedStageSetsFolder();

// The folders that hold sets, the user's first, then the game's own when
// there are any. Needs the application object.
QStringList StageSetPlaces();

// The folder of the set `name`: the user's own of that name, else the
// game's own (ShippedStageSetsFolder); empty when neither holds it. Needs
// the application object.
QString StageSetFolder(const QString& name);

// The stage set of the maps in `folder`, as the score table names it
// (ScoreRow::set): "" for the game's own maps (ShippedMapsFolder), the set's
// name for a folder of the user's sets or of the game's own, else the
// folder's whole path, links followed. Needs the application object.
std::string StageSetOfFolder(const QString& folder);
// The same, with the installed game's maps folder `installedMaps` ("" for
// none) and the folders that hold sets `places` (StageSetPlaces).
std::string StageSetOfFolder(const QString& folder, const QString& installedMaps,
                             const QStringList& places);

// The stage set of a game as the score table names it (ScoreRow::set), from
// what its start found (GameRecord): the set's name when it has one; else
// "" when its three maps are the game's own (ShippedMapsFolder) by their
// digests, wherever they were played from; else the folder's whole path,
// links followed (the working folder's for none). Needs the application
// object.
std::string StageSetOfGame(const StageSet& set, const MapDigests& maps);
// The same, with the game's own maps in `shippedMaps` (empty: none known).
std::string StageSetOfGame(const StageSet& set, const MapDigests& maps,
                           const std::filesystem::path& shippedMaps);
// A set as the player reads it: the shipped stages (""), a set's name, the
// maps of a folder.
QString StageSetTitle(const std::string& set);

}  // namespace korrandel
