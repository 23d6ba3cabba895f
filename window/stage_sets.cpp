/*
 * Maps a set's name to its folder, and a folder back to a short identifier with a title to show.
 * The identifier is empty for the installed maps, a bare name for a folder directly inside a sets
 * folder, and otherwise the full path. PlayedStageSet stores nothing: it derives the identifier
 * from the working directory at each call.
 */
#include "window/stage_sets.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "window/command_line.h"

namespace korrandel {

QString StageSetFolder(const QString& name) {
  // Keeps the lookup to direct children of a sets folder: "a/b", ".." and hidden names give an
  // empty result.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) {
    return {};
  }
  const QString own = QDir(UserStageSetsFolder()).filePath(name);
  if (QFileInfo(own).isDir()) {
    return own;
  }
  const std::filesystem::path maps = InstalledMapsFolder();
  if (maps.empty()) {
    return {};
  }
  const QString installed =
      QDir(QString::fromStdString(maps.parent_path().string())).filePath("sets/" + name);
  return QFileInfo(installed).isDir() ? installed : QString();
}

std::string StageSetOfFolder(const QString& folder) {
  const QFileInfo maps(folder);
  // The canonical path resolves symbolic links but is empty for a folder that does not exist,
  // hence the absolute fallback.
  const QString path =
      maps.canonicalFilePath().isEmpty() ? maps.absoluteFilePath() : maps.canonicalFilePath();
  const std::filesystem::path installed = InstalledMapsFolder();
  if (!installed.empty() && path == QString::fromStdString(installed.string())) {
    return {};
  }
  QStringList places = {QFileInfo(UserStageSetsFolder()).canonicalFilePath()};
  if (!installed.empty()) {
    places.push_back(QFileInfo(QString::fromStdString((installed.parent_path() / "sets").string()))
                         .canonicalFilePath());
  }
  const QString parent = QFileInfo(path).absolutePath();
  // A missing sets folder leaves an empty string in `places`, which an empty parent must not
  // match.
  if (!parent.isEmpty() && places.contains(parent)) {
    return QFileInfo(path).fileName().toStdString();
  }
  return path.toStdString();
}

std::string PlayedStageSet() {
  return StageSetOfFolder(QDir::currentPath());
}

QString StageSetTitle(const std::string& set) {
  if (set.empty()) {
    return QCoreApplication::translate("StageSet", "The shipped stages");
  }
  // A bare name holds no slash, so a leading one marks a full path.
  if (set.front() == '/') {
    return QCoreApplication::translate("StageSet", "The maps of %1")
        .arg(QDir::toNativeSeparators(QString::fromStdString(set)));
  }
  return QCoreApplication::translate("StageSet", "The set %1").arg(QString::fromStdString(set));
}

}  // namespace korrandel
