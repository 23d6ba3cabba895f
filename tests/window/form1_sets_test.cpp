// A stage set of the player's data folder, chosen on the menu 面 from the
// keyboard or by its item, on the title or in play, played in the window from
// the next start and kept on the game's replay; a set given to the window as
// it opens, played from the first start; the menu of a replay played, which
// changes no set; and a game begun at a later stage, as --stage N does,
// playing that stage's map at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "desktop/stage_sets.h"
#include "field/field.h"
#include "records/replay.h"
#include "tests/support/case_names.h"
#include "tests/window/form1_fixture.h"
#include "window/replay_folder.h"
#include "window/sets_menu.h"

namespace korrandel {
namespace {

class Form1SetsTest : public Form1Test {
 public:
  // A set of three maps in `folder`, each a full row of code 4 on line 5,
  // unlike the working folder's maps.
  static void WriteSet(const QString& folder) {
    ASSERT_TRUE(QDir().mkpath(folder));
    std::string own;
    for (int row = 0; row < kMapLines; ++row) {
      own += row == 4 ? "0444444\r\n" : "0000000\r\n";
    }
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      QFile file(folder + "/" + name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(own.data(), static_cast<qint64>(own.size()));
    }
  }

  // Starts a game, looks at its field two frames in and closes the window.
  void StartAndLookAtTheField() {
    MenuItem("ゲーム開始")->trigger();
    AfterFrame(form->FramesPresented() + 2, [this] {
      column3 = State().fieldMap[3];
      form->close();
    });
  }
  // The field StartAndLookAtTheField saw is of the set WriteSet wrote: line 5
  // full of code 4 and line 4 empty.
  void ExpectTheSetWrittenSeen() {
    EXPECT_EQ(column3[4], 4);
    EXPECT_EQ(column3[3], 0);
  }
  // Starts a game and sees the set WriteSet wrote played.
  void ExpectTheSetWrittenPlays() {
    StartAndLookAtTheField();
    ASSERT_TRUE(WaitUntilClosed());
    ExpectTheSetWrittenSeen();
  }

