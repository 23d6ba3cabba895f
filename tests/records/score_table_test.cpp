// The score table without Qt: which games enter the tables over all and of
// their speeds, and in what order; the file's text, read back as written
// whatever its texts hold, refused whole, with the line, when it is anything
// else, and read in part, every good row kept, when a row is bad or the text
// cut short; and the games the table hears of through the reports of play.
#include "records/score_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/game_error.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

// Builds a row from its id and points, filling the rest with values under which games tie: speeds
// 4 and 4, 600 frames, one date, the empty set. A case then spells out just what it is about. The
// stages, replay and board's mark are left as ScoreRow starts them, and the name is "player", a
// word the escaped-text test looks for at the end of a written row.
ScoreRow Row(std::string id, std::int32_t points, SpeedPair speeds = {4, 4},
             std::int64_t frames = 600, std::int64_t date = 1700000000, std::string set = "") {
  ScoreRow row;
  row.set = std::move(set);
  row.id = std::move(id);
  row.points = points;
  row.barSpeed = speeds.first;
  row.ballSpeed = speeds.second;
  row.frames = frames;
  row.date = date;
  row.name = "player";
  return row;
}

// Ten games at bar and ball speed 4, of 100 to 1000 points, on `set`.
ScoreTable TenOfSetAtFour(const std::string& set) {
  // The rows are pushed from the fewest points to the most, so the table is in the reverse of rank
  // order until Prune sorts it.
  ScoreTable table;
  for (int n = 1; n <= 10; ++n) {
    // The prefix tells the sets apart by id: n = 3 gives "four-3" with 300 points for the empty
    // set and "heart-3" with 300 points for "heart". Ids must differ across sets, since some cases
    // put both tens into one table.
    table.rows.push_back(Row((set.empty() ? "four-" : set + "-") + std::to_string(n), 100 * n,
                             {4, 4}, 600, 1700000000, set));
  }
  // Without this the table would start with the 100-point row, and tests that index rows by rank,
  // such as rows[0] for "four-10", would touch the wrong one.
  Prune(table);
  return table;
}
// Takes no argument, so that it can stand by name as the `before` of a case, which is a function
// called with nothing.
ScoreTable TenAtFour() {
  return TenOfSetAtFour("");
}

// Reduces rows to their ids in the order given, so that comparing two lists checks both which rows
// are there and how they rank.
std::vector<std::string> Ids(const std::vector<ScoreRow>& rows) {
  std::vector<std::string> ids;
  for (const ScoreRow& row : rows) {
    ids.push_back(row.id);
  }
  return ids;
}

// Filled by position in the cases below, so a field added or moved here shifts the meaning of the
// values in each of them. A new field belongs at the end with a default, as `shipped` has.
struct EnterCase {
  const char* name;
  // A function and not a table, so that the test builds a fresh one and Enter changes nothing that
  // another case sees.
  std::function<ScoreTable()> before;
  ScoreRow row;
  // Tells whether the row is in the table after the call, not whether the table grew: the case of
  // a row already there expects true with one row kept.
  bool entered;
  std::vector<std::string> overall;  // BestOverall's ids of the row's set after it
  // Not always the speeds of the row. When a game at 9 and 9 pushes the tenth out over all, the
  // case looks at 4 and 4, to see that the pushed-out row still stands there.
  SpeedPair speeds;
  std::vector<std::string> atSpeeds;  // BestAt(the row's set, speeds)'s ids after it
  // Counts the rows of the whole table, over all sets. A row that stands both over all and at its
  // speeds is one row, so ten games at one pair of speeds count as 10 and not 20.
  std::size_t rowsKept;
  // Read just when the row has a set of its own. It may be left empty there too, when the table
  // holds no game of the shipped set.
  std::vector<std::string> shipped = {};  // the shipped set's best over all, when not the row's
};

class EnterTest : public ::testing::TestWithParam<EnterCase> {};

// Enters one row into the case's table, then reads the table back through both rankings and by its
// size. Enter changes the table in place, so it has to run before the other checks.
TEST_P(EnterTest, KeepsTheBestTenOverAllAndOfEachPairOfSpeeds) {
  const EnterCase& c = GetParam();
  ScoreTable table = c.before();
  EXPECT_EQ(Enter(table, c.row), c.entered);
  EXPECT_EQ(Ids(BestOverall(table, c.row.set)), c.overall);
  EXPECT_EQ(Ids(BestAt(table, c.row.set, c.speeds)), c.atSpeeds);
  EXPECT_EQ(table.rows.size(), c.rowsKept);
  // For a row of the shipped set the check of `overall` has already covered this ranking, and
  // `shipped` is left empty, so comparing it would fail.
  if (!c.row.set.empty()) {
    EXPECT_EQ(Ids(BestOverall(table, "")), c.shipped);
  }
  // The kept rows are in rank order, as the file keeps them.
  EXPECT_EQ(table.rows, [&] {
    // Prunes a copy and compares it with the table as Enter left it. They are equal only if Prune
    // finds nothing to move and nothing to drop, so this checks the order and that no row outside
    // the best tens was left behind.
    ScoreTable sorted = table;
    Prune(sorted);
    return sorted.rows;
  }());
}

// The ids of TenAtFour from 1000 points down to 100. Cases use it where a new game leaves that
// ranking as it was.
const std::vector<std::string> kFourBest{"four-10", "four-9", "four-8", "four-7", "four-6",
                                         "four-5",  "four-4", "four-3", "four-2", "four-1"};

