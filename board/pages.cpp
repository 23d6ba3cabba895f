/*
 * Writes the store's tables out as one string, either JSON or HTML, by the same walk for both. For
 * each set SpeedPairs finds which pairs of speeds were played, TableRows picks the games for one
 * table, and JsonRows or HtmlRows writes them. Ranks come ready in each game and are only compared
 * with the table's length here. Rows are pointers into the caller's tables, which must stay
 * unchanged until the text is built, and nothing is kept between calls.
 */
#include "board/pages.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <utility>

namespace korrandel::board {

namespace {

using Speeds = std::pair<std::int64_t, std::int64_t>;

// A set as the player reads it, as the game's own table names it.
std::string SetTitle(const BoardSet& set) {
  // The digest tells apart players' sets that share a name. The title is returned unescaped, so
  // each caller passes it through JsonText or HtmlText.
  if (!set.shipped) {
    return (set.name.empty() ? std::string("A player's set") : "A player's set, " + set.name) +
           " (" + set.digest + ")";
  }
  return set.name.empty() ? "The shipped stages" : "The set " + set.name;
}

// Time played as minutes and seconds, as the game's table shows it.
std::string Time(std::int64_t frames) {
  // Sixty frames make a second and a part of one is dropped: 7384 frames are 123 seconds, shown as
  // 2:03. Minutes run on past the hour, so 216000 frames show as 60:00.
  const std::int64_t seconds = frames / 60;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::string Date(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // Fills a tm of this call's own; gmtime would share one among the server's threads.
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc);
  return text;
}

// For programs that read the JSON: to the second, with a Z that marks the time as UTC.
std::string IsoDate(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The pairs of speeds of a set's games, in order.
std::vector<Speeds> SpeedPairs(const SetTable& table) {
  std::vector<Speeds> pairs;
  for (const RankedGame& game : table.games) {
    pairs.emplace_back(game.barSpeed, game.ballSpeed);
  }
  // unique drops only equal neighbours, so the sort must come first: (2,3), (1,3), (2,3) becomes
  // (1,3), (2,3).
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

// A table's rows: over all speeds, or at `speeds`.
std::vector<const RankedGame*> TableRows(const SetTable& table, const Speeds* speeds) {
  std::vector<const RankedGame*> rows;
  for (const RankedGame& game : table.games) {
    // Without speeds the rank over all games decides; with them a game must have that very pair
    // and a rank within it. A game can thus be in its pair's table and missing from the overall
    // one.
    if (speeds == nullptr ? game.overallRank <= kBoardTableLength
                          : Speeds(game.barSpeed, game.ballSpeed) == *speeds &&
                                game.speedRank <= kBoardTableLength) {
      rows.push_back(&game);
    }
  }
  return rows;
}

// `overall` chooses the rank printed and must agree with how TableRows picked the rows: true for a
// null `speeds`, false for a pair. When the set is not playable, "play" is left out rather than
// set to null.
std::string JsonRows(const std::vector<const RankedGame*>& rows, bool overall, bool playable) {
  std::string json = "[";
  for (const RankedGame* game : rows) {
    // Anything beyond the opening bracket means a row is already there, so a comma is due.
    if (json.size() > 1) {
      json += ",";
    }
    json += "{\"rank\":" + std::to_string(overall ? game->overallRank : game->speedRank) +
            ",\"name\":" + JsonText(game->name) + ",\"points\":" + std::to_string(game->points) +
            ",\"stages\":" + std::to_string(game->stages) +
            ",\"frames\":" + std::to_string(game->frames) +
            ",\"bar_speed\":" + std::to_string(game->barSpeed) +
            ",\"ball_speed\":" + std::to_string(game->ballSpeed) + ",\"date\":\"" +
            IsoDate(game->date) + "\",\"replay\":\"/replays/" + std::to_string(game->replay) +
            "\"" + (playable ? ",\"play\":" + JsonText(PlayLink(game->replay)) : "") + "}";
  }
  return json + "]";
}

// The name is the second column, which the style in TablesPage aligns to the left by its position:
// moving the column means changing that rule too.
std::string HtmlRows(const std::vector<const RankedGame*>& rows, bool overall, bool playable) {
  std::string html =
      "<table><tr><th>Rank</th><th>Name</th><th>Points</th><th>Stages</th><th>Time</th>"
      "<th>Speeds</th><th>Date</th><th>Replay</th></tr>\n";
  for (const RankedGame* game : rows) {
    const std::string replay = "/replays/" + std::to_string(game->replay);
    html += "<tr><td>" + std::to_string(overall ? game->overallRank : game->speedRank) +
            "</td><td>" + HtmlText(game->name) + "</td><td>" + std::to_string(game->points) +
            "</td><td>" + std::to_string(game->stages) + "</td><td>" + Time(game->frames) +
            "</td><td>" + std::to_string(game->barSpeed) + " / " + std::to_string(game->ballSpeed) +
            "</td><td>" + Date(game->date) + "</td><td>" +
            (playable ? "<a href=\"" + HtmlText(PlayLink(game->replay)) + "\">play</a> " : "") +
            "<a href=\"" + replay + "\" download>replay</a></td></tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

// The replay's path needs no percent escapes, since a slash may stand in a query and the rest is a
// number: 7 gives "/play/?replay=/replays/7".
std::string PlayLink(std::int64_t replay) {
  return "/play/?replay=/replays/" + std::to_string(replay);
}

// The quotes around the text are added here, so callers must not write their own.
std::string JsonText(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    // As a signed char, a byte of 0x80 or more would be negative and pass for a control character;
    // unsigned, the bytes of UTF-8 text are copied as they are.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

// Both kinds of quote are replaced, so the result fits inside an attribute as well as between
// tags. It must be applied once only: a second pass would turn "&lt;" into "&amp;lt;".
std::string HtmlText(std::string_view text) {
  std::string html;
  for (const char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html += c;
    }
  }
  return html;
}

// With no tables the list is simply empty: {"sets":[]}.
std::string TablesJson(const std::vector<SetTable>& tables, bool playable) {
  std::string json = "{\"sets\":[";
  bool first = true;
  for (const SetTable& table : tables) {
    // The page carries the game's own sets alone.
    const bool plays = playable && table.set.shipped;
    json += first ? "" : ",";
    first = false;
    json += "{\"set\":" + JsonText(table.set.name) +
            ",\"shipped\":" + (table.set.shipped ? "true" : "false") +
            ",\"title\":" + JsonText(SetTitle(table.set)) + ",\"digest\":\"" + table.set.digest +
            "\",\"best\":" + JsonRows(TableRows(table, nullptr), true, plays) + ",\"speeds\":[";
    bool firstPair = true;
    // The overall list comes first, then one list for each pair, so a game may be written twice,
    // with a different rank in each.
    for (const Speeds& speeds : SpeedPairs(table)) {
      json += firstPair ? "" : ",";
      firstPair = false;
      json += "{\"bar_speed\":" + std::to_string(speeds.first) +
              ",\"ball_speed\":" + std::to_string(speeds.second) +
              ",\"best\":" + JsonRows(TableRows(table, &speeds), false, plays) + "}";
    }
    json += "]}";
  }
  return json + "]}\n";
}

// The style stands in the page itself because the policy the server sends with it allows inline
// style and nothing else: a script, a picture or a linked style sheet added here would be blocked
// by the browser.
std::string TablesPage(const std::vector<SetTable>& tables, bool playable) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<title>Korrandel: best games</title>"
      "<style>body{background:#000;color:#fff;font-family:sans-serif;margin:2em}"
      "h1,h2,h3{font-weight:normal}table{border-collapse:collapse;margin-bottom:2em}"
      "th,td{padding:.2em .8em;text-align:right;border-bottom:1px solid #444}"
      "th{background:#222}td:nth-child(2){text-align:left}a{color:#8cf}</style>"
      "</head><body>\n<h1>Best games</h1>\n";
  if (tables.empty()) {
    html += "<p>No game has been verified yet.</p>\n";
  }
  for (const SetTable& table : tables) {
    // The same rule as in TablesJson; the two must stay alike, or one would offer a play link that
    // the other withholds.
    const bool plays = playable && table.set.shipped;
    html += "<h2>" + HtmlText(SetTitle(table.set)) + "</h2>\n<h3>All speeds</h3>\n" +
            HtmlRows(TableRows(table, nullptr), true, plays);
    for (const Speeds& speeds : SpeedPairs(table)) {
      html += "<h3>Bar speed " + std::to_string(speeds.first) + ", ball speed " +
              std::to_string(speeds.second) + "</h3>\n" +
              HtmlRows(TableRows(table, &speeds), false, plays);
    }
  }
  return html + "</body></html>\n";
}

}  // namespace korrandel::board
