// WebScores: the score table of the game in a page, kept in the browser's
// storage as the desktop keeps its file, in the same text. It follows each
// game from the reports of play; when the box of its miss or win has
// closed, a game that enters the table does so under the player's name,
// asked once. The menu スコア shows the best games of the shipped maps.
#pragma once

#include "game/play_listener.h"
#include "records/score_table.h"

namespace korrandel::web {

class WebScores : public PlayListener {
 public:
  void Happened(const PlayReport& report) override { tally.Heard(report); }
  void FramePlayed() { tally.FramePlayed(); }
  void TitleShown() { tally.TitleShown(); }
  // A message box has closed: the game that ended with it, if any, enters
  // the table.
  void MessageBoxClosed();
  // Shows the best games in a box of the page's, until it is closed.
  void Show();

 private:
  GameTally tally;
};

}  // namespace korrandel::web