  std::array<std::int16_t, kFieldRows> column3{};
};

// The menu of the sets and its item of `text`, null for none.
QMenu* SetsMenuOf(const Form1Test& test) {
  return test.form->findChild<QMenu*>(QStringLiteral("setsMenu"));
}
QAction* ItemOf(QMenu* menu, const QString& text) {
  for (QAction* item : menu->actions()) {
    if (!item->isSeparator() && item->text() == text) {
      return item;
    }
  }
  return nullptr;
}
// The item checked, or "" when none is.
QString CheckedItem(QMenu* menu) {
  for (const QAction* item : menu->actions()) {
    if (item->isChecked()) {
      return item->text();
    }
  }
  return {};
}

// Chooses the set `name` from the keyboard: F10 opens メニュー, Left goes
// round to the help's menu at the other end of the bar and Left again to 面,
// Down to the set, Return chooses. The game
// is paused while the menu is open, as for メニュー.
void ChooseFromTheKeyboard(Form1Test& test, const QString& name) {
  QMenu* menu = SetsMenuOf(test);
  QTest::keyClick(test.form->windowHandle(), Qt::Key_F10);
  QTest::keyClick(test.form->windowHandle(), Qt::Key_Left);
  QTest::keyClick(test.form->windowHandle(), Qt::Key_Left);
  ASSERT_TRUE(menu->isVisible()) << "面 did not open";
  EXPECT_EQ(test.form->Paused(), test.form->TheGame().Phase() == GamePhase::InPlay);
  for (qsizetype downs = 0;
       downs < menu->actions().size() &&
       (menu->activeAction() == nullptr || menu->activeAction()->text() != name);
       ++downs) {
    QTest::keyClick(test.form->windowHandle(), Qt::Key_Down);
  }
  ASSERT_NE(menu->activeAction(), nullptr);
  ASSERT_EQ(menu->activeAction()->text(), name);
  QTest::keyClick(test.form->windowHandle(), Qt::Key_Return);
  EXPECT_FALSE(menu->isVisible());
}

// Chooses it through its item's action, as the menu holds it since it
// last opened.
void ChooseByTheAction(Form1Test& test, const QString& name) {
  QAction* item = ItemOf(SetsMenuOf(test), name);
  ASSERT_NE(item, nullptr) << name.toStdString() << " is not offered";
  item->trigger();
}

// The columns: the case; how the set is chosen; whether a game is in play
// then, which the choice sends back to the title as "option" does.
struct ChoiceCase {
  const char* name;
  void (*choose)(Form1Test&, const QString&);
  bool inPlay;
};

class Form1SetChoiceTest : public Form1SetsTest,
                           public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Form1SetChoiceTest, ASetOfTheDataFolderChosenOnTheMenuIsPlayedFromTheNextStart) {
  const ChoiceCase& c = GetParam();
  const QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  const QByteArray previousData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  const QString set = data.path() + "/korrandel/sets/mine";
  ASSERT_NO_FATAL_FAILURE(WriteSet(set));
  OpenWindow();
  QMenu* menu = SetsMenuOf(*this);
  ASSERT_NE(menu, nullptr);
  // The working folder's maps the window was started on, then the set.
  const QString started = StageSetTitle(StageSetOfFolder(QDir::currentPath()));
  EXPECT_EQ(menu->actions().constFirst()->text(), started);
  EXPECT_EQ(CheckedItem(menu), started);
  EXPECT_NE(ItemOf(menu, "mine"), nullptr);

  // The choice, and what it left, then a game started.
  const auto chooseAndPlay = [&] {
    ASSERT_NO_FATAL_FAILURE(c.choose(*this, "mine"));
    // In play, back to the title as by "option": the title and the panel
    // show over the game's reset. On the title the panel stays as it was.
    EXPECT_EQ(form->TheGame().Phase(), GamePhase::Title);
    EXPECT_TRUE(Control("Picture2")->isVisible());
    EXPECT_EQ(Control("Frame1")->isVisible(), c.inPlay);
    EXPECT_EQ(State().barX, 300);
    EXPECT_EQ(State().ballY, 464);
    EXPECT_EQ(form->TheGame().Maps(), (StageSet{"mine", set.toStdString()}));
    StartAndLookAtTheField();
  };
  if (c.inPlay) {
    MenuItem("ゲーム開始")->trigger();
    AfterFrame(3, chooseAndPlay);
  } else {
    chooseAndPlay();
  }
  ASSERT_TRUE(WaitUntilClosed());
  ExpectTheSetWrittenSeen();
  // Opened again, the menu checks the set played.
  menu->popup(QPoint(0, 0));
  EXPECT_EQ(CheckedItem(menu), "mine");
  EXPECT_EQ(std::count_if(menu->actions().cbegin(), menu->actions().cend(),
                          [](const QAction* item) { return item->isChecked(); }),
            1);
  menu->hide();
  qputenv("XDG_DATA_HOME", previousData);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Form1SetChoiceTest,
    ::testing::Values(ChoiceCase{"from the keyboard on the title", ChooseFromTheKeyboard, false},
                      ChoiceCase{"by its action on the title", ChooseByTheAction, false},
                      ChoiceCase{"from the keyboard in play", ChooseFromTheKeyboard, true},
                      ChoiceCase{"by its action in play", ChooseByTheAction, true}),
    CaseName());

// The set given to the window as it opens plays from the first start, where
// the working folder holds other maps.
TEST_F(Form1SetsTest, ASetGivenToTheWindowIsPlayedFromTheFirstStart) {
  const QTemporaryDir set;
  ASSERT_TRUE(set.isValid());
  ASSERT_NO_FATAL_FAILURE(WriteSet(set.path()));
  OpenWindow(Form1::Options{.maps = {"", set.path().toStdString()}});
  // Offered first, as the maps of its folder, and checked.
  QMenu* menu = SetsMenuOf(*this);
  EXPECT_EQ(CheckedItem(menu), StageSetTitle(StageSetOfFolder(set.path())));
  EXPECT_EQ(menu->actions().constFirst()->text(), CheckedItem(menu));
  ExpectTheSetWrittenPlays();
}

// A game kept as a replay keeps the set chosen on the menu before its start.
TEST_F(Form1SetsTest, TheReplayOfAGameKeepsTheSetChosenOnTheMenu) {
  const QTemporaryDir data;
  const QTemporaryDir replays;
  ASSERT_TRUE(data.isValid() && replays.isValid());
  const QByteArray previousData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  const QString set = data.path() + "/korrandel/sets/mine";
  ASSERT_NO_FATAL_FAILURE(WriteSet(set));
  Form1::Options recording;
  recording.tape.recordTo = replays.path();
  OpenWindow(recording);
  ASSERT_NO_FATAL_FAILURE(ChooseByTheAction(*this, "mine"));
  qputenv("XDG_DATA_HOME", previousData);
  ExpectTheSetWrittenPlays();
  // The game in play as the window went is kept as it stood.
  form.reset();
  const QStringList kept = ReplayFolder(replays.path()).Replays();
  ASSERT_EQ(kept.size(), 1);
  const records::Replay replay =
      records::ReadReplayFile(QDir(replays.path()).filePath(kept.front()).toStdString());
  ASSERT_LT(replay.info.gameSet, replay.info.sets.size());
  EXPECT_EQ(replay.info.sets[replay.info.gameSet].set, (StageSet{"mine", set.toStdString()}));
}

// A replay played gives the game its own sets: the menu is disabled, and
// its items change nothing.
TEST_F(Form1SetsTest, TheMenuChangesNoSetOfAReplayPlayed) {
  Form1::Options playing;
  playing.tape = Playing(WonOnShippedMaps());
  OpenWindow(std::move(playing));
  QMenu* menu = SetsMenuOf(*this);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->menuAction()->isEnabled());
  const StageSet before = form->TheGame().Maps();
  for (QAction* item : menu->actions()) {
    item->trigger();
  }
  EXPECT_EQ(form->TheGame().Maps(), before);
  form->close();
  ASSERT_TRUE(WaitUntilClosed());
}

