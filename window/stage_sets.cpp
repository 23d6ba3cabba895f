#include "window/stage_sets.h"

#include <QFileInfo>

#include "window/command_line.h"

namespace korrandel {

QString StageSetFolder(const QString& name) {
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

}  // namespace korrandel
