// The mend while the author waits: judge::MendSet on the set, on threads of
// its own beside the verdict's, told back on the window's thread as it goes
// (Progress, with the best layout so far) and once it has ended (Ended). It
// can be cancelled at any moment; it then ends between two games.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTemporaryDir>
#include <atomic>
#include <memory>

#include "editor/stage_text.h"
#include "judge/mend.h"

namespace korrandel::editor {

class MendRunner : public QObject {
  Q_OBJECT

 public:
  explicit MendRunner(QObject* parent = nullptr);
  // Cancels a mend still running and waits for it.
  ~MendRunner() override;

  // Mends `set` with `threads` threads, playing at most `mostGames` games.
  // False when a mend runs already or no scratch folder can be made.
  bool Start(const StageTexts& set, int threads, long mostGames);
  // Asks the mend to end between two games; Ended follows.
  void Cancel();
  bool Running() const { return running; }
  // The set the mend was started on.
  const StageTexts& Mending() const { return mending; }

 signals:
  void Progress(const korrandel::judge::MendProgress& progress);
  void Ended(const korrandel::judge::MendResult& result);

 private:
  StageTexts mending;
  std::unique_ptr<QTemporaryDir> scratch;
  std::atomic<bool> cancel = false;
  bool running = false;
  QFutureWatcher<judge::MendResult> watcher;
};

}  // namespace korrandel::editor