// The sets offered: the maps the game was started on, then the user's sets,
// then the game's own, each by its name in order; a folder without a
// men1.map is no set, and a user's set hides the game's own of its name, as
// for --set NAME. A set the game was started on by its name is that set.
TEST(SetsMenuTest, OffersTheStartedMapsThenTheUsersSetsThenTheGamesOwn) {
  const QTemporaryDir user;
  const QTemporaryDir shipped;
  const QTemporaryDir started;
  for (const QString& set : {user.filePath("mine"), user.filePath("heart"), shipped.filePath("sea"),
                             shipped.filePath("heart")}) {
    ASSERT_TRUE(QDir().mkpath(set));
    QFile map(set + "/men1.map");
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir().mkpath(shipped.filePath("empty")));
  const StageSet startedOn{"", started.path().toStdString()};
  const StageSet heart{"heart", user.filePath("heart").toStdString()};
  const StageSet mine{"mine", user.filePath("mine").toStdString()};
  const StageSet sea{"sea", shipped.filePath("sea").toStdString()};
  const auto places = [&] { return QStringList{user.path(), shipped.path()}; };
  struct Case {
    const char* name;
    StageSet first;
    StageSet played;
    QStringList items;  // "-" a separator
    std::vector<StageSet> sets;
    QString checked;
  };
  const QString startedItem = StageSetTitle(StageSetOfFolder(started.path()));
  for (const Case& c : std::vector<Case>{{"started on a folder",
                                          startedOn,
                                          startedOn,
                                          {startedItem, "-", "heart", "mine", "sea"},
                                          {startedOn, heart, mine, sea},
                                          startedItem},
                                         {"a set played since",
                                          startedOn,
                                          sea,
                                          {startedItem, "-", "heart", "mine", "sea"},
                                          {startedOn, heart, mine, sea},
                                          "sea"},
                                         {"started on a set by its name",
                                          mine,
                                          mine,
                                          {"heart", "mine", "sea"},
                                          {heart, mine, sea},
                                          "mine"},
                                         {"a set played that is gone",
                                          startedOn,
                                          {"gone", "/no/such/set"},
                                          {startedItem, "-", "heart", "mine", "sea"},
                                          {startedOn, heart, mine, sea},
                                          ""}}) {
    SCOPED_TRACE(c.name);
    QMenuBar bar;
    std::vector<StageSet> told;  // what the game was given
    SetsMenu menu(
        bar, c.first, places, [&c] { return c.played; },
        [&told](StageSet set) { told.push_back(std::move(set)); });
    EXPECT_EQ(bar.actions().constLast(), menu.Menu()->menuAction());
    QStringList items;
    for (const QAction* item : menu.Menu()->actions()) {
      items.push_back(item->isSeparator() ? QStringLiteral("-") : item->text());
      EXPECT_EQ(item->isCheckable(), !item->isSeparator());
    }
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(menu.Sets(), c.sets);
    EXPECT_EQ(CheckedItem(menu.Menu()), c.checked);
    EXPECT_TRUE(told.empty()) << "offering a set gives the game nothing";
    ItemOf(menu.Menu(), "sea")->trigger();
    EXPECT_EQ(told, std::vector<StageSet>{sea});
    EXPECT_EQ(CheckedItem(menu.Menu()), "sea") << "checked as chosen, one at a time";
  }
}

