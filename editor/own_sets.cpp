/*
 * Copies, renames, puts aside, exports and imports stage sets for the File menu. The entries that
 * need a name or a file ask for it and hand it to the public methods, which make their own checks.
 * The window holds the open set's folder, from which OwnSetName tells whether the set is the
 * user's. In the methods that change folders, a failed step leaves its reason in `why`, which
 * stops the later steps and ends up in one message.
 */
#include "editor/own_sets.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QStatusBar>

#include "desktop/data_folder.h"
#include "desktop/stage_sets.h"
#include "desktop/whole_file.h"
#include "editor/editor_window.h"
#include "field/field.h"
#include "records/set_file.h"

namespace korrandel::editor {

namespace {

QByteArrayView View(const std::string& bytes) {
  return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A free name in `folder` for `name`: itself, else with " 2", " 3" and on.
QString FreeName(const QDir& folder, const QString& name) {
  QString free = name;
  // With Maze and Maze 2 in the folder, number 2 gives Maze 2, which exists, and number 3 gives
  // Maze 3, which is returned.
  for (int number = 2; QFileInfo::exists(folder.filePath(free)); ++number) {
    free = QStringLiteral("%1 %2").arg(name).arg(number);
  }
  return free;
}

}  // namespace

QString WhyNotWritable(const QString& path) {
  const QFileInfo folder(path);
  // A folder that does not exist yet gives no reason: mkpath makes it later, together with the
  // set's own folder.
  if (folder.exists() && !folder.isWritable()) {
    return OwnSets::tr("the folder %1 may not be written to").arg(QDir::toNativeSeparators(path));
  }
  return {};
}

OwnSets::OwnSets(EditorWindow& shown) : window(shown) {}

void OwnSets::AddActions(QMenu& file) {
  file.addSeparator();
  QAction* duplicate = file.addAction(tr("&Duplicate set…"), this, &OwnSets::AskDuplicate);
  QAction* rename = file.addAction(tr("&Rename set…"), this, &OwnSets::AskRename);
  QAction* remove = file.addAction(tr("De&lete set"), this, &OwnSets::DeleteSet);
  file.addSeparator();
  file.addAction(tr("E&xport set…"), this, &OwnSets::ExportChosen);
  file.addAction(tr("&Import set…"), this, &OwnSets::ImportChosen);
  // Worked out anew each time the menu opens, as the open set and the folder's permissions may
  // have changed. An unwritable folder does not disable the three entries: it shows in their
  // status tip, and the methods refuse with the same reason.
  connect(&file, &QMenu::aboutToShow, this, [this, duplicate, rename, remove] {
    const bool mine = !OwnSetName().isEmpty();
    const QString why = WhyNotWritable(UserStageSetsFolder());
    for (QAction* action : {duplicate, rename, remove}) {
      action->setEnabled(mine);
      action->setStatusTip(!mine           ? tr("The set open is not one of your sets to play")
                           : why.isEmpty() ? QString()
                                           : tr("Your sets cannot change: %1").arg(why));
    }
  });
}

QString OwnSets::OwnSetName() const {
  if (window.Folder().isEmpty()) {
    return {};
  }
  // Both paths are made canonical, so a sets folder reached through a link still matches. Only a
  // direct child counts: in sets/Maze/old the parent is sets/Maze, which gives an empty name. The
  // canonical path of a missing folder is empty, hence the test that `sets` is not.
  const QFileInfo open(window.Folder());
  const QString sets = QFileInfo(UserStageSetsFolder()).canonicalFilePath();
  return !sets.isEmpty() && QFileInfo(open.canonicalFilePath()).absolutePath() == sets
             ? open.fileName()
             : QString();
}

bool OwnSets::DuplicateSet(const QString& name) {
  const QString own = OwnSetName();
  if (own.isEmpty()) {
    window.Tell(
        tr("Only a set of your own sets folder can be copied; save it as a set to play first"));
    return false;
  }
  if (!IsSetName(name.toStdString())) {
    window.Tell(tr("A set's name has no / and does not begin with a dot"));
    return false;
  }
  const QDir sets(UserStageSetsFolder());
  if (QFileInfo::exists(sets.filePath(name))) {
    window.Tell(tr("There is a set named %1 already").arg(name));
    return false;
  }
  QString why = WhyNotWritable(sets.path());
  if (why.isEmpty() && !sets.mkpath(name)) {
    why = tr("the folder %1 cannot be made").arg(QDir::toNativeSeparators(sets.filePath(name)));
  }
  for (int stage = 1; why.isEmpty() && stage <= kStages; ++stage) {
    const QString map = QString::fromLatin1(StageMapFileName(static_cast<std::int16_t>(stage)));
    QFile in(QDir(window.Folder()).filePath(map));
    // A map the original lacks is left out of the copy too, and is no error.
    if (!in.exists()) {
      continue;
    }
    if (!in.open(QIODevice::ReadOnly)) {
      why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(in.fileName()), in.errorString());
      break;
    }
    // A reason put into `why` ends the loop through its condition, so the return value is not
    // needed.
    WriteWholeFile(QDir(sets.filePath(name)).filePath(map), in.readAll(), &why);
  }
  if (!why.isEmpty()) {
    window.Tell(tr("Cannot copy the set %1 to %2: %3").arg(own, name, why));
    return false;
  }
  window.statusBar()->showMessage(tr("The set %1 is copied to %2").arg(own, name));
  return true;
}

bool OwnSets::RenameSet(const QString& name) {
  const QString own = OwnSetName();
  if (own.isEmpty()) {
    window.Tell(tr("Only a set of your own sets folder can be renamed"));
    return false;
  }
  if (!IsSetName(name.toStdString())) {
    window.Tell(tr("A set's name has no / and does not begin with a dot"));
    return false;
  }
  const QDir sets(UserStageSetsFolder());
  QString why = WhyNotWritable(sets.path());
  // The set's present name is refused as well, since its own folder exists: renaming Maze to Maze
  // ends here.
  if (why.isEmpty() && QFileInfo::exists(sets.filePath(name))) {
    why = tr("there is a set named %1 already").arg(name);
  }
  if (why.isEmpty() && !QDir().rename(window.Folder(), sets.filePath(name))) {
    why = tr("the folder %1 cannot be renamed").arg(QDir::toNativeSeparators(window.Folder()));
  }
  if (!why.isEmpty()) {
    window.Tell(tr("Cannot rename the set %1: %2").arg(own, why));
    return false;
  }
  // The window still holds the old path, which no longer exists, and OwnSetName works from it.
  window.MovedTo(sets.filePath(name));
  window.statusBar()->showMessage(tr("The set %1 is now named %2").arg(own, name));
  return true;
}

// The order is to ask, save, then move. Cancelling or a failed save ends it with the folder still
// in place, and a failed move leaves the set open with its changes already saved.
bool OwnSets::DeleteSet() {
  const QString own = OwnSetName();
  if (own.isEmpty()) {
    window.Tell(tr("Only a set of your own sets folder can be deleted"));
    return false;
  }
  const QDir deleted(QDir(DataFolder()).filePath(QStringLiteral("deleted")));
  if (window.Ask(QMessageBox::Question,
                 tr("Delete the set %1? It is kept in %2, from where it can be taken back.")
                     .arg(own, QDir::toNativeSeparators(deleted.path())),
                 QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes) {
    return false;
  }
  // Its changes go with it.
  if (window.Unsaved() && !window.SaveTo(window.Folder())) {
    return false;
  }
  QString why = WhyNotWritable(UserStageSetsFolder());
  if (why.isEmpty() && !deleted.mkpath(QStringLiteral("."))) {
    why = tr("the folder %1 cannot be made").arg(QDir::toNativeSeparators(deleted.path()));
  }
  // FreeName keeps the sets deleted earlier: when deleted/ holds a Maze already, a second one goes
  // in as Maze 2.
  if (why.isEmpty() && !QDir().rename(window.Folder(), deleted.filePath(FreeName(deleted, own)))) {
    why = tr("the folder %1 cannot be moved").arg(QDir::toNativeSeparators(window.Folder()));
  }
  if (!why.isEmpty()) {
    window.Tell(tr("Cannot delete the set %1: %2").arg(own, why));
    return false;
  }
  window.MovedTo({});
  window.NewSet();
  window.statusBar()->showMessage(tr("The set %1 is deleted; it is kept in %2")
                                      .arg(own, QDir::toNativeSeparators(deleted.path())));
  return true;
}

bool OwnSets::Export(const QString& file) {
  // The name written into the file is the folder's, else the chosen file's up to its last dot,
  // else a fixed word. A folder .maze exported to my.level.korrandel gives my.level.
  QString name = QFileInfo(window.Folder()).fileName();
  if (!IsSetName(name.toStdString())) {
    name = QFileInfo(file).completeBaseName();
  }
  if (!IsSetName(name.toStdString())) {
    name = tr("set");
  }
  QString why;
  // The maps come from the window, not from disk, so a set without a folder can be exported too.
  // The view copies nothing; the bytes it points into live until the whole condition is evaluated.
  if (!WriteWholeFile(file, View(SetFileBytes({name.toStdString(), window.Maps()})), &why)) {
    window.Tell(tr("Cannot export the set to %1: %2").arg(QDir::toNativeSeparators(file), why));
    return false;
  }
  window.statusBar()->showMessage(
      tr("The set %1 is exported to %2").arg(name, QDir::toNativeSeparators(file)));
  return true;
}

namespace {

// Why a file is not a stage set, in the author's words.
QString SetFileWhy(const SetFileError& error) {
  const QString map =
      QString::fromLatin1(StageMapFileName(static_cast<std::int16_t>(error.Stage())));
  // Each problem needs a non-empty answer here: Import takes an empty one as success and would go
  // on with a set it never read.
  switch (error.Problem()) {
    case SetFileProblem::NotASet:
      return OwnSets::tr("it is not a stage set exported by the editor");
    case SetFileProblem::NewerVersion:
      return OwnSets::tr("it is a stage set of a newer editor");
    case SetFileProblem::BadName:
      return OwnSets::tr("its second line does not name the set");
    case SetFileProblem::MissingMap:
      return OwnSets::tr("the line that begins %1 is missing").arg(map);
    case SetFileProblem::BadLength:
      return OwnSets::tr("the length given for %1 is wrong").arg(map);
    case SetFileProblem::Truncated:
      return OwnSets::tr("it ends inside %1").arg(map);
    case SetFileProblem::TrailingBytes:
      return OwnSets::tr("it goes on after its last map");
  }
  return {};
}

}  // namespace

// Reads and checks the whole file first, then asks the window, then writes, so a file that is
// refused leaves the disk and the open set alone.
bool OwnSets::Import(const QString& file) {
  QFile in(file);
  QString why;
  SetFile taken;
  // The size is tested before readAll, so that a huge file is not taken into memory; one of
  // exactly the limit is still read.
  constexpr auto kLargest = static_cast<qint64>(kSetFileLimit);
  if (!in.open(QIODevice::ReadOnly)) {
    why = in.errorString();
  } else if (in.size() > kLargest) {
    why = tr("it is far too large for a stage set");
  } else {
    try {
      taken = ReadSetFile(in.readAll().toStdString());
    } catch (const SetFileError& error) {
      why = SetFileWhy(error);
    }
  }
  if (!why.isEmpty()) {
    window.Tell(tr("Cannot import %1: %2").arg(QDir::toNativeSeparators(file), why));
    return false;
  }
  if (!window.MayLeave()) {
    return false;
  }
  const QDir sets(UserStageSetsFolder());
  const QString name = FreeName(sets, QString::fromStdString(taken.name));
  const QString to = sets.filePath(name);
  why = WhyNotWritable(sets.path());
  if (why.isEmpty() && !sets.mkpath(name)) {
    why = tr("the folder %1 cannot be made").arg(QDir::toNativeSeparators(to));
  }
  // Stages count from 1 and the taken maps from 0, so stage 3 writes maps[2]. Unlike in
  // DuplicateSet no stage is skipped, and the first failure ends the loop.
  for (int stage = 1; why.isEmpty() && stage <= kStages; ++stage) {
    WriteWholeFile(
        QDir(to).filePath(QString::fromLatin1(StageMapFileName(static_cast<std::int16_t>(stage)))),
        View(taken.maps[static_cast<std::size_t>(stage - 1)]), &why);
  }
  if (!why.isEmpty()) {
    window.Tell(tr("Cannot import %1: %2").arg(QDir::toNativeSeparators(file), why));
    return false;
  }
  // Opened only once every map is written, so a failed import leaves the window on the set it had.
  window.Open(to);
  window.statusBar()->showMessage(tr("Imported as the set %1").arg(name));
  return true;
}

void OwnSets::AskDuplicate() {
  bool given = false;
  const QString own = OwnSetName();
  // The name offered is already free: for Maze, whose own folder exists, it is Maze 2 or the next
  // number not taken. Spaces round the answer are cut before DuplicateSet judges it.
  const QString name =
      QInputDialog::getText(&window, tr("Copy the set"), tr("The copy's name:"), QLineEdit::Normal,
                            FreeName(QDir(UserStageSetsFolder()), own), &given);
  if (given) {
    DuplicateSet(name.trimmed());
  }
}

void OwnSets::AskRename() {
  bool given = false;
  const QString name =
      QInputDialog::getText(&window, tr("Rename the set"), tr("The set's new name:"),
                            QLineEdit::Normal, OwnSetName(), &given);
  if (given) {
    RenameSet(name.trimmed());
  }
}

void OwnSets::ExportChosen() {
  const QString name = QFileInfo(window.Folder()).fileName();
  const QString chosen = QFileDialog::getSaveFileName(
      &window, tr("Export the set"),
      QDir::home().filePath((name.isEmpty() ? tr("set") : name) + QStringLiteral(".korrandel")),
      tr("Korrandel stage sets (*.korrandel);;All files (*)"));
  if (!chosen.isEmpty()) {
    Export(chosen);
  }
}

void OwnSets::ImportChosen() {
  const QString chosen =
      QFileDialog::getOpenFileName(&window, tr("Import a set"), QDir::homePath(),
                                   tr("Korrandel stage sets (*.korrandel);;All files (*)"));
  // Cancelling gives an empty name. Import judges a file by its content, not its suffix.
  if (!chosen.isEmpty()) {
    Import(chosen);
  }
}

}  // namespace korrandel::editor
