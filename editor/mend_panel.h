// The mend beside the verdict: "Mend it for me" searches, in the
// background, for the fewest changed cells that make every game of the set
// pass (judge::MendSet); its progress goes to the status line and its best
// layout so far is shown over the field, outlined in green. Its answer is a
// preview the author takes, as one undo step, or leaves. The same button
// cancels the mend while it runs.
#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <optional>

#include "editor/mend_runner.h"
#include "editor/stage_text.h"
#include "judge/mend.h"

namespace korrandel::editor {

class MendPanel : public QObject {
  Q_OBJECT

 public:
  // Its button and preview on `parent`, added to `into`; it mends `set`, the
  // window's set as it stands.
  MendPanel(QWidget* parent, QBoxLayout& into, const StageTexts& shown);

  // Begins the mend of the set, which loads, unless one runs.
  void Mend();
  void Cancel();
  bool Mending() const { return mender.Running(); }
  MendRunner& Mender() { return mender; }
  // The most games a mend may play before it gives up.
  void SetWork(long mostGames) { mendGames = mostGames; }
  // Shows `mended` as a preview over the set; Take sends it on as Taken,
  // Leave drops it.
  void Offer(const StageTexts& mended);
  void Take();
  void Leave();
  const std::optional<StageTexts>& Preview() const { return preview; }

 signals:
  // The button pressed while no mend runs.
  void MendAsked();
  // The preview shown changed, or went.
  void PreviewChanged();
  // The author took the preview `mended`.
  void Taken(const StageTexts& mended);
  // Words for the status line: how the mend goes, how it ended.
  void Says(const QString& text);

 private:
  void ShowProgress(const judge::MendProgress& told);
  void Ended(const judge::MendResult& result);

  const StageTexts& set;
  std::optional<StageTexts> preview;
  MendRunner mender;
  long mendGames = judge::MendOptions{}.mostGames;
  std::optional<judge::StageMaps> mendBest;  // the best layout shown while mending
  QPushButton* mendButton = nullptr;
  QWidget* previewBar = nullptr;
  QLabel* previewText = nullptr;
  QPushButton* takeButton = nullptr;
  QPushButton* leaveButton = nullptr;
};

// A mend's progress and its end, in words.
QString MendProgressText(const judge::MendProgress& progress);
QString MendEndText(const judge::MendResult& result);

}  // namespace korrandel::editor