// A set saved while the window is open, as the stage editor saves one, is
// offered the next time the menu opens, and one taken away is gone.
TEST(SetsMenuTest, ReadsTheSetsAgainAsItOpens) {
  const QTemporaryDir user;
  const auto makeSet = [&user](const char* name) {
    ASSERT_TRUE(QDir().mkpath(user.filePath(name)));
    QFile map(user.filePath(name) + "/men1.map");
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
  };
  ASSERT_NO_FATAL_FAILURE(makeSet("heart"));
  QMenuBar bar;
  const StageSet started{"", "/the/maps/it/was/started/on"};
  SetsMenu menu(
      bar, started, [&] { return QStringList{user.path()}; }, [&] { return started; },
      [](StageSet) {});
  EXPECT_NE(ItemOf(menu.Menu(), "heart"), nullptr);
  EXPECT_EQ(ItemOf(menu.Menu(), "sea"), nullptr);
  ASSERT_NO_FATAL_FAILURE(makeSet("sea"));
  ASSERT_TRUE(QDir(user.filePath("heart")).removeRecursively());
  menu.Menu()->popup(QPoint(0, 0));
  EXPECT_EQ(ItemOf(menu.Menu(), "heart"), nullptr);
  EXPECT_NE(ItemOf(menu.Menu(), "sea"), nullptr);
  EXPECT_EQ(CheckedItem(menu.Menu()), menu.Menu()->actions().constFirst()->text());
  menu.Menu()->hide();
}

// How a folder of maps is named by where it lies: the installed maps as the
// shipped stages (""), a set of the user's or of the game's own by its name,
// links followed, any other folder by its whole path.
TEST(StageSetOfFolderTest, NamesTheSetByWhereItLies) {
  const QTemporaryDir top;
  const QDir at(top.path());
  for (const char* folder : {"share/maps", "user/mine", "shipped/heart", "elsewhere"}) {
    ASSERT_TRUE(at.mkpath(folder));
  }
  ASSERT_TRUE(QFile::link(at.filePath("shipped/heart"), at.filePath("link")));
  const QString installed = at.filePath("share/maps");
  const QStringList places{at.filePath("user"), at.filePath("shipped")};
  const QString elsewhere = QFileInfo(at.filePath("elsewhere")).canonicalFilePath();
  for (const auto& [folder, set] : std::vector<std::pair<QString, std::string>>{
           {installed, ""},
           {at.filePath("user/mine"), "mine"},
           {at.filePath("shipped/heart"), "heart"},
           {at.filePath("link"), "heart"},
           {at.filePath("elsewhere"), elsewhere.toStdString()}}) {
    EXPECT_EQ(StageSetOfFolder(folder, installed, places), set) << folder.toStdString();
  }
  EXPECT_EQ(StageSetOfFolder(installed, QString(), places),
            QFileInfo(installed).canonicalFilePath().toStdString())
      << "not installed, the same folder is just a folder";
}

