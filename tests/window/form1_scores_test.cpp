// Form1's score table: shown after the game's own "Game Over" box has closed
// when the game entered it, its row marked, the player's name asked once;
// after "クリア" the last thing before the program ends, with the final
// score; and opened from its own menu beside メニュー, also from the
// keyboard. A damaged file keeps its good rows and the table says where the
// file went; a data folder that cannot be written shows its table and says
// that the game could not be kept.
#include <pwd.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/stage_sets.h"
#include "records/score_table.h"
#include "tests/support/case_names.h"
#include "tests/support/read_only_folder.h"
#include "tests/window/form1_fixture.h"
#include "window/score_board.h"
#include "window/score_dialog.h"

namespace korrandel {
namespace {

constexpr int kDialogCheckMs = 10;

// The marked row of a table on screen: its rank, points and name.
struct Marked {
  int rank = 0;
  int points = 0;
  QString name;
};

class Form1ScoresTest : public Form1Test {
 public:
  void SetUp() override {
    Form1Test::SetUp();
    ASSERT_TRUE(data.isValid());
    previousData = qgetenv("XDG_DATA_HOME");
    previousUser = qgetenv("USER");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // Not the account's name: the name offered is the account's own.
    qputenv("USER", "tester");
    answer = [this](QMessageBox& box) {
      events.push_back("box " + box.text());
      box.button(QMessageBox::Ok)->click();
    };
    // The name asked and the table are modal too: this timer ticks inside
    // them, notes them and closes them.
    dialogs.setInterval(kDialogCheckMs);
    QObject::connect(&dialogs, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) {
        return;
      }
      if (auto* ask = qobject_cast<QInputDialog*>(modal)) {
        events.push_back("name " + ask->textValue());
        ask->setTextValue(nameGiven);
        ask->accept();
      } else if (auto* table = qobject_cast<ScoreDialog*>(modal)) {
        events.push_back(QStringLiteral("table"));
        endedWhenShown = programEnded.has_value();
        headline = table->findChild<QLabel*>(QStringLiteral("scoreHeadline"))->text();
        auto* line = table->findChild<QLabel*>(QStringLiteral("scoreNote"));
        notes.push_back(line->isVisibleTo(table) ? line->text() : QString());
        auto* rows = table->findChild<QTableWidget*>(QStringLiteral("scoreRows"));
        for (int row = 0; row < rows->rowCount(); ++row) {
          if (rows->item(row, ScoreDialog::kRank)->data(ScoreDialog::kMarkedRole).toBool()) {
            marked.push_back({row + 1,
                              rows->item(row, ScoreDialog::kPoints)->data(Qt::DisplayRole).toInt(),
                              rows->item(row, ScoreDialog::kName)->text()});
            if (!renameTo.isEmpty()) {
              rows->item(row, ScoreDialog::kName)->setText(renameTo);
            }
          }
        }
        if (inspect) {
          inspect(*table);
        }
        table->accept();
      }
    });
    dialogs.start();
  }
  void TearDown() override {
    dialogs.stop();
    Form1Test::TearDown();
    qputenv("XDG_DATA_HOME", previousData);
    qputenv("USER", previousUser);
  }