// The number of rows kept shows which tables a game entered. 50 points at 5 and 3 would be
// eleventh over all but first at its speeds, so the ten and the new row make 11. 2000 points at 9
// and 9 push "four-1" to eleventh over all, yet it is still tenth at 4 and 4, so again 11. 2000
// points at 4 and 4 push it out of both, and 10 remain.
INSTANTIATE_TEST_SUITE_P(Rows, EnterTest,
                         ::testing::Values(EnterCase{"an empty table takes a game with points",
                                                     [] { return ScoreTable{}; },
                                                     Row("new", 10),
                                                     true,
                                                     {"new"},
                                                     {4, 4},
                                                     {"new"},
                                                     1},
                                           EnterCase{"a game of no points enters no table",
                                                     [] { return ScoreTable{}; },
                                                     Row("new", 0),
                                                     false,
                                                     {},
                                                     {4, 4},
                                                     {},
                                                     0},
                                           EnterCase{"ten better games at the same speeds keep it "
                                                     "out of both",
                                                     TenAtFour,
                                                     Row("new", 50),
                                                     false,
                                                     kFourBest,
                                                     {4, 4},
                                                     kFourBest,
                                                     10},
                                           EnterCase{"ten better games at other speeds leave it "
                                                     "first at its own",
                                                     TenAtFour,
                                                     Row("new", 50, {5, 3}),
                                                     true,
                                                     kFourBest,
                                                     {5, 3},
                                                     {"new"},
                                                     11},
                                           EnterCase{
                                               "a better game pushes the tenth out of both tables",
                                               TenAtFour,
                                               Row("new", 2000),
                                               true,
                                               {"new", "four-10", "four-9", "four-8", "four-7",
                                                "four-6", "four-5", "four-4", "four-3", "four-2"},
                                               {4, 4},
                                               {"new", "four-10", "four-9", "four-8", "four-7",
                                                "four-6", "four-5", "four-4", "four-3", "four-2"},
                                               10},
                                           EnterCase{
                                               "the tenth pushed out over all stays at its own "
                                               "speeds",
                                               TenAtFour,
                                               Row("new", 2000, {9, 9}),
                                               true,
                                               {"new", "four-10", "four-9", "four-8", "four-7",
                                                "four-6", "four-5", "four-4", "four-3", "four-2"},
                                               {4, 4},
                                               kFourBest,
                                               11},
                                           EnterCase{"points past 990 rank by the whole number, "
                                                     "not the two digits shown",
                                                     [] {
                                                       ScoreTable table;
                                                       // One row is in rank order by itself, so this table
                                                       // needs no Prune.
                                                       table.rows = {Row("990", 990)};
                                                       return table;
                                                     },
                                                     Row("1060", 1060),
                                                     true,
                                                     {"1060", "990"},
                                                     {4, 4},
                                                     {"1060", "990"},
                                                     2},
                                           EnterCase{
                                               "at equal points the shorter game ranks first",
                                               [] {
                                                 ScoreTable table;
                                                 // Same points, speeds and date as the row entered,
                                                 // so 9000 frames against 3000 alone decide, and the
                                                 // new row has to move ahead of the one already
                                                 // there.
                                                 table.rows = {Row("long", 500, {4, 4}, 9000)};
                                                 return table;
                                               },
                                               Row("short", 500, {4, 4}, 3000),
                                               true,
                                               {"short", "long"},
                                               {4, 4},
                                               {"short", "long"},
                                               2},
                                           EnterCase{
                                               "at equal points and time the earlier game ranks "
                                               "first",
                                               [] {
                                                 ScoreTable table;
                                                 // Points and frames are equal, so the date decides:
                                                 // 1000 comes before 2000, and the row already there
                                                 // keeps its place.
                                                 table.rows = {Row("old", 500, {4, 4}, 600, 1000)};
                                                 return table;
                                               },
                                               Row("later", 500, {4, 4}, 600, 2000),
                                               true,
                                               {"old", "later"},
                                               {4, 4},
                                               {"old", "later"},
                                               2},
                                           EnterCase{
                                               "ten better games of the shipped set leave it first "
                                               "in its own",
                                               TenAtFour,
                                               Row("new", 50, {4, 4}, 600, 1700000000, "heart"),
                                               true,
                                               {"new"},
                                               {4, 4},
                                               {"new"},
                                               11,
                                               kFourBest},
                                           EnterCase{
                                               "a better game of a set pushes out only its own "
                                               "set's tenth",
                                               [] {
                                                 ScoreTable table = TenAtFour();
                                                 // The same points, speeds, frames and dates as the
                                                 // shipped set's ten, so the set is all that keeps
                                                 // the two tens apart besides the ids.
                                                 const ScoreTable heart = TenOfSetAtFour("heart");
                                                 table.rows.insert(table.rows.end(),
                                                                   heart.rows.begin(),
                                                                   heart.rows.end());
                                                 // Brings the joined lists into one rank order. All
                                                 // twenty rows stay, because the best ten are counted
                                                 // for each set: were they counted together, the ten
                                                 // rows of fewest points would go. The new game of
                                                 // 2000 points then drops "heart-1" alone, and the
                                                 // table stays at 20.
                                                 Prune(table);
                                                 return table;
                                               },
                                               Row("new", 2000, {4, 4}, 600, 1700000000, "heart"),
                                               true,
                                               {"new", "heart-10", "heart-9", "heart-8", "heart-7",
                                                "heart-6", "heart-5", "heart-4", "heart-3",
                                                "heart-2"},
                                               {4, 4},
                                               {"new", "heart-10", "heart-9", "heart-8", "heart-7",
                                                "heart-6", "heart-5", "heart-4", "heart-3",
                                                "heart-2"},
                                               20,
                                               kFourBest},
                                           EnterCase{"a folder's maps rank apart from the set of "
                                                     "the same maps",
                                                     [] { return TenOfSetAtFour("heart"); },
                                                     Row("new", 50,
                                                         {4, 4}, 600, 1700000000, "/home/me/heart"),
                                                     true,
                                                     {"new"},
                                                     {4, 4},
                                                     {"new"},
                                                     11,
                                                     {}},
                                           EnterCase{"a row already there is not entered twice",
                                                     [] {
                                                       ScoreTable table;
                                                       // Made by the same call as the row entered, so the
                                                       // two agree in every field, the id included.
                                                       table.rows = {Row("same", 500)};
                                                       return table;
                                                     },
                                                     Row("same", 500),
                                                     true,
                                                     {"same"},
                                                     {4, 4},
                                                     {"same"},
                                                     1}),
                         CaseName());

