// The stage map loader: how each line fills its row, which file each stage
// reads, and every way a map file can fail; a map held in memory loads and
// fails as its file does.
#include <sys/stat.h>
#include <unistd.h>

#include "field/field.h"
#include "game/game_error.h"
#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

using ::testing::HasSubstr;

class MapLoader : public GameTest {
 protected:
  // Loads men1.map with `bytes` as stage 1, over a grid of 9s. The same
  // bytes held in memory, as the stage editor holds them, must load into the
  // same grid, or fail there in the same words.
  void LoadStage1(const std::string& bytes) {
    WriteFile(directory / "men1.map", bytes);
    for (auto& column : game.state.fieldMap) {
      column.fill(9);
    }
    game.state.stage = 1;
    game.state.mapLoaded = 0;
    GameState held = game.state;
    std::string heldError = "no error";
    try {
      ReadStageMapBytes(held, bytes, "men1.map");
    } catch (const GameError& error) {
      heldError = error.what();
    }
    std::string fileError = "no error";
    try {
      game.LoadStageMap();
    } catch (const GameError& error) {
      fileError = error.what();
    }
    EXPECT_EQ(heldError, fileError) << "the map held in memory";
    EXPECT_EQ(held.fieldMap, game.state.fieldMap) << "the map held in memory";
    if (fileError != "no error") {
      // Where the loader stopped; after a load the field drawing has moved
      // the counters on.
      EXPECT_EQ(held.mapRow, game.state.mapRow);
      EXPECT_EQ(held.mapCol, game.state.mapCol);
      throw GameError(fileError);
    }
  }
  std::array<std::int16_t, 9> Row(int row) const {
    std::array<std::int16_t, 9> cells{};
    for (std::size_t col = 0; col < 9; ++col) {
      cells[col] = game.state.fieldMap[col][static_cast<std::size_t>(row)];
    }
    return cells;
  }
  // The text of the error that loading `bytes` as men1.map ends with.
  std::string FailureOf(const std::string& bytes) {
    try {
      LoadStage1(bytes);
    } catch (const GameError& error) {
      return error.what();
    }
    return "no error";
  }
};

// One map line and the row it gives over a row of 9s: a digit gives its
// value, any other character 0, the column right after the line 0, and the
// columns beyond keep their 9.
struct LineCase {
  const char* name;
  std::string line;
  std::array<std::int16_t, 9> row;
};

