// The autosave: what the author drew and has not saved, kept in a folder of
// the data folder so that a crash loses none of it. Each editor running
// writes its own files there, once the author pauses, and holds a lock
// beside them; the files of an editor that ended without closing, its lock
// free, are offered at the next start, one by one: opened again, kept
// aside as discarded, or left for later.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "editor/asking.h"
#include "editor/stage_text.h"

namespace korrandel::editor {

class Autosave : public QObject {
  Q_OBJECT

 public:
  explicit Autosave(QObject* parent = nullptr);

  // Keeps this editor's files in `folder`, made when missing; not at all
  // when its lock cannot be had.
  void Enable(const QString& folder);
  bool Enabled() const { return !autosaveFolder.isEmpty(); }
  // Sends Due once the author has paused, however often it is called
  // before.
  void WriteAfterPause();
  // Writes the maps of the set opened from `from` ("" for a new set); false
  // with why when the file cannot be written.
  bool Write(const QString& from, const std::array<std::string, kStages>& maps, QString* why);
  // Removes this editor's files: the set is saved, or its changes go.
  void Drop();
  // Offers, one by one, what an editor that ended without closing left,
  // asking with `ask`; the one taken is handed to `take` with the folder it
  // came from, then removed. True when one was taken.
  bool Offer(const Asking& ask,
             const std::function<void(const QString& from,
                                      const std::array<std::string, kStages>& maps)>& take);
  // Writes no more and removes nothing: what is written is kept for the
  // next start, which offers it.
  void Keep() { autosaveFolder.clear(); }

 signals:
  // The author paused after a change: time to write.
  void Due();

 private:
  QString AutosavePath(const QString& suffix) const;

  QString autosaveFolder;
  QString autosaveId;  // the names of this editor's autosave files
  std::unique_ptr<QLockFile> autosaveLock;
  QTimer autosaveTimer;
};

}  // namespace korrandel::editor