// Fills one table with the extremes of what a row may hold, then checks that reading undoes
// writing and that writing what was read gives the same text to the byte.
TEST(ScoreTextTest, ReadsBackWhatItWrites) {
  // The rows are in rank order here, so the indexes below are ranks: rows[0] is "four-10" with
  // 1000 points, rows[1] is "four-9". Rows added later go to the end and do not move them until
  // Prune runs.
  ScoreTable table = TenAtFour();
  table.player = "ゆうき";
  table.rows[0].name = "名前 with blanks";
  table.rows[0].replay = "game-0001.replay";
  table.rows[0].stagesCleared = 3;
  // The longest name a row keeps, whole.
  table.rows[3].name = std::string(kLongestName, 'n');
  // Takes the numbers to their edges: a speed below zero, the highest speed of 16 bits, and no
  // frames and no date. With 30 points it is behind the ten over all, but it is alone at its
  // speeds, so Prune keeps it.
  ScoreRow slow = Row("slow-ball", 30, {-20, 32767}, 0, 0);
  // An empty name makes the last field of the line empty, and the reader still has to count it as
  // a field.
  slow.name = "";
  table.rows.push_back(slow);
  table.rows.push_back(Row("heart-1", 400, {4, 4}, 600, 1700000000, "heart"));
  table.rows.push_back(Row("folder-1", 200, {8, 2}, 600, 1700000000, "/home/me/my stages"));
  table.rows[1].board = BoardMark::kVerified;
  table.rows[2].board = BoardMark::kRefused;
  // Holds a backslash, which the file writes doubled, and letters of several bytes. It has no line
  // feed and no blanks at its ends, which the reader would refuse in a reason.
  table.rows[2].boardReason = "the maps are not\\the board's: ゆうき";
  // Needed before writing: the rows pushed above stand behind ones with fewer points, such as
  // "heart-1" with 400 after "four-1" with 100, and the reader refuses rows out of rank order.
  Prune(table);
  const std::string text = FormatScoreTable(table);
  EXPECT_EQ(ParseScoreTable(text), table);
  EXPECT_EQ(FormatScoreTable(ParseScoreTable(text)), text);
  // Eleven rows of the shipped set give one entry, the empty text. The order expected is that of
  // the bytes: the empty text, then "/", then "h".
  EXPECT_EQ(Sets(ParseScoreTable(text)),
            (std::vector<std::string>{"", "/home/me/my stages", "heart"}));
}

// Reads a text of version 1, whose rows have ten fields and no set, and expects the rows in the
// empty set. Writing the table again gives version 4, so an old file is carried over by being read
// and saved.
TEST(ScoreTextTest, ReadsATableOfTheFirstVersionAsTheShippedSetsAndWritesTheNew) {
  const std::string first =
      "korrandel scores 1\nplayer\tme\n"
      "row\tab-1\t1060\t4\t4\t3\t36000\t1700000000\tgame-1.replay\tme\n"
      "row\tab-2\t120\t-20\t7\t1\t3600\t1700000001\t\tyou\n"
      "end\t2\n";
  ScoreTable table;
  table.player = "me";
  // Listed in the order of the file, 1060 points before 120, since comparing tables compares the
  // order of the rows as well.
  table.rows = {Row("ab-1", 1060, {4, 4}, 36000, 1700000000),
                Row("ab-2", 120, {-20, 7}, 3600, 1700000001)};
  // Row sets neither the stages nor the replay and names everyone "player", so the fields the text
  // gives are put in by hand.
  table.rows[0].stagesCleared = 3;
  table.rows[0].replay = "game-1.replay";
  table.rows[0].name = "me";
  table.rows[1].stagesCleared = 1;
  table.rows[1].name = "you";
  EXPECT_EQ(ParseScoreTable(first), table);
  // Between the replay and the name version 4 has the set, the board's word and the board's
  // reason. All three are empty here, which shows as four tabs in a row after "game-1.replay", and
  // as five where the replay is empty too.
  EXPECT_EQ(FormatScoreTable(ParseScoreTable(first)),
            "korrandel scores 4\nplayer\tme\n"
            "row\tab-1\t1060\t4\t4\t3\t36000\t1700000000\tgame-1.replay\t\t\t\tme\n"
            "row\tab-2\t120\t-20\t7\t1\t3600\t1700000001\t\t\t\t\tyou\n"
            "end\t2\n");
}

TEST(ScoreTextTest, CleansNamesOfWhatTheFileCannotHold) {
  // The tab and the line feed each become one blank, and the blanks at both ends go. The blanks
  // inside stay, so the fields and lines of the file cannot be broken by a name.
  EXPECT_EQ(CleanName("  a\tb\nc  "), "a b c");
  // Cut at a character's edge: 160 bytes would end inside the 54th "あ".
  std::string long_name;
  // Each of these characters is three bytes in UTF-8, so sixty make 180 bytes, well past the
  // limit.
  for (int n = 0; n < 60; ++n) {
    long_name += "あ";
  }
  const std::string cut = CleanName(long_name);
  // 53 characters of three bytes make 159. The 54th would end at byte 162, so it is dropped whole,
  // and the name ends one byte under the limit rather than in half a character.
  EXPECT_EQ(cut.size(), 159u);
  EXPECT_EQ(cut, long_name.substr(0, 159));
}

const std::string kHead = "korrandel scores 2\nplayer\tme\n";
// Rows of version 3 have the same eleven fields as those of version 2, but their texts are
// escaped. Cases about backslashes therefore depend on which of the two heads they use.
const std::string kHeadThree = "korrandel scores 3\nplayer\tme\n";

