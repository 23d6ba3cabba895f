// Why a game of the verdict was lost, in the game's own pixels and cells:
// the moment of a miss (the ball's last second, where it crossed the bar's
// line, what the bar could reach by then at the player's reaction time, and
// the brick or wall whose bounce sent it there) or the loop of a stage that
// never ends (with the bricks it holds against those it needs). The lost
// games are grouped by stage and speeds, each group with the reaction times
// it is lost at. korrandel_playtest --explain prints the groups in words;
// the stage editor draws each group's moment on its grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "judge/map_search.h"
#include "judge/playthrough.h"

namespace korrandel::judge {

struct Explanation {
  enum class Kind {
    Missed,      // Game Over: the bar was not where the ball came down
    Endless,     // the stage did not end
    WonTooSlow,  // won, but too slowly or with too little for the slow bar
  };
  Kind kind = Kind::Missed;
  int stage = 0;  // the stage in which the game ended, 1 to 3
  int frame = 0;  // the frames it played in that stage

  // Missed: the ball (its left and top edges) at the end of each frame of its
  // last second, oldest first.
  std::vector<Playthrough::Frame> path;
  // Where the ball's lower edge came down to the bar's line, its left edge
  // at `crossingX`, in the map's character `crossingCharacter` (from 1: the
  // character of the ball's middle), `framesToCross` frames after the turn
  // that sent it there.
  int crossingX = 0;
  int crossingCharacter = 0;
  int framesToCross = 0;
  // The bar's left edge could be anywhere from `barLeftmost` to
  // `barRightmost` when the ball came down, moving only once the player
  // could see the turn (its reaction time after it): it could catch the ball
  // with its left edge from `catchFrom` to `catchTo`, the ball's middle in
  // the characters `reachFirst` to `reachLast`.
  int barLeftmost = 0;
  int barRightmost = 0;
  int catchFrom = 0;
  int catchTo = 0;
  int reachFirst = 0;
  int reachLast = 0;
  // What sent the ball there, and the brick's cell.
  Playthrough::Turn::By sentBy = Playthrough::Turn::By::Nothing;
  Playthrough::Cell brick;

  // Endless: the ball's loop, one round of it (empty when the path does not
  // repeat: then its last second, in `path`), and the stage's bricks to
  // remove against the count it needs to clear.
  std::vector<Playthrough::Frame> loop;
  int bricksHeld = 0;
  int bricksNeeded = 0;
  int bricksLeft = 0;
  bool TooFewBricks() const { return bricksHeld < bricksNeeded; }
};

// The explanation of `played`, the game of `job` that did not pass.
Explanation Explain(const Job& job, const Playthrough& played);

// The lost games of a verdict that went alike: the same holder of the bar,
// speeds, stage and way of losing; the reaction times they are lost at, in
// order, and their indexes in the verdict's games. Its moment is that of its
// first game.
struct LostGroup {
  Job job;  // the first game's
  std::string howLost;
  std::vector<int> reactions;
  std::vector<std::size_t> games;
  Explanation moment;
};
// The groups of the games `jobs` played as `played` (one each, same order),
// of those that did not pass, in the verdict's order.
std::vector<LostGroup> GroupLost(const std::vector<Job>& jobs,
                                 const std::vector<Playthrough>& played);

// Reaction times as a person reads them: "0 to 6, 9, 12 to 24".
std::string ReactionRuns(const std::vector<int>& reactions);

// One line of words for a group, as korrandel_playtest --explain prints it:
// "stage 1, bar 4, ball 4, reacting 0 to 24 frames late: Game Over at frame
// 253; the ball crossed the bar's line at character 5 (x 300), the bar could
// catch it at characters 1 to 3 (x 60 to 160); the brick of line 8,
// character 3 sent it there 40 frames before".
std::string DescribeGroup(const LostGroup& group);

}  // namespace korrandel::judge
