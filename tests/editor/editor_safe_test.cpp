// No work of a map author lost, under Qt's offscreen platform: a set that
// does not load opens as its text with nothing of the set before behind it;
// the text and the grid as one document with one undo stack; a set that
// fails, or a window closed with changes, asks first; the autosave offered
// after an editor ended without closing; and the user's sets made, copied,
// renamed, put aside, exported and imported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_window.h"
#include "field/field.h"
#include "records/set_file.h"
#include "tests/support/case_names.h"

namespace korrandel::editor {
namespace {

std::string MapOfLines(int lines, const char* end, const std::string& line = "0000000") {
  std::string bytes;
  for (int row = 0; row < lines; ++row) {
    bytes += line + end;
  }
  return bytes;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void Write(const QString& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A set of three maps in `folder`.
void WriteSet(const QString& folder, const StageMaps& maps) {
  for (int stage = 1; stage <= kStages; ++stage) {
    Write(QDir(folder).filePath(StageMapFileName(static_cast<std::int16_t>(stage))),
          maps[static_cast<std::size_t>(stage - 1)]);
  }
}

StageMaps SetFiles(const QString& folder) {
  StageMaps maps;
  for (int stage = 1; stage <= kStages; ++stage) {
    maps[static_cast<std::size_t>(stage - 1)] =
        ReadAll(QDir(folder).filePath(StageMapFileName(static_cast<std::int16_t>(stage))))
            .toStdString();
  }
  return maps;
}

// The window, with an author who answers each question in turn and notes
// it, and the data folder a scratch one.
class EditorSafeTest : public ::testing::Test {
 protected:
  EditorSafeTest() {
    previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    Answer(window);
  }
  ~EditorSafeTest() override { qputenv("XDG_DATA_HOME", previousData); }

  void Answer(EditorWindow& editor) {
    editor.SetAsking([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
      asked.push_back(text);
      if (answers.empty()) {
        ADD_FAILURE() << "asked with no answer: " << text.toStdString();
        return QMessageBox::Cancel;
      }
      const QMessageBox::StandardButton answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }

  QString Sets() const { return data.filePath(QStringLiteral("korrandel/sets")); }

  QTemporaryDir scratch;
  QTemporaryDir data;
  QTemporaryDir folders;
  QByteArray previousData;
  std::deque<QMessageBox::StandardButton> answers;
  std::vector<QString> asked;
  EditorWindow window{scratch.path()};
};

const StageMaps kGood = {MapOfLines(33, "\r\n", "0222220"), MapOfLines(33, "\r\n", "0333330"),
                         MapOfLines(33, "\r\n", "0444440")};

TEST_F(EditorSafeTest, ASetThatDoesNotLoadOpensAsTextAndIsNeverSavedIntoTheSetBefore) {
  const QString first = folders.filePath("first");
  const QString second = folders.filePath("second");
  WriteSet(first, kGood);
  StageMaps broken = kGood;
  broken[1] = MapOfLines(33, "\n");
  WriteSet(second, broken);
  ASSERT_TRUE(window.Open(first));
  EXPECT_FALSE(window.Open(second));
  EXPECT_FALSE(window.Loads());
  EXPECT_EQ(window.Set(), StageTexts{});
  EXPECT_EQ(window.Folder(), second);
  EXPECT_EQ(window.StageShown(), 1);
  EXPECT_EQ(window.Text().Map(), broken[1]);
  EXPECT_TRUE(window.Problem().contains("LF alone")) << window.Problem().toStdString();
  // Saved only when the author says so, and then into its own folder.
  answers = {QMessageBox::Cancel};
  EXPECT_FALSE(window.SaveTo(window.Folder()));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(SetFiles(first), kGood);
  EXPECT_EQ(SetFiles(second), broken);
  answers = {QMessageBox::Save};
  EXPECT_TRUE(window.SaveTo(window.Folder()));
  EXPECT_EQ(SetFiles(first), kGood);
  EXPECT_EQ(SetFiles(second), broken);
}

TEST_F(EditorSafeTest, AMissingMapOpensAsAnEmptyTextWithTheLoadersWords) {
  const QString folder = folders.filePath("two");
  WriteSet(folder, kGood);
  QFile::remove(QDir(folder).filePath("men3.map"));
  EXPECT_FALSE(window.Open(folder));
  EXPECT_EQ(window.StageShown(), 2);
  EXPECT_TRUE(window.Problem().startsWith("men3.map: cannot open"))
      << window.Problem().toStdString();
  EXPECT_EQ(window.Text().Map(), "");
}

// Columns: the case's name; the broken map of stage 1; the line and the
// character where the loader stops (-1: any, on a line not there); what the
// author types there ("": the characters after it are deleted).
struct StopCase {
  const char* name;
  std::string map;
  int line;
  int column;
  QString typed;
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

class LoaderStopTest : public EditorSafeTest, public ::testing::WithParamInterface<StopCase> {};

// The loader's message points at its line and character, the cursor goes
// there, and the fix typed there loads the text: the grid follows, and the
// typing is undone as any other step.
TEST_P(LoaderStopTest, TheTextIsMendedWhereTheMessagePoints) {
  const StopCase& c = GetParam();
  const QString folder = folders.filePath("set");
  StageMaps maps = kGood;
  maps[0] = c.map;
  WriteSet(folder, maps);
  EXPECT_FALSE(window.Open(folder));
  EXPECT_FALSE(window.Grid().isEnabled());
  EXPECT_EQ(window.ProblemLine(), c.line);
  const QTextCursor at = window.Text().textCursor();
  EXPECT_EQ(at.blockNumber() + 1, c.line);
  if (c.column >= 0) {
    EXPECT_EQ(window.ProblemColumn(), c.column);
    EXPECT_EQ(at.positionInBlock() + 1, c.column);
  }
  if (c.typed.isEmpty()) {
    QTextCursor cursor = at;
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);  // the marks stay
    window.Text().setTextCursor(cursor);
    QTest::keyClick(&window.Text(), Qt::Key_Delete);
  } else {
    QTest::keyClicks(&window.Text(), c.typed);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Loads(); })) << window.Problem().toStdString();
  EXPECT_EQ(window.Set()[0].Bytes(), window.Text().Map());
  EXPECT_TRUE(window.Grid().isEnabled());
  EXPECT_EQ(window.Problem(), QString());
  while (window.Steps().canUndo()) {
    window.Steps().undo();
  }
  EXPECT_FALSE(window.Loads());
  EXPECT_EQ(window.Maps(), maps);
  EXPECT_EQ(window.Text().Map(), maps[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, LoaderStopTest,
    ::testing::Values(StopCase{"a line too long",
                               MapOfLines(4, "\r\n") + "0222222222\r\n" + MapOfLines(28, "\r\n"), 5,
                               9, ""},
                      StopCase{"a line missing", MapOfLines(32, "\r\n"), 33, -1, "0202020"}),
    CaseName());

TEST_F(EditorSafeTest, LineEndsInLfAloneAreMadeCrLfAsOneStep) {
  const QString folder = folders.filePath("lf");
  StageMaps maps = kGood;
  maps[2] = MapOfLines(33, "\n", "0111110");
  WriteSet(folder, maps);
  EXPECT_FALSE(window.Open(folder));
  window.EndLinesWithCrLf();
  ASSERT_TRUE(window.Loads());
  EXPECT_EQ(window.Maps()[2], MapOfLines(33, "\r\n", "0111110"));
  EXPECT_EQ(Grids(window.Set())[2][3][10], 1);
  window.Steps().undo();
  EXPECT_EQ(window.Maps(), maps);
}

TEST_F(EditorSafeTest, TheGridAndTheTextAreOneDocumentWithOneUndoStack) {
  const QString folder = folders.filePath("set");
  WriteSet(folder, kGood);
  ASSERT_TRUE(window.Open(folder));
  window.Draw({0, 3, 4, 5, Reach::Cell, false});
  EXPECT_EQ(window.Text().Map(), window.Maps()[0]);
  EXPECT_EQ(window.Maps()[0].substr(4 * 9, 9), "0225220\r\n");
  std::string typed = window.Maps()[0];
  typed[1] = '6';
  window.EditText(0, typed);
  EXPECT_EQ(Grids(window.Set())[0][1][0], 6);
  EXPECT_EQ(window.Text().Map(), typed);
  // Ctrl+Z in the text panel undoes the window's last step, not the
  // panel's own.
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.Text().setFocus();
  QTest::keyClick(&window.Text(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window.Steps().index(), 1);
  EXPECT_EQ(Grids(window.Set())[0][1][0], 2);
  window.Steps().undo();
  EXPECT_EQ(window.Maps(), kGood);
  EXPECT_EQ(window.Text().Map(), kGood[0]);
  // Saving does not forget the steps.
  window.Steps().redo();
  answers = {QMessageBox::Save, QMessageBox::Save};
  ASSERT_TRUE(window.SaveTo(folder));
  EXPECT_TRUE(window.Steps().canUndo());
  window.Steps().undo();
  EXPECT_EQ(window.Maps(), kGood);
  EXPECT_TRUE(window.Unsaved());
  window.hide();
}

TEST_F(EditorSafeTest, ASetWhoseGamesAreLostAsksBeforeItIsSaved) {
  window.NewSet();
  window.Verdict().WaitForVerdict();
  QCoreApplication::processEvents();
  ASSERT_FALSE(window.Verdict().Running());
  const QString folder = folders.filePath("empty");
  answers = {QMessageBox::Cancel};
  EXPECT_FALSE(window.SaveTo(folder));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].contains("lost")) << asked[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("men1.map")));
  answers = {QMessageBox::Save};
  EXPECT_TRUE(window.SaveTo(folder));
  EXPECT_EQ(SetFiles(folder), MapsOf(StageTexts{}));
}

// Columns: the case's name; the answer to "save the changes?"; whether the
// window closes; whether the changes are in the set's files then.
struct CloseCase {
  const char* name;
  QMessageBox::StandardButton answer;
  bool closes;
  bool saved;
};

void PrintTo(const CloseCase& c, std::ostream* out) {
  *out << c.name;
}

class CloseTest : public EditorSafeTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ClosingWithChangesAsksFirst) {
  const CloseCase& c = GetParam();
  const QString folder = folders.filePath("set");
  WriteSet(folder, kGood);
  ASSERT_TRUE(window.Open(folder));
  window.show();
  EXPECT_TRUE(window.close());  // nothing to ask
  EXPECT_TRUE(asked.empty());
  window.show();
  window.Draw({0, 3, 4, 5, Reach::Cell, false});
  window.Verdict().WaitForVerdict();
  QCoreApplication::processEvents();
  // The set's games may be lost: saving asks that too, and is told yes.
  answers = {c.answer, QMessageBox::Save};
  EXPECT_EQ(window.close(), c.closes);
  EXPECT_EQ(window.isVisible(), !c.closes);
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(SetFiles(folder) == window.Maps(), c.saved);
  EXPECT_EQ(SetFiles(folder) == kGood, !c.saved);
  window.hide();
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseTest,
                         ::testing::Values(CloseCase{"Save", QMessageBox::Save, true, true},
                                           CloseCase{"Discard", QMessageBox::Discard, true, false},
                                           CloseCase{"Cancel", QMessageBox::Cancel, false, false}),
                         CaseName());

TEST_F(EditorSafeTest, TheAutosaveOfAnEditorThatEndedWithoutClosingIsOfferedNextTime) {
  const QString autosaves = data.filePath("autosave");
  const QString folder = folders.filePath("set");
  WriteSet(folder, kGood);
  StageMaps drawn;
  {
    EditorWindow ended(scratch.path());
    Answer(ended);
    ended.EnableAutosave(autosaves);
    ASSERT_TRUE(ended.Open(folder));
    ended.Draw({1, 2, 6, 2, Reach::Row, false});
    drawn = ended.Maps();
    ended.Autosave();
    // Another editor while this one runs leaves its autosave alone.
    EditorWindow beside(scratch.path());
    Answer(beside);
    beside.EnableAutosave(autosaves);
    EXPECT_FALSE(beside.OfferAutosave());
    EXPECT_TRUE(asked.empty());
    ended.Verdict().WaitForVerdict();
  }  // gone without closing, as in a crash
  EXPECT_EQ(SetFiles(folder), kGood);
  window.EnableAutosave(autosaves);
  answers = {QMessageBox::Open};
  ASSERT_TRUE(window.OfferAutosave());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].contains(QDir::toNativeSeparators(folder))) << asked[0].toStdString();
  EXPECT_EQ(window.Maps(), drawn);
  EXPECT_EQ(window.Folder(), folder);
  EXPECT_TRUE(window.Unsaved());
  // Now this editor's own: saved, it goes.
  answers = {QMessageBox::Save, QMessageBox::Save};
  window.Verdict().WaitForVerdict();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.SaveTo(folder));
  EXPECT_EQ(SetFiles(folder), drawn);
  EXPECT_TRUE(QDir(autosaves).entryList({"*.set"}, QDir::Files).isEmpty());
}