// Every text a row keeps, whatever it holds, is written so that no field nor
// line breaks and is read back exactly.
struct TextCase {
  // Pairs a text as the program holds it with the same text as the file holds it. Both are C++
  // literals, so a backslash in the file is written twice here, and an escaped backslash four
  // times.
  const char* name;
  std::string text;
  std::string field;  // as the file writes it
};

class EscapedTextTest : public ::testing::TestWithParam<TextCase> {};

// Puts one text into the player, a name, a set, a replay and a board's reason at once, then checks
// the table read back and the exact form in the file.
TEST_P(EscapedTextTest, ReadsBackExactlyInNameSetAndPlayer) {
  const TextCase& c = GetParam();
  ScoreTable table;
  table.player = c.text;
  ScoreRow named = Row("named", 300);
  named.name = c.text;
  // The text follows a full path, because the reader refuses a set such as ".." or "my/set" that
  // is a part of a path.
  ScoreRow folder = Row("folder", 200, {4, 4}, 600, 1700000000, "/home/me/" + c.text);
  ScoreRow replayed = Row("replayed", 100);
  replayed.replay = c.text;
  replayed.board = BoardMark::kRefused;
  // A reason has to be clean before it is written: the reader refuses one of two lines even when
  // its line feed is escaped. For "my\nstages" the reason is therefore "my stages", while the
  // other fields keep the line feed.
  replayed.boardReason = CleanName(c.text);
  // 300, 200 and 100 points, so the rows are in rank order without Prune.
  table.rows = {named, folder, replayed};
  const std::string text = FormatScoreTable(table);
  EXPECT_EQ(ParseScoreTable(text), table) << text;
  // Each row one line of thirteen fields, whatever the texts hold.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
  EXPECT_NE(text.find("\nplayer\t" + c.field + "\n"), std::string::npos) << text;
  // Finds the end of the folder's row: the set, then the empty word and empty reason of the board,
  // then the name that Row gives.
  EXPECT_NE(text.find("\t/home/me/" + c.field + "\t\t\tplayer\n"), std::string::npos) << text;
  for (const std::string_view line :
       {std::string_view("row\tnamed"), std::string_view("row\tfolder")}) {
    const std::size_t at = text.find(line);
    // Has to stop the test, since the next line would otherwise take a view from far outside the
    // text.
    ASSERT_NE(at, std::string::npos);
    // A view into `text`, from the start of the row up to its line feed, without copying.
    const std::string_view row(text.data() + at, text.find('\n', at) - at);
    // Twelve tabs part thirteen fields. A tab written raw would add one, even where the reader
    // happened to cope with it.
    EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 12) << row;
  }
}

// The text of control characters is split into three literals because a hex escape in C++ takes
// every hex digit that follows: "\x01b" would be one escape and not a control character and a "b".
// Its length is given as 6, one byte for each of the three letters and three controls. The case of
// the escapes themselves checks that a backslash and a "t" are not read back as a tab.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapedTextTest,
    ::testing::Values(
        TextCase{"a tab", "my\tstages", "my\\tstages"},
        TextCase{"a line feed", "my\nstages", "my\\nstages"},
        TextCase{"a carriage return", "my\rstages", "my\\rstages"},
        TextCase{"a backslash", "my\\stages\\", "my\\\\stages\\\\"},
        TextCase{"a backslash before a letter", "c:\\new\\table", "c:\\\\new\\\\table"},
        TextCase{"other control characters",
                 std::string("a\x01"
                             "b\x1b"
                             "c\x7f",
                             6),
                 "a\\x01b\\x1bc\\x7f"},
        TextCase{"a text of the escapes themselves", "\\t\\n\\x01", "\\\\t\\\\n\\\\x01"},
        TextCase{"letters of any language", "ゆうき", "ゆうき"}),
    CaseName());

// A row of version 3 ends with its set and its name, so nothing in it can say what the board
// answered. It must read as unmarked rather than be refused for its missing fields.
TEST(ScoreTextTest, ReadsATableOfTheThirdVersionWithNothingFromTheBoard) {
  const std::string third =
      "korrandel scores 3\nplayer\tme\n"
      "row\tab-1\t1060\t4\t4\t3\t36000\t1700000000\tgame-1.replay\theart\tme\n"
      "end\t1\n";
  const ScoreTable table = ParseScoreTable(third);
  // Stops the test if the row was not read, because the lines below index it.
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].board, BoardMark::kNone);
  EXPECT_EQ(table.rows[0].set, "heart");
  EXPECT_EQ(table.rows[0].name, "me");
  // The set stays where it was, and the board's two fields are added empty between it and the
  // name, which gives three tabs after "heart".
  EXPECT_EQ(FormatScoreTable(table),
            "korrandel scores 4\nplayer\tme\n"
            "row\tab-1\t1060\t4\t4\t3\t36000\t1700000000\tgame-1.replay\theart\t\t\tme\n"
            "end\t1\n");
}

// What the board said marks the row of the game's replay, wherever it
// ranks: columns are the mark given, the reason given, the replay named,
// whether a row was found, and each row's mark and reason afterwards.
struct MarkCase {
  const char* name;
  BoardMark mark;
  // As handed to MarkBoard. What the row then holds may differ, since the reason is cleaned, cut
  // to its longest length or, for a verified game, dropped.
  std::string reason;
  std::string replay;
  bool found;
  // Names the state of all three rows, so that a mark set on a wrong row fails the case as well as
  // one that is missing.
  std::vector<std::pair<BoardMark, std::string>> after;  // rows "a", "b", "none" in rank order
};

class MarkBoardTest : public ::testing::TestWithParam<MarkCase> {};

