/*
 * Turns recorded games that did not pass into reasons and sentences, without playing anything
 * again: it reads the last frames, turns and brick counts each playthrough kept. GroupLost pairs
 * jobs and games by index, drops those for which HowLost gives no text, and calls Explain for the
 * first game of each group. Explain picks the kind from how the game ended and leaves a Game Over
 * to ExplainMiss. DescribeGroup then words the stored explanation, so the fields it prints must
 * belong to that kind.
 */
#include "judge/explain.h"

#include <algorithm>
#include <tuple>

#include "field/field.h"
#include "game/game.h"
#include "judge/verdict.h"
#include "play/play.h"

namespace korrandel::judge {

namespace {

// The map's character (from 1) of a pixel column.
int CharacterAt(int x) {
  return x / kCellWidth + 1;
}

// The last second of `frames`.
std::vector<Playthrough::Frame> LastSecond(const std::vector<Playthrough::Frame>& frames) {
  // A game with fewer frames kept gives them all, and an empty list gives an empty path.
  const auto count = std::min<std::size_t>(frames.size(), kFramesPerSecond);
  return {frames.end() - static_cast<std::ptrdiff_t>(count), frames.end()};
}

// The crossing of the bar's line and what the bar could reach by then.
void ExplainMiss(const Job& job, const Playthrough& played, Explanation& why) {
  const std::vector<Playthrough::Frame>& frames = played.lastFrames;
  // With no frame kept, the crossing fields stay at their zero defaults.
  if (frames.empty()) {
    return;
  }
  // Back to the first frame of the last descent in which the ball's lower
  // edge was down at the bar's top.
  auto crossing = static_cast<std::ptrdiff_t>(frames.size()) - 1;
  // Compares the frame before, so the walk ends on the first low frame: with the ball low in
  // frames 27 to 29 of 30, crossing goes from 29 to 27. An earlier dip is not reached, since a
  // higher frame lies between.
  while (crossing > 0 &&
         frames[static_cast<std::size_t>(crossing - 1)].ballY + kBallSize >= kBarStartY) {
    --crossing;
  }
  const Playthrough::Frame& crossed = frames[static_cast<std::size_t>(crossing)];
  why.crossingX = crossed.ballX;
  why.crossingCharacter = CharacterAt(crossed.ballX + kBallSize / 2);
  // The last turn before the ball came down; none: the stage's start.
  const int crossingFrame = played.lastFramesBegin + static_cast<int>(crossing);
  Playthrough::Turn sender;
  // Relies on the turns being in frame order: the last one that fits wins.
  for (const Playthrough::Turn& turn : played.lastTurns) {
    if (turn.frame <= crossingFrame) {
      sender = turn;
    }
  }
  why.sentBy = sender.by;
  why.brick = sender.cell;
  // An index into the kept frames, negative when the turn came before them. With frames kept from
  // 200, a turn at 190 and a crossing at index 30, turn is -10 and the ball took 40 frames.
  const int turn = sender.frame - played.lastFramesBegin;
  why.framesToCross = static_cast<int>(crossing) - turn;
  // The player moves the bar only once it sees the turn; the bar stands
  // where it stood then, and can go either way until the ball comes down.
  const int seen = std::clamp(turn + job.reaction, 0, static_cast<int>(crossing));
  const std::int16_t from = frames[static_cast<std::size_t>(seen)].barX;
  std::int16_t left = from;
  std::int16_t right = from;
  why.barLeftmost = from;
  why.barRightmost = from;
  for (int step = seen; step < crossing; ++step) {
    left = BarAfterKeys(left, played.lastBarSpeed, true, false);
    right = BarAfterKeys(right, played.lastBarSpeed, false, true);
    // The extremes are kept step by step, because Right held at the right end throws the bar back
    // and its last place need not be its farthest.
    why.barLeftmost = std::min<int>(why.barLeftmost, left);
    why.barRightmost = std::max<int>(why.barRightmost, right);
  }
  // The bar test takes the ball from the bar's left edge to where its right
  // edge meets the bar's.
  why.catchFrom = why.barLeftmost;
  why.catchTo = why.barRightmost + kBarWidthSeenByBall - kBallSize;
  // Measured at the ball's middle, like crossingCharacter, so the two can be compared.
  why.reachFirst = CharacterAt(why.catchFrom + kBallSize / 2);
  why.reachLast = CharacterAt(why.catchTo + kBallSize / 2);
}

std::string SentBy(const Explanation& why) {
  switch (why.sentBy) {
    case Playthrough::Turn::By::Brick:
      return "the brick of line " + std::to_string(why.brick.line) + ", character " +
             std::to_string(why.brick.character);
    case Playthrough::Turn::By::LeftWall:
      return "the left wall";
    case Playthrough::Turn::By::RightWall:
      return "the right wall";
    case Playthrough::Turn::By::Top:
      return "the top";
    case Playthrough::Turn::By::Nothing:
      break;
  }
  return "the stage's start";
}

}  // namespace

Explanation Explain(const Job& job, const Playthrough& played) {
  Explanation why;
  // One entry for each stage entered, the last being where the game ended; with none, stage and
  // frame are both 0.
  why.stage = static_cast<int>(played.stageFrames.size());
  why.frame = played.stageFrames.empty() ? 0 : played.stageFrames.back();
  why.path = LastSecond(played.lastFrames);
  switch (played.end) {
    case Playthrough::End::Won:
      why.kind = Explanation::Kind::WonTooSlow;
      break;
    case Playthrough::End::GameOver:
      why.kind = Explanation::Kind::Missed;
      ExplainMiss(job, played, why);
      break;
    case Playthrough::End::TooLong:
    case Playthrough::End::RunsForEver:
      why.kind = Explanation::Kind::Endless;
      why.loop = played.loop;
      // Bricks already broken are gone from bricksLeft, so both are added: 10 left and 5 broken
      // make 15 held.
      why.bricksHeld = static_cast<int>(played.bricksLeft.size()) + played.bricksBrokenInLastStage;
      why.bricksNeeded = StageClearCount(static_cast<std::int16_t>(why.stage));
      why.bricksLeft = static_cast<int>(played.bricksLeft.size());
      break;
  }
  return why;
}

std::vector<LostGroup> GroupLost(const std::vector<Job>& jobs,
                                 const std::vector<Playthrough>& played) {
  std::vector<LostGroup> groups;
  for (std::size_t i = 0; i < jobs.size() && i < played.size(); ++i) {
    const Job& job = jobs[i];
    const std::string how = HowLost(job, played[i]);
    if (how.empty()) {
      continue;
    }
    const auto stage = played[i].stageFrames.size();
    auto alike = [&](const LostGroup& group) {
      // The reaction time is left out of the comparison, which is what brings games differing only
      // in it together.
      return std::tie(group.job.holder, group.job.speeds.bar, group.job.speeds.ball,
                      group.howLost) ==
                 std::tie(job.holder, job.speeds.bar, job.speeds.ball, how) &&
             static_cast<std::size_t>(group.moment.stage) == stage;
    };
    auto group = std::find_if(groups.begin(), groups.end(), alike);
    if (group == groups.end()) {
      groups.push_back({job, how, {}, {}, Explain(job, played[i])});
      // Adding to the vector may move its elements, so the iterator is taken anew.
      group = groups.end() - 1;
    }
    group->reactions.push_back(job.reaction);
    group->games.push_back(i);
  }
  return groups;
}

std::string ReactionRuns(const std::vector<int>& reactions) {
  std::string text;
  // Each run is taken whole and i set past it: 0, 1, 2, 9 gives "0 to 2, 9". A repeated or smaller
  // value starts a new run, so the list should come in ascending order.
  for (std::size_t i = 0; i < reactions.size();) {
    std::size_t last = i;
    while (last + 1 < reactions.size() && reactions[last + 1] == reactions[last] + 1) {
      ++last;
    }
    text += (text.empty() ? "" : ", ") + std::to_string(reactions[i]);
    if (last > i) {
      text += " to " + std::to_string(reactions[last]);
    }
    i = last + 1;
  }
  return text;
}

std::string DescribeGroup(const LostGroup& group) {
  const Explanation& why = group.moment;
  std::string text = "stage " + std::to_string(why.stage) + ", ";
  if (group.job.holder == BarHolder::UnderTheBall) {
    text += "ball caught, ball " + std::to_string(group.job.speeds.ball);
  } else {
    text += "bar " + std::to_string(group.job.speeds.bar) + ", ball " +
            std::to_string(group.job.speeds.ball) + ", reacting " + ReactionRuns(group.reactions) +
            " frames late";
  }
  text += ": " + group.howLost + " at frame " + std::to_string(why.frame);
  switch (why.kind) {
    case Explanation::Kind::Missed:
      // Leaves the switch early: for this holder neither the bar's reach nor the flight time is
      // told.
      if (group.job.holder == BarHolder::UnderTheBall) {
        text += "; the ball got past the bar at character " +
                std::to_string(why.crossingCharacter) + " (x " + std::to_string(why.crossingX) +
                "); " + SentBy(why) + " sent it there";
        break;
      }
      text += "; the ball crossed the bar's line at character " +
              std::to_string(why.crossingCharacter) + " (x " + std::to_string(why.crossingX) +
              "), the bar could catch it at characters " + std::to_string(why.reachFirst) + " to " +
              std::to_string(why.reachLast) + " (x " + std::to_string(why.catchFrom) + " to " +
              std::to_string(why.catchTo) + "); " + SentBy(why) + " sent it there " +
              std::to_string(why.framesToCross) + " frames before";
      break;
    case Explanation::Kind::Endless:
      // Asked before the loop, since too few bricks explains the endless stage whatever path the
      // ball takes. With enough bricks and no loop found, nothing is added.
      if (why.TooFewBricks()) {
        text += "; it holds " + std::to_string(why.bricksHeld) + " bricks to remove and needs " +
                std::to_string(why.bricksNeeded);
      } else if (!why.loop.empty()) {
        text += "; the ball runs a loop of " + std::to_string(why.loop.size()) +
                " frames that reaches none of the " + std::to_string(why.bricksLeft) +
                " bricks left";
      }
      break;
    case Explanation::Kind::WonTooSlow:
      break;
  }
  return text;
}

}  // namespace korrandel::judge
