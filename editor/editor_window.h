// The stage editor's window: the three stages of a set, one at a time on the
// field as the game draws it after the stages before, and as its map's text
// beside it, one document with one undo stack; a palette of the cell codes;
// strokes of a cell, a whole row or a whole column, mirrored across the
// field's middle when asked; the set opened from and saved to a folder in
// the game's own file format, with the questions before changes would go
// or a set that fails is saved. The window keeps the document (the maps,
// the set as the game plays it, its folder, the undo steps) and wires the
// features around it, each a class of its own: the verdict's list
// (verdict_list.h), the mend (mend_panel.h), the map's text (map_text_side.h),
// the autosave (autosave.h), the user's own sets (own_sets.h) and "Play it
// now" (play_now.h).
#pragma once

#include <QButtonGroup>
#include <QMainWindow>
#include <QMessageBox>
#include <QTabBar>
#include <QUndoStack>
#include <array>
#include <optional>
#include <string>

#include "editor/asking.h"
#include "editor/autosave.h"
#include "editor/grid_view.h"
#include "editor/map_text_panel.h"
#include "editor/map_text_side.h"
#include "editor/mend_panel.h"
#include "editor/own_sets.h"
#include "editor/play_now.h"
#include "editor/played_games.h"
#include "editor/stage_text.h"
#include "editor/verdict_list.h"
#include "editor/verdict_runner.h"

class QCheckBox;

namespace korrandel::editor {

// The bytes of a set's three maps, men1.map to men3.map: the document the
// grid and the text panel show.
using StageMaps = std::array<std::string, kStages>;
StageMaps MapsOf(const StageTexts& set);

class EditorWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `scratchFolder`: where the verdict's games read their maps. The window
  // begins on an empty set, judged once opened or drawn on.
  explicit EditorWindow(const QString& scratchFolder, QWidget* parent = nullptr);

  // Opens the set of `folder` in place of the one open, asking first about
  // unsaved changes (false when the author keeps them). A map the game's
  // loader cannot read opens as its text, with the loader's message at its
  // line, and the grid stays empty until the text loads: false then too.
  bool Open(const QString& folder);
  // Begins a new set of empty stages, in no folder yet; asks first about
  // unsaved changes.
  bool NewSet();
  // Saves the set into `folder` (made when missing), each map replaced
  // whole or not at all; a set whose games do not all pass, or whose maps
  // do not load, asks first. False, said in the window, when it cannot.
  bool SaveTo(const QString& folder);
  // Saves the set as the user's own set `name`, which the game plays with
  // --set NAME: ~/.local/share/korrandel/sets/NAME/. Another set of that
  // name is replaced only when the author says so.
  bool SaveAsSet(const QString& name);

  // The open set as one of the user's sets, and a set as one file: see
  // editor/own_sets.h.
  bool DuplicateSet(const QString& name);
  bool RenameSet(const QString& name);
  bool DeleteSet();
  bool Export(const QString& file);
  bool Import(const QString& file);

  // The autosave: after each change, once the author pauses, the set as it
  // is goes into `folder` (one file per editor running), and goes again
  // once saved or closed. OfferAutosave offers, one by one, what an editor
  // that ended without closing left there; true when one was taken.
  void EnableAutosave(const QString& folder);
  bool OfferAutosave();
  // Writes the autosave at once, unless the set is saved.
  void Autosave();
  // The window was destroyed by another program: the drawing kept in the
  // autosave, the editor ends.
  void WindowGone();