// Marks one row by the name of its replay and checks the answer, the three rows, and that the
// marked table still passes the reader.
TEST_P(MarkBoardTest, MarksTheRowOfTheReplay) {
  const MarkCase& c = GetParam();
  ScoreTable table;
  // The points fall from 300 to 100, so the places in `after` match these rows, and the table can
  // be written and read without being sorted.
  table.rows = {Row("a", 300), Row("b", 200), Row("none", 100)};
  // Just the first two rows get a replay. The third keeps an empty one, so that a search for an
  // empty name would find it if MarkBoard compared names alone.
  table.rows[0].replay = "s-001.replay";
  table.rows[1].replay = "s-002.replay";
  EXPECT_EQ(MarkBoard(table, c.replay, c.mark, c.reason), c.found);
  // Stops the test when the sizes differ, because the loop uses one index for both lists.
  ASSERT_EQ(table.rows.size(), c.after.size());
  for (std::size_t at = 0; at < c.after.size(); ++at) {
    EXPECT_EQ(table.rows[at].board, c.after[at].first) << at;
    EXPECT_EQ(table.rows[at].boardReason, c.after[at].second) << at;
  }
  // The reader refuses a reason that is not clean or stands on a verified row, so this shows that
  // MarkBoard leaves nothing in a row that would make the saved file unreadable.
  EXPECT_EQ(ParseScoreTable(FormatScoreTable(table)), table);
}

// What a row holds that the board has said nothing of. It stands for each row a case expects to be
// left alone.
const std::pair<BoardMark, std::string> kUnmarked{BoardMark::kNone, ""};

// In the reason of many lines the carriage return and the line feed each become a blank, so two
// blanks stay between "maps" and "differ", while the blanks and breaks at the ends go. The long
// reason is 40 bytes over the limit and is cut to exactly the limit.
INSTANTIATE_TEST_SUITE_P(
    Marks, MarkBoardTest,
    ::testing::Values(
        MarkCase{"verified",
                 BoardMark::kVerified,
                 "",
                 "s-002.replay",
                 true,
                 {kUnmarked, {BoardMark::kVerified, ""}, kUnmarked}},
        MarkCase{"refused with its reason",
                 BoardMark::kRefused,
                 "the same game was sent before",
                 "s-001.replay",
                 true,
                 {{BoardMark::kRefused, "the same game was sent before"}, kUnmarked, kUnmarked}},
        MarkCase{"a reason of many lines made one",
                 BoardMark::kRefused,
                 "\n  the maps\r\ndiffer\t ",
                 "s-001.replay",
                 true,
                 {{BoardMark::kRefused, "the maps  differ"}, kUnmarked, kUnmarked}},
        MarkCase{
            "a reason long past the line cut",
            BoardMark::kRefused,
            std::string(kLongestBoardReason + 40, 'x'),
            "s-001.replay",
            true,
            {{BoardMark::kRefused, std::string(kLongestBoardReason, 'x')}, kUnmarked, kUnmarked}},
        MarkCase{"verified keeps no reason",
                 BoardMark::kVerified,
                 "stray words",
                 "s-001.replay",
                 true,
                 {{BoardMark::kVerified, ""}, kUnmarked, kUnmarked}},
        MarkCase{"a game gone from the table",
                 BoardMark::kVerified,
                 "",
                 "s-009.replay",
                 false,
                 {kUnmarked, kUnmarked, kUnmarked}},
        MarkCase{"no replay marks no row without one",
                 BoardMark::kVerified,
                 "",
                 "",
                 false,
                 {kUnmarked, kUnmarked, kUnmarked}}),
    CaseName());

// Versions differ in how a backslash reads, so the reader has to follow the version in the first
// line. Unescaping this text as version 3 would turn the name's last two characters into a line
// feed and refuse "\y" in the player.
TEST(ScoreTextTest, ReadsTheSecondVersionsTextsAsTheyAre) {
  // Version 2 wrote its texts raw: a backslash there is a backslash.
  const std::string second =
      "korrandel scores 2\nplayer\tme\\you\n"
      "row\tab-1\t1060\t4\t4\t3\t36000\t1700000000\tgame-1.replay\t/home/me/back\\slash\tme\\n\n"
      "end\t1\n";
  const ScoreTable table = ParseScoreTable(second);
  EXPECT_EQ(table.player, "me\\you");
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].set, "/home/me/back\\slash");
  // The name is four characters, "m", "e", a backslash and "n". The line feed that ends the row in
  // the text above is a separate one.
  EXPECT_EQ(table.rows[0].name, "me\\n");
  // The table is now written in version 4, where these backslashes are doubled, and must still
  // read back as the same texts.
  EXPECT_EQ(ParseScoreTable(FormatScoreTable(table)), table);
}

// A text read in part: every row that reads on its own is kept, in rank
// order, and the rest is said.
struct PartCase {
  // The text, and what can be saved of it. Except for the two texts that are no table, a case
  // expects the good rows kept even though the text has a fault.
  const char* name;
  std::string text;
  // False where the first line is not that of a score table. Nothing is then kept or counted as
  // lost, even if a good row follows.
  bool isTable;
  std::vector<std::string> ids;  // the rows kept
  // Counts rows that stood in the text but were not kept, and rows the end line counts but the
  // text no longer has. A strange line that is not a row adds nothing.
  std::size_t rowsLost;
  const char* says;  // words of the first fault
};

class PartTextTest : public ::testing::TestWithParam<PartCase> {};

