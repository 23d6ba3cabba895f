// The stage editor's window: the three stages of a set, one at a time on the
// field as the game draws it after the stages before; a palette of the cell
// codes; strokes of a cell, a whole row or a whole column, mirrored across
// the field's middle when asked; undo and redo; the set opened from and
// saved to a folder in the game's own file format; and the verdict of the
// games while the author draws.
#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUndoStack>
#include <memory>
#include <optional>

#include "editor/grid_view.h"
#include "editor/mend_runner.h"
#include "editor/played_games.h"
#include "editor/stage_text.h"
#include "editor/verdict_runner.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace korrandel::editor {

class EditorWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `scratchFolder`: where the verdict's games read their maps. The window
  // begins on an empty set, judged once opened or drawn on.
  explicit EditorWindow(const QString& scratchFolder, QWidget* parent = nullptr);

  // Opens the set of `folder`. False, with the loader's message shown at
  // its line, when a map cannot be read; the set open stays.
  bool Open(const QString& folder);
  // Saves the set into `folder` (made when missing), each map replaced
  // whole or not at all. False, said in the status line, when it cannot.
  bool SaveTo(const QString& folder);
  // Saves the set as the user's own set `name`, which the game plays with
  // --set NAME: ~/.local/share/korrandel/sets/NAME/.
  bool SaveAsSet(const QString& name);

  // One stroke as an undoable step.
  void Draw(const Stroke& stroke);
  const StageTexts& Set() const { return set; }
  QUndoStack& Steps() { return steps; }
  VerdictRunner& Verdict() { return verdict; }
  // The loader's message for the last file that did not open, and its line.
  QString Problem() const { return problem->text(); }
  int ProblemLine() const { return problemLine; }

  // The mend (judge::MendSet) on the set, in the background: its progress
  // and its best layout so far shown as it goes, its answer offered as a
  // preview. The same button cancels it while it runs; a change of the set
  // cancels it too.
  void Mend();
  void CancelMend();
  // Whether a mend is running.
  bool Mending() const { return mender.Running(); }
  MendRunner& Mender() { return mender; }
  // The most games a mend may play before it gives up.
  void SetMendWork(long mostGames) { mendGames = mostGames; }
  // Shows `mended` as a preview over the set, its changed cells outlined;
  // TakeMend makes it one undo step, LeaveMend drops it.
  void OfferMend(const StageTexts& mended);
  void TakeMend();
  void LeaveMend();
  const std::optional<StageTexts>& Preview() const { return preview; }

  // "Play it now": the game on a copy of the set as it is, at the stage
  // chosen beside the button (the stage shown, unless another is chosen).
  void PlayNow();
  // The game PlayNow starts: korrandel beside the editor, unless set.
  void SetGameProgram(const QString& program) { gameProgram = program; }
  PlayedGames& Played() { return *playedGames; }

  // Puts `after` in place of the set: the undo steps' way in.
  void Replace(const StageTexts& after, int stage);

 private:
  void BuildWidgets();
  void ShowStage(int stage);
  void Touch(int col, int row, bool begun);
  void EndStroke();
  void ShowVerdict();
  void ShowProgress(int played, int needed);
  void ShowGameLeft();
  void ShowMendProgress(const judge::MendProgress& told);
  void MendEnded(const judge::MendResult& result);
  void ShowProblem(const QString& message, const QString& file);
  void OpenChosen();
  void Save();
  void SaveAs();
  void AskSetName();
  // Writes the set's maps into `to`, as they are.
  bool SaveCopy(const QString& to);

  StageTexts set;
  QString folder;
  QUndoStack steps;
  VerdictRunner verdict;
  std::optional<StageTexts> strokeBefore;  // the set as a drag began
  PlayedGames* playedGames = nullptr;
  QString gameProgram;  // the games of "Play it now", each on its copy
  std::optional<StageTexts> preview;
  MendRunner mender;
  long mendGames = judge::MendOptions{}.mostGames;
  std::optional<judge::StageMaps> mendBest;  // the best layout shown while mending
  QPushButton* mendButton = nullptr;
  QWidget* previewBar = nullptr;
  QLabel* previewText = nullptr;
  QPushButton* takeButton = nullptr;
  QPushButton* leaveButton = nullptr;

  QTabBar* stages = nullptr;
  GridView* grid = nullptr;
  QButtonGroup* palette = nullptr;
  QButtonGroup* reach = nullptr;
  QCheckBox* mirror = nullptr;
  QLabel* summary = nullptr;
  QProgressBar* progress = nullptr;
  QLabel* tie = nullptr;
  QLabel* why = nullptr;  // the chosen group's moment in words
  QTreeWidget* games = nullptr;
  QSpinBox* playStage = nullptr;  // the stage "Play it now" starts at
  QLabel* problem = nullptr;
  QPlainTextEdit* fileText = nullptr;
  int problemLine = 0;
};

// The verdict's words for one game, in the language shown: its name in the
// list (the player's speeds and lateness); its result; the tie that made it
// lose, as judge::DescribeTie tells it ("" for none).
QString GameName(const judge::Job& job);
QString GameResult(const GameVerdict& game);
QString TieText(const GameVerdict& game);
// A group of lost games (judge::LostGroup): its name in the list (the stage
// and the speeds), its result with the reaction times it is lost at, and its
// moment in words.
QString GroupName(const judge::LostGroup& group);
QString GroupResult(const judge::LostGroup& group, const GameVerdict& first);
QString MomentText(const judge::LostGroup& group);
// A mend's progress and its end, in words.
QString MendProgressText(const judge::MendProgress& progress);
QString MendEndText(const judge::MendResult& result);

}  // namespace korrandel::editor
