// The editor's map text: every map it opens saves as the same bytes and
// reads as the game's loader reads it, stage after stage; a cell drawn
// changes only what the loader reads for it, also in a column a short line
// leaves to the stage before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "editor/stage_text.h"
#include "field/field.h"
#include "game/game.h"
#include "game/game_error.h"
#include "game/null_platform.h"
#include "judge/playthrough.h"
#include "tests/support/case_names.h"

namespace korrandel::editor {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct MapCase {
  std::string name;
  fs::path folder;
};

class RoundTripTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(RoundTripTest, EveryMapOfTheSetSavesAsTheSameBytesAndReadsAsTheLoaderReadsIt) {
  const StageTexts set = ReadStageSet(GetParam().folder);
  const StageGrids grids = Grids(set);
  // The game's loader, stage after stage on one grid, as a game reads them.
  GameState record;
  for (int stage = 1; stage <= kStages; ++stage) {
    const fs::path path = GetParam().folder / StageMapFileName(static_cast<std::int16_t>(stage));
    const std::string bytes = Slurp(path);
    ASSERT_FALSE(bytes.empty()) << path;
    EXPECT_EQ(set[static_cast<std::size_t>(stage - 1)].Bytes(), bytes) << path;
    ReadStageMap(record, GetParam().folder, StageMapFileName(static_cast<std::int16_t>(stage)), {});
    EXPECT_EQ(grids[static_cast<std::size_t>(stage - 1)], record.fieldMap) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RoundTripTest,
    ::testing::Values(MapCase{"shipped", KORRANDEL_MAPS}, MapCase{"heart", KORRANDEL_SETS "/heart"},
                      MapCase{"sea", KORRANDEL_SETS "/sea"},
                      MapCase{"late_player", fs::path(KORRANDEL_FIXTURES) / "maps/late-player"},
                      MapCase{"tied_stages", fs::path(KORRANDEL_FIXTURES) / "maps/tied-stages"}),
    CaseName());

TEST(StageTextTest, ADrawnCellChangesOnlyItsCharacterAndKeepsOddLinesAsTheyAre) {
  // Short lines, a letter, a lone CR, lines after the 33rd and no last line
  // end: the loader reads it, and the editor keeps all of it.
  std::string bytes;
  for (int row = 0; row < kMapLines; ++row) {
    bytes += row == 2 ? "01x\r" : (row == 5 ? "0\r\n" : "0222222\r\n");
  }
  bytes += "a note for the author\r\nno end";
  StageText stage = StageText::FromBytes(bytes, "men1.map");
  EXPECT_EQ(stage.Bytes(), bytes);
  FieldMap shown = stage.Grid({}, "men1.map");
  EXPECT_EQ(shown[2][2], 0);  // the letter
  EXPECT_EQ(shown[6][5], 0);  // past the line's end
  stage.SetCode(4, 5, 3, shown);
  std::string expected = bytes;
  expected.replace(expected.find("0\r\n", 4 * 9), 3, "00003\r\n");
  EXPECT_EQ(stage.Bytes(), expected);
  EXPECT_EQ(shown[4][5], 3);
  EXPECT_EQ(stage.Grid({}, "men1.map"), shown);
}

TEST(StageTextTest, ATextTheLoaderRefusesIsRefusedInItsWords) {
  std::string bytes;
  for (int row = 0; row < kMapLines; ++row) {
    bytes += row == 6 ? "0222222 2\r\n" : "0000000\r\n";
  }
  try {
    StageText::FromBytes(bytes, "men2.map");
    FAIL() << "no error";
  } catch (const GameError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("men2.map, line 7: more than 8 characters", 0), 0U)
        << error.what();
  }
  EXPECT_THROW(StageText::FromBytes("0000000\r\n", "men1.map"), GameError);
}

// Columns: a message of the loader; the map line it names, 0 for none.
struct MessageCase {
  const char* name;
  std::string message;
  int line;
};

void PrintTo(const MessageCase& c, std::ostream* out) {
  *out << c.name;
}

class LoaderMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(LoaderMessage, NamesTheLineTheEditorMarks) {
  EXPECT_EQ(MessageLine(GetParam().message), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LoaderMessage,
    ::testing::Values(
        MessageCase{"a line too long", "men2.map, line 12: more than 8 characters (it has 9)", 12},
        MessageCase{"after the causes",
                    "men1.map: the lines end in LF alone; map lines must end in CR LF (convert "
                    "with unix2dos); line 2: the file ends before line 33",
                    2},
        MessageCase{
            "a file that cannot be read",
            "men3.map: cannot read the map file (not a regular file); looked for it in /tmp", 0},
        MessageCase{"no number", "men1.map, line : more", 0},
        MessageCase{"no colon after it", "line 5 of men1.map", 0},
        MessageCase{"a sign", "men1.map, line -5: more", 0},
        MessageCase{"beyond any count", "men1.map, line 99999999999999999999: more", 0}),
    CaseName());

// A map of 33 lines of seven 0s but `lines`, by their row (from 0).
std::string MapWithLines(const std::map<int, std::string>& lines) {
  std::string bytes;
  for (int row = 0; row < kMapLines; ++row) {
    const auto line = lines.find(row);
    bytes += (line != lines.end() ? line->second : "0000000") + "\r\n";
  }
  return bytes;
}

std::string MapWithLine9(const std::string& line) {
  return MapWithLines({{8, line}});
}

// Columns: what the stage before left in line 9 (columns 0 to 8); line 9 of
// this stage; the cell drawn on it (column, code); line 9 as written then.
struct CarriedDrawCase {
  const char* name;
  std::array<std::int16_t, 9> before;
  std::string line;
  int col;
  std::int16_t code;
  std::string written;
};

void PrintTo(const CarriedDrawCase& c, std::ostream* out) {
  *out << c.name;
}

class CarriedDraw : public ::testing::TestWithParam<CarriedDrawCase> {};

// A cell is drawn as the loader reads it after the stage before: the text
// changes so that the drawn cell reads as its code and every other cell as
// it read before, also those the line leaves to the stage before.
TEST_P(CarriedDraw, ChangesOnlyTheCellDrawnAsTheLoaderReadsIt) {
  const CarriedDrawCase& c = GetParam();
  FieldMap before{};
  for (std::size_t col = 0; col < c.before.size(); ++col) {
    before[col][8] = c.before[col];
  }
  StageText stage = StageText::FromBytes(MapWithLine9(c.line), "men2.map");
  FieldMap shown = stage.Grid(before, "men2.map");
  FieldMap expected = shown;
  expected[static_cast<std::size_t>(c.col)][8] = c.code;
  stage.SetCode(c.col, 8, c.code, shown);
  EXPECT_EQ(stage.Bytes(), MapWithLine9(c.written));
  EXPECT_EQ(shown, expected) << "the grid drawn on";
  EXPECT_EQ(stage.Grid(before, "men2.map"), expected) << "the grid the loader reads";
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CarriedDraw,
    ::testing::Values(
        CarriedDrawCase{"in the line", {6, 6, 6, 6, 6, 6, 6, 6, 0}, "0222220", 3, 5, "0225220"},
        CarriedDrawCase{"on a carried brick", {0, 0, 0, 0, 0, 6, 0, 0, 0}, "00", 5, 3, "000003"},
        CarriedDrawCase{
            "a carried brick taken away", {0, 0, 0, 0, 0, 6, 0, 0, 0}, "00", 5, 0, "000000"},
        CarriedDrawCase{"a carried brick as it is", {0, 0, 0, 0, 0, 6, 0, 0, 0}, "00", 5, 6, "00"},
        CarriedDrawCase{"just right of the end", {0, 0, 0, 6, 0, 0, 0, 0, 0}, "02", 2, 4, "0246"},
        CarriedDrawCase{"between carried bricks", {0, 2, 0, 6, 0, 0, 6, 0, 0}, "0", 4, 1, "00061"},
        CarriedDrawCase{
            "before a run of carried bricks", {0, 0, 0, 0, 6, 6, 6, 6, 0}, "0", 3, 2, "00026666"},
        CarriedDrawCase{
            "past the end of an empty line", {5, 5, 5, 5, 0, 0, 0, 0, 0}, "", 2, 1, "0515"}),
    CaseName());

// A mend's answer as the search writes it, every cell of each stage written
// out, taken into the author's set stage after stage: the set then plays as
// the answer does. A solid brick of stage 1 that the answer takes away
// there, but keeps in stage 2, where it carried, is written into stage 2's
// short line; one that stays in stage 1 carries as it did.
TEST(StageTextTest, AMendIsTakenStageAfterStage) {
  StageTexts author;
  author[0] = StageText::FromBytes(MapWithLines({{8, "0000060"}, {19, "0006000"}}), "men1.map");
  author[1] = StageText::FromBytes(MapWithLines({{8, "00"}, {19, "0"}}), "men2.map");
  StageGrids answer = Grids(author);
  ASSERT_EQ(answer[1][5][8], 6);
  ASSERT_EQ(answer[1][3][19], 6);
  answer[0][5][8] = 0;
  answer[1][3][2] = 2;
  const StageTexts taken = Mended(author, answer);
  const StageGrids grids = Grids(taken);
  for (std::size_t stage = 0; stage < grids.size(); ++stage) {
    for (std::size_t col = 0; col < kEditedColumns; ++col) {
      EXPECT_EQ(grids[stage][col], answer[stage][col])
          << "stage " << stage + 1 << " column " << col;
    }
  }
  EXPECT_EQ(taken[0].Bytes(), MapWithLines({{8, "0000000"}, {19, "0006000"}}));
  EXPECT_EQ(taken[1].Bytes(), MapWithLines({{2, "0002000"}, {8, "000006"}, {19, "0"}}));
  EXPECT_EQ(taken[2], author[2]);
  // The brick gone from stage 1 and the one put in stage 2: stage 2 plays
  // its solid brick as before.
  EXPECT_EQ(ChangedCells(author, taken), 2);
}

// Stage 1 with a solid brick in column 5 of line 9, stage 2 with line 9
// "00": the game plays stage 2 with that brick, for stage 2's line leaves
// column 5 alone. The editor's stage 2 holds it too, the grid the game
// loads when a game reaches stage 2.
TEST(StageTextTest, AStageHoldsWhatTheStageBeforeLeavesAsTheGamePlaysIt) {
  const fs::path folder =
      fs::temp_directory_path() / ("korrandel-carried-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(fs::path(KORRANDEL_MAPS) / "men3.map", folder / "men3.map");
  auto write = [&](const char* name, const std::string& line9) {
    std::string bytes = Slurp(fs::path(KORRANDEL_MAPS) / name);
    bytes.replace(8 * 9, 9, line9 + "\r\n");
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  write("men1.map", "0000060");
  write("men2.map", "00");
  const StageTexts set = ReadStageSet(folder);
  const StageGrids grids = Grids(set);
  EXPECT_EQ(grids[1][5][8], 6);
  EXPECT_TRUE(set[1].Carried(5, 8));
  EXPECT_FALSE(set[1].Carried(2, 8));

  // The game, played by the judge until stage 2 begins, then loading stage
  // 2's map as its next frame does.
  std::vector<judge::StageStart> starts;
  judge::PlayWholeGame(folder, judge::BarHolder::UnderTheBall, 4, 4, judge::kStageBudget, 0,
                       &starts);
  ASSERT_FALSE(starts.empty()) << "the game reaches stage 2";
  NullPlatform quiet;
  Game game(quiet, {{}, folder});
  game.state = judge::StartRecord(starts[0]);
  ASSERT_EQ(game.state.stage, 2);
  game.LoadStageMap();
  EXPECT_EQ(game.state.fieldMap, grids[1]);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace korrandel::editor
