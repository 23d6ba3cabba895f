// What the board shows of its tables: as JSON (GET /tables) and as a plain
// web page with no script (GET /), laid out as the game's own table is:
// for each stage set, the best games over all speeds, then those of each
// pair of speeds, each row with its rank, name, points, stages cleared,
// time played, speeds, date and a link to its replay. Every text from a
// player is escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/store.h"

namespace korrandel::board {

std::string JsonText(std::string_view text);
std::string HtmlText(std::string_view text);

std::string TablesJson(const std::vector<SetTable>& tables);
std::string TablesPage(const std::vector<SetTable>& tables);

}  // namespace korrandel::board