class MapLine : public MapLoader, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MapLine, FillsItsRow) {
  std::vector<std::string> lines = MapLines({});
  lines[4] = GetParam().line;
  LoadStage1(MapText(lines));
  EXPECT_EQ(Row(4), GetParam().row);
  EXPECT_EQ(Row(3), (std::array<std::int16_t, 9>{0, 9, 9, 9, 9, 9, 9, 9, 9}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MapLine,
    ::testing::Values(
        LineCase{"empty", "", {0, 9, 9, 9, 9, 9, 9, 9, 9}},
        LineCase{"seven digits", "0222220", {0, 2, 2, 2, 2, 2, 0, 0, 9}},
        LineCase{"blanks letters and signs", "12 a-.&", {1, 2, 0, 0, 0, 0, 0, 0, 9}},
        LineCase{"eight digits", "66666666", {6, 6, 6, 6, 6, 6, 6, 6, 0}},
        LineCase{"invisible codes", "789", {7, 8, 9, 0, 9, 9, 9, 9, 9}},
        LineCase{"tab plus and a byte above ASCII", "5\t+\xb5", {5, 0, 0, 0, 0, 9, 9, 9, 9}},
        // A line feed on its own is one more character of the line.
        LineCase{"lone line feed", "1\n2", {1, 0, 2, 0, 9, 9, 9, 9, 9}}),
    CaseName());

TEST_F(MapLoader, LineEndsAndTheLinesAfterThe33rd) {
  std::string bytes = "1\r2\r\n3\r\r4";
  for (int line = 5; line <= 32; ++line) {
    bytes += "\r\n";
  }
  // Line 33 has no line end; lines 34 to 40 are never read.
  bytes += "55";
  LoadStage1(bytes);
  EXPECT_EQ(Row(0)[0], 1);
  EXPECT_EQ(Row(1)[0], 2);
  EXPECT_EQ(Row(2)[0], 3);
  EXPECT_EQ(Row(3)[0], 0);
  EXPECT_EQ(Row(4)[0], 4);
  EXPECT_EQ(Row(32), (std::array<std::int16_t, 9>{5, 5, 0, 9, 9, 9, 9, 9, 9}));
  std::vector<std::string> forty = MapLines({});
  forty.resize(40, "2222222");
  LoadStage1(MapText(forty));
  EXPECT_EQ(Row(32)[0], 0);
  EXPECT_EQ(game.state.mapLoaded, 1);
}

TEST_F(MapLoader, ReloadRestoresOnlyWhatTheLinesReach) {
  for (auto& column : game.state.fieldMap) {
    column.fill(0);
  }
  game.state.fieldMap[1][10] = 0;  // a brick the ball removed
  game.state.fieldMap[6][10] = 4;
  game.state.fieldMap[7][10] = 6;
  std::vector<std::string> lines = MapLines({});
  lines[10] = "02222";
  WriteFile(directory / "men1.map", MapText(lines));
  game.state.stage = 1;
  game.LoadStageMap();
  EXPECT_EQ(Row(10), (std::array<std::int16_t, 9>{0, 2, 2, 2, 2, 0, 4, 6, 0}));
}

TEST_F(MapLoader, EachStageReadsItsOwnFileAndLaterStagesNone) {
  for (int stage = 1; stage <= 3; ++stage) {
    WriteMap("men" + std::to_string(stage) + ".map", {std::to_string(stage)});
  }
  for (std::int16_t stage : std::vector<std::int16_t>{1, 2, 3, 4, 0, -1, 200}) {
    game.state.fieldMap[0][0] = 8;
    game.state.stage = stage;
    game.state.mapLoaded = 0;
    platform.calls.clear();
    game.LoadStageMap();
    EXPECT_EQ(game.state.fieldMap[0][0], stage >= 1 && stage <= 3 ? stage : 8) << stage;
    EXPECT_EQ(game.state.mapLoaded, 1);
    // The field is drawn whether or not a file was read.
    EXPECT_EQ(platform.CallsOf(Op::BlitSprite).size(), (stage >= 1 && stage <= 3 ? 232u : 231u));
  }
}

TEST_F(MapLoader, LoadedMapIsNotReadAgain) {
  WriteMap("men1.map", {"2"});
  game.state.stage = 1;
  game.LoadStageMap();
  std::filesystem::remove(directory / "men1.map");
  game.state.fieldMap[0][0] = 0;
  game.LoadStageMap();
  EXPECT_EQ(game.state.fieldMap[0][0], 0);
}

// A broken map file and what the message says of it (pieces of its text).
struct BrokenMapCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> message;
};

std::vector<BrokenMapCase> BrokenMaps() {
  std::vector<std::string> lines = MapLines({});
  std::vector<std::string> nine = lines;
  nine[11] = "123456789";
  std::vector<std::string> huge = lines;
  huge[0] = std::string(100000, '2');
  std::string lfOnly;
  for (int line = 0; line < 33; ++line) {
    lfOnly += "0222220\n";
  }
  std::string shortLf = "1\n2\n3\n";
  // A good map as some editors save it: a UTF-8 byte order mark before line 1.
  const std::string withMark = "\xEF\xBB\xBF" + MapText(MapLines({"0222220"}));
  std::vector<std::string> trailing = MapLines({});
  trailing[4] = "0555555  ";
  std::vector<std::string> oneTrailing = MapLines({});
  oneTrailing[6] = "02222222 ";
  std::vector<std::string> tabbed = MapLines({});
  tabbed[2] = "0\t2222220";
  std::vector<std::string> trailingTab = MapLines({});
  trailingTab[9] = "0444444\t\t";
  lines.resize(32);
  return {
      {"Empty", "", {"men1.map, line 1:", "ends before line 33"}},
      {"ThirtyTwoLines", MapText(lines), {"men1.map, line 33:", "ends before line 33"}},
      {"NineCharacters", MapText(nine), {"men1.map, line 12: more than 8 characters (it has 9)"}},
      {"HugeLine", MapText(huge), {"men1.map, line 1: more than 8 characters"}},
      {"LineFeedsOnly",
       lfOnly,
       {"men1.map: the lines end in LF alone; map lines must end in CR LF (convert with "
        "unix2dos); line 1: more than 8 characters (it has 264)"}},
      {"ShortLineFeedsOnly",
       shortLf,
       {"men1.map: the lines end in LF alone; map lines must end in CR LF (convert with "
        "unix2dos); line 2: the file ends before line 33"}},
      {"Garbage", std::string("\x00\xff\x01\x7f\x80\x90zzzz\x00", 12), {"line 1: more than 8"}},
      {"ByteOrderMark",
       withMark,
       {"men1.map: the file starts with a UTF-8 byte order mark (3 bytes that count as "
        "characters); save it without one; line 1: more than 8 characters (it has 10)"}},
      {"TrailingBlanks",
       MapText(trailing),
       {"men1.map, line 5: more than 8 characters (it has 9)", "it ends in 2 blanks"}},
      {"OneTrailingBlank",
       MapText(oneTrailing),
       {"line 7: more than 8 characters (it has 9)", "it ends in a blank"}},
      {"Tab",
       MapText(tabbed),
       {"line 3: more than 8 characters (it has 9)", "character 2 is a tab"}},
      {"TrailingTabs", MapText(trailingTab), {"line 10:", "it ends in 2 blanks and tabs"}},
  };
}

class BrokenMap : public MapLoader, public ::testing::WithParamInterface<BrokenMapCase> {};

TEST_P(BrokenMap, FailsNamingFileLineAndProblem) {
  const std::string message = FailureOf(GetParam().bytes);
  for (const std::string& piece : GetParam().message) {
    EXPECT_THAT(message, HasSubstr(piece));
  }
  EXPECT_EQ(game.state.mapLoaded, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenMap, ::testing::ValuesIn(BrokenMaps()),
                         [](const auto& test) { return test.param.name; });

TEST_F(MapLoader, TooLongLineFillsItsRowUpToTheLastColumnFirst) {
  std::vector<std::string> lines = MapLines({});
  lines[2] = "1234567890";
  FailureOf(MapText(lines));
  EXPECT_EQ(Row(2), (std::array<std::int16_t, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(game.state.mapRow, 2);
  EXPECT_EQ(game.state.mapCol, 9);
}

TEST_F(MapLoader, MissingUnreadableOrDirectory) {
  game.state.stage = 1;
  try {
    game.LoadStageMap();
    FAIL() << "no error";
  } catch (const GameError& error) {
    EXPECT_THAT(error.what(), HasSubstr("men1.map: cannot open the map file"));
    EXPECT_THAT(error.what(), HasSubstr("No such file"));
    EXPECT_THAT(error.what(), HasSubstr("; looked for it in " + directory.string()));
  }
  std::filesystem::create_directory(directory / "men1.map");
  try {
    game.LoadStageMap();
    FAIL() << "no error";
  } catch (const GameError& error) {
    EXPECT_THAT(error.what(), HasSubstr("men1.map: cannot read the map file"));
    EXPECT_THAT(error.what(), HasSubstr("; looked for it in " + directory.string()));
  }
  // A named pipe would keep the game waiting for a writer.
  std::filesystem::remove(directory / "men1.map");
  ASSERT_EQ(mkfifo((directory / "men1.map").c_str(), 0600), 0);
  try {
    game.LoadStageMap();
    FAIL() << "no error";
  } catch (const GameError& error) {
    EXPECT_THAT(error.what(), HasSubstr("men1.map: cannot read the map file (not a regular"));
  }
  if (geteuid() != 0) {  // root reads any file
    std::filesystem::remove(directory / "men1.map");
    WriteMap("men1.map", {});
    std::filesystem::permissions(directory / "men1.map", std::filesystem::perms::none);
    EXPECT_THROW(game.LoadStageMap(), GameError);
  }
}

// A map that cannot be opened names where the installed game keeps its own,
// when the window knows it; a map read from another folder names that one.
TEST_F(MapLoader, MissingMapNamesTheInstalledMaps) {
  game.SetInstalledMapsFolder("/usr/share/korrandel/maps");
  game.state.stage = 2;
  try {
    game.LoadStageMap();
    FAIL() << "no error";
  } catch (const GameError& error) {
    EXPECT_EQ(std::string(error.what()),
              "men2.map: cannot open the map file (No such file or directory); looked for it in " +
                  directory.string() +
                  "; the installed game's maps are in /usr/share/korrandel/maps, where its "
                  "launcher starts it");
  }
  std::filesystem::create_directory(directory / "mine");
  GameState record;
  try {
    ReadStageMap(record, "mine", "men3.map", {});
    FAIL() << "no error";
  } catch (const GameError& error) {
    EXPECT_EQ(std::string(error.what()),
              "men3.map: cannot open the map file (No such file or directory); looked for it in " +
                  (directory / "mine").string());
  }
}

// A line of at most 8 characters stays good whatever it holds: the mark and
// the blanks are only named when a line is too long.
TEST_F(MapLoader, ByteOrderMarkOrBlanksInAShortLineStillLoad) {
  std::vector<std::string> lines = MapLines({"0222 "});
  lines[3] = "0\t3";
  LoadStage1("\xEF\xBB\xBF" + MapText(lines));
  EXPECT_EQ(Row(0), (std::array<std::int16_t, 9>{0, 0, 0, 0, 2, 2, 2, 0, 0}));
  EXPECT_EQ(Row(3), (std::array<std::int16_t, 9>{0, 0, 3, 0, 9, 9, 9, 9, 9}));
}

}  // namespace
}  // namespace korrandel::testing