// Reads one text both ways. ReadScoreTable keeps what it can and lists the faults, while
// ParseScoreTable must throw for the same text, so a text with any of these faults passes as whole
// in neither.
TEST_P(PartTextTest, KeepsEveryRowThatReads) {
  const PartCase& c = GetParam();
  const ScoreTableRead read = ReadScoreTable(c.text);
  EXPECT_EQ(read.isTable, c.isTable);
  EXPECT_EQ(Ids(read.table.rows), c.ids);
  EXPECT_EQ(read.rowsLost, c.rowsLost);
  // Stops the test if no fault was found, since taking the front of an empty list is undefined.
  ASSERT_FALSE(read.Whole());
  EXPECT_NE(read.faults.front().find(c.says), std::string::npos) << read.faults.front();
  EXPECT_THROW(static_cast<void>(ParseScoreTable(c.text)), GameError);
  // What was kept writes a table whole.
  EXPECT_EQ(ParseScoreTable(FormatScoreTable(read.table)), read.table);
}

// Writes a row of eleven fields, as versions 2 and 3 have them, with an empty replay and an empty
// set. The id and name go in as they are, without escaping, so callers pass plain words.
std::string RowLine(const std::string& id, int points, const std::string& name = "me") {
  return "row\t" + id + "\t" + std::to_string(points) + "\t4\t4\t1\t3600\t1700000000\t\t\t" + name +
         "\n";
}

// In rank order and without a fault, so that the one thing wrong in a text built on it is what the
// case adds or leaves out.
const std::string kThreeRows =
    RowLine("first", 300) + RowLine("second", 200) + RowLine("third", 100);

// An end line that says 3 after one row gives 2 lost. A text cut after a whole row gives 0,
// because without the end line nothing tells how many there were. A row after the end line is lost
// although it reads well. The text that is no table holds zero bytes, so its length of 11 is
// given: a plain literal would end at the first of them. It is split after its first byte because
// "E" is a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, PartTextTest,
    ::testing::Values(
        PartCase{"a bad row in the middle",
                 kHeadThree + RowLine("first", 300) +
                     "row\tsecond\ttwo hundred\t4\t4\t1\t3600\t1700000000\t\t\tme\n" +
                     RowLine("third", 100) + "end\t3\n",
                 true,
                 {"first", "third"},
                 1,
                 "line 4: the points is not a number"},
        PartCase{"cut short in the middle of a row",
                 kHeadThree + RowLine("first", 300) + RowLine("second", 200) + "row\tthird\t10",
                 true,
                 {"first", "second"},
                 1,
                 "line 5: the line has no end"},
        PartCase{"cut short after a whole row",
                 kHeadThree + RowLine("first", 300) + RowLine("second", 200),
                 true,
                 {"first", "second"},
                 0,
                 "no end line"},
        PartCase{"rows gone before the end line",
                 kHeadThree + RowLine("first", 300) + "end\t3\n",
                 true,
                 {"first"},
                 2,
                 "line 4: the number of rows"},
        PartCase{"a row of an id already read",
                 kHeadThree + RowLine("first", 300) + RowLine("first", 200) + "end\t2\n",
                 true,
                 {"first"},
                 1,
                 "line 4: two rows have the same id"},
        PartCase{"rows out of rank order",
                 kHeadThree + RowLine("low", 100) + RowLine("high", 300) + "end\t2\n",
                 true,
                 {"high", "low"},
                 0,
                 "line 4: the rows are not in rank order"},
        PartCase{
            "a strange line among the rows",
            kHeadThree + RowLine("first", 300) + "hello\n" + RowLine("second", 200) + "end\t2\n",
            true,
            {"first", "second"},
            0,
            "line 4: not a line of a score table"},
        PartCase{"no player line",
                 "korrandel scores 3\n" + kThreeRows + "end\t3\n",
                 true,
                 {"first", "second", "third"},
                 0,
                 "line 2: the second line names the player"},
        PartCase{"a bad row of the second version",
                 kHead + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\t..\tme\n" +
                     "row\tab-2\t100\t4\t4\t1\t3600\t1700000000\t\t\tme\nend\t2\n",
                 true,
                 {"ab-2"},
                 1,
                 "line 3: the set"},
        PartCase{"rows after the end line",
                 kHeadThree + RowLine("first", 300) + "end\t1\n" + RowLine("second", 200),
                 true,
                 {"first"},
                 1,
                 "line 5: nothing may follow"},
        PartCase{"no table at all",
                 std::string("\x7f"
                             "ELF\x02\x01\x01\0\0\0\n",
                             11) +
                     RowLine("first", 300),
                 false,
                 {},
                 0,
                 "line 1: not a score table"},
        PartCase{"an empty file", "", false, {}, 0, "empty"}),
    CaseName());

struct BadTextCase {
  const char* name;
  std::string text;
  const char* says;  // words the message holds
};

class BadTextTest : public ::testing::TestWithParam<BadTextCase> {};

// Checks the words of the message as well as the refusal, so that a text refused for some other
// reason than the one its case is about does not pass.
TEST_P(BadTextTest, IsRefusedSayingWhere) {
  const BadTextCase& c = GetParam();
  try {
    static_cast<void>(ParseScoreTable(c.text));
    // Reached only when the parser returned without throwing. An exception of another type is not
    // caught below and fails the test too.
    FAIL() << "read as a table";
  } catch (const GameError& error) {
    EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
  }
}

// A good row of eleven fields, right for versions 2 and 3. Under the first version it has a field
// too many, and under the fourth two too few, and cases use it for both.
const std::string kRow = "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\t\tme\n";
const std::string kHeadFour = "korrandel scores 4\nplayer\tme\n";
// A row of version 4 with the board's two fields as given.
std::string BoardRow(const std::string& board, const std::string& why) {
  // Thirteen fields, followed by the end line for one row, so a caller adds just the head. The
  // board's word and reason go in unescaped, which lets a case write an escape such as "\n" by
  // hand.
  return "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\ts-1.replay\t\t" + board + "\t" + why +
         "\tme\nend\t1\n";
}

