/*
 * Keeps the document in two forms, the maps' bytes and the set parsed from them, in step with the
 * widgets. A stroke, a typed edit or a taken mend becomes a SetChange pushed on the undo stack;
 * the push itself runs redo, which goes through Replace into Adopt. Adopt runs the loader on the
 * bytes, rebuilds the set, redraws and has a changed set judged. Opening, starting anew and taking
 * back an autosave clear the stack and call Adopt directly. During a drag the set runs ahead of
 * the bytes until EndStroke makes one step of it. Saving writes the bytes and marks the stack
 * clean.
 */
#include "editor/editor_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoCommand>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <climits>

#include "desktop/stage_sets.h"
#include "desktop/whole_file.h"
#include "field/field.h"
#include "game/game_error.h"
#include "judge/playthrough.h"
#include "play/play.h"
#include "records/set_file.h"

namespace korrandel::editor {

namespace {

// Codes 0 to 9, so that each has a single digit as its shortcut.
constexpr int kCodes = 10;

// One change of the set, on the grid or in the text, undone by putting back
// the maps as they were.
class SetChange : public QUndoCommand {
 public:
  // Takes bytes rather than parsed stages, so a step can also hold a text that does not load.
  // Pushing the command applies it, because QUndoStack::push calls redo; callers must not put the
  // new maps in place themselves.
  SetChange(EditorWindow& window, StageMaps before, StageMaps after, int stage, const QString& text)
      : QUndoCommand(text),
        editor(window),
        was(std::move(before)),
        now(std::move(after)),
        stageShown(stage) {}
  SetChange(EditorWindow& window, const StageTexts& before, const StageTexts& after, int stage,
            const QString& text)
      : SetChange(window, MapsOf(before), MapsOf(after), stage, text) {}
  void undo() override { editor.Replace(was, stageShown); }
  void redo() override { editor.Replace(now, stageShown); }