// A change is autosaved once the author pauses, with no save asked for; a
// window destroyed by another program leaves it for the next start.
TEST_F(EditorSafeTest, AChangeIsAutosavedAndAWindowDestroyedLeavesItForNextTime) {
  const QString autosaves = data.filePath("autosave");
  const QString folder = folders.filePath("set");
  WriteSet(folder, kGood);
  StageMaps drawn;
  {
    EditorWindow gone(scratch.path());
    Answer(gone);
    gone.EnableAutosave(autosaves);
    ASSERT_TRUE(gone.Open(folder));
    gone.Draw({0, 3, 4, 5, Reach::Cell, false});
    drawn = gone.Maps();
    const auto autosaved = [&] {
      return QDir(autosaves).entryList({"*.set"}, QDir::Files).size() == 1;
    };
    EXPECT_TRUE(QTest::qWaitFor(autosaved, 60000));
    gone.Steps().undo();
    gone.Steps().redo();
    gone.WindowGone();
    EXPECT_TRUE(autosaved());
    gone.Verdict().WaitForVerdict();
  }
  window.EnableAutosave(autosaves);
  answers = {QMessageBox::Open};
  ASSERT_TRUE(window.OfferAutosave());
  EXPECT_EQ(window.Maps(), drawn);
  EXPECT_EQ(SetFiles(folder), kGood);
}

