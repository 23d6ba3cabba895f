/*
 * Names the organisation and application outright, so the running program's own names don't
 * matter.
 */
#include "desktop/settings_file.h"

namespace korrandel {

QSettings SettingsFile() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("korrandel"),
                   QStringLiteral("korrandel"));
}

}  // namespace korrandel
