/*
 * Runs the mend's button, preview and status words around a MendRunner. Mend drops the old preview
 * and starts the runner; ShowProgress then shows each new best layout without buttons, and Ended
 * brings the buttons back and either offers the result or clears the preview. Take and Leave both
 * empty the preview, and Take also sends it on as Taken. The panel changes no set itself: it reads
 * the window's set through a reference, which must outlive it.
 */
#include "editor/mend_panel.h"

#include <QHBoxLayout>
#include <QThread>

namespace korrandel::editor {

QString MendProgressText(const judge::MendProgress& progress) {
  // tr fills %n with the count of changed cells and picks the plural form by it; the arg calls
  // then fill %1 to %6 in order.
  return MendPanel::tr(
             "Mending: %1 games judged; trying %2 changed cells (%3 of %4 layouts); the best "
             "so far wins %5 of the %6 groups of lost games, with %n cells changed.",
             nullptr, progress.bestChanged)
      .arg(progress.games)
      .arg(progress.changes)
      .arg(progress.judgedOfCount)
      .arg(progress.ofCount)
      .arg(progress.bestWins)
      .arg(progress.lost);
}

QString MendEndText(const judge::MendResult& result) {
  switch (result.end) {
    case judge::MendResult::End::AlreadyPasses:
      return MendPanel::tr("Nothing to mend: every game passes.");
    case judge::MendResult::End::Mended:
      return MendPanel::tr("Mended with %n changed cells: every game passes (%1 games judged).",
                           nullptr, result.changed)
          .arg(result.games);
    case judge::MendResult::End::GaveUp:
      return MendPanel::tr(
                 "The mend gave up: no set within %1 changed cells passes every game. The best "
                 "it found wins %2 of the %3 groups of lost games, with %n cells changed (%4 "
                 "games judged).",
                 nullptr, result.changed)
          .arg(result.mostChanges)
          .arg(result.wins)
          .arg(result.lost)
          .arg(result.games);
    case judge::MendResult::End::Cancelled:
      return MendPanel::tr("The mend was cancelled (%1 games judged).").arg(result.games);
  }
  return {};
}

MendPanel::MendPanel(QWidget* parent, QBoxLayout& into, const StageTexts& shown)
    : QObject(parent), set(shown) {
  mendButton = new QPushButton(tr("&Mend it for me"), parent);
  mendButton->setToolTip(tr("Search for the fewest changed cells that make every game pass"));
  connect(mendButton, &QPushButton::clicked, this, [this] {
    // One button serves both purposes, and its meaning is decided at the press by whether a mend
    // runs.
    if (Mending()) {
      Cancel();
    } else {
      emit MendAsked();
    }
  });
  into.addWidget(mendButton);
  previewBar = new QWidget(parent);
  auto* previewRow = new QHBoxLayout(previewBar);
  previewText = new QLabel(previewBar);
  previewText->setWordWrap(true);
  previewRow->addWidget(previewText, 1);
  takeButton = new QPushButton(tr("&Take it"), previewBar);
  connect(takeButton, &QPushButton::clicked, this, &MendPanel::Take);
  previewRow->addWidget(takeButton);
  leaveButton = new QPushButton(tr("&Leave it"), previewBar);
  connect(leaveButton, &QPushButton::clicked, this, &MendPanel::Leave);
  previewRow->addWidget(leaveButton);
  previewBar->setVisible(false);
  into.addWidget(previewBar);
  connect(&mender, &MendRunner::Progress, this, &MendPanel::ShowProgress);
  connect(&mender, &MendRunner::Ended, this, &MendPanel::Ended);
}

void MendPanel::Mend() {
  if (Mending()) {
    return;
  }
  Leave();
  // A failed start leaves the button's text as it was, since no Ended would follow to set it back.
  if (!mender.Start(set, QThread::idealThreadCount(), mendGames)) {
    emit Says(tr("Cannot make a folder to mend the set in"));
    return;
  }
  // Forgetting the last mend's best makes the first progress of this one show its layout. Progress
  // is queued to this thread, so none can arrive before this line.
  mendBest.reset();
  mendButton->setText(tr("&Cancel the mend"));
  emit Says(tr("Mending: the games of the set are being played"));
}

void MendPanel::Cancel() {
  if (Mending()) {
    // This just asks the runner to stop. The button keeps its text and Mending() stays true until
    // Ended arrives.
    mender.Cancel();
    emit Says(tr("Mending: cancelling"));
  }
}

void MendPanel::ShowProgress(const judge::MendProgress& told) {
  if (!Mending()) {
    return;  // told before the end, arrived after it
  }
  emit Says(MendProgressText(told));
  // Progress that repeats the same best layout updates the status line alone, without redrawing
  // the preview.
  if (!mendBest || *mendBest != told.best) {
    // The best layout so far, its changes outlined; not to be taken yet.
    mendBest = told.best;
    // The layout is laid over the set as it was when the mend began, because the author may have
    // edited the window's set since.
    preview = Mended(mender.Mending(), told.best);
    previewText->setText(
        tr("The best so far changes %n cells, outlined in green.", nullptr, told.bestChanged));
    takeButton->setVisible(false);
    leaveButton->setVisible(false);
    previewBar->setVisible(true);
    emit PreviewChanged();
  }
}

void MendPanel::Ended(const judge::MendResult& result) {
  mendButton->setText(tr("&Mend it for me"));
  // ShowProgress hid these buttons, so they are shown again before a result can be offered.
  takeButton->setVisible(true);
  leaveButton->setVisible(true);
  // A result is offered when it changes at least one cell and the set is still the one the mend
  // began with. After an edit in the meantime, or a cancel, the preview is dropped instead.
  const bool offered = (result.end == judge::MendResult::End::Mended ||
                        result.end == judge::MendResult::End::GaveUp) &&
                       result.changed > 0 && mender.Mending() == set;
  if (offered) {
    Offer(Mended(set, result.maps));
    if (result.end == judge::MendResult::End::GaveUp) {
      // Offer has just written its own text, so this one must come after it.
      previewText->setText(
          tr("The best set found changes %n cells, outlined in green; it does not pass every "
             "game.",
             nullptr, result.changed));
    }
  } else {
    Leave();
  }
  emit Says(MendEndText(result));
}

void MendPanel::Offer(const StageTexts& mended) {
  preview = mended;
  previewText->setText(
      tr("The mend changes %n cells, outlined in green.", nullptr, ChangedCells(set, mended)));
  previewBar->setVisible(true);
  emit PreviewChanged();
}

void MendPanel::Take() {
  if (!preview) {
    return;
  }
  // The copy is needed because Leave resets the preview. Leaving first also means that the preview
  // is gone by the time Taken is handled. A preview equal to the set sends nothing.
  const StageTexts mended = *preview;
  Leave();
  if (!(mended == set)) {
    emit Taken(mended);
  }
}

void MendPanel::Leave() {
  preview.reset();
  previewBar->setVisible(false);
  emit PreviewChanged();
}

}  // namespace korrandel::editor
