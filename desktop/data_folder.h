// The player's data folder, one for all the game keeps of the player's:
// ~/.local/share/korrandel, or korrandel under $XDG_DATA_HOME when that is
// set, lower case as the settings folder ~/.config/korrandel is. It holds
// the score table (scores.txt), the replays (replays/) and the stage sets
// the editor saves (sets/). The game's window and the stage editor ask here.
#pragma once

#include <QString>

namespace korrandel {

// The data folder's path; it need not exist yet.
QString DataFolder();
// Where games before this one kept the score table and the replays: the
// application's own data folder of Qt, named after the program,
// ~/.local/share/Korrandel. The game moves what it holds into DataFolder().
QString OldDataFolder();

}  // namespace korrandel