// Numbers are tried one step past their edge: 2147483648 is one more than 32 signed bits hold,
// 32768 one more than 16. The escape cases hold the reader to the one form the writer uses: a
// letter stands as itself, a line feed as "\n" and not "\x0a", and hex digits in lower case. One
// text thus has one spelling in the file. The cut row keeps 20 characters and so loses its line
// feed.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadTextTest,
    ::testing::Values(
        BadTextCase{"empty", "", "empty"},
        BadTextCase{"another version", "korrandel scores 9\nplayer\t\nend\t0\n",
                    "line 1: not a score table of this version"},
        BadTextCase{"cut inside a line", kHead + kRow.substr(0, 20), "line 3: the line has no end"},
        BadTextCase{"cut before the end line", kHead + kRow, "no end line"},
        BadTextCase{"rows missing before the end line", kHead + "end\t1\n",
                    "line 3: the number of rows"},
        BadTextCase{"a row short of a field",
                    kHead + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\tme\nend\t1\n",
                    "line 3: a row has eleven fields"},
        BadTextCase{"a row of the first version with a set",
                    "korrandel scores 1\nplayer\tme\n" + kRow + "end\t1\n",
                    "line 3: a row has ten fields"},
        BadTextCase{"a set from a dot",
                    kHead + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\t..\tme\nend\t1\n",
                    "line 3: the set"},
        BadTextCase{"a set of part of a path",
                    kHead + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\tmy/set\tme\nend\t1\n",
                    "line 3: the set"},
        BadTextCase{"no points",
                    kHead + "row\tab-1\t0\t4\t4\t1\t3600\t1700000000\t\t\tme\nend\t1\n",
                    "line 3: the points is out of range"},
        BadTextCase{"points with a plus",
                    kHead + "row\tab-1\t+120\t4\t4\t1\t3600\t1700000000\t\t\tme\nend\t1\n",
                    "line 3: the points is not a number"},
        BadTextCase{"points past 32 bits",
                    kHead + "row\tab-1\t2147483648\t4\t4\t1\t3600\t1700000000\t\t\tme\nend\t1\n",
                    "line 3: the points is not a number in range"},
        BadTextCase{"a speed past 16 bits",
                    kHead + "row\tab-1\t120\t32768\t4\t1\t3600\t1700000000\t\t\tme\nend\t1\n",
                    "line 3: the bar speed"},
        BadTextCase{"four stages",
                    kHead + "row\tab-1\t120\t4\t4\t4\t3600\t1700000000\t\t\tme\nend\t1\n",
                    "line 3: the stages is out of range"},
        BadTextCase{"a replay in another folder",
                    kHead + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t../x\t\tme\nend\t1\n",
                    "line 3: the replay"},
        BadTextCase{"two rows of one id", kHead + kRow + kRow + "end\t2\n",
                    "line 4: two rows have the same id"},
        BadTextCase{"rows out of rank order",
                    kHead + kRow + "row\tab-2\t500\t4\t4\t1\t3600\t1700000000\t\t\tme\nend\t2\n",
                    "line 4: the rows are not in rank order"},
        BadTextCase{"a line after the end", kHead + kRow + "end\t1\nrow\n",
                    "line 5: nothing may follow"},
        BadTextCase{"a carriage return",
                    kHead + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\t\tme\r\nend\t1\n",
                    "line 3: the name"},
        BadTextCase{"a raw carriage return in version 3",
                    kHeadThree + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\t\tme\r\nend\t1\n",
                    "line 3: the name is not a text the table writes"},
        BadTextCase{
            "a backslash before a letter it does not escape",
            kHeadThree + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\t/a\\qb\tme\nend\t1\n",
            "line 3: the set is not a text the table writes"},
        BadTextCase{"a backslash at the end of a field",
                    kHeadThree + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\t\tme\\\nend\t1\n",
                    "line 3: the name is not a text the table writes"},
        BadTextCase{"a letter written as a hex escape",
                    kHeadThree + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\t\tm\\x65\nend\t1\n",
                    "line 3: the name is not a text the table writes"},
        BadTextCase{"a line feed written as a hex escape",
                    kHeadThree + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\t\tm\\x0a\nend\t1\n",
                    "line 3: the name is not a text the table writes"},
        BadTextCase{"upper-case hex digits",
                    kHeadThree + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\t\t\tm\\x1B\nend\t1\n",
                    "line 3: the name is not a text the table writes"},
        BadTextCase{"a row of the third version's fields in the fourth",
                    kHeadFour + kRow + "end\t1\n", "line 3: a row has thirteen fields"},
        BadTextCase{"a board's word the table never writes", kHeadFour + BoardRow("checked", ""),
                    "line 3: the board's word"},
        BadTextCase{"a reason on a row the board verified", kHeadFour + BoardRow("verified", "why"),
                    "line 3: the board's reason"},
        BadTextCase{"a reason with blanks at its end", kHeadFour + BoardRow("refused", "why "),
                    "line 3: the board's reason"},
        BadTextCase{"a reason of two lines", kHeadFour + BoardRow("refused", "a\\nb"),
                    "line 3: the board's reason"},
        BadTextCase{
            "a replay holding a NUL",
            kHeadThree + "row\tab-1\t120\t4\t4\t1\t3600\t1700000000\ta\\x00b\t\tme\nend\t1\n",
            "line 3: the replay is not a file name"}),
    CaseName());

// What the tally hears, in order; 'f' is a frame of play, 't' the title back.
struct TallyCase {
  const char* name;
  // Called in order on one tally. Each is a function, so that reports, frames and the title can
  // stand in one list.
  std::vector<std::function<void(GameTally&)>> events;
  bool ended;
  // Compared only when `ended` is true. A case that expects no game leaves it empty.
  EndedGame game;
};

// Leaves the report's `game` as PlayReport starts it. Hear points it at a record when the report
// is a start.
PlayReport Report(PlayReport::What what, std::int32_t total) {
  PlayReport report;
  report.what = what;
  report.total = total;
  return report;
}

