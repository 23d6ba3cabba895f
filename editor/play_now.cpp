/*
 * Starts the game on a private copy of the set as it stands in the editor, saved or not. Play
 * writes the maps into a new temporary folder through SaveCopy, passes that folder and the chosen
 * stage as arguments, and hands the folder to PlayedGames. Failures go out through Says.
 */
#include "editor/play_now.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "desktop/whole_file.h"
#include "editor/editor_window.h"
#include "field/field.h"

namespace korrandel::editor {

PlayItNow::PlayItNow(QWidget* parent, QBoxLayout& into, const EditorWindow& shown, QTabBar& stages)
    : QObject(parent), window(shown) {
  auto* playRow = new QHBoxLayout;
  auto* play = new QPushButton(tr("&Play it now"), parent);
  play->setShortcut(QKeySequence(Qt::Key_F5));
  play->setToolTip(tr("Start the game on this set (F5)"));
  connect(play, &QPushButton::clicked, this, &PlayItNow::Play);
  playRow->addWidget(play, 1);
  playStage = new QSpinBox(parent);
  playStage->setObjectName(QStringLiteral("playStage"));
  // The box begins at 1 and follows each change of tab: index 2 sets stage 3. A stage chosen by
  // hand therefore lasts until the next change of tab.
  playStage->setRange(1, kStages);
  playStage->setPrefix(tr("at stage "));
  playStage->setToolTip(tr("The stage the game starts at"));
  playRow->addWidget(playStage);
  into.addLayout(playRow);
  playedGames = new PlayedGames(this);
  // The stage shown is the one to play, unless the author chooses another.
  connect(&stages, &QTabBar::currentChanged, playStage,
          [this](int index) { playStage->setValue(index + 1); });
}

bool PlayItNow::SaveCopy(const QString& to) {
  // A set that does not load is refused before any folder is made.
  if (!window.Loads() || !QDir().mkpath(to)) {
    return false;
  }
  for (int stage = 1; stage <= kStages; ++stage) {
    // Kept in a named string because the view handed to WriteWholeFile points into it.
    const std::string bytes = window.Set()[static_cast<std::size_t>(stage - 1)].Bytes();
    if (!WriteWholeFile(QDir(to).filePath(StageMapFileName(static_cast<std::int16_t>(stage))),
                        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())))) {
      return false;
    }
  }
  return true;
}

void PlayItNow::Play() {
  // A copy of its own for each game, kept until that game ends: the game
  // reads each stage's map as the stage begins.
  auto copy = std::make_unique<QTemporaryDir>();
  if (!copy->isValid() || !SaveCopy(copy->path())) {
    emit Says(tr("Cannot write the set to play"));
    return;
  }
  const QString game = !gameProgram.isEmpty()
                           ? gameProgram
                           : QDir(QCoreApplication::applicationDirPath()).filePath("korrandel");
  const QStringList arguments = {QStringLiteral("--maps"), copy->path(), QStringLiteral("--stage"),
                                 QString::number(playStage->value())};
  // The folder's ownership passes on here and `copy` is empty afterwards, so its path had to go
  // into `arguments` first.
  if (!playedGames->Start(game, arguments, std::move(copy))) {
    emit Says(tr("Cannot start %1").arg(game));
  }
}

}  // namespace korrandel::editor
