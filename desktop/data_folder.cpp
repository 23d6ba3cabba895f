/*
 * Builds both paths from Qt's generic data location, which leaves out the application's own name,
 * and creates nothing on disk.
 */
#include "desktop/data_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace korrandel {

QString DataFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(QStringLiteral("korrandel"));
}

QString OldDataFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(QStringLiteral("Korrandel"));
}

}  // namespace korrandel