// The record a start tells of: its speeds, and a set named after them, so
// that a case sees which start's set the game kept.
GameRecord RecordAt(SpeedPair speeds) {
  GameRecord record;
  record.barSpeed = speeds.first;
  record.ballSpeed = speeds.second;
  // For speeds 6 and -3 the set is "set-6--3" in the folder "/sets/set-6--3", so two starts at
  // different speeds never share a set.
  record.set.name = "set-" + std::to_string(speeds.first) + "-" + std::to_string(speeds.second);
  record.set.folder = "/sets/" + record.set.name;
  // The speeds serve as the maps' numbers too, so the maps tell the starts apart as the set does.
  // A speed below zero wraps to a large unsigned number, which is still one fixed value for that
  // speed.
  record.maps[0] = {true, static_cast<std::uint64_t>(speeds.first)};
  record.maps[2] = {true, static_cast<std::uint64_t>(speeds.second)};
  return record;
}

// A game ended, of the set and maps of its start at `speeds`.
EndedGame Ended(std::int32_t points, SpeedPair speeds, std::int16_t stages, std::int64_t frames,
                bool won) {
  // Takes the set and maps from the same function Hear uses for its record, so the expected game
  // matches a start at these speeds and no other used here.
  const GameRecord start = RecordAt(speeds);
  EndedGame game;
  game.points = points;
  game.barSpeed = speeds.first;
  game.ballSpeed = speeds.second;
  game.stagesCleared = stages;
  game.frames = frames;
  game.won = won;
  game.set = start.set;
  game.maps = start.maps;
  return game;
}

// Makes an event that tells the tally of one report. `speeds` matters for a start alone, so the
// other reports leave it at its default.
std::function<void(GameTally&)> Hear(PlayReport::What what, std::int32_t total,
                                     SpeedPair speeds = {4, 4}) {
  // Captures by value, because the function returned is called long after the arguments of Hear
  // are gone.
  return [=](GameTally& tally) {
    // Only a start tells its record; it lives until the next start.
    const GameRecord record = RecordAt(speeds);
    PlayReport report = Report(what, total);
    if (what == PlayReport::What::Start) {
      report.game = &record;
    }
    tally.Heard(report);
  };
}
// Carries no report: a frame reaches the tally by a call of its own, and so does the title below.
// The cases place it before, in and after a game to see which frames count.
const std::function<void(GameTally&)> kFrame = [](GameTally& tally) { tally.FramePlayed(); };
const std::function<void(GameTally&)> kTitle = [](GameTally& tally) { tally.TitleShown(); };

class TallyTest : public ::testing::TestWithParam<TallyCase> {};

// Plays a case's events into a fresh tally and then takes the ended game once. Taking it comes
// after the last event, so the cases also show that a frame after the miss does not change the
// game.
TEST_P(TallyTest, KnowsEachGameFromItsStartToItsEnd) {
  const TallyCase& c = GetParam();
  GameTally tally;
  for (const auto& event : c.events) {
    event(tally);
  }
  const std::optional<EndedGame> ended = tally.TakeEnded();
  // Stops the test when the two disagree, so that the fields are compared only where both sides
  // have a game.
  ASSERT_EQ(ended.has_value(), c.ended);
  if (ended) {
    EXPECT_EQ(ended->points, c.game.points);
    EXPECT_EQ(ended->barSpeed, c.game.barSpeed);
    EXPECT_EQ(ended->ballSpeed, c.game.ballSpeed);
    EXPECT_EQ(ended->stagesCleared, c.game.stagesCleared);
    EXPECT_EQ(ended->frames, c.game.frames);
    EXPECT_EQ(ended->won, c.game.won);
    EXPECT_EQ(ended->set, c.game.set);
    EXPECT_EQ(ended->maps, c.game.maps);
  }
  EXPECT_FALSE(tally.TakeEnded().has_value());  // taken once
}

using W = PlayReport::What;
// Only frames between a game's start and its end count. The first case plays four, one before the
// start and one after the miss, which leaves 2. The win adds a stage to the two reported as
// cleared, giving 3. The start at 9 and 9 comes with a game already running, so the speeds, set
// and maps of the first start stay and the frames on both sides of it add up to 2. After the title
// the count begins again, so the last game has 1 frame.
INSTANTIATE_TEST_SUITE_P(
    Games, TallyTest,
    ::testing::Values(TallyCase{"a miss ends the game with its points and frames",
                                {kFrame, Hear(W::Start, 0, {6, -3}), kFrame,
                                 Hear(W::BrickRemoved, 20), kFrame, Hear(W::Miss, 20), kFrame},
                                true,
                                Ended(20, {6, -3}, 0, 2, false)},
                      TallyCase{"the win counts the last stage cleared",
                                {Hear(W::Start, 0), Hear(W::StageCleared, 360), kFrame,
                                 Hear(W::StageCleared, 700), Hear(W::Win, 1060)},
                                true,
                                Ended(1060, {4, 4}, 3, 1, true)},
                      TallyCase{"a start in the middle of a game goes on with it",
                                {Hear(W::Start, 0, {4, 4}), kFrame, Hear(W::BrickRemoved, 10),
                                 Hear(W::Start, 10, {9, 9}), kFrame, Hear(W::Miss, 10)},
                                true,
                                Ended(10, {4, 4}, 0, 2, false)},
                      TallyCase{
                          "the title back without a miss drops the game",
                          {Hear(W::Start, 0), Hear(W::BrickRemoved, 10), kTitle, Hear(W::Miss, 10)},
                          false,
                          {}},
                      TallyCase{"a new game after one dropped counts from its own start",
                                {Hear(W::Start, 0, {1, 1}), kFrame, kFrame, kTitle, kFrame,
                                 Hear(W::Start, 0, {2, 3}), kFrame, Hear(W::Miss, 0)},
                                true,
                                Ended(0, {2, 3}, 0, 1, false)}),
    CaseName());

}  // namespace
}  // namespace korrandel
