// The text panel's view of a map's bytes: every line end shown by its marks
// and every byte kept, whatever the map holds; the author's edits (Enter,
// lines joined, marks typed) back to the bytes the map format wants; and the
// line ends made CR LF.
#include <gtest/gtest.h>

#include <string>

#include "editor/map_text_panel.h"
#include "tests/support/case_names.h"

namespace korrandel::editor {
namespace {

// Columns: the case's name; a map's bytes; the panel's text of them.
struct ShownCase {
  const char* name;
  std::string bytes;
  QString shown;
};

void PrintTo(const ShownCase& c, std::ostream* out) {
  *out << c.name;
}

class ShownMapTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownMapTest, ShowsEachLineEndAndReadsBackTheSameBytes) {
  const ShownCase& c = GetParam();
  EXPECT_EQ(ShownMap(c.bytes), c.shown);
  EXPECT_EQ(MapOfShown(c.shown), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ShownMapTest,
    ::testing::Values(ShownCase{"nothing", "", ""},
                      ShownCase{"CR LF", "0120\r\n0000\r\n", QStringLiteral("0120←↓\n0000←↓\n")},
                      ShownCase{"CR alone", "01\r02", QStringLiteral("01←\n02")},
                      ShownCase{"LF alone is a character", "01\n02\n", QStringLiteral("01↓02↓")},
                      ShownCase{"LF CR", "01\n\r02", QStringLiteral("01↓←\n02")},
                      ShownCase{"no end after the last line", "0\r\n1", QStringLiteral("0←↓\n1")},
                      ShownCase{"blanks and tabs", " \t0\r\n", QStringLiteral(" \t0←↓\n")},
                      ShownCase{"8-bit bytes",
                                std::string("\xEF\xBB\xBF"
                                            "0\0",
                                            5),
                                QStringLiteral("\u00EF\u00BB\u00BF0") + QChar(0)}),
    CaseName());

// Columns: the case's name; what the author left in the panel; the bytes.
struct EditedCase {
  const char* name;
  QString shown;
  std::string bytes;
};

void PrintTo(const EditedCase& c, std::ostream* out) {
  *out << c.name;
}

class EditedMapTest : public ::testing::TestWithParam<EditedCase> {};

TEST_P(EditedMapTest, BecomesTheBytesTheAuthorMeant) {
  EXPECT_EQ(MapOfShown(GetParam().shown), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditedMapTest,
    ::testing::Values(
        EditedCase{"Enter ends a line with CR LF", QStringLiteral("01\n02←↓\n"), "01\r\n02\r\n"},
        EditedCase{"Enter before the marks", QStringLiteral("01\n←↓\n"), "01\r\n\r\n"},
        EditedCase{"lines joined drop the marks between", QStringLiteral("01←↓02←↓\n"), "0102\r\n"},
        EditedCase{"a CR mark joined", QStringLiteral("01←02"), "0102"},
        EditedCase{"an LF mark typed is an LF", QStringLiteral("0↓1"), "0\n1"},
        EditedCase{"beyond Latin-1", QStringLiteral("0あ1"), "0?1"}),
    CaseName());

TEST(MapTextTest, LineEndsToCrLfTurnEveryEndAndKeepTheRest) {
  EXPECT_EQ(WithCrLf("01\n02\r03\r\n04\n\r05"), "01\r\n02\r\n03\r\n04\r\n\r\n05");
  EXPECT_EQ(WithCrLf("0000000"), "0000000");
}

}  // namespace
}  // namespace korrandel::editor