TEST_F(EditorSafeTest, AReadOnlySetsFolderSaysWhyInTheWindow) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "every folder may be written to by root";
  }
  window.NewSet();
  answers = {QMessageBox::Save, QMessageBox::Save};
  window.Verdict().WaitForVerdict();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.SaveAsSet("mine"));
  ASSERT_TRUE(QFile::setPermissions(Sets(), QFile::ReadOwner | QFile::ExeOwner));
  EXPECT_FALSE(window.RenameSet("yours"));
  EXPECT_TRUE(window.statusBar()->currentMessage().contains("may not be written to"))
      << window.statusBar()->currentMessage().toStdString();
  EXPECT_FALSE(window.SaveAsSet("theirs"));
  EXPECT_TRUE(window.statusBar()->currentMessage().contains(QDir::toNativeSeparators(Sets())))
      << window.statusBar()->currentMessage().toStdString();
  QFile::setPermissions(Sets(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(QFileInfo::exists(Sets() + "/mine"));
}

TEST_F(EditorSafeTest, AnAutosaveDiscardedIsKeptAside) {
  const QString autosaves = data.filePath("autosave");
  {
    EditorWindow ended(scratch.path());
    ended.EnableAutosave(autosaves);
    ended.NewSet();
    ended.Draw({0, 3, 4, 5, Reach::Cell, false});
    ended.Autosave();
    ended.Verdict().WaitForVerdict();
  }
  window.EnableAutosave(autosaves);
  answers = {QMessageBox::Discard};
  EXPECT_FALSE(window.OfferAutosave());
  EXPECT_EQ(QDir(autosaves).entryList({"*.set"}, QDir::Files), QStringList());
  const QStringList aside = QDir(autosaves).entryList({"*.discarded"}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  EXPECT_NO_THROW(ReadSetFile(ReadAll(QDir(autosaves).filePath(aside[0])).toStdString()));
  EXPECT_FALSE(window.OfferAutosave());  // not offered again
}

TEST_F(EditorSafeTest, ASetIsMadeCopiedRenamedAndPutAsideNeverErased) {
  window.NewSet();
  window.Draw({0, 3, 4, 5, Reach::Cell, false});
  const StageMaps drawn = window.Maps();
  answers = {QMessageBox::Save};  // its games are lost
  window.Verdict().WaitForVerdict();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.SaveAsSet("first"));
  ASSERT_TRUE(window.DuplicateSet("second"));
  EXPECT_EQ(SetFiles(Sets() + "/second"), drawn);
  EXPECT_FALSE(window.DuplicateSet("second"));  // taken
  ASSERT_TRUE(window.RenameSet("third"));
  EXPECT_FALSE(QFileInfo::exists(Sets() + "/first"));
  EXPECT_EQ(SetFiles(Sets() + "/third"), drawn);
  EXPECT_EQ(window.Folder(), Sets() + "/third");
  EXPECT_FALSE(window.RenameSet("second"));  // taken
  EXPECT_FALSE(window.RenameSet("../out"));
  // Saving over another set asks.
  answers = {QMessageBox::Cancel};
  EXPECT_FALSE(window.SaveAsSet("second"));
  answers = {QMessageBox::Yes};
  ASSERT_TRUE(window.DeleteSet());
  EXPECT_FALSE(QFileInfo::exists(Sets() + "/third"));
  EXPECT_EQ(SetFiles(data.filePath("korrandel/deleted/third")), drawn);
  EXPECT_EQ(window.Folder(), QString());
  EXPECT_EQ(window.Maps(), MapsOf(StageTexts{}));
  EXPECT_FALSE(window.DeleteSet());  // a new set is no one's
  EXPECT_FALSE(window.RenameSet("fourth"));
}

TEST_F(EditorSafeTest, AnExportedSetIsImportedAsItWasUnderAFreeName) {
  const QString folder = Sets() + "/mine";
  StageMaps odd = kGood;
  odd[2] = MapOfLines(32, "\n");  // not loaded yet: given as it is
  WriteSet(folder, odd);
  EXPECT_FALSE(window.Open(folder));
  const QString file = folders.filePath("mine.korrandel");
  ASSERT_TRUE(window.Export(file));
  EXPECT_EQ(ReadSetFile(ReadAll(file).toStdString()), (SetFile{"mine", odd}));
  ASSERT_TRUE(window.Import(file));
  EXPECT_EQ(window.Folder(), Sets() + "/mine 2");
  EXPECT_EQ(SetFiles(Sets() + "/mine 2"), odd);
  EXPECT_EQ(SetFiles(folder), odd);
}

TEST_F(EditorSafeTest, AFileThatIsNoSetIsRefusedWithWhy) {
  const QString file = folders.filePath("men1.map");
  Write(file, kGood[0]);
  EXPECT_FALSE(window.Import(file));
  EXPECT_TRUE(window.statusBar()->currentMessage().contains("not a stage set"))
      << window.statusBar()->currentMessage().toStdString();
  EXPECT_FALSE(QFileInfo::exists(Sets()));
  EXPECT_FALSE(window.Import(folders.filePath("none.korrandel")));
}

}  // namespace
}  // namespace korrandel::editor
