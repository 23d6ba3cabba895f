// The verdict on a set of stage maps, as korrandel_playtest gives it and the
// stage editor shows it while its author draws: the late player's 150 games
// (every speed pair people play at, every reaction time from 0 to 24 frames)
// and the games with the ball kept under the bar at every ball speed from 1
// to 8. A set is fit to ship when every one of them passes. Each game is
// played as korrandel_playtest plays it, with a stage budget of 15 minutes.
//
// The stages are tied together: a stage begins with the ball going the way
// the stage before left it. When a stage fails, the verdict plays it again
// from the same start with the ball going the other way; a stage that ends
// then fails because of the stage before it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "judge/map_search.h"
#include "judge/playthrough.h"

namespace korrandel::judge {

// The games of the verdict, in the order korrandel_playtest reports them:
// the late player by speed pair then reaction time, then the ball kept under
// the bar (bar 4) by ball speed.
std::vector<Job> VerdictJobs();

// The game of `job` on the maps of `maps`, as PlayFromChange plays it from
// the first changed stage, with korrandel_playtest's budget.
std::optional<Playthrough> PlayVerdictGame(const std::filesystem::path& maps, const Job& job,
                                           std::int16_t firstChanged,
                                           std::vector<StageStart>& starts);

// Of a game won that does not pass: whether it was won too slowly (it took
// the whole of people's budget or more), else it was won with too little for
// the slow bar.
bool WonTooSlowly(const Job& job, const Playthrough& played);

// How a game that does not pass went, in korrandel_playtest's words ("Game
// Over in stage 2", "did not end in stage 3", "won too slowly", "won with too
// little for the slow bar"); empty when it passes.
std::string HowLost(const Job& job, const Playthrough& played);

// The ball's way when the stage of `start` begins: "left and down", "right
// and up" (the bar it rests on turns one going down up at once).
std::string BallWayAt(const StageStart& start);

// The tie between a stage and the one before it: the stage of `start`, which
// failed, played again on the maps of `maps` from the same start with the
// ball going each other way. The way with which it ends, or empty when it fails every way: a stage
// that ends another way fails because of how the stage before left the ball.
std::string WayItEnds(const std::filesystem::path& maps, const StageStart& start);

// The plain sentence of that tie: "stage 2 begins with the ball going left
// and up at ball 4, as stage 1 leaves it; going right and up, it would end".
std::string DescribeTie(const Job& job, const StageStart& start, const std::string& endingWay);

}  // namespace korrandel::judge
