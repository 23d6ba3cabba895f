/*
 * Lists the stage sets found on disk in a combo box and makes the chosen one's folder the working
 * folder. The box's items and `folders` run in parallel, so both must grow and shrink together.
 * Entry 0 is the working folder at construction and stays; Fill rebuilds the others.
 */
#include "window/set_choice.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <utility>

namespace korrandel {

namespace {

// Refills the box each time it opens, so that a set the editor just saved is
// there.
class FillOnShow : public QObject {
 public:
  FillOnShow(QObject* parent, std::function<void()> fill) : QObject(parent), refill(fill) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      refill();
    }
    // False lets the panel still receive the event.
    return false;
  }

 private:
  std::function<void()> refill;
};

}  // namespace

SetChoice::SetChoice(QWidget* panel, QRect where, std::function<QStringList()> placesOfSets)
    : QObject(panel), box(new QComboBox(panel)), places(std::move(placesOfSets)) {
  box->setObjectName(QStringLiteral("SetChoice"));
  box->setGeometry(where);
  box->setToolTip(QCoreApplication::translate("SetChoice", "The stage set to play"));
  folders.push_back(QDir::currentPath());
  box->addItem(QCoreApplication::translate("SetChoice", "these maps"));
  Fill();
  connect(box, &QComboBox::activated, this, &SetChoice::Choose);
  panel->installEventFilter(new FillOnShow(this, [this] { Fill(); }));
}

void SetChoice::Fill() {
  // Remembered by folder, not by index, since sets added or removed shift the indexes.
  const QString chosen = folders.value(box->currentIndex());
  while (box->count() > 1) {
    box->removeItem(box->count() - 1);
  }
  folders = folders.mid(0, 1);
  for (const QString& place : places()) {
    const QDir sets(place);
    for (const QString& name : sets.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      // A set of the user's hides the game's own of the same name, as for
      // --set NAME.
      if (QFileInfo::exists(sets.filePath(name) + QStringLiteral("/men1.map")) &&
          box->findText(name, Qt::MatchExactly) < 1) {
        // findText gives -1 for a new name and 0 for the fixed first entry, which is no set's
        // name; 1 or more means an earlier place already offered it.
        box->addItem(name);
        folders.push_back(sets.filePath(name));
      }
    }
  }
  // A chosen folder no longer listed gives -1, which becomes entry 0.
  box->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, folders.indexOf(chosen))));
}

void SetChoice::Choose(int index) {
  if (index >= 0 && index < folders.size()) {
    box->setCurrentIndex(index);
    QDir::setCurrent(folders[index]);
  }
}

}  // namespace korrandel
