// WebScores: the score table of the game in a page, kept in the browser's
// storage as the desktop keeps its file, in the same text. It follows each
// game from the reports of play; when the box of its miss or win has
// closed, a game that enters the table does so under the player's name,
// asked once, with its replay kept beside it in the storage, and the table
// shows with its row marked, as on the desktop. The menu スコア shows the
// best games. Shown, the table is the desktop's: one stage set's at a time,
// its best ten over all or at one pair of speeds, each row with its replay
// to watch in the page or to download (web/page/table.js lays it out).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "game/play_listener.h"
#include "records/score_table.h"

namespace korrandel::web {

class WebScores : public PlayListener {
 public:
  void Happened(const PlayReport& report) override { tally.Heard(report); }
  void FramePlayed() { tally.FramePlayed(); }
  void TitleShown() { tally.TitleShown(); }
  // The replay of the game that ended, in the desktop's file format, as the
  // recorder hands it over at the game's box.
  void ReplayKept(std::string bytes) { replay = std::move(bytes); }
  // Runs `showing` as each box of the table's opens (the name question, the
  // table): the keys typed before it are the window's to forget, and those
  // typed while it shows are the box's.
  void OnShowing(std::function<void()> showing) { beforeShowing = std::move(showing); }
  // A message box has closed: the game that ended with it, if any, enters
  // the table, which then shows. True when a table showed.
  bool MessageBoxClosed();
  // Shows the best games of the set `set` in a box of the page's, until it
  // is closed.
  void Show(std::string_view set = "");

 private:
  // The table's box: the keys forgotten first.
  void ShowTable(const std::string& shown);

  GameTally tally;
  std::function<void()> beforeShowing;
  std::string replay;  // of the game that ended last, until the table takes it
};

}  // namespace korrandel::web
