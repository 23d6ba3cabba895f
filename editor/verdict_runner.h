// The verdict while the author draws: the games of judge/verdict.h played
// in the background on Qt's thread pool, each game from the first stage that
// changed since it was last played, as the map search plays its candidates.
// A change while the games run cancels the games not yet begun; the verdict
// begins again on the new maps once the running ones have ended.
//
// The runner writes the set being judged into its scratch folder, while no
// game is in play, and the games read their maps from there.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/stage_text.h"
#include "judge/explain.h"
#include "judge/map_search.h"
#include "judge/playthrough.h"

namespace korrandel::editor {

// One game of the verdict as it was last played.
struct GameVerdict {
  judge::Job job;
  judge::Playthrough played;
  bool passes = false;
  std::string howLost;  // judge::HowLost's words; empty when it passes
  std::string tie;      // judge::DescribeTie when it failed because of the stage before
  // The tie's parts, for the window's words: the stage that begins with the
  // ball going tieWay (judge::BallWayAt), which would end going
  // tieEndingWay (judge::WayItEnds).
  std::int16_t tieStage = 0;
  std::string tieWay;
  std::string tieEndingWay;
};

class VerdictRunner : public QObject {
  Q_OBJECT

 public:
  VerdictRunner(const QString& scratchFolder, QObject* parent = nullptr);
  ~VerdictRunner() override;

  // Judges `set`: the games of an earlier set still to begin are dropped.
  void Judge(const StageTexts& set);
  // True while games are being played.
  bool Running() const;
  // Waits until the verdict on the last set judged is whole.
  void WaitForVerdict();

  // Every game, in judge::VerdictJobs' order: whole once Finished was sent.
  const std::vector<GameVerdict>& Games() const { return games; }
  // The lost games grouped (judge::GroupLost), their indexes those of
  // Games(): whole once Finished was sent.
  const std::vector<judge::LostGroup>& Groups() const { return groups; }

 signals:
  // Games played of those this verdict needs.
  void Progress(int played, int needed);
  // The verdict on the set last judged is whole.
  void Finished();

 private:
  void Begin();
  void Ended();
  void PlayOne(std::size_t index);

  QString folder;
  std::filesystem::path maps;  // the same folder, as the judge takes it
  std::vector<GameVerdict> games;
  std::vector<judge::LostGroup> groups;
  // The set each game was last played on, and its stage starts there.
  std::vector<std::optional<StageTexts>> playedOn;
  std::vector<std::vector<judge::StageStart>> starts;
  std::optional<StageTexts> pending;  // judged, not yet begun
  StageTexts playing;                 // the set of the games in play
  std::vector<std::size_t> needed;
  bool whole = true;  // Finished was sent for the set in play
  QFutureWatcher<void> watcher;
};

// The first stage (1 to 3) whose text differs between the two sets; 4 when
// none does.
std::int16_t FirstChangedStage(const StageTexts& now, const StageTexts& before);

}  // namespace korrandel::editor
