// The editor's map text: every map it opens saves as the same bytes, a cell
// drawn changes only the character the loader reads for it, and the undo
// steps walk back and forth over a table of strokes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/stage_text.h"
#include "field/field.h"
#include "game/game_error.h"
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
  const StageSet set = ReadStageSet(GetParam().folder);
  for (int stage = 1; stage <= kStages; ++stage) {
    const fs::path path = GetParam().folder / StageMapFileName(static_cast<std::int16_t>(stage));
    const std::string bytes = Slurp(path);
    ASSERT_FALSE(bytes.empty()) << path;
    EXPECT_EQ(set[static_cast<std::size_t>(stage - 1)].Bytes(), bytes) << path;
    GameState record;
    ReadStageMap(record, GetParam().folder, StageMapFileName(static_cast<std::int16_t>(stage)), {});
    const FieldMap grid = set[static_cast<std::size_t>(stage - 1)].Grid();
    for (std::size_t col = 0; col < kEditedColumns; ++col) {
      EXPECT_EQ(grid[col], record.fieldMap[col]) << path << " column " << col;
    }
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
  StageText stage = StageText::FromBytes(bytes);
  EXPECT_EQ(stage.Bytes(), bytes);
  EXPECT_EQ(stage.Code(2, 2), 0);  // the letter
  EXPECT_EQ(stage.Code(6, 5), 0);  // past the line's end
  stage.SetCode(4, 5, 3);
  std::string expected = bytes;
  expected.replace(expected.find("0\r\n", 4 * 9), 3, "00003\r\n");
  EXPECT_EQ(stage.Bytes(), expected);
  EXPECT_EQ(stage.Code(4, 5), 3);
}

}  // namespace
}  // namespace korrandel::editor
