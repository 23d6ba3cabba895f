/*
 * Puts a message label above the map's text panel and fills both from the loader's findings. The
 * message and the text's mark are chosen separately, so they can concern different maps.
 */
#include "editor/map_text_side.h"

namespace korrandel::editor {

MapTextSide::MapTextSide(QWidget* parent, QBoxLayout& into) : QObject(parent) {
  problem = new QLabel(parent);
  problem->setWordWrap(true);
  problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
  into.addWidget(problem);
  mapText = new MapTextPanel(parent);
  mapText->setToolTip(
      tr("The map's text: ←↓ marks a line end CR LF, ↓ a line feed the game "
         "reads as a character of the line; Enter ends a line with CR LF"));
  into.addWidget(mapText, 1);
}

// `stage` counts from 0. If the maps at 2 and 5 fail while 5 is shown, the label and the stored
// position tell of 2, and the mark in the text is that of 5.
void MapTextSide::ShowProblems(const std::array<std::optional<MapProblem>, kStages>& problems,
                               int stage, bool toCursor) {
  problem->clear();
  problemLine = 0;
  problemColumn = 0;
  for (int at = 0; at < kStages; ++at) {
    const std::optional<MapProblem>& found = problems[static_cast<std::size_t>(at)];
    if (found) {
      problem->setText(QString::fromStdString(found->message));
      problemLine = found->line;
      problemColumn = found->column;
      break;
    }
  }
  const std::optional<MapProblem>& shown = problems[static_cast<std::size_t>(stage)];
  if (shown) {
    mapText->MarkAt(shown->line, shown->column, toCursor);
  } else {
    mapText->MarkAt(0, 0, false);
  }
}

}  // namespace korrandel::editor
