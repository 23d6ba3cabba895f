// The rules of korrandel_map_search (tools/map_search.cpp), the map authors'
// hill-climbing search: the three maps of a folder as one set, what a game
// of a candidate is worth and how two candidates' scores rank, the step that
// moves a candidate's bricks with their mirror images, and the game played
// again from the first stage a candidate changed. The tool adds the threads,
// the clock and the climb itself.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "game/game_state.h"
#include "judge/playthrough.h"

namespace korrandel::judge {

constexpr int kSearchStages = 3;
// The grids of stages 1, 2 and 3, in order.
using StageMaps = std::array<FieldMap, kSearchStages>;

// The men1.map, men2.map and men3.map of `folder`, read by the game's own
// loader one after another on one grid, as a game reads them: a cell that a
// short line leaves alone holds what the stage before left there. A map
// that cannot be read throws its GameError.
StageMaps ReadStageMaps(const std::filesystem::path& folder);
// Writes the three maps into `folder` (CR LF, 33 lines), each line the codes
// of columns 0 to 6.
void WriteStageMaps(const StageMaps& maps, const std::filesystem::path& folder);

// Points a game earns: kFullScore for one that passes, otherwise at most 30,
// by the stages it cleared and the bricks of the stage it ended in. A game
// that passes outweighs any progress in the others.
constexpr double kFullScore = 100.0;
double Points(const Playthrough& played, bool passes);

// The score of a candidate over some games. Scores compare by the games that
// pass, then by the points: a trade may give up points for a game that
// passes, never a game for points.
struct Score {
  double points = 0;
  int passed = 0;
  int games = 0;
  bool operator<(const Score& other) const {
    if (passed != other.passed) {
      return passed < other.passed;
    }
    return points < other.points;
  }
};

// The cells of stages 1 to 3 whose codes differ between `a` and `b`.
int ChangedCells(const StageMaps& a, const StageMaps& b);

// The cells the search may change: columns 1 to 3 of lines 1 to 24, each
// mirrored onto column 7 - col (one-sided, columns 1 to 6 alone). The lines
// below are the bar's.
constexpr int kFirstCol = 1;
constexpr int kLastMirroredCol = 3;
constexpr int kMirror = 7;  // col + mirrored col
constexpr int kSearchRows = 24;

// What a step of the climb may do besides moving removable bricks in
// mirrored pairs.
struct Moves {
  bool solids = false;    // --solid: move the solid cells too
  bool oneSided = false;  // --one-sided: one cell at a time, the mirror image let go
};

// One step of the climb on one stage's grid: a brick and its mirror image
// moved to an empty cell (mostly a nearby one) and its mirror, or both turned
// from two-hit to one-hit or back; one-sided, the brick alone, anywhere in
// columns 1 to 6. In a layout that is not mirrored, the cell across from the
// brick goes along only when it is a brick or empty (a solid one with
// --solid), and turns only when it is a brick. The stage's count of bricks
// to remove stays as it was. False when the step found nothing to do.
bool ClimbStep(FieldMap& grid, Moves moves, std::mt19937& random);

// One step of --keep-shapes, which keeps the drawing: a shape is a group of
// bricks in lines 1 to 24 that touch, side by side, above one another or
// corner to corner (a dark grey brick inside a heart is part of the heart),
// and its mirror image is the cells across the field. A step moves a shape
// and its mirror image a line or two up or down, or a column apart or
// together; or moves every shape from a line down by a line, so the gap
// above them changes; or lets a shape of one or two bricks (a mirrored pair
// of dots, say) jump anywhere; or turns one line of a shape two-hit, or its
// two-hit bricks back to the shape's colour. A shape moves only into cells
// that neither hold nor touch another shape, so the shapes stay as drawn, and
// one with a solid cell moves only with --solid. The stage's count of bricks
// to remove stays as it was. False when the step found nothing to do.
bool ShapeStep(FieldMap& grid, Moves moves, std::mt19937& random);

// The first stage whose grid in `candidate` differs from the one in
// `played`, from 1; kSearchStages + 1 when none does.
std::int16_t FirstChangedStage(const StageMaps& candidate, const StageMaps& played);

// One of the games a candidate is scored by.
struct Job {
  BarHolder holder;
  SpeedPair speeds;
  int reaction;
  bool alike;  // plays as a game with a slower bar does
};

// Whether the game `played` of `job` passes: the player must win as people
// need (WonAsPeopleNeed), the ball kept under the bar must see every stage
// end.
bool Passes(const Job& job, const Playthrough& played);

// The game of `job` on the stage maps of `maps`, played only from the first
// stage a candidate changed. `starts` holds the game as it stood when stages
// 2 and 3 began, saved while it was played on maps that are the same as these
// before stage `firstChanged`; the game goes on from that stage's start (from
// a fresh start when `firstChanged` is 1), and `starts` is brought up to
// date. Nothing is played, and nullopt returned, when the game never reached
// that stage: the changed maps do not touch it.
std::optional<Playthrough> PlayFromChange(const std::filesystem::path& maps, const Job& job,
                                          std::int16_t firstChanged,
                                          std::vector<StageStart>& starts);
// The same with a stage budget of `stageBudget` frames for every game.
std::optional<Playthrough> PlayFromChange(const std::filesystem::path& maps, const Job& job,
                                          std::int16_t firstChanged,
                                          std::vector<StageStart>& starts, int stageBudget);

}  // namespace korrandel::judge