  QString DataFolder() const { return data.path() + QStringLiteral("/korrandel"); }
  QString TablePath() const { return DataFolder() + QStringLiteral("/scores.txt"); }
  void WriteTable(const ScoreTable& table) { WriteBytes(FormatScoreTable(table)); }
  void WriteBytes(const std::string& bytes) {
    QDir().mkpath(DataFolder());
    QFile file(TablePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  QByteArray Bytes(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  ScoreTable ReadTable() const {
    QFile file(TablePath());
    if (!file.open(QIODevice::ReadOnly)) {
      return {};
    }
    return ParseScoreTable(file.readAll().toStdString());
  }
  // Starts a game at the speeds in the boxes and gives it `points` before
  // the ball goes below the miss line.
  void PlayToGameOver(std::int32_t points) {
    MenuItem("ゲーム開始")->trigger();
    AfterFrame(2, [this, points] {
      State().scoreHundreds = static_cast<std::int16_t>(points / 100);
      State().scoreTens = static_cast<std::int16_t>(points / 10 % 10);
      State().ballX = 200;
      State().ballY = 500;
    });
  }

  QTemporaryDir data;
  QByteArray previousData;
  QByteArray previousUser;
  QTimer dialogs;
  QString nameGiven = QStringLiteral("Ann");
  QString renameTo;
  std::vector<QString> events;  // boxes, names asked and tables, in order
  std::vector<Marked> marked;   // the marked row of each table shown
  QString headline;
  std::vector<QString> notes;  // the note line of each table shown, "" for none
  bool endedWhenShown = true;
  std::function<void(ScoreDialog&)> inspect;  // looks at each table before it closes
};

// The name of the account the tests run as, as the system lists it: the
// full name before the first comma of its comment field, else the login
// name. The fixture's $USER is another one.
QString AccountName() {
  const passwd* account = ::getpwuid(::getuid());
  if (account == nullptr) {
    return QStringLiteral("tester");
  }
  const std::string gecos = account->pw_gecos != nullptr ? account->pw_gecos : "";
  const QString full = QString::fromStdString(gecos.substr(0, gecos.find(','))).trimmed();
  return !full.isEmpty() ? full : QString::fromLocal8Bit(account->pw_name);
}

// The events, "{account}" in them the account's name.
std::vector<QString> WithAccount(std::vector<QString> events) {
  for (QString& event : events) {
    event.replace(QStringLiteral("{account}"), AccountName());
  }
  return events;
}

// The set of the fixture's maps as a row names it: the working folder's
// whole path.
std::string HereSet() {
  return QFileInfo(QDir::currentPath()).canonicalFilePath().toStdString();
}

// A game of the set the fixture plays (its folder of maps), unless another
// is named.
ScoreRow Better(std::string id, std::int32_t points,
                std::optional<std::string> set = std::nullopt) {
  ScoreRow row;
  row.id = std::move(id);
  row.points = points;
  row.barSpeed = 4;
  row.ballSpeed = 4;
  row.name = "Bo";
  row.set = set.value_or(HereSet());
  return row;
}

// The names of the rows a table shows, in order.
std::vector<QString> Names(const ScoreDialog& dialog) {
  auto* rows = dialog.findChild<QTableWidget*>(QStringLiteral("scoreRows"));
  std::vector<QString> names;
  for (int row = 0; row < rows->rowCount(); ++row) {
    names.push_back(rows->item(row, ScoreDialog::kName)->text());
  }
  return names;
}

struct GameOverCase {
  const char* name;
  std::function<ScoreTable()> before;
  std::int32_t points;
  std::vector<QString> events;
  std::vector<int> markedRank;  // empty: no table
  QString markedName;
};

class Form1GameOverScoreTest : public Form1ScoresTest,
                               public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(Form1GameOverScoreTest, ShowsTheTableAfterTheGamesOwnBoxWhenTheGameEnteredIt) {
  const GameOverCase& c = GetParam();
  WriteTable(c.before());
  OpenWindow();
  PlayToGameOver(c.points);
  AfterFrame(8, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());

  EXPECT_EQ(events, WithAccount(c.events));
  std::vector<int> ranks;
  for (const Marked& row : marked) {
    ranks.push_back(row.rank);
    EXPECT_EQ(row.points, c.points);  // the true points, never the two digits shown
    EXPECT_EQ(row.name, c.markedName);
  }
  EXPECT_EQ(ranks, c.markedRank);
  // The game went on as it does: the title back once the boxes closed.
  EXPECT_TRUE(Control("Picture2")->isVisibleTo(form.get()));
  const ScoreTable kept = ReadTable();
  const bool inFile = std::any_of(kept.rows.begin(), kept.rows.end(), [&](const ScoreRow& row) {
    return row.points == c.points && row.set == HereSet();
  });
  EXPECT_EQ(inFile, !c.markedRank.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Games, Form1GameOverScoreTest,
    ::testing::Values(GameOverCase{"a first game asks the name once, the account's name offered",
                                   [] { return ScoreTable{}; },
                                   1060,
                                   {"box Game Over", "name {account}", "table"},
                                   {1},
                                   "Ann"},
                      GameOverCase{"a later game has the name given before",
                                   [] {
                                     ScoreTable table;
                                     table.player = "Bo";
                                     table.rows = {Better("best", 2000)};
                                     return table;
                                   },
                                   1060,
                                   {"box Game Over", "table"},
                                   {2},
                                   "Bo"},
                      GameOverCase{"a game below the ten best at its speeds shows no table",
                                   [] {
                                     ScoreTable table;
                                     table.player = "Bo";
                                     for (int n = 0; n < 10; ++n) {
                                       table.rows.push_back(
                                           Better("best-" + std::to_string(n), 2000 + n));
                                     }
                                     Prune(table);
                                     return table;
                                   },
                                   1060,
                                   {"box Game Over"},
                                   {},
                                   ""},
                      GameOverCase{"ten better games of the shipped set leave it first in its own",
                                   [] {
                                     ScoreTable table;
                                     table.player = "Bo";
                                     for (int n = 0; n < 10; ++n) {
                                       table.rows.push_back(
                                           Better("best-" + std::to_string(n), 2000 + n, ""));
                                     }
                                     Prune(table);
                                     return table;
                                   },
                                   1060,
                                   {"box Game Over", "table"},
                                   {1},
                                   "Bo"},
                      GameOverCase{"a game of no points shows no table",
                                   [] { return ScoreTable{}; },
                                   0,
                                   {"box Game Over"},
                                   {},
                                   ""}),
    CaseName());

TEST_F(Form1ScoresTest, AWindowClosedDuringGameOverKeepsTheRowAndShowsNothing) {
  answer = [this](QMessageBox& box) {
    events.push_back("box " + box.text());
    form->close();
    box.button(QMessageBox::Ok)->click();
  };
  OpenWindow();
  PlayToGameOver(1060);
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(events, (std::vector<QString>{"box Game Over"}));
  const ScoreTable kept = ReadTable();
  ASSERT_EQ(kept.rows.size(), 1u);
  EXPECT_EQ(kept.rows[0].points, 1060);
  EXPECT_EQ(kept.rows[0].name, AccountName().toStdString());  // no one to ask
}

TEST_F(Form1ScoresTest, AfterTheWinTheTableIsTheLastThingShownWithTheFinalScore) {
  renameTo = QStringLiteral("Cy");
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  // The last stage's count reached, at 1,060 points: the display would show 60.
  AfterFrame(2, [this] {
    State().stage = 3;
    State().bricksBroken = StageClearCount(3);
    State().scoreHundreds = 10;
    State().scoreTens = 6;
  });
  ASSERT_TRUE(WaitUntilClosed());

  EXPECT_EQ(events, WithAccount({"box クリア", "name {account}", "table"}));
  EXPECT_FALSE(endedWhenShown);
  EXPECT_EQ(programEnded, 0);
  EXPECT_NE(headline.indexOf(QStringLiteral("最終得点")), -1) << headline.toStdString();
  EXPECT_NE(headline.indexOf(QLocale().toString(1060)), -1) << headline.toStdString();
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0].points, 1060);
  // The name changed in the table is the row's and the player's from then on.
  const ScoreTable kept = ReadTable();
  ASSERT_EQ(kept.rows.size(), 1u);
  EXPECT_EQ(kept.rows[0].name, "Cy");
  // The one clear the game was seen to make: it was put in stage 3 at once.
  EXPECT_EQ(kept.rows[0].stagesCleared, 1);
  EXPECT_EQ(kept.player, "Cy");
}

TEST_F(Form1ScoresTest, ItsOwnMenuOpensTheTableWithNothingMarked) {
  ScoreTable table;
  table.rows = {Better("best", 2000)};
  WriteTable(table);
  OpenWindow();
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  EXPECT_EQ(events, (std::vector<QString>{"table"}));
  EXPECT_TRUE(marked.empty());
}

// The board's word on a game marks the row of its replay, wherever the
// row ranks: the table shows a tick on the verified row and a cross on the
// refused one, with why as the tip of its every cell, and nothing on the
// others. A word on a game gone from the table changes nothing.
TEST_F(Form1ScoresTest, TheBoardsWordMarksTheRowOfTheGamesReplay) {
  ScoreTable table;
  table.player = "Bo";
  table.rows = {Better("best", 2000), Better("next", 1500), Better("last", 1000)};
  table.rows[0].replay = "s-001.replay";
  table.rows[1].replay = "s-002.replay";
  table.rows[2].replay = "s-003.replay";
  WriteTable(table);
  OpenWindow();
  form->Scores().MarkGame(QStringLiteral("s-003.replay"), true, {});
  form->Scores().MarkGame(QStringLiteral("s-001.replay"), false,
                          QStringLiteral("the same game\nwas sent before"));
  const QByteArray before = Bytes(TablePath());
  form->Scores().MarkGame(QStringLiteral("s-009.replay"), true, {});
  EXPECT_EQ(Bytes(TablePath()), before) << "a game gone from the table wrote the table";

  const ScoreTable kept = ReadTable();
  ASSERT_EQ(kept.rows.size(), 3u);
  EXPECT_EQ(kept.rows[0].board, BoardMark::kRefused);
  EXPECT_EQ(kept.rows[0].boardReason, "the same game was sent before");
  EXPECT_EQ(kept.rows[1].board, BoardMark::kNone);
  EXPECT_EQ(kept.rows[2].board, BoardMark::kVerified);

  struct Shown {
    QString mark;
    QString tip;  // of the name's cell
  };
  std::vector<Shown> shown;
  inspect = [&](ScoreDialog& dialog) {
    auto* rows = dialog.findChild<QTableWidget*>(QStringLiteral("scoreRows"));
    for (int row = 0; row < rows->rowCount(); ++row) {
      shown.push_back({rows->item(row, ScoreDialog::kBoard)->text(),
                       rows->item(row, ScoreDialog::kName)->toolTip()});
      for (int column = 0; column < ScoreDialog::kColumns; ++column) {
        EXPECT_EQ(rows->item(row, column)->toolTip(), shown.back().tip) << row << " " << column;
      }
    }
  };
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].mark, QString::fromUtf16(ScoreDialog::kRefusedMark));
  EXPECT_NE(shown[0].tip.indexOf(QStringLiteral("the same game was sent before")), -1)
      << shown[0].tip.toStdString();
  EXPECT_EQ(shown[1].mark, QString());
  EXPECT_EQ(shown[1].tip, QString());
  EXPECT_EQ(shown[2].mark, QString::fromUtf16(ScoreDialog::kVerifiedMark));
  EXPECT_FALSE(shown[2].tip.isEmpty());
}

