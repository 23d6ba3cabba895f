// What the board shows of its tables: as JSON (GET /tables) and as a plain
// web page with no script (GET /), laid out as the game's own table is:
// for each stage set, the best games over all speeds, then those of each
// pair of speeds, each row with its rank, name, points, stages cleared,
// time played, speeds, date and a link to its replay; and, when the board
// serves the game's page (`playable`), a link that plays the replay there,
// for the games on the game's own sets, which the page carries. Every text
// from a player is escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/store.h"

namespace korrandel::board {

std::string JsonText(std::string_view text);
std::string HtmlText(std::string_view text);

// Where the game's page plays the replay `replay`: "/play/?replay=/replays/ID".
std::string PlayLink(std::int64_t replay);

std::string TablesJson(const std::vector<SetTable>& tables, bool playable);
std::string TablesPage(const std::vector<SetTable>& tables, bool playable);

}  // namespace korrandel::board
