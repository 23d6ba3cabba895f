/*
 * Turns the runner's verdict into words and a two-column tree, and shows the moment of the game or
 * group chosen there. ShowVerdict rebuilds the tree from the runner's games and groups and stores
 * their indexes on the items. When the current item changes, ShowGameLeft reads those indexes
 * back, turns to the stage's tab if need be, and hands the grid and the label what to show. The
 * free functions build the texts and keep no state. The indexes fit only the vectors they were
 * taken from, so the tree must be rebuilt when the groups change.
 */
#include "editor/verdict_list.h"

#include <QHeaderView>
#include <QStringList>
#include <array>

#include "judge/verdict.h"

namespace korrandel::editor {

namespace {

// The integer division drops any part of a second; 65 seconds reads 1:05.
QString Clock(int frames) {
  const int seconds = frames / judge::kFramesPerSecond;
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The ways the ball goes, as judge::BallWayAt and WayItEnds name them.
constexpr std::array kWays{
    QT_TRANSLATE_NOOP("korrandel::editor::VerdictList", "left and up"),
    QT_TRANSLATE_NOOP("korrandel::editor::VerdictList", "left and down"),
    QT_TRANSLATE_NOOP("korrandel::editor::VerdictList", "right and up"),
    QT_TRANSLATE_NOOP("korrandel::editor::VerdictList", "right and down"),
};

// Matches the judge's plain text against kWays, so that tr gets a phrase marked for translation; a
// way not listed there is shown as it came.
QString Way(const std::string& way) {
  for (const char* known : kWays) {
    if (way == known) {
      return VerdictList::tr(known);
    }
  }
  return QString::fromStdString(way);
}

// Where a list item of the verdict points: the group of lost games, or the
// game, by its index; -1 for none.
constexpr int kGroupRole = Qt::UserRole;
// Both roles sit on column 0. A group's item holds its own index and that of its first game; a
// game's item holds -1 for the group, and so shows its own moment.
constexpr int kGameRole = Qt::UserRole + 1;

// Reaction times as runs: "0 to 6, 9".
QString Runs(const std::vector<int>& reactions) {
  // Each pass takes the longest stretch of consecutive numbers from i on, so the input must be
  // ascending: 0, 1, 2, 9 gives "0 to 2, 9". An empty list gives an empty text.
  QStringList runs;
  for (std::size_t i = 0; i < reactions.size();) {
    std::size_t last = i;
    while (last + 1 < reactions.size() && reactions[last + 1] == reactions[last] + 1) {
      ++last;
    }
    runs << (last > i ? VerdictList::tr("%1 to %2").arg(reactions[i]).arg(reactions[last])
                      : QString::number(reactions[i]));
    i = last + 1;
  }
  return runs.join(QStringLiteral(", "));
}

QString SenderText(const judge::Explanation& why) {
  switch (why.sentBy) {
    case judge::Playthrough::Turn::By::Brick:
      return VerdictList::tr("the brick of line %1, character %2")
          .arg(why.brick.line)
          .arg(why.brick.character);
    case judge::Playthrough::Turn::By::LeftWall:
      return VerdictList::tr("the left wall");
    case judge::Playthrough::Turn::By::RightWall:
      return VerdictList::tr("the right wall");
    case judge::Playthrough::Turn::By::Top:
      return VerdictList::tr("the top");
    case judge::Playthrough::Turn::By::Nothing:
      break;
  }
  return VerdictList::tr("the stage's start");
}

}  // namespace

QString GameName(const judge::Job& job) {
  if (job.holder == judge::BarHolder::UnderTheBall) {
    return VerdictList::tr("ball caught, ball %1").arg(job.speeds.ball);
  }
  // tr fills %n from job.reaction first and picks the plural form by it, which leaves %1 and %2
  // for the speeds.
  return VerdictList::tr("bar %1, ball %2, %n frames late", nullptr, job.reaction)
      .arg(job.speeds.bar)
      .arg(job.speeds.ball);
}

// The stored tie only tells whether there is one; the words are built anew from its parts, so that
// they follow the language shown.
QString TieText(const GameVerdict& game) {
  if (game.tie.empty()) {
    return {};
  }
  return VerdictList::tr(
             "stage %1 begins with the ball going %2 at ball %3, as stage %4 leaves "
             "it; going %5, it would end")
      .arg(game.tieStage)
      .arg(Way(game.tieWay))
      .arg(game.job.speeds.ball)
      .arg(game.tieStage - 1)
      .arg(Way(game.tieEndingWay));
}

QString GameResult(const GameVerdict& game) {
  const judge::Playthrough& played = game.played;
  if (game.passes) {
    return VerdictList::tr("won in %1").arg(Clock(played.Frames()));
  }
  // stageFrames has an entry for each stage begun, so its size is the stage the game ended in and
  // its last entry the frame there: a lost game with {900, 1200} reads "lost at stage 2, frame
  // 1200".
  const int stage = static_cast<int>(played.stageFrames.size());
  const int frame = played.stageFrames.empty() ? 0 : played.stageFrames.back();
  QString text;
  switch (played.end) {
    // Reached only by a win that still fails the verdict; a game that passes has returned above.
    case judge::Playthrough::End::Won:
      text = judge::WonTooSlowly(game.job, played)
                 ? VerdictList::tr("won too slowly")
                 : VerdictList::tr("won with too little for the slow bar");
      break;
    case judge::Playthrough::End::GameOver:
      text = VerdictList::tr("lost at stage %1, frame %2").arg(stage).arg(frame);
      break;
    case judge::Playthrough::End::RunsForEver:
      text = VerdictList::tr("stage %1 runs for ever").arg(stage);
      break;
    case judge::Playthrough::End::TooLong:
      text = VerdictList::tr("stage %1 does not end").arg(stage);
      break;
  }
  if (!game.tie.empty()) {
    //: A game's result, then the tie that makes it so.
    text = VerdictList::tr("%1 (%2)").arg(text, TieText(game));
  }
  return text;
}

QString GroupName(const judge::LostGroup& group) {
  if (group.job.holder == judge::BarHolder::UnderTheBall) {
    return VerdictList::tr("stage %1, ball caught, ball %2")
        .arg(group.moment.stage)
        .arg(group.job.speeds.ball);
  }
  return VerdictList::tr("stage %1, bar %2, ball %3")
      .arg(group.moment.stage)
      .arg(group.job.speeds.bar)
      .arg(group.job.speeds.ball);
}

// The first game's words stand for the whole group, unless the stage holds too few bricks: then
// the counts give the cause. ShowVerdict passes the game at group.games.front() as `first`.
QString GroupResult(const judge::LostGroup& group, const GameVerdict& first) {
  const judge::Explanation& moment = group.moment;
  QString text = moment.kind == judge::Explanation::Kind::Endless && moment.TooFewBricks()
                     ? VerdictList::tr("stage %1 holds %2 bricks and needs %3")
                           .arg(moment.stage)
                           .arg(moment.bricksHeld)
                           .arg(moment.bricksNeeded)
                     : GameResult(first);
  if (group.job.holder == judge::BarHolder::Player) {
    //: A result, then the reaction times of the games lost so.
    text = VerdictList::tr("%1, reacting %2 frames late").arg(text, Runs(group.reactions));
  }
  return text;
}

QString MomentText(const judge::LostGroup& group) {
  const judge::Explanation& why = group.moment;
  switch (why.kind) {
    case judge::Explanation::Kind::Missed:
      if (group.job.holder == judge::BarHolder::UnderTheBall) {
        return VerdictList::tr(
                   "Stage %1, frame %2: the ball got past the bar at character %3; %4 sent it "
                   "there.")
            .arg(why.stage)
            .arg(why.frame)
            .arg(why.crossingCharacter)
            .arg(SenderText(why));
      }
      // A group may cover several reaction times, but the text names one: the first in the list,
      // or 0 when the list is empty. For a single game ShowGameLeft passes a list of just that
      // game's reaction.
      return VerdictList::tr(
                 "Stage %1, frame %2: the ball crossed the bar's line at character %3; %4 "
                 "frames late, the bar could catch it at characters %5 to %6. It was sent "
                 "there by %7, %8 frames before.")
          .arg(why.stage)
          .arg(why.frame)
          .arg(why.crossingCharacter)
          .arg(group.reactions.empty() ? 0 : group.reactions.front())
          .arg(why.reachFirst)
          .arg(why.reachLast)
          .arg(SenderText(why))
          .arg(why.framesToCross);
    case judge::Explanation::Kind::Endless:
      // Tested before the loop, because a stage short of bricks can have a loop as well, and the
      // shortage is why it cannot end.
      if (why.TooFewBricks()) {
        return VerdictList::tr(
                   "Stage %1 holds %2 bricks to remove and needs %3: it cannot end. The ball's "
                   "loop is drawn.")
            .arg(why.stage)
            .arg(why.bricksHeld)
            .arg(why.bricksNeeded);
      }
      if (!why.loop.empty()) {
        return VerdictList::tr(
                   "Stage %1 does not end: the ball runs a loop of %2 frames, drawn, that "
                   "reaches none of the %3 bricks left.")
            .arg(why.stage)
            .arg(why.loop.size())
            .arg(why.bricksLeft);
      }
      // With no loop to show, the text says only that the time ran out.
      return VerdictList::tr("Stage %1 does not end in time: %2 bricks are left.")
          .arg(why.stage)
          .arg(why.bricksLeft);
    case judge::Explanation::Kind::WonTooSlow:
      break;
  }
  return {};
}

// The labels, the bar and the tree are children of `parent`, which deletes them; the runner, the
// grid and the tab bar are held by reference and must outlive this object.
VerdictList::VerdictList(QWidget* parent, QBoxLayout& into, const VerdictRunner& runner,
                         GridView& field, QTabBar& stageTabs)
    : QObject(parent), verdict(runner), grid(field), stages(stageTabs) {
  summary = new QLabel(parent);
  summary->setWordWrap(true);
  into.addWidget(summary);
  progress = new QProgressBar(parent);
  into.addWidget(progress);
  tie = new QLabel(parent);
  tie->setWordWrap(true);
  into.addWidget(tie);
  momentWords = new QLabel(parent);
  momentWords->setObjectName(QStringLiteral("why"));
  momentWords->setWordWrap(true);
  into.addWidget(momentWords);
  games = new QTreeWidget(parent);
  games->setColumnCount(2);
  games->setHeaderLabels({tr("Game"), tr("Result")});
  games->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  games->header()->setStretchLastSection(true);
  games->setMinimumWidth(480);
  games->setWordWrap(true);
  connect(games, &QTreeWidget::currentItemChanged, this, &VerdictList::ShowGameLeft);
  into.addWidget(games, 1);
}

void VerdictList::ShowProgress(int played, int needed) {
  // The maximum goes first, since Qt ignores a value outside the range. With no game needed the
  // range is 0 to 0, which Qt shows as a busy bar until ShowVerdict fills it.
  progress->setMaximum(needed);
  progress->setValue(played);
  summary->setText(tr("Playing %n games…", nullptr, needed));
}

void VerdictList::ShowVerdict() {
  const std::vector<GameVerdict>& judged = verdict.Games();
  progress->setMaximum(1);
  progress->setValue(1);
  games->clear();
  int lost = 0;
  QString firstTie;
  auto gameItem = [&](QTreeWidgetItem* parent, std::size_t index) {
    const GameVerdict& game = judged[index];
    auto* item = new QTreeWidgetItem(parent, {GameName(game.job), GameResult(game)});
    item->setForeground(1, game.passes ? QColor(Qt::darkGreen) : QColor(Qt::red));
    item->setToolTip(1, item->text(1));
    item->setData(0, kGroupRole, -1);
    item->setData(0, kGameRole, static_cast<int>(index));
  };
  // The lost games by group, each group's games under it; then the games won.
  const std::vector<judge::LostGroup>& groups = verdict.Groups();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const judge::LostGroup& group = groups[g];
    // A group must hold at least one game, as front() needs one. That game gives the group its
    // result and, through kGameRole, the field to mark when the group itself is chosen.
    const GameVerdict& first = judged[group.games.front()];
    auto* item = new QTreeWidgetItem(games, {GroupName(group), GroupResult(group, first)});
    item->setForeground(1, QColor(Qt::red));
    item->setToolTip(1, item->text(1));
    item->setData(0, kGroupRole, static_cast<int>(g));
    item->setData(0, kGameRole, static_cast<int>(group.games.front()));
    for (const std::size_t index : group.games) {
      gameItem(item, index);
    }
    lost += static_cast<int>(group.games.size());
  }
  // What the groups leave over: 40 games with 12 in groups make 28 won. The rows beneath are
  // picked by `passes`, so both agree as long as GroupLost takes in exactly the failed games.
  const int won = static_cast<int>(judged.size()) - lost;
  if (won > 0) {
    auto* item = new QTreeWidgetItem(games, {tr("%n games won", nullptr, won), QString()});
    item->setForeground(0, QColor(Qt::darkGreen));
    // This heading stands for no game, so choosing it has the same effect as choosing nothing:
    // ShowGameLeft looks for a game itself.
    item->setData(0, kGroupRole, -1);
    item->setData(0, kGameRole, -1);
    for (std::size_t index = 0; index < judged.size(); ++index) {
      if (judged[index].passes) {
        gameItem(item, index);
      }
    }
  }
  for (const GameVerdict& game : judged) {
    if (firstTie.isEmpty() && !game.tie.empty()) {
      firstTie = TieText(game);
    }
  }
  const int played = static_cast<int>(judged.size());
  summary->setText(
      lost == 0
          ? tr("All %n games won: people can win this set.", nullptr, played)
          : tr("%1 of %n games lost, in %2 groups.", nullptr, played).arg(lost).arg(groups.size()));
  tie->setText(firstTie);
  momentWords->clear();
  // Called directly, because the tree's signal comes only when the current item changes, not when
  // the verdict does.
  ShowGameLeft();
}

void VerdictList::ShowGameLeft() {
  // The game or group chosen in the list: its moment, shown on its stage;
  // else the bricks left by the first game that did not end, when it ended
  // in the stage shown.
  const std::vector<GameVerdict>& judged = verdict.Games();
  const std::vector<judge::LostGroup>& groups = verdict.Groups();
  const QTreeWidgetItem* item = games->currentItem();
  const int group = item != nullptr ? item->data(0, kGroupRole).toInt() : -1;
  const int chosen = item != nullptr ? item->data(0, kGameRole).toInt() : -1;
  const GameVerdict* shown = nullptr;
  std::optional<judge::LostGroup> moment;
  if (chosen >= 0 && chosen < static_cast<int>(judged.size())) {
    shown = &judged[static_cast<std::size_t>(chosen)];
    // Only a group's own item carries a group index; its moment is the one the group shares,
    // already worked out by the runner.
    if (group >= 0 && group < static_cast<int>(groups.size())) {
      moment = groups[static_cast<std::size_t>(group)];
    } else if (!shown->passes) {
      // One game of a group: its own moment.
      moment = judge::LostGroup{shown->job,
                                shown->howLost,
                                {shown->job.reaction},
                                {},
                                judge::Explain(shown->job, shown->played)};
    }
  } else {
    // Nothing is chosen, so no moment is set: the tab stays where it is, and only the bricks left
    // and the tie can appear.
    for (const GameVerdict& game : judged) {
      if (!game.passes && !game.played.bricksLeft.empty()) {
        shown = &game;
        break;
      }
    }
  }
  const int stage = shown != nullptr ? static_cast<int>(shown->played.stageFrames.size()) : 0;
  // Tabs count from 0 and stages from 1, so stage 2 wants index 1. The drawing is left to the call
  // that the tab change brings on; on that call the tab already fits, so this branch is passed
  // over and the moment gets drawn.
  if (moment && stage >= 1 && stage <= kStages && stages.currentIndex() != stage - 1) {
    // The moment is shown on its stage; ShowStage comes back here.
    stages.setCurrentIndex(stage - 1);
    return;
  }
  // False for a won game and for a stage other than the one shown. The calls below are made all
  // the same, with empty values that replace what an earlier choice left there.
  const bool here = shown != nullptr && !shown->passes && stage == stages.currentIndex() + 1;
  grid.MarkLeft(here ? shown->played.bricksLeft : std::vector<judge::Playthrough::Cell>{});
  grid.ShowNote(here ? TieText(*shown) : QString());
  grid.ShowMoment(here && moment ? std::optional(moment->moment) : std::nullopt);
  momentWords->setText(here && moment ? MomentText(*moment) : QString());
}
void VerdictList::ShowUnjudged() {
  // Dropping the items also drops the indexes they carry, so no old choice points into the games
  // of the next set.
  games->clear();
  summary->setText(tr("The set is judged once its three maps load."));
  tie->clear();
}

}  // namespace korrandel::editor
