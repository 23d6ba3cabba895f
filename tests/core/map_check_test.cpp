// The map check's look at a loaded grid: which cells it warns of, read from
// small maps through the game's own loader.
#include "field/field.h"
#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

using Kind = LayoutWarning::Kind;

// A warning as the test expects it: its kind, line and character.
struct Expected {
  Kind kind;
  int line;
  int character;

  bool operator==(const Expected&) const = default;
};

void PrintTo(const Expected& e, std::ostream* out) {
  static const char* const kKinds[] = {"SideColumn", "BarLines", "ClosedIn"};
  *out << kKinds[static_cast<int>(e.kind)] << " at line " << e.line << " character " << e.character;
}

// Columns: the case; the map's lines from the top (the rest empty); the
// warnings, in order.
struct LayoutCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<Expected> warnings;
};

class MapCheck : public GameTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MapCheck, WarnsOfCellsThatPlayBadly) {
  const LayoutCase& c = GetParam();
  WriteMap("men1.map", c.rows);
  game.state.stage = 1;
  game.LoadStageMap();
  std::vector<Expected> warnings;
  for (const LayoutWarning& w : CheckLayout(game.state.fieldMap)) {
    warnings.push_back({w.kind, w.line, w.character});
  }
  EXPECT_EQ(warnings, c.warnings);
}

// 24 empty lines, then `rows` from line 25.
std::vector<std::string> OnBarLines(std::vector<std::string> rows) {
  std::vector<std::string> lines(24, "0000000");
  lines.insert(lines.end(), rows.begin(), rows.end());
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MapCheck,
    ::testing::Values(
        LayoutCase{"rows of bricks with grey posts", {"0222222", "0050050", "0062260"}, {}},
        LayoutCase{"a brick left of the left wall", {"2000000"}, {{Kind::SideColumn, 1, 1}}},
        LayoutCase{
            "solid right of the right wall", {"00000000", "00000006"}, {{Kind::SideColumn, 2, 8}}},
        LayoutCase{"bricks and solid ones on the bar's lines",
                   OnBarLines({"0200000", "0000000", "0000000", "0000000", "0000000", "0000000",
                               "0000000", "0000000", "0000060"}),
                   {{Kind::BarLines, 25, 2}, {Kind::BarLines, 33, 6}}},
        LayoutCase{
            "a brick in a grey box", {"0666000", "0626000", "0666000"}, {{Kind::ClosedIn, 2, 3}}},
        LayoutCase{
            "a brick behind breakable ones is reached", {"0666000", "0622000", "0666000"}, {}},
        LayoutCase{
            "a corner closed by invisible walls", {"0270000", "0700000"}, {{Kind::ClosedIn, 1, 2}}},
        LayoutCase{"a grey line across the field closes off all above it",
                   {"0222222", "0666666"},
                   {{Kind::ClosedIn, 1, 2},
                    {Kind::ClosedIn, 1, 3},
                    {Kind::ClosedIn, 1, 4},
                    {Kind::ClosedIn, 1, 5},
                    {Kind::ClosedIn, 1, 6},
                    {Kind::ClosedIn, 1, 7}}}),
    CaseName());

}  // namespace
}  // namespace korrandel::testing