 private:
  EditorWindow& editor;
  StageMaps was;
  StageMaps now;
  // The tab brought forward on undo and redo alike, so that the author sees the stage the step
  // changed.
  int stageShown;
};

// Copies nothing: the string must outlive the view and stay unchanged meanwhile. The length is
// passed along, so a zero byte in a map does not cut it short.
QByteArrayView View(const std::string& bytes) {
  return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

StageMaps MapsOf(const StageTexts& set) {
  StageMaps maps;
  for (std::size_t stage = 0; stage < set.size(); ++stage) {
    maps[stage] = set[stage].Bytes();
  }
  return maps;
}

EditorWindow::EditorWindow(const QString& scratchFolder, QWidget* parent)
    : QMainWindow(parent), verdict(scratchFolder), ownSets(*this) {
  // The first set does not pass through Adopt, so the bytes are matched to it here. The problems
  // start unset, which makes Loads true from the beginning.
  maps = MapsOf(set);
  ask = [this](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, windowTitle(), text, buttons, this);
    return static_cast<QMessageBox::StandardButton>(box.exec());
  };
  // Must come before ShowStage below, which uses the grid, the mend panel and the text side; these
  // pointers are null until the widgets are built.
  BuildWidgets();
  connect(&autosave, &editor::Autosave::Due, this, &EditorWindow::Autosave);
  // The index moves on undo and redo as well as on a new step, so all three lead to an autosave
  // after the pause.
  connect(&steps, &QUndoStack::indexChanged, &autosave, &editor::Autosave::WriteAfterPause);
  // A set with changes not saved says so in the title.
  connect(&steps, &QUndoStack::cleanChanged, this, [this](bool clean) {
    setWindowTitle(tr("Korrandel stage editor") + (clean ? QString() : QStringLiteral(" *")));
  });
  // A verdict on the set before, ended after a map stopped loading, is not
  // shown.
  connect(&verdict, &VerdictRunner::Progress, this, [this](int played, int needed) {
    if (Loads()) {
      verdictList->ShowProgress(played, needed);
    }
  });
  connect(&verdict, &VerdictRunner::Finished, this, [this] {
    if (Loads()) {
      verdictList->ShowVerdict();
    }
  });
  ShowStage(0);
}

void EditorWindow::BuildWidgets() {
  setWindowTitle(tr("Korrandel stage editor"));
  auto* central = new QWidget(this);
  auto* columns = new QHBoxLayout(central);

  // The tools: the palette of codes, the stroke's reach, the mirror.
  auto* tools = new QVBoxLayout;
  palette = new QButtonGroup(this);
  for (int code = 0; code < kCodes; ++code) {
    auto* button = new QToolButton(central);
    button->setCheckable(true);
    button->setIcon(QIcon(QPixmap::fromImage(CellPicture(static_cast<std::int16_t>(code)))));
    button->setIconSize(QSize(kCellWidth, kCellHeight));
    button->setText(QString::number(code));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setShortcut(QKeySequence(QString::number(code)));
    button->setToolTip(IsSolid(static_cast<std::int16_t>(code))
                           ? tr("Code %1: solid, never breaks").arg(code)
                           : (code == 0 ? tr("Code 0: empty") : tr("Code %1: a brick").arg(code)));
    // The button's id is the code itself: Touch reads checkedId straight into the stroke.
    palette->addButton(button, code);
    tools->addWidget(button);
  }
  // One button is checked from the start and the group is exclusive, so checkedId does not give
  // -1, its answer for no button.
  palette->button(1)->setChecked(true);
  reach = new QButtonGroup(this);
  const std::array<QString, 3> reaches = {tr("&Cell"), tr("Whole &row"), tr("Whole co&lumn")};
  for (std::size_t i = 0; i < reaches.size(); ++i) {
    auto* button = new QRadioButton(reaches[i], central);
    // Touch casts this id to Reach, so the order of the labels above must follow the order of
    // Reach's values.
    reach->addButton(button, static_cast<int>(i));
    tools->addWidget(button);
  }
  reach->button(0)->setChecked(true);
  mirror = new QCheckBox(tr("&Mirror"), central);
  mirror->setToolTip(tr("Draw each cell's mirror image across the field's middle too"));
  tools->addWidget(mirror);
  tools->addStretch();
  columns->addLayout(tools);

  // The field of the stage shown.
  auto* field = new QVBoxLayout;
  stages = new QTabBar(central);
  for (int stage = 1; stage <= kStages; ++stage) {
    stages->addTab(tr("Stage %1").arg(stage));
  }
  // Connected only after the tabs are added: the first addTab already emits currentChanged, and
  // ShowStage would then run while the grid and the panels are still null.
  connect(stages, &QTabBar::currentChanged, this, &EditorWindow::ShowStage);
  field->addWidget(stages);
  grid = new GridView(central);
  connect(grid, &GridView::CellTouched, this, &EditorWindow::Touch);
  connect(grid, &GridView::StrokeEnded, this, &EditorWindow::EndStroke);
  field->addWidget(grid);
  field->addStretch();
  columns->addLayout(field);

  // The verdict.
  auto* judged = new QVBoxLayout;
  verdictList = new VerdictList(central, *judged, verdict, *grid, *stages);
  playItNow = new PlayItNow(central, *judged, *this, *stages);
  connect(playItNow, &PlayItNow::Says, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
  mendPanel = new MendPanel(central, *judged, set);
  connect(mendPanel, &MendPanel::MendAsked, this, &EditorWindow::Mend);
  connect(mendPanel, &MendPanel::PreviewChanged, this,
          [this] { ShowStage(stages->currentIndex()); });
  // The push applies the mended set and makes it undoable; since the set changes, Adopt also
  // cancels whatever the mend panel still has going.
  connect(mendPanel, &MendPanel::Taken, this, [this](const StageTexts& mended) {
    steps.push(new SetChange(*this, set, mended, stages->currentIndex(), tr("Mend")));
  });
  connect(mendPanel, &MendPanel::Says, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
  columns->addLayout(judged, 1);

  // The map of the stage shown, as text.
  auto* text = new QVBoxLayout;
  textSide = new MapTextSide(central, *text);
  // After the panel's own handling of the key, on what it shows then.
  connect(
      &textSide->Text(), &MapTextPanel::Edited, this,
      [this] { EditText(stages->currentIndex(), textSide->Text().Map()); }, Qt::QueuedConnection);
  columns->addLayout(text);
  setCentralWidget(central);

  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("&New set"), QKeySequence::New, this, &EditorWindow::NewSet);
  file->addAction(tr("&Open set…"), QKeySequence::Open, this, &EditorWindow::OpenChosen);
  file->addAction(tr("&Save"), QKeySequence::Save, this, &EditorWindow::Save);
  file->addAction(tr("Save &as…"), QKeySequence::SaveAs, this, &EditorWindow::SaveAs);
  file->addAction(tr("Save as a s&et to play…"), this, &EditorWindow::AskSetName);
  QMenu* playable = file->addMenu(tr("Open a s&et to play"));
  // Filled anew each time the menu opens, so sets made or removed since are listed correctly. The
  // inner lambda copies the folder and the name, as both locals are gone when an entry is clicked.
  connect(playable, &QMenu::aboutToShow, this, [this, playable] {
    playable->clear();
    const QDir sets(UserStageSetsFolder());
    for (const QString& name : sets.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      playable->addAction(name, this, [this, sets, name] { Open(sets.filePath(name)); });
    }
    playable->setEnabled(true);
  });
  // The user's own sets, as things of their own.
  ownSets.AddActions(*file);
  file->addSeparator();
  file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  // The action follows the stack: it is disabled when there is nothing to undo and adds the step's
  // text to its own, as in "Undo Draw".
  QAction* undo = steps.createUndoAction(this, tr("&Undo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = steps.createRedoAction(this, tr("&Redo"));
  redo->setShortcut(QKeySequence::Redo);
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  edit->addAction(tr("Line ends to &CR LF"), this, &EditorWindow::EndLinesWithCrLf);
}

bool EditorWindow::Loads() const {
  return std::none_of(problems.begin(), problems.end(),
                      [](const std::optional<MapProblem>& p) { return p.has_value(); });
}

// Reads all three maps into locals first and replaces the document only after the loop, so a file
// that is too large leaves the set, its folder and its undo steps as they were.
bool EditorWindow::Open(const QString& from) {
  if (!MayLeave()) {
    return false;
  }
  StageMaps opened;
  std::array<std::optional<MapProblem>, kStages> unread;
  for (int stage = 1; stage <= kStages; ++stage) {
    const auto index = static_cast<std::size_t>(stage - 1);
    const char* name = StageMapFileName(static_cast<std::int16_t>(stage));
    QFile in(QDir(from).filePath(QString::fromLatin1(name)));
    // Asked before the file is opened: QFile then looks the size up by name, and a missing file
    // gives 0 and goes on to the loader's message below.
    if (in.size() > static_cast<qint64>(kSetFileMapLimit)) {
      // Far too large for a map: opened as text, it could not be saved
      // back as it is, so the set is not taken in.
      Tell(tr("%1 in %2 is too large to be a map (%n bytes); the set is not opened.", nullptr,
              static_cast<int>(std::min<qint64>(in.size(), INT_MAX)))
               .arg(QString::fromLatin1(name), QDir::toNativeSeparators(from)));
      return false;
    }
    try {
      // The file as the game opens it, for the loader's words on one that
      // cannot be opened or read.
      GameState record;
      // The state filled here is thrown away; only whether the loader throws, and with which
      // words, matters.
      ReadStageMap(record, from.toStdString(), name, {});
    } catch (const GameError& error) {
      // The loader throws for faulty contents as well as for a file it cannot get at. Only the
      // second ends here, with 0 and 0 because it has no place in the text. Faulty contents go on
      // to be read as text, and Adopt finds their problem again.
      if (!QFileInfo(in).isFile() || !in.open(QIODevice::ReadOnly)) {
        unread[index] = MapProblem{error.what(), 0, 0};
        continue;
      }
    }
    // The check in the handler above may have opened the file already; after a load without error
    // it is still closed.
    if (!in.isOpen() && !in.open(QIODevice::ReadOnly)) {
      unread[index] = MapProblem{in.errorString().toStdString(), 0, 0};
      continue;
    }
    const QByteArray bytes = in.readAll();
    opened[index] = bytes.toStdString();
  }
  folder = from;
  steps.clear();
  Adopt(std::move(opened), 0);
  // Adopt worked the problems out from the bytes, which are empty for a file that was not read.
  // The reading errors therefore have to be put in after it.
  for (std::size_t stage = 0; stage < problems.size(); ++stage) {
    if (unread[stage]) {
      problems[stage] = unread[stage];
    }
  }
  // The first map that does not load is shown, with where the loader stops.
  for (int stage = 0; stage < kStages; ++stage) {
    if (problems[static_cast<std::size_t>(stage)]) {
      stages->setCurrentIndex(stage);
      break;
    }
  }
  // Setting the tab redraws only when the index changes, so the stage is shown here for the case
  // where it stays at the first.
  ShowStage(stages->currentIndex());
  ShowProblem(true);
  statusBar()->showMessage(tr("Opened %1").arg(from));
  return Loads();
}

bool EditorWindow::NewSet() {
  if (!MayLeave()) {
    return false;
  }
  folder.clear();
  steps.clear();
  Adopt(MapsOf(StageTexts{}), 0);
  stages->setCurrentIndex(0);
  ShowStage(0);
  // Adopt judges only a set that differs from the one before. A new set begun while the stages are
  // already empty compares equal, so the verdict is asked for here.
  verdict.Judge(set);
  statusBar()->showMessage(tr("A new set"));
  return true;
}

// Where a replaced document settles: bytes, problems, set and widgets are brought to agree, in
// that order. It asks nothing and pushes no step, so callers deal with unsaved changes first.
void EditorWindow::Adopt(StageMaps after, int stage) {
  maps = std::move(after);
  for (int at = 1; at <= kStages; ++at) {
    const auto index = static_cast<std::size_t>(at - 1);
    problems[index] = LoaderProblem(maps[index], StageMapFileName(static_cast<std::int16_t>(at)));
  }
  // Only a set whose maps all load reaches the grid, the verdict and the
  // games: no field of another set stays behind a text that does not load.
  StageTexts loaded;
  if (Loads()) {
    for (int at = 1; at <= kStages; ++at) {
      const auto index = static_cast<std::size_t>(at - 1);
      loaded[index] =
          StageText::FromBytes(maps[index], StageMapFileName(static_cast<std::int16_t>(at)));
    }
  }
  // Compared before the set is overwritten. While a map does not load, the set is empty stages, so
  // typing on in a broken text counts as no change, and repairing it to a set with bricks counts
  // as one and is judged.
  const bool changed = !(loaded == set);
  set = std::move(loaded);
  if (stages->currentIndex() != stage) {
    // Emits currentChanged and so draws at once, which is why the maps and the set are already
    // replaced by now.
    stages->setCurrentIndex(stage);
  }
  grid->setEnabled(Loads());
  ShowStage(stage);
  ShowProblem(false);
  if (changed) {
    // The mend's answer would be for a set that is no more.
    CancelMend();
  }
  if (Loads() && changed) {
    verdict.Judge(set);
  }
  if (!Loads()) {
    verdictList->ShowUnjudged();
  }
}

void EditorWindow::ShowProblem(bool toCursor) {
  textSide->ShowProblems(problems, stages->currentIndex(), toCursor);
}

void EditorWindow::Tell(const QString& text) {
  statusBar()->showMessage(text);
  // Said in the window, not on the terminal; the author reads on meanwhile.
  auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
  // open() returns at once, so the box outlives this call and has to delete itself when closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

bool EditorWindow::MayLeave() {
  if (!Unsaved()) {
    return true;
  }
  const QString name = folder.isEmpty() ? tr("The new set") : QDir::toNativeSeparators(folder);
  switch (ask(QMessageBox::Question, tr("%1 has changes that are not saved. Save them?").arg(name),
              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
      Save();
      // Save returns nothing, and its folder dialog may be cancelled or the writing may fail; only
      // a clean stack shows that the changes are on disk.
      return !Unsaved();
    case QMessageBox::Discard:
      DropAutosave();
      return true;
    default:
      return false;
  }
}

// Asks only when there is a reason to. While the verdict is still running its count is not final,
// so a set that loads is then saved without a question.
bool EditorWindow::MaySave() {
  QString why;
  if (!Loads()) {
    why = tr("The game cannot read this set: %1").arg(textSide->Problem());
  } else if (!verdict.Running()) {
    // The verdict as it stands, not judged again.
    const std::vector<GameVerdict>& judged = verdict.Games();
    const auto lost = std::count_if(judged.begin(), judged.end(),
                                    [](const GameVerdict& game) { return !game.passes; });
    if (lost > 0) {
      why = tr("%1 of %n games are lost on this set: people may not win it.", nullptr,
               static_cast<int>(judged.size()))
                .arg(lost);
    }
  }
  return why.isEmpty() || ask(QMessageBox::Warning, why + QLatin1Char('\n') + tr("Save it anyway?"),
                              QMessageBox::Save | QMessageBox::Cancel) == QMessageBox::Save;
}

bool EditorWindow::SaveTo(const QString& to) {
  if (!MaySave()) {
    return false;
  }
  QString why;
  if (!QDir().mkpath(to)) {
    why = WhyNotWritable(QFileInfo(to).absolutePath());
  }
  // The first failure fills the reason and ends the loop, so the maps after it are not written.
  for (int stage = 1; why.isEmpty() && stage <= kStages; ++stage) {
    const QString path =
        QDir(to).filePath(QString::fromLatin1(StageMapFileName(static_cast<std::int16_t>(stage))));
    if (!WriteWholeFile(path, View(maps[static_cast<std::size_t>(stage - 1)]), &why)) {
      // Both values go in with one arg call, so a "%2" inside the path is not taken for the place
      // of the reason.
      why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    }
  }
  if (!why.isEmpty() || !QFileInfo(to).isDir()) {
    Tell(tr("Cannot save the set in %1: %2")
             .arg(QDir::toNativeSeparators(to), why.isEmpty() ? tr("no folder") : why));
    return false;
  }
  // Reached only when every map is written: after a failure the folder, the unsaved mark and the
  // autosave stay as they were.
  folder = to;
  steps.setClean();
  DropAutosave();
  statusBar()->showMessage(tr("Saved in %1").arg(to));
  return true;
}

void EditorWindow::OpenChosen() {
  const QString chosen =
      QFileDialog::getExistingDirectory(this, tr("Open a set of stages"), folder);
  if (!chosen.isEmpty()) {
    Open(chosen);
  }
}

void EditorWindow::Save() {
  if (folder.isEmpty()) {
    SaveAs();
  } else {
    SaveTo(folder);
  }
}

void EditorWindow::SaveAs() {
  const QString chosen = QFileDialog::getExistingDirectory(this, tr("Save the set into"), folder);
  if (!chosen.isEmpty()) {
    SaveTo(chosen);
  }
}

bool EditorWindow::SaveAsSet(const QString& name) {
  if (!IsSetName(name.toStdString())) {
    Tell(tr("A set's name has no / and does not begin with a dot"));
    return false;
  }
  const QString to = QDir(UserStageSetsFolder()).filePath(name);
  // Saving over the open set's own folder needs no question. Canonical paths see through links and
  // dots; with no folder open the right side is empty, so an existing set is always asked about.
  if (QFileInfo::exists(to) &&
      QFileInfo(to).canonicalFilePath() != QFileInfo(folder).canonicalFilePath()) {
    if (ask(QMessageBox::Question,
            tr("There is a set named %1 already. Replace its maps with these?").arg(name),
            QMessageBox::Save | QMessageBox::Cancel) != QMessageBox::Save) {
      return false;
    }
  }
  if (!SaveTo(to)) {
    return false;
  }
  statusBar()->showMessage(tr("Saved as the set %1: play it with korrandel --set %1").arg(name));
  return true;
}

void EditorWindow::AskSetName() {
  bool given = false;
  const QString name =
      QInputDialog::getText(this, tr("Save as a set to play"), tr("The set's name:"),
                            QLineEdit::Normal, QFileInfo(folder).fileName(), &given);
  if (given) {
    SaveAsSet(name.trimmed());
  }
}

bool EditorWindow::DuplicateSet(const QString& name) {
  return ownSets.DuplicateSet(name);
}

bool EditorWindow::RenameSet(const QString& name) {
  return ownSets.RenameSet(name);
}

bool EditorWindow::DeleteSet() {
  return ownSets.DeleteSet();
}

bool EditorWindow::Export(const QString& file) {
  return ownSets.Export(file);
}

bool EditorWindow::Import(const QString& file) {
  return ownSets.Import(file);
}

void EditorWindow::EnableAutosave(const QString& to) {
  autosave.Enable(to);
}

void EditorWindow::Autosave() {
  if (!autosave.Enabled()) {
    return;
  }
  // Undoing back to the saved step makes the stack clean again, and the autosave then has nothing
  // to keep.
  if (!Unsaved()) {
    DropAutosave();
    return;
  }
  QString why;
  // The bytes are written, not the parsed set, so a text that does not load is kept as typed.
  if (!autosave.Write(folder, maps, &why)) {
    statusBar()->showMessage(tr("Cannot autosave: %1").arg(why));
  }
}

void EditorWindow::DropAutosave() {
  autosave.Drop();
}

bool EditorWindow::OfferAutosave() {
  const bool taken = autosave.Offer(ask, [this](const QString& from, const StageMaps& kept) {
    folder = from;
    steps.clear();
    Adopt(kept, 0);
    // Unsaved until saved, however it is undone.
    steps.resetClean();
    // Has to follow resetClean: on a clean stack Autosave would drop the file instead of writing
    // it.
    Autosave();
  });
  if (taken) {
    statusBar()->showMessage(tr("The unsaved changes are back"));
  }
  return taken;
}

void EditorWindow::WindowGone() {
  // Written before Keep, so that changes still waiting out the pause are in the file too. No
  // question is asked on this way out.
  Autosave();
  // Kept for the next start, which offers it.
  autosave.Keep();
  QCoreApplication::exit(0);
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  if (!MayLeave()) {
    event->ignore();
    return;
  }
  // MayLeave drops the autosave only on some answers; this also covers a set with nothing unsaved,
  // such as one undone to its saved step before the pause was over.
  DropAutosave();
  event->accept();
}

void EditorWindow::Draw(const Stroke& stroke) {
  // While a map does not load the set is empty stages, and a step made from it would put those in
  // place of the author's text.
  if (!Loads()) {
    return;
  }
  const StageTexts after = Apply(set, stroke);
  if (!(after == set)) {
    steps.push(new SetChange(*this, set, after, stroke.stage, tr("Draw")));
  }
}

void EditorWindow::EditText(int stage, const std::string& bytes) {
  // A push discards the steps that could be redone, so an edit that leaves the bytes the same must
  // not make one.
  if (bytes == maps[static_cast<std::size_t>(stage)]) {
    return;
  }
  StageMaps after = maps;
  after[static_cast<std::size_t>(stage)] = bytes;
  steps.push(new SetChange(*this, maps, std::move(after), stage, tr("Type")));
}

void EditorWindow::EndLinesWithCrLf() {
  const int stage = stages->currentIndex();
  StageMaps after = maps;
  after[static_cast<std::size_t>(stage)] = WithCrLf(maps[static_cast<std::size_t>(stage)]);
  if (after != maps) {
    steps.push(new SetChange(*this, maps, std::move(after), stage, tr("Line ends to CR LF")));
  }
}

void EditorWindow::Replace(const StageTexts& after, int stage) {
  Replace(MapsOf(after), stage);
}

// Runs inside the stack's own push, undo and redo, so nothing called directly from here may push
// another step.
void EditorWindow::Replace(const StageMaps& after, int stage) {
  Adopt(after, stage);
}

void EditorWindow::Touch(int col, int row, bool begun) {
  if (!Loads()) {
    return;
  }
  // The set is remembered at the first cell of a drag, for EndStroke to return to.
  if (begun) {
    strokeBefore = set;
  }
  Stroke stroke;
  stroke.stage = stages->currentIndex();
  stroke.col = col;
  stroke.row = row;
  stroke.code = static_cast<std::int16_t>(palette->checkedId());
  stroke.reach = static_cast<Reach>(reach->checkedId());
  stroke.mirrored = mirror->isChecked();
  // Drawn at once, made one undo step when the drag ends.
  set = Apply(set, stroke);
  ShowStage(stroke.stage);
}

void EditorWindow::EndStroke() {
  if (!strokeBefore) {
    return;
  }
  const StageTexts after = set;
  // The set goes back to how the drag found it before the push. Otherwise Adopt would compare the
  // drawn set with itself, see no change and neither judge it nor cancel a mend. A drag over five
  // cells thus gives one step and one verdict.
  set = *strokeBefore;
  strokeBefore.reset();
  if (!(after == set)) {
    steps.push(new SetChange(*this, set, after, stages->currentIndex(), tr("Draw")));
  }
}

// Draws the stage from the mend's preview if there is one, else from the set; the text beside it
// shows the author's own bytes either way.
void EditorWindow::ShowStage(int stage) {
  const auto index = static_cast<std::size_t>(stage);
  // The stage as the game plays it, after the stages before it.
  const StageTexts& shown = mendPanel->Preview() ? *mendPanel->Preview() : set;
  const FieldMap played = Grids(shown)[index];
  const FieldMap authors = Grids(set)[index];
  std::vector<judge::Playthrough::Cell> carried;
  std::vector<judge::Playthrough::Cell> changed;
  for (int row = 0; row < kMapLines; ++row) {
    for (int col = 0; col < kEditedColumns; ++col) {
      const auto c = static_cast<std::size_t>(col);
      const auto r = static_cast<std::size_t>(row);
      if (played[c][r] != 0 && shown[index].Carried(col, row)) {
        // The loops count from 0 and the grid's cells from 1, row first: row 2, column 5 is pushed
        // as {3, 6}.
        carried.push_back({row + 1, col + 1});
      }
      // Without a preview both fields come from the same set, so nothing differs and the empty
      // list clears the outlines of an earlier preview.
      if (played[c][r] != authors[c][r]) {
        changed.push_back({row + 1, col + 1});
      }
    }
  }
  grid->Show(played, carried);
  grid->MarkMended(changed);
  verdictList->ShowGameLeft();
  textSide->Text().ShowMap(maps[index]);
}

void EditorWindow::Mend() {
  // With a map that does not load, the mend would work on empty stages instead of the author's.
  if (Loads()) {
    mendPanel->Mend();
  }
}

void EditorWindow::CancelMend() {
  mendPanel->Cancel();
}

void EditorWindow::PlayNow() {
  playItNow->Play();
}

}  // namespace korrandel::editor
