/*
 * Keeps unsaved maps as a set file plus a note of the folder they came from, and offers such pairs
 * again once the editor that wrote them is gone. Enable comes first: it fixes the id, folder and
 * lock that the other methods build on. An empty folder means switched off, and Drop and Offer
 * then do nothing, while Write expects its caller to have checked Enabled(). The timer only emits
 * Due; writing is left to whoever receives it.
 */
#include "editor/autosave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "desktop/whole_file.h"
#include "records/set_file.h"

namespace korrandel::editor {

namespace {

// How long the author pauses before the autosave is written, in
// milliseconds.
constexpr int kAutosavePauseMs = 1500;
// The autosave's files beside each other: the set, and the folder it came
// from.
const QString kAutosaveSet = QStringLiteral(".set");
const QString kAutosaveFrom = QStringLiteral(".from");

QByteArrayView View(const std::string& bytes) {
  return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

Autosave::Autosave(QObject* parent) : QObject(parent) {
  autosaveTimer.setSingleShot(true);
  autosaveTimer.setInterval(kAutosavePauseMs);
  connect(&autosaveTimer, &QTimer::timeout, this, &Autosave::Due);
}

QString Autosave::AutosavePath(const QString& suffix) const {
  return QDir(autosaveFolder).filePath(autosaveId + suffix);
}

void Autosave::Enable(const QString& to) {
  // The process and the window: one file for each editor window running.
  static int windows = 0;
  // Process 4211's second window gets the id 4211-2, and so the file 4211-2.set.
  autosaveId = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++windows);
  autosaveFolder = to;
  QDir().mkpath(to);
  autosaveLock = std::make_unique<QLockFile>(AutosavePath(QStringLiteral(".lock")));
  // With 0 a lock never goes stale by age, however long the editor runs; only the end of its
  // process frees it.
  autosaveLock->setStaleLockTime(0);
  if (!autosaveLock->tryLock(0)) {
    autosaveFolder.clear();
    autosaveLock.reset();
  }
}

void Autosave::WriteAfterPause() {
  // Starting a running timer restarts it: changes at 0 and 1000 ms give one Due at 2500 ms.
  autosaveTimer.start();
}

bool Autosave::Write(const QString& from, const std::array<std::string, kStages>& maps,
                     QString* why) {
  QString name = QFileInfo(from).fileName();
  if (!IsSetName(name.toStdString())) {
    name = QStringLiteral("autosave");
  }
  // The folder first: a set without it is restored as a new set.
  WriteWholeFile(AutosavePath(kAutosaveFrom), from.toUtf8());
  return WriteWholeFile(AutosavePath(kAutosaveSet), View(SetFileBytes({name.toStdString(), maps})),
                        why);
}

void Autosave::Drop() {
  if (!autosaveFolder.isEmpty()) {
    // The set goes first because Offer searches for sets: a stop between the two lines leaves only
    // a note that is never offered.
    QFile::remove(AutosavePath(kAutosaveSet));
    QFile::remove(AutosavePath(kAutosaveFrom));
  }
}

bool Autosave::Offer(
    const Asking& ask,
    const std::function<void(const QString& from, const std::array<std::string, kStages>& maps)>&
        take) {
  if (autosaveFolder.isEmpty()) {
    return false;
  }
  const QDir at(autosaveFolder);
  const QString own = autosaveId;
  for (const QFileInfo& left :
       at.entryInfoList({QStringLiteral("*") + kAutosaveSet}, QDir::Files, QDir::Time)) {
    const QString id = left.completeBaseName();
    if (id == own) {
      continue;
    }
    // Left by an editor that still runs: its own.
    QLockFile running(at.filePath(id + QStringLiteral(".lock")));
    running.setStaleLockTime(0);
    // Taking the lock also keeps it until this round of the loop ends, so a second editor starting
    // meanwhile skips the same files.
    if (!running.tryLock(0)) {
      continue;
    }
    QFile in(left.filePath());
    SetFile kept;
    try {
      if (!in.open(QIODevice::ReadOnly)) {
        continue;
      }
      kept = ReadSetFile(in.readAll().toStdString());
    } catch (const SetFileError&) {
      continue;
    }
    QFile fromFile(at.filePath(id + kAutosaveFrom));
    const QString from =
        fromFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(fromFile.readAll()) : QString();
    const QString named = from.isEmpty() ? tr("a new set") : QDir::toNativeSeparators(from);
    const QMessageBox::StandardButton answer =
        ask(QMessageBox::Question,
            tr("The editor ended without saving its changes to %1, at %2. Open them again? "
               "(Discard keeps them aside as %3.)")
                .arg(named, QLocale().toString(left.lastModified(), QLocale::ShortFormat),
                     QDir::toNativeSeparators(left.filePath() + QStringLiteral(".discarded"))),
            QMessageBox::Open | QMessageBox::Discard | QMessageBox::Ignore);
    if (answer == QMessageBox::Ignore) {
      continue;
    }
    if (answer == QMessageBox::Discard) {
      // QFile::rename does not overwrite, so an earlier discarded copy must go first. The new name
      // no longer matches *.set and is not offered again.
      QFile::remove(left.filePath() + QStringLiteral(".discarded"));
      QFile::rename(left.filePath(), left.filePath() + QStringLiteral(".discarded"));
      QFile::remove(fromFile.fileName());
      continue;
    }
    // The files are removed only after take returns, so the maps stay on disk until they are
    // handed over. Other leftovers wait for a later call.
    take(from, kept.maps);
    QFile::remove(left.filePath());
    QFile::remove(fromFile.fileName());
    return true;
  }
  return false;
}

}  // namespace korrandel::editor
