/*
 * Plays the verdict's games in the background, and again only those a change to the maps can
 * affect. Judge stores a set as pending; Begin writes its maps, picks the games and starts them;
 * PlayOne runs on the pool's threads; Ended begins the pending set or groups the losses and sends
 * Finished. The vectors games, playedOn and starts share one index. Begin must not run while games
 * are in play, because they read `playing` and the map files.
 */
#include "editor/verdict_runner.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentMap>

#include "desktop/whole_file.h"
#include "field/field.h"
#include "game/game_error.h"
#include "judge/verdict.h"

namespace korrandel::editor {

// kStages + 1 lies past the last stage, so callers find a change by testing for <= kStages.
std::int16_t FirstChangedStage(const StageTexts& now, const StageTexts& before) {
  for (std::size_t stage = 0; stage < now.size(); ++stage) {
    if (!(now[stage] == before[stage])) {
      return static_cast<std::int16_t>(stage + 1);
    }
  }
  return kStages + 1;
}

VerdictRunner::VerdictRunner(const QString& scratchFolder, QObject* parent)
    : QObject(parent), folder(scratchFolder), maps(QFile::encodeName(scratchFolder).toStdString()) {
  for (const judge::Job& job : judge::VerdictJobs()) {
    games.push_back({job, {}, false, {}, {}, 0, {}, {}});
  }
  // The sizes stay fixed from here on, so each worker can write to its own slot without a lock.
  playedOn.resize(games.size());
  starts.resize(games.size());
  QDir().mkpath(folder);
  // A report of progress that comes once the verdict is whole (after
  // WaitForVerdict) is an old one.
  connect(&watcher, &QFutureWatcher<void>::progressValueChanged, this, [this](int value) {
    if (!whole) {
      emit Progress(value, static_cast<int>(needed.size()));
    }
  });
  connect(&watcher, &QFutureWatcher<void>::finished, this, &VerdictRunner::Ended);
}

VerdictRunner::~VerdictRunner() {
  // The workers use this object's members, so those already begun must end before the members go.
  watcher.cancel();
  watcher.waitForFinished();
}

void VerdictRunner::Judge(const StageTexts& set) {
  // A later set replaces one still waiting, so only the newest is judged.
  pending = set;
  if (Running()) {
    watcher.cancel();
    return;  // begun again once the running games have ended
  }
  Begin();
}

bool VerdictRunner::Running() const {
  return watcher.isRunning();
}

void VerdictRunner::WaitForVerdict() {
  while (Running() || pending) {
    watcher.waitForFinished();
    // Called by hand, as the watcher's signal needs the event loop; it may begin a pending set,
    // hence the loop.
    Ended();
  }
}

void VerdictRunner::Begin() {
  playing = *pending;
  pending.reset();
  whole = false;
  // The maps of the set, where the game reads them; no game is in play now.
  for (int stage = 1; stage <= kStages; ++stage) {
    const std::string bytes = playing[static_cast<std::size_t>(stage - 1)].Bytes();
    QString why;
    if (!WriteWholeFile(QDir(folder).filePath(StageMapFileName(static_cast<std::int16_t>(stage))),
                        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), &why)) {
      throw GameError("cannot write the maps to judge into " + folder.toStdString() + ": " +
                      why.toStdString());
    }
  }
  needed.clear();
  for (std::size_t i = 0; i < games.size(); ++i) {
    const std::int16_t firstChanged =
        playedOn[i] ? FirstChangedStage(playing, *playedOn[i]) : std::int16_t{1};
    // A game that never reached the first changed stage plays as it did:
    // its verdict stands. starts[i][0] is stage 2's.
    const bool reached =
        firstChanged == 1 || static_cast<std::size_t>(firstChanged - 2) < starts[i].size();
    // With stage 3 changed the index is 1: a game lost in stage 2 has only stage 2's start, so it
    // is not played again.
    if (firstChanged <= kStages && reached) {
      needed.push_back(i);
    } else {
      // The old result holds for this set too, so the next change is measured from here.
      playedOn[i] = playing;
    }
  }
  emit Progress(0, static_cast<int>(needed.size()));
  watcher.setFuture(QtConcurrent::map(needed, [this](std::size_t i) { PlayOne(i); }));
}

void VerdictRunner::PlayOne(std::size_t i) {
  const std::int16_t firstChanged =
      playedOn[i] ? FirstChangedStage(playing, *playedOn[i]) : std::int16_t{1};
  GameVerdict& game = games[i];
  const std::optional<judge::Playthrough> played =
      judge::PlayVerdictGame(maps, game.job, firstChanged, starts[i]);
  // A game cancelled before it began keeps its older set here and is compared with that one next
  // time.
  playedOn[i] = playing;
  if (!played) {
    return;  // the game never reached the changed stage: its verdict stands
  }
  game.played = *played;
  game.howLost = judge::HowLost(game.job, game.played);
  game.passes = game.howLost.empty();
  game.tie.clear();
  game.tieStage = 0;
  game.tieWay.clear();
  game.tieEndingWay.clear();
  const std::size_t stage = game.played.stageFrames.size();
  // A stage that did not end, but would have begun another way.
  const bool endless = game.played.end == judge::Playthrough::End::RunsForEver ||
                       game.played.end == judge::Playthrough::End::TooLong;
  // Stage 1 has no stage before it that could cause a tie; for stage 3 the start is at index 1.
  if (endless && stage >= 2 && stage - 2 < starts[i].size()) {
    const std::string way = judge::WayItEnds(maps, starts[i][stage - 2]);
    if (!way.empty()) {
      const judge::StageStart& start = starts[i][stage - 2];
      game.tie = judge::DescribeTie(game.job, start, way);
      game.tieStage = start.stage;
      game.tieWay = judge::BallWayAt(start);
      game.tieEndingWay = way;
    }
  }
}

void VerdictRunner::Ended() {
  if (Running()) {
    return;
  }
  // The results of a batch overtaken by a newer set are not announced.
  if (pending) {
    Begin();
    return;
  }
  if (!whole) {
    whole = true;
    std::vector<judge::Job> jobs;
    std::vector<judge::Playthrough> played;
    for (const GameVerdict& game : games) {
      jobs.push_back(game.job);
      played.push_back(game.played);
    }
    // Both lists follow the order of games, so the groups' indexes fit Games(). Grouped before
    // Finished is sent, since its listeners may read Groups().
    groups = judge::GroupLost(jobs, played);
    emit Finished();
  }
}

}  // namespace korrandel::editor
