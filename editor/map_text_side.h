// The map of the stage shown, as text, beside the field: above it, the
// game's loader's message for the first map of the set that does not load;
// in it, where the loader stops in the stage shown, marked. The text and
// its undo steps are the window's; this shows them.
#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "editor/map_text_panel.h"
#include "editor/stage_text.h"

namespace korrandel::editor {

class MapTextSide : public QObject {
  Q_OBJECT

 public:
  // Its message and text panel on `parent`, added to `into`.
  MapTextSide(QWidget* parent, QBoxLayout& into);

  // The loaders' words on the set's maps (none for a map that loads), with
  // the stage shown; `toCursor` moves the text's cursor to where the
  // loader stops.
  void ShowProblems(const std::array<std::optional<MapProblem>, kStages>& problems, int stage,
                    bool toCursor);
  MapTextPanel& Text() { return *mapText; }
  // The loader's message for the first map that does not load, and where
  // it stopped (from 1); "" and 0 when all load.
  QString Problem() const { return problem->text(); }
  int ProblemLine() const { return problemLine; }
  int ProblemColumn() const { return problemColumn; }

 private:
  QLabel* problem = nullptr;
  MapTextPanel* mapText = nullptr;
  int problemLine = 0;
  int problemColumn = 0;
};

}  // namespace korrandel::editor