// How the score table names the set of a game from its start's record: by
// the set's name when it has one, as the shipped stages ("") when its maps
// are the game's own by their digests wherever they lie, else by the
// folder's whole path. The maps as the start found them count, not as they
// are now.
TEST(StageSetOfGameTest, NamesTheSetByItsNameOrItsMaps) {
  const QTemporaryDir top;
  const QDir at(top.path());
  const std::filesystem::path shipped = KORRANDEL_MAPS;
  for (const char* folder : {"copy", "changed", "partial", "link-target"}) {
    ASSERT_TRUE(at.mkpath(folder));
    for (const char* map : {"men1.map", "men2.map", "men3.map"}) {
      if (std::string(folder) == "partial" && std::string(map) == "men3.map") {
        continue;
      }
      std::filesystem::copy_file(shipped / map,
                                 (top.path() + "/" + folder + "/" + map).toStdString());
    }
  }
  {
    QFile map(at.filePath("changed/men2.map"));
    ASSERT_TRUE(map.open(QIODevice::Append));
    map.write("\r\n");
  }
  ASSERT_TRUE(QFile::link(at.filePath("changed"), at.filePath("link")));
  const auto folder = [&](const char* name) {
    return std::filesystem::path(at.filePath(name).toStdString());
  };
  const std::string changed = QFileInfo(at.filePath("changed")).canonicalFilePath().toStdString();
  const std::string partial = QFileInfo(at.filePath("partial")).canonicalFilePath().toStdString();
  struct Case {
    const char* name;
    StageSet set;
    MapDigests maps;
    std::filesystem::path shippedMaps;
    std::string named;
  };
  for (const Case& c : std::vector<Case>{
           {"a copy of the shipped maps",
            {"", folder("copy")},
            DigestMaps(folder("copy")),
            shipped,
            ""},
           {"the shipped maps where they lie", {"", shipped}, DigestMaps(shipped), shipped, ""},
           {"a set's name, whatever its maps",
            {"heart", folder("copy")},
            DigestMaps(folder("copy")),
            shipped,
            "heart"},
           {"one map changed",
            {"", folder("changed")},
            DigestMaps(folder("changed")),
            shipped,
            changed},
           {"a map missing",
            {"", folder("partial")},
            DigestMaps(folder("partial")),
            shipped,
            partial},
           {"through a link", {"", folder("link")}, DigestMaps(folder("link")), shipped, changed},
           {"the shipped maps' copy changed since its start",
            {"", folder("changed")},
            DigestMaps(folder("copy")),
            shipped,
            ""},
           {"no shipped maps known",
            {"", folder("copy")},
            DigestMaps(folder("copy")),
            {},
            QFileInfo(at.filePath("copy")).canonicalFilePath().toStdString()},
           {"no maps at all, none shipped found",
            {"", folder("nowhere")},
            MapDigests{},
            folder("nowhere"),
            at.filePath("nowhere").toStdString()},
       }) {
    const std::string named = StageSetOfGame(c.set, c.maps, c.shippedMaps);
    EXPECT_EQ(named, c.named) << c.name;
    // Headed as the shipped stages wherever they were played from.
    EXPECT_EQ(StageSetTitle(named) == QCoreApplication::translate("StageSet", "The shipped stages"),
              c.named.empty())
        << c.name;
  }
  EXPECT_EQ(StageSetOfGame({}, DigestMaps({}), {}),
            QFileInfo(QDir::currentPath()).canonicalFilePath().toStdString())
      << "no folder: the working folder";
}

// Each stage's map with a full row of its own code on line 5 and nothing
// else, so that the field of the first frame says which map was read.
struct StageCase {
  const char* name;
  int starts;  // the starts StartAtStage gives: --stage N
  std::int16_t stage;
};

class Form1StageTest : public Form1Test, public ::testing::WithParamInterface<StageCase> {};

TEST_P(Form1StageTest, PlaysTheStagesMapFromItsFirstFrame) {
  const StageCase& c = GetParam();
  for (int stage = 1; stage <= 3; ++stage) {
    std::string map;
    for (int row = 0; row < kMapLines; ++row) {
      map +=
          row == 4 ? "0" + std::string(6, static_cast<char>('0' + stage)) + "\r\n" : "0000000\r\n";
    }
    WriteFile(QString::fromStdString(StageMapFileName(static_cast<std::int16_t>(stage))), map);
  }
  OpenWindow();
  form->StartAtStage(c.starts);
  std::int16_t stage = 0;
  std::int16_t code = -1;
  AfterFrame(1, [this, &stage, &code] {
    stage = State().stage;
    code = State().fieldMap[3][4];
    form->close();
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(stage, c.stage);
  EXPECT_EQ(code, c.stage);
}

INSTANTIATE_TEST_SUITE_P(Stages, Form1StageTest,
                         ::testing::Values(StageCase{"one start plays stage 1", 1, 1},
                                           StageCase{"two starts play stage 2", 2, 2},
                                           StageCase{"three starts play stage 3", 3, 3}),
                         CaseName());

}  // namespace
}  // namespace korrandel