  // How the window asks the author (editor/asking.h). Tests answer for the
  // author. A failure is told in a box that waits for no answer, and in the
  // status line.
  void SetAsking(Asking asking) { ask = std::move(asking); }
  QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons buttons) {
    return ask(icon, text, buttons);
  }
  void Tell(const QString& text);
  // Asks about unsaved changes before they would go: true to go on.
  bool MayLeave();
  // The set's folder moved, as the user's sets rename it or put it aside
  // ("" for none).
  void MovedTo(const QString& to) { folder = to; }

  // One stroke as an undoable step.
  void Draw(const Stroke& stroke);
  // The text of a stage's map edited: one undoable step, the grid following
  // as soon as the text loads.
  void EditText(int stage, const std::string& bytes);
  // Every line end of the shown stage's map made CR LF, as one step.
  void EndLinesWithCrLf();
  // The set as the game plays it; empty stages while a map does not load.
  const StageTexts& Set() const { return set; }
  // The maps' bytes as the author has them.
  const StageMaps& Maps() const { return maps; }
  // Whether all three maps load.
  bool Loads() const;
  // Whether the set differs from the one saved.
  bool Unsaved() const { return !steps.isClean(); }
  const QString& Folder() const { return folder; }
  QUndoStack& Steps() { return steps; }
  VerdictRunner& Verdict() { return verdict; }
  MapTextPanel& Text() { return textSide->Text(); }
  GridView& Grid() { return *grid; }
  int StageShown() const { return stages->currentIndex(); }
  void ShowStageTab(int stage) { stages->setCurrentIndex(stage); }
  // The loader's message for the first map that does not load, and where
  // it stopped (from 1); "" and 0 when all load.
  QString Problem() const { return textSide->Problem(); }
  int ProblemLine() const { return textSide->ProblemLine(); }
  int ProblemColumn() const { return textSide->ProblemColumn(); }

  // The mend (judge::MendSet) on the set, in the background: its progress
  // and its best layout so far shown as it goes, its answer offered as a
  // preview. The same button cancels it while it runs; a change of the set
  // cancels it too.
  void Mend();
  void CancelMend();
  // Whether a mend is running.
  bool Mending() const { return mendPanel->Mending(); }
  MendRunner& Mender() { return mendPanel->Mender(); }
  // The most games a mend may play before it gives up.
  void SetMendWork(long mostGames) { mendPanel->SetWork(mostGames); }
  // Shows `mended` as a preview over the set, its changed cells outlined;
  // TakeMend makes it one undo step, LeaveMend drops it.
  void OfferMend(const StageTexts& mended) { mendPanel->Offer(mended); }
  void TakeMend() { mendPanel->Take(); }
  void LeaveMend() { mendPanel->Leave(); }
  const std::optional<StageTexts>& Preview() const { return mendPanel->Preview(); }

  // "Play it now": the game on a copy of the set as it is, at the stage
  // chosen beside the button (the stage shown, unless another is chosen).
  void PlayNow();
  // The game PlayNow starts: korrandel beside the editor, unless set.
  void SetGameProgram(const QString& program) { playItNow->SetGameProgram(program); }
  PlayedGames& Played() { return playItNow->Played(); }

  // Puts `after` in place of the set: the undo steps' way in.
  void Replace(const StageTexts& after, int stage);
  void Replace(const StageMaps& after, int stage);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWidgets();
  void ShowStage(int stage);
  void Touch(int col, int row, bool begun);
  void EndStroke();
  void ShowProblem(bool toCursor);
  // True when the author lets a set that fails be saved.
  bool MaySave();
  void Adopt(StageMaps after, int stage);
  void DropAutosave();
  void OpenChosen();
  void Save();
  void SaveAs();
  void AskSetName();

  StageMaps maps;
  StageTexts set;
  std::array<std::optional<MapProblem>, kStages> problems;
  QString folder;
  Asking ask;
  editor::Autosave autosave;
  QUndoStack steps;
  VerdictRunner verdict;
  std::optional<StageTexts> strokeBefore;  // the set as a drag began
  OwnSets ownSets;
  PlayItNow* playItNow = nullptr;
  MendPanel* mendPanel = nullptr;

  QTabBar* stages = nullptr;
  GridView* grid = nullptr;
  QButtonGroup* palette = nullptr;
  QButtonGroup* reach = nullptr;
  QCheckBox* mirror = nullptr;
  VerdictList* verdictList = nullptr;
  MapTextSide* textSide = nullptr;
};

}  // namespace korrandel::editor
