// The user's own sets, the ones the game plays with --set NAME, as things a
// person handles: the set open copied to a new name, renamed, or deleted
// (put aside into the data folder's deleted/, never erased); any set
// exported as one .korrandel file, and such a file imported as a new set of
// the user's. Each asks what it needs and says in the window when it
// cannot. The set itself, its folder and its changes stay the window's.
#pragma once

#include <QMenu>
#include <QObject>
#include <QString>

namespace korrandel::editor {

class EditorWindow;

class OwnSets : public QObject {
  Q_OBJECT

 public:
  // The sets acting on the set open in `window`.
  explicit OwnSets(EditorWindow& window);

  // Adds the sets' entries to the window's File menu, each enabled only
  // while the set open is one of the user's.
  void AddActions(QMenu& file);

  // The open set's name among the user's sets, or "" when it is not one.
  QString OwnSetName() const;
  // The open set as one of the user's sets: copied as saved to the new set
  // `name`, renamed, or put aside into the data folder's deleted/ (its
  // unsaved changes saved into it first), after which a new set begins.
  // False, said in the window, when the set open is not one of the user's,
  // or the sets folder refuses.
  bool DuplicateSet(const QString& name);
  bool RenameSet(const QString& name);
  bool DeleteSet();
  // The set as one file (records/set_file.h), named after the set; and such
  // a file taken in as a new set of the user's, under its name (or the name
  // and a number when that is taken), then opened. A file that is not a set
  // is refused, with what is wrong.
  bool Export(const QString& file);
  bool Import(const QString& file);

 private:
  // The questions of the menu's entries: a name, a file.
  void AskDuplicate();
  void AskRename();
  void ExportChosen();
  void ImportChosen();

  EditorWindow& window;
};

// Why the folder `path` takes no new file, in the author's words; "" when
// it may.
QString WhyNotWritable(const QString& path);

}  // namespace korrandel::editor
