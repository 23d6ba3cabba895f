/*
 * Offers stage sets in a combo box whose entry at each index stands for the element of `sets` at
 * the same index. Entry 0 is the set given at construction and outlasts every refill; the rest are
 * read from the folders again whenever the panel shows. A player's pick goes through Choose to the
 * callback.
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
    // False lets the panel handle its own show event as usual.
    return false;
  }

 private:
  std::function<void()> refill;
};

}  // namespace

SetChoice::SetChoice(QWidget* panel, QRect where, StageSet first,
                     std::function<QStringList()> placesOfSets,
                     std::function<void(StageSet)> chosen)
    : QObject(panel),
      box(new QComboBox(panel)),
      places(std::move(placesOfSets)),
      choose(std::move(chosen)) {
  box->setObjectName(QStringLiteral("SetChoice"));
  box->setGeometry(where);
  box->setToolTip(QCoreApplication::translate("SetChoice", "The stage set to play"));
  sets.push_back(std::move(first));
  box->addItem(QCoreApplication::translate("SetChoice", "these maps"));
  Fill();
  // `activated` comes only from the user, so the setCurrentIndex calls in Fill and Choose do not
  // call back here.
  connect(box, &QComboBox::activated, this, &SetChoice::Choose);
  panel->installEventFilter(new FillOnShow(this, [this] { Fill(); }));
}

void SetChoice::Fill() {
  const int at = box->currentIndex();
  // Copied before the lists are cut down, as its index may mean another set afterwards.
  const StageSet chosen = at >= 0 && at < static_cast<int>(sets.size())
                              ? sets[static_cast<std::size_t>(at)]
                              : sets.front();
  while (box->count() > 1) {
    box->removeItem(box->count() - 1);
  }
  sets.resize(1);
  for (const QString& place : places()) {
    const QDir folder(place);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      // A set of the user's hides the game's own of the same name, as for
      // --set NAME.
      if (QFileInfo::exists(folder.filePath(name) + QStringLiteral("/men1.map")) &&
          box->findText(name, Qt::MatchExactly) < 1) {
        // findText gives -1 for a new name and 0 for the first entry's label, which is no folder
        // name; 1 or more is a set already listed.
        box->addItem(name);
        sets.push_back({name.toStdString(), folder.filePath(name).toStdString()});
      }
    }
  }
  const auto found = std::find(sets.begin(), sets.end(), chosen);
  box->setCurrentIndex(found == sets.end() ? 0 : static_cast<int>(found - sets.begin()));
}

void SetChoice::Choose(int index) {
  if (index >= 0 && index < static_cast<int>(sets.size())) {
    box->setCurrentIndex(index);
    choose(sets[static_cast<std::size_t>(index)]);
  }
}

}  // namespace korrandel
