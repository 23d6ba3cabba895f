/*
 * Finds the folders that hold maps and sets, and turns a folder or a played game into the text the
 * score table keeps: empty for the game's own maps, a bare name for a known set, otherwise a full
 * path. Installed folders are looked for first, from the program's own place; the source folders
 * count only when it runs where it was built. Folders are compared by canonical path, so a link
 * does not make one look like two. StageSetTitle words the same three forms for the player.
 */
#include "desktop/stage_sets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace korrandel {

std::filesystem::path InstalledMapsFolder() {
  const QFileInfo folder(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral(KORRANDEL_MAPS_FROM_BINARY)));
  return folder.isDir() ? std::filesystem::path(folder.canonicalFilePath().toStdString())
                        : std::filesystem::path();
}

namespace {

// Whether the program runs from the folder it was built in.
bool RunsWhereBuilt() {
  const QString here = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
  // A folder that does not exist has an empty canonical path; without the first test two missing
  // folders would count as equal.
  return !here.isEmpty() &&
         here == QFileInfo(QStringLiteral(KORRANDEL_BUILD_FOLDER)).canonicalFilePath();
}

}  // namespace

std::filesystem::path ShippedMapsFolder() {
  const std::filesystem::path installed = InstalledMapsFolder();
  if (!installed.empty() || !RunsWhereBuilt()) {
    return installed;
  }
  const QFileInfo sources(QStringLiteral(KORRANDEL_SOURCE_MAPS));
  return sources.isDir() ? std::filesystem::path(sources.canonicalFilePath().toStdString())
                         : std::filesystem::path();
}

QString ShippedStageSetsFolder() {
  const std::filesystem::path maps = InstalledMapsFolder();
  // Once installed maps are found the sources are not consulted, even if no sets lie beside those
  // maps: /usr/share/korrandel/maps leads to /usr/share/korrandel/sets or to nothing.
  if (!maps.empty()) {
    const QFileInfo installed(QString::fromStdString((maps.parent_path() / "sets").string()));
    return installed.isDir() ? installed.canonicalFilePath() : QString();
  }
  // Not installed: the sets beside the maps of the sources it was built
  // from, when it runs where it was built.
  const QFileInfo sources(QStringLiteral(KORRANDEL_SOURCE_SETS));
  if (!RunsWhereBuilt() || !sources.isDir()) {
    return {};
  }
  return sources.canonicalFilePath();
}

QStringList StageSetPlaces() {
  QStringList places = {UserStageSetsFolder()};
  const QString shipped = ShippedStageSetsFolder();
  if (!shipped.isEmpty()) {
    places.push_back(shipped);
  }
  return places;
}

QString StageSetFolder(const QString& name) {
  // An empty name would give the place itself and ".." the folder above it; only a plain folder
  // name goes on.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) {
    return {};
  }
  for (const QString& place : StageSetPlaces()) {
    const QString folder = QDir(place).filePath(name);
    if (QFileInfo(folder).isDir()) {
      return folder;
    }
  }
  return {};
}

std::string StageSetOfFolder(const QString& folder) {
  const std::filesystem::path shipped = ShippedMapsFolder();
  return StageSetOfFolder(folder, QString::fromStdString(shipped.string()), StageSetPlaces());
}

std::string StageSetOfFolder(const QString& folder, const QString& installedMaps,
                             const QStringList& places) {
  // The canonical path is empty for a folder that is not there; the absolute one then stands in.
  const QFileInfo maps(folder);
  const QString path =
      maps.canonicalFilePath().isEmpty() ? maps.absoluteFilePath() : maps.canonicalFilePath();
  if (!installedMaps.isEmpty() && path == QFileInfo(installedMaps).canonicalFilePath()) {
    return {};
  }
  QStringList canonical;
  for (const QString& place : places) {
    canonical.push_back(QFileInfo(place).canonicalFilePath());
  }
  const QString parent = QFileInfo(path).absolutePath();
  // Only a direct child of a place goes by its name: sets/Caves gives "Caves", but sets/Caves/old
  // its whole path.
  if (!parent.isEmpty() && canonical.contains(parent)) {
    return QFileInfo(path).fileName().toStdString();
  }
  return path.toStdString();
}

std::string StageSetOfGame(const StageSet& set, const MapDigests& maps) {
  return StageSetOfGame(set, maps, ShippedMapsFolder());
}

std::string StageSetOfGame(const StageSet& set, const MapDigests& maps,
                           const std::filesystem::path& shippedMaps) {
  // A name settles it before any digest is read, even for maps equal to the game's own.
  if (!set.name.empty()) {
    return set.name;
  }
  if (!shippedMaps.empty()) {
    // Missing maps are no one's: a folder of none is not the game's own.
    const MapDigests own = DigestMaps(shippedMaps);
    const bool whole =
        std::all_of(own.begin(), own.end(), [](const MapDigest& map) { return map.present; });
    if (whole && SetDigest(maps) == SetDigest(own)) {
      return {};
    }
  }
  const QFileInfo folder(set.folder.empty() ? QDir::currentPath()
                                            : QString::fromStdString(set.folder.string()));
  const QString canonical = folder.canonicalFilePath();
  return (canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical)
      .toStdString();
}

QString StageSetTitle(const std::string& set) {
  if (set.empty()) {
    return QCoreApplication::translate("StageSet", "The shipped stages");
  }
  // StageSetFolder takes no name with a slash, so a leading one marks a path.
  if (set.front() == '/') {
    return QCoreApplication::translate("StageSet", "The maps of %1")
        .arg(QDir::toNativeSeparators(QString::fromStdString(set)));
  }
  return QCoreApplication::translate("StageSet", "The set %1").arg(QString::fromStdString(set));
}

}  // namespace korrandel
