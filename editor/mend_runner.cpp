/*
 * Runs one mend at a time in the background and reports it by signals on this object's thread.
 * Start copies the set and hands its grids to the task; progress comes back through queued calls,
 * and the watcher's finish emits Ended.
 */
#include "editor/mend_runner.h"

#include <QFile>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace korrandel::editor {

MendRunner::MendRunner(QObject* parent) : QObject(parent) {
  qRegisterMetaType<judge::MendProgress>();
  qRegisterMetaType<judge::MendResult>();
  connect(&watcher, &QFutureWatcher<judge::MendResult>::finished, this, [this] {
    // Cleared before Ended is emitted, so its receivers see that no mend runs and may start
    // another.
    running = false;
    scratch.reset();
    emit Ended(watcher.result());
  });
}

MendRunner::~MendRunner() {
  // The task uses this object, so the destructor must ask it to stop and then wait for it.
  cancel = true;
  watcher.waitForFinished();
}

bool MendRunner::Start(const StageTexts& set, int threads, long mostGames) {
  if (running) {
    return false;
  }
  scratch = std::make_unique<QTemporaryDir>();
  if (!scratch->isValid()) {
    scratch.reset();
    return false;
  }
  mending = set;
  cancel = false;
  running = true;
  judge::MendOptions options;
  options.scratch = QFile::encodeName(scratch->path()).toStdString();
  options.threads = threads;
  options.mostGames = mostGames;
  const judge::StageMaps maps = Grids(set);
  // The mend runs on a thread of its own, its games on threads it makes.
  watcher.setFuture(QtConcurrent::run([this, maps, options] {
    auto told = [this](const judge::MendProgress& progress) {
      QMetaObject::invokeMethod(
          this, [this, progress] { emit Progress(progress); }, Qt::QueuedConnection);
    };
    // An exception would otherwise be thrown again by watcher.result(), so it becomes a GaveUp
    // with the starting maps.
    try {
      return judge::MendSet(maps, options, told, cancel);
    } catch (const std::exception&) {
      judge::MendResult failed;
      failed.end = judge::MendResult::End::GaveUp;
      failed.maps = maps;
      return failed;
    }
  }));
  return true;
}

void MendRunner::Cancel() {
  cancel = true;
}

}  // namespace korrandel::editor
