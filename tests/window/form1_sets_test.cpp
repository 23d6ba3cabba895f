// A stage set of the player's data folder, chosen on the settings panel from
// the keyboard, played in the window from the next start; a set given to the
// window as it opens, played from the first start; and a game begun at a
// later stage, as --stage N does, playing that stage's map at once.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "desktop/stage_sets.h"
#include "field/field.h"
#include "tests/support/case_names.h"
#include "tests/window/form1_fixture.h"
#include "window/set_choice.h"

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

  // Starts a game and looks at its field two frames in: the set WriteSet
  // wrote is what it plays, line 5 full of code 4 and line 4 empty.
  void ExpectTheSetWrittenPlays() {
    MenuItem("ゲーム開始")->trigger();
    std::array<std::int16_t, kFieldRows> column3{};
    AfterFrame(2, [this, &column3] {
      column3 = State().fieldMap[3];
      form->close();
    });
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(column3[4], 4);
    EXPECT_EQ(column3[3], 0);
  }
};

TEST_F(Form1SetsTest, ASetOfTheDataFolderChosenOnThePanelIsPlayedFromTheNextStart) {
  const QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  const QString set = data.path() + "/korrandel/sets/mine";
  ASSERT_NO_FATAL_FAILURE(WriteSet(set));
  OpenWindow();
  MenuItem("設定変更")->trigger();
  auto* choice = Control<QComboBox>("SetChoice");
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->count(), 2);
  EXPECT_EQ(choice->itemText(1), "mine");
  choice->setFocus();
  QTest::keyClick(choice, Qt::Key_Down);
  EXPECT_EQ(choice->currentIndex(), 1);
  qunsetenv("XDG_DATA_HOME");
  QTest::mouseClick(Control("Command1"), Qt::LeftButton);
  ExpectTheSetWrittenPlays();
}

// The set the window is given plays from the first start, where the working
// folder holds other maps.
TEST_F(Form1SetsTest, ASetGivenToTheWindowIsPlayedFromTheFirstStart) {
  const QTemporaryDir set;
  ASSERT_TRUE(set.isValid());
  ASSERT_NO_FATAL_FAILURE(WriteSet(set.path()));
  OpenWindow(Form1::Options{.maps = {"mine", set.path().toStdString()}});
  ExpectTheSetWrittenPlays();
}

// The sets offered: the user's, then the game's own, each by its name in
// order; a folder without a men1.map is no set, and a user's set hides the
// game's own of its name, as for --set NAME.
TEST(SetChoiceTest, OffersTheUsersSetsThenTheGamesOwn) {
  const QTemporaryDir user;
  const QTemporaryDir shipped;
  for (const QString& set : {user.filePath("mine"), user.filePath("heart"), shipped.filePath("sea"),
                             shipped.filePath("heart")}) {
    ASSERT_TRUE(QDir().mkpath(set));
    QFile map(set + "/men1.map");
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir().mkpath(shipped.filePath("empty")));
  QWidget panel;
  const StageSet started{"", "/the/maps/it/was/started/on"};
  std::vector<StageSet> told;  // what the game was given
  SetChoice choice(
      &panel, QRect(0, 0, 100, 20), started,
      [&] {
        return QStringList{user.path(), shipped.path()};
      },
      [&told](StageSet set) { told.push_back(std::move(set)); });
  QStringList names;  // after the maps the game was started on
  for (int i = 1; i < choice.Box()->count(); ++i) {
    names.push_back(choice.Box()->itemText(i));
  }
  EXPECT_EQ(names, QStringList({"heart", "mine", "sea"}));
  EXPECT_EQ(choice.Sets(), (std::vector<StageSet>{started,
                                                  {"heart", user.filePath("heart").toStdString()},
                                                  {"mine", user.filePath("mine").toStdString()},
                                                  {"sea", shipped.filePath("sea").toStdString()}}));
  EXPECT_TRUE(told.empty()) << "offering a set gives the game nothing";
  choice.Choose(2);
  choice.Choose(0);
  EXPECT_EQ(told, (std::vector<StageSet>{{"mine", user.filePath("mine").toStdString()}, started}));
  EXPECT_EQ(choice.Box()->currentIndex(), 0);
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
