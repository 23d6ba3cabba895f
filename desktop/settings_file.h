// The game's settings file: ~/.config/korrandel/korrandel.conf, or the same
// under $XDG_CONFIG_HOME when that is set. The game writes the player's last
// zoom and fullscreen there and reads whether the run-ahead is off, whether
// the pointer plays and the language of the window's texts.
#pragma once

#include <QSettings>

namespace korrandel {

// The settings file, opened the same way wherever the game opens it, so that
// what is written there is read back from the same file.
QSettings SettingsFile();

}  // namespace korrandel
