#include "window/sets_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "desktop/stage_sets.h"

namespace korrandel {

SetsMenu::SetsMenu(QMenuBar& bar, StageSet firstSet, std::function<QStringList()> placesOfSets,
                   std::function<StageSet()> setPlayed, std::function<void(StageSet)> chosen)
    : QObject(&bar),
      menu(bar.addMenu(tr("面"))),
      items(new QActionGroup(this)),
      first(std::move(firstSet)),
      places(std::move(placesOfSets)),
      played(std::move(setPlayed)),
      choose(std::move(chosen)) {
  menu->setObjectName(QStringLiteral("setsMenu"));
  items->setExclusive(true);
  // Refilled as it opens, so that a set the editor has just saved is there.
  connect(menu, &QMenu::aboutToShow, this, &SetsMenu::Fill);
  Fill();
}

void SetsMenu::Fill() {
  for (QAction* item : items->actions()) {
    items->removeAction(item);
    delete item;
  }
  menu->clear();
  sets.clear();
  // Each item named for the keys' tests: the maps started on, or the set.
  const auto offer = [this](const QString& name, const QString& text, StageSet set) {
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    item->setCheckable(true);
    items->addAction(item);
    connect(item, &QAction::triggered, this, [this, set] { choose(set); });
    sets.push_back(std::move(set));
  };
  QStringList names;
  std::vector<StageSet> named;
  for (const QString& place : places()) {
    const QDir folder(place);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      // A set of the user's hides the game's own of the same name, as for
      // --set NAME.
      if (QFileInfo::exists(folder.filePath(name) + QStringLiteral("/men1.map")) &&
          !names.contains(name)) {
        names.push_back(name);
        named.push_back({name.toStdString(), folder.filePath(name).toStdString()});
      }
    }
  }
  // The maps the game was started on: the folder given, the working
  // folder's or the game's own; a set given by its name is that set.
  const qsizetype firstNamed =
      first.name.empty() ? -1 : names.indexOf(QString::fromStdString(first.name));
  if (firstNamed >= 0) {
    named[static_cast<std::size_t>(firstNamed)] = first;
  } else {
    const QString folder =
        first.folder.empty() ? QDir::currentPath() : QString::fromStdString(first.folder.string());
    offer(QStringLiteral("startedMaps"),
          first.name.empty() ? StageSetTitle(StageSetOfFolder(folder))
                             : QString::fromStdString(first.name),
          first);
    if (!named.empty()) {
      menu->addSeparator();
    }
  }
  for (std::size_t i = 0; i < named.size(); ++i) {
    const QString& name = names[static_cast<qsizetype>(i)];
    offer(QStringLiteral("set ") + name, name, named[i]);
  }
  const StageSet now = played();
  const QList<QAction*> offered = items->actions();
  for (std::size_t at = 0; at < sets.size(); ++at) {
    offered[static_cast<qsizetype>(at)]->setChecked(sets[at] == now);
  }
}

}  // namespace korrandel