// A damaged file the board's word meets keeps its good rows, the word
// marks the game's, and the next table says where the file went.
TEST_F(Form1ScoresTest, TheBoardsWordOnADamagedFileSaysWhereTheFileWentInTheNextTable) {
  WriteBytes(
      "korrandel scores 4\nplayer\tBo\n"
      "row\tgood\t300\t4\t4\t1\t3600\t1700000000\ts-001.replay\t" +
      HereSet() + "\t\t\tAnn\nrow\tbad\tthree\n" + "end\t2\n");
  OpenWindow();
  form->Scores().MarkGame(QStringLiteral("s-001.replay"), true, {});
  const ScoreTable kept = ReadTable();
  ASSERT_EQ(kept.rows.size(), 1u);
  EXPECT_EQ(kept.rows[0].board, BoardMark::kVerified);
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  const QStringList aside =
      QDir(DataFolder()).entryList({QStringLiteral("scores.txt.unreadable-*")});
  ASSERT_EQ(aside.size(), 1);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].indexOf(QDir::toNativeSeparators(QDir(DataFolder()).filePath(aside[0]))), -1)
      << notes[0].toStdString();
}

// The board's word heard in play waits for the game's end: no frame waits
// for the table's file. Once the game's box has closed, the row is marked.
TEST_F(Form1ScoresTest, TheBoardsWordHeardInPlayIsKeptAtTheGamesEnd) {
  ScoreTable table;
  table.player = "Bo";
  table.rows = {Better("best", 2000)};
  table.rows[0].replay = "s-001.replay";
  WriteTable(table);
  OpenWindow();
  std::optional<BoardMark> inPlay;
  std::optional<BoardMark> atTheBox;
  answer = [&](QMessageBox& box) {
    events.push_back("box " + box.text());
    atTheBox = ReadTable().rows[0].board;
    box.button(QMessageBox::Ok)->click();
  };
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(1, [&] {
    form->Scores().MarkGame(QStringLiteral("s-001.replay"), true, {});
    inPlay = ReadTable().rows[0].board;
  });
  AfterFrame(2, [this] {
    State().ballX = 200;
    State().ballY = 500;
  });
  AfterFrame(8, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(inPlay, BoardMark::kNone);
  EXPECT_EQ(atTheBox, BoardMark::kNone);
  EXPECT_EQ(ReadTable().rows[0].board, BoardMark::kVerified);
}

// The board's word heard in a game the window's closing left is kept as
// the window goes.
TEST_F(Form1ScoresTest, TheBoardsWordHeardInAGameLeftByClosingIsKept) {
  ScoreTable table;
  table.player = "Bo";
  table.rows = {Better("best", 2000)};
  table.rows[0].replay = "s-001.replay";
  WriteTable(table);
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(1, [this] {
    form->Scores().MarkGame(QStringLiteral("s-001.replay"), false, QStringLiteral("no"));
    form->close();
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(ReadTable().rows[0].board, BoardMark::kNone) << "written in play";
  form.reset();
  EXPECT_EQ(ReadTable().rows[0].board, BoardMark::kRefused);
  EXPECT_EQ(ReadTable().rows[0].boardReason, "no");
}

// The Return that closes the table, opened over the title, is the table's:
// the title's next looks for Enter start no game.
TEST_F(Form1ScoresTest, ItsReturnStartsNoGame) {
  OpenWindow();
  inspect = [](ScoreDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); };
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  ASSERT_EQ(events, (std::vector<QString>{"table"}));
  // More than three of the title's looks for Enter.
  ASSERT_TRUE(WaitForTitleTicks(4));
  EXPECT_EQ(form->TheGame().Phase(), GamePhase::Title);
  // A game begun would have stopped the title's looks, and raised the stage.
  EXPECT_EQ(State().stage, 0) << "a game began";
}

// At every zoom the table's columns show whole, with no scrolling sideways.
class Form1ScoresZoomTest : public Form1ScoresTest, public ::testing::WithParamInterface<int> {};

TEST_P(Form1ScoresZoomTest, ShowsEveryColumnWhole) {
  ScoreTable table;
  table.rows = {Better("best", 2000)};
  table.rows[0].name = "Somebody with a long name";
  WriteTable(table);
  OpenWindow();
  form->SetZoom(GetParam());
  ASSERT_EQ(form->Zoom(), GetParam()) << "the screen has no room for the zoom";
  std::optional<int> sideways;
  inspect = [&](ScoreDialog& dialog) {
    sideways = dialog.findChild<QTableWidget*>(QStringLiteral("scoreRows"))
                   ->horizontalScrollBar()
                   ->maximum();
  };
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  ASSERT_TRUE(sideways.has_value());
  EXPECT_EQ(*sideways, 0);
}

INSTANTIATE_TEST_SUITE_P(Zooms, Form1ScoresZoomTest, ::testing::Values(1, 2, 3));

TEST_F(Form1ScoresTest, TheTableShowsTheSetPlayedAndTheOthersOnChoice) {
  ScoreTable table;
  table.rows = {Better("heart", 3000, "heart"), Better("shipped", 2500, ""), Better("ours", 2000)};
  table.rows[0].name = "Heart";
  table.rows[1].name = "Shipped";
  table.rows[2].name = "Ours";
  Prune(table);
  WriteTable(table);
  std::vector<std::vector<QString>> shown;  // the rows of each set, as chosen in order
  QStringList offered;
  inspect = [&](ScoreDialog& dialog) {
    auto* sets = dialog.findChild<QComboBox*>(QStringLiteral("scoreSets"));
    shown.push_back(Names(dialog));
    for (int at = 0; at < sets->count(); ++at) {
      offered.push_back(sets->itemData(at).toString());
    }
    sets->setCurrentIndex(sets->findData(QStringLiteral("heart")));
    shown.push_back(Names(dialog));
    sets->setCurrentIndex(sets->findData(QString()));
    shown.push_back(Names(dialog));
  };
  OpenWindow();
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  EXPECT_EQ(shown, (std::vector<std::vector<QString>>{{"Ours"}, {"Heart"}, {"Shipped"}}));
  EXPECT_EQ(offered,
            (QStringList{QString(), QString::fromStdString(HereSet()), QStringLiteral("heart")}));
}

TEST_F(Form1ScoresTest, AGameEntersItsSetsTableWithoutLosingTheFirstVersionsRows) {
  // A table written before sets were kept: its row is the shipped set's.
  QDir().mkpath(DataFolder());
  {
    QFile file(TablePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "korrandel scores 1\nplayer\tBo\n"
        "row\told\t5000\t4\t4\t3\t36000\t1700000000\t\tBo\nend\t1\n");
  }
  std::vector<QString> sets;
  inspect = [&](ScoreDialog& dialog) {
    sets.push_back(dialog.findChild<QComboBox*>(QStringLiteral("scoreSets"))->currentText());
  };
  OpenWindow();
  PlayToGameOver(1060);
  AfterFrame(8, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0].rank, 1);
  EXPECT_EQ(sets, std::vector<QString>{StageSetTitle(HereSet())});
  QFile file(TablePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string text = file.readAll().toStdString();
  EXPECT_TRUE(text.starts_with(kScoreFileHeader)) << text;
  const ScoreTable kept = ParseScoreTable(text);
  ASSERT_EQ(kept.rows.size(), 2u);
  EXPECT_EQ(kept.rows[0].id, "old");
  EXPECT_EQ(kept.rows[0].set, "");
  EXPECT_EQ(kept.rows[1].points, 1060);
  EXPECT_EQ(kept.rows[1].set, HereSet());
}

TEST_F(Form1ScoresTest, TheTableChosenInPlayLeavesTheGamePaused) {
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  int framesAtTable = 0;
  bool pausedAfter = false;
  AfterFrame(3, [this, &framesAtTable, &pausedAfter] {
    form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
    framesAtTable = form->FramesPresented();
    pausedAfter = form->Paused();
    form->close();
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(events, (std::vector<QString>{"table"}));
  EXPECT_EQ(framesAtTable, 3);  // no frame ran behind the table
  EXPECT_TRUE(pausedAfter);
}

TEST_F(Form1ScoresTest, TheKeyboardReachesItsMenuFromTheGamesAndOpensTheTable) {
  OpenWindow();
  auto* scores = form->findChild<QMenu*>(QStringLiteral("scoreMenu"));
  // F10 opens メニュー; Right goes to the menu beside it, as on any menu bar,
  // its first item, the table, chosen.
  QTest::keyClick(form->windowHandle(), Qt::Key_F10);
  QTest::keyClick(form->windowHandle(), Qt::Key_Right);
  ASSERT_TRUE(scores->isVisible());
  ASSERT_EQ(scores->activeAction(), form->findChild<QAction*>(QStringLiteral("scoreTable")));
  QTest::keyClick(form->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(events, (std::vector<QString>{"table"}));
  EXPECT_FALSE(scores->isVisible());
  EXPECT_FALSE(form->KeyActive(Key::Enter)) << "the Return that chose was the game's Enter";
}

// The set a row keeps is the one its game's start played, as the start's
// record tells it: the set's name, or the whole path of the folder of its
// maps, never the working folder's.
class Form1ScoresSetTest : public Form1ScoresTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(Form1ScoresSetTest, TheRowKeepsTheSetItsStartPlayed) {
  const std::string name = GetParam();
  const QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  for (const char* map : {"men1.map", "men2.map", "men3.map"}) {
    QFile file(elsewhere.filePath(QString::fromUtf8(map)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(StageMap()));
  }
  const std::string expected =
      !name.empty() ? name : QFileInfo(elsewhere.path()).canonicalFilePath().toStdString();
  QString setShown;
  inspect = [&](ScoreDialog& dialog) {
    setShown = dialog.findChild<QComboBox*>(QStringLiteral("scoreSets"))->currentData().toString();
  };
  OpenWindow();
  form->TheGame().UseStageSet({name, elsewhere.path().toStdString()});
  PlayToGameOver(1060);
  AfterFrame(8, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());
  const ScoreTable kept = ReadTable();
  ASSERT_EQ(kept.rows.size(), 1u);
  EXPECT_EQ(kept.rows[0].set, expected);
  EXPECT_EQ(setShown.toStdString(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sets, Form1ScoresSetTest, ::testing::Values("", "mine"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(*param.param == '\0' ? "AFolder" : "ANamedSet");
                         });

// A file with a bad row, or cut short in a row, shows every row that reads;
// its bytes are kept beside it, the table says so once and where, and the
// file then holds the good rows whole.
struct DamagedCase {
  const char* name;
  std::string bytes;  // "{here}" stands for the set the fixture plays
  std::vector<QString> shown;
};

class Form1DamagedScoresTest : public Form1ScoresTest,
                               public ::testing::WithParamInterface<DamagedCase> {};

std::string Line(const std::string& id, int points, const std::string& name) {
  return "row\t" + id + "\t" + std::to_string(points) + "\t4\t4\t1\t3600\t1700000000\t\t{here}\t" +
         name + "\n";
}

TEST_P(Form1DamagedScoresTest, ShowsTheGoodRowsAndSaysWhereTheFileWent) {
  const DamagedCase& c = GetParam();
  std::string bytes = c.bytes;
  for (std::size_t at; (at = bytes.find("{here}")) != std::string::npos;) {
    bytes.replace(at, 6, HereSet());
  }
  WriteBytes(bytes);
  std::vector<std::vector<QString>> shown;
  inspect = [&](ScoreDialog& dialog) { shown.push_back(Names(dialog)); };
  OpenWindow();
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], c.shown);
  EXPECT_EQ(shown[1], c.shown);
  const QStringList aside =
      QDir(DataFolder()).entryList({QStringLiteral("scores.txt.unreadable-*")});
  ASSERT_EQ(aside.size(), 1) << aside.join(QLatin1Char(' ')).toStdString();
  const QString asidePath = QDir(DataFolder()).filePath(aside[0]);
  EXPECT_EQ(Bytes(asidePath).toStdString(), bytes);
  // Said once, in the first table, naming the copy.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[0].indexOf(QDir::toNativeSeparators(asidePath)), -1) << notes[0].toStdString();
  EXPECT_EQ(notes[0].count(QLatin1Char('\n')), 0) << "one line";
  EXPECT_EQ(notes[1], QString());
  std::vector<QString> names;
  for (const ScoreRow& row : ReadTable().rows) {
    names.push_back(QString::fromStdString(row.name));
  }
  EXPECT_EQ(names, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Form1DamagedScoresTest,
    ::testing::Values(DamagedCase{"a bad row in the middle",
                                  "korrandel scores 3\nplayer\tBo\n" + Line("first", 300, "Ann") +
                                      "row\tsecond\t200\t4\t4\t9\t3600\t1700000000\t\t\tBo\n" +
                                      Line("third", 100, "Cy") + "end\t3\n",
                                  {"Ann", "Cy"}},
                      DamagedCase{"cut short in the middle of a row",
                                  "korrandel scores 3\nplayer\tBo\n" + Line("first", 300, "Ann") +
                                      Line("second", 200, "Bo") + "row\tthird\t100\t4\t4\t1\t36",
                                  {"Ann", "Bo"}}),
    CaseName());

// A data folder that cannot be written (a read-only disk): the table there
// shows, the name given before stands, and a game that would enter is shown
// in it but said not kept, and why.
TEST_F(Form1ScoresTest, AReadOnlyDataFolderShowsItsTableAndSaysTheGameWasNotKept) {
  ScoreTable table;
  table.player = "Bo";
  table.rows = {Better("best", 2000)};
  WriteTable(table);
  const QByteArray before = Bytes(TablePath());
  const korrandel::testing::ReadOnlyFolder readOnly(DataFolder().toStdString());
  if (!readOnly.Ready()) {
    GTEST_SKIP() << "the data folder could not be made read-only here";
  }
  std::vector<std::vector<QString>> shown;
  inspect = [&](ScoreDialog& dialog) { shown.push_back(Names(dialog)); };
  OpenWindow();
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  PlayToGameOver(1060);
  AfterFrame(8, [this] { form->close(); });
  ASSERT_TRUE(WaitUntilClosed());

  EXPECT_EQ(events, (std::vector<QString>{"table", "box Game Over", "table"}));
  EXPECT_EQ(shown, (std::vector<std::vector<QString>>{{"Bo"}, {"Bo", "Bo"}}));
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0].rank, 2);
  EXPECT_EQ(headline,
            QCoreApplication::translate("korrandel::ScoreBoard", "Game over with %1 points")
                .arg(QLocale().toString(1060)));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], QString());
  const QString notKept =
      QCoreApplication::translate("korrandel::ScoreBoard",
                                  "This game could not be kept in the score table: %1.")
          .section(QStringLiteral("%1"), 0, 0);
  EXPECT_TRUE(notes[1].startsWith(notKept)) << notes[1].toStdString();
  EXPECT_GT(notes[1].size(), notKept.size() + 2) << "and why";
  EXPECT_EQ(Bytes(TablePath()), before);
}

// The account's name from its entry: the full name of its comment field
// when it has one, else the login name.
TEST(ScoreBoardTest, OffersTheAccountsFullNameElseItsLoginName) {
  struct Case {
    const char* login;
    const char* gecos;
    const char* offered;
  };
  for (const Case& c : std::vector<Case>{{"ann", "Ann Smith,Room 12,555-0100,,", "Ann Smith"},
                                         {"ann", "Ann Smith", "Ann Smith"},
                                         {"ann", "", "ann"},
                                         {"ann", ",,,", "ann"},
                                         {"ann", "  ,Room 12", "ann"},
                                         {"yuki", "結城 ゆうき,,,", "結城 ゆうき"}}) {
    EXPECT_EQ(ScoreBoard::AccountName(c.login, c.gecos), QString::fromUtf8(c.offered))
        << c.login << " / " << c.gecos;
  }
}

}  // namespace
}  // namespace korrandel
