// A stage set as one file: written and read back byte for byte, whatever its
// maps hold; every kind of file that is not a set refused with what is wrong
// and where; and a set's file cut or changed at any byte never read as a
// different set.
#include <gtest/gtest.h>

#include <string>

#include "records/set_file.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

// A set whose maps hold what map files may: CR LF, CR alone, LF alone, the
// bytes of the set file's own header lines, no line end at the end, nothing.
SetFile OddSet() {
  return {"a set of mine",
          {std::string("0000000\r\n0120000\r", 17), "men2.map 3\nname x\n\n\r\n",
           std::string("\0\xFF"
                       "korrandel stage set 1\n",
                       24)}};
}

TEST(SetFileTest, ASetIsReadBackAsWrittenByteForByte) {
  const SetFile set = OddSet();
  EXPECT_EQ(ReadSetFile(SetFileBytes(set)), set);
  const SetFile empty{"empty", {"", "", ""}};
  EXPECT_EQ(ReadSetFile(SetFileBytes(empty)), empty);
}

TEST(SetFileTest, TheFileIsTheDocumentedText) {
  EXPECT_EQ(SetFileBytes({"mine", {"12\r\n", "", "3"}}),
            "korrandel stage set 1\nname mine\nmen1.map 4\n12\r\n\nmen2.map 0\n\nmen3.map 1\n3\n");
}

// Columns: the case's name; the file; why it is refused; the stage of the
// map named (0 for none).
struct BadFileCase {
  const char* name;
  std::string file;
  SetFileProblem problem;
  int stage;
};

void PrintTo(const BadFileCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string kGood = SetFileBytes({"mine", {"1\r\n", "22\r\n", "333\r\n"}});

std::string Replaced(std::string file, const std::string& what, const std::string& with) {
  return file.replace(file.find(what), what.size(), with);
}

class BadSetFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadSetFile, IsRefusedWithWhatIsWrongAndWhere) {
  const BadFileCase& c = GetParam();
  try {
    ReadSetFile(c.file);
    FAIL() << "read as a set";
  } catch (const SetFileError& error) {
    EXPECT_EQ(error.Problem(), c.problem) << error.what();
    EXPECT_EQ(error.Stage(), c.stage) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSetFile,
    ::testing::Values(
        BadFileCase{"empty", "", SetFileProblem::NotASet, 0},
        BadFileCase{"a map file", "0000000\r\n0000000\r\n", SetFileProblem::NotASet, 0},
        BadFileCase{"a zip file", std::string("PK\x03\x04\x14\0\0\0", 8), SetFileProblem::NotASet,
                    0},
        BadFileCase{"the first line cut", "korrandel stage set 1", SetFileProblem::NotASet, 0},
        BadFileCase{"no version", Replaced(kGood, "set 1\n", "set \n"), SetFileProblem::NotASet, 0},
        BadFileCase{"version 0", Replaced(kGood, "set 1\n", "set 0\n"), SetFileProblem::NotASet, 0},
        BadFileCase{"a version with a sign", Replaced(kGood, "set 1\n", "set +1\n"),
                    SetFileProblem::NotASet, 0},
        BadFileCase{"a newer version", Replaced(kGood, "set 1\n", "set 2\n"),
                    SetFileProblem::NewerVersion, 0},
        BadFileCase{"no name line", Replaced(kGood, "name mine\n", ""), SetFileProblem::BadName, 0},
        BadFileCase{"an empty name", Replaced(kGood, "name mine", "name "), SetFileProblem::BadName,
                    0},
        BadFileCase{"a name into another folder", Replaced(kGood, "name mine", "name ../mine"),
                    SetFileProblem::BadName, 0},
        BadFileCase{"a hidden name", Replaced(kGood, "name mine", "name .mine"),
                    SetFileProblem::BadName, 0},
        BadFileCase{"a name with a CR", Replaced(kGood, "name mine", "name mi\rne"),
                    SetFileProblem::BadName, 0},
        BadFileCase{"maps out of order", Replaced(kGood, "men1.map", "men2.map"),
                    SetFileProblem::MissingMap, 1},
        BadFileCase{"no third map", kGood.substr(0, kGood.find("men3.map")),
                    SetFileProblem::MissingMap, 3},
        BadFileCase{"a length not a number", Replaced(kGood, "men2.map 4", "men2.map four"),
                    SetFileProblem::BadLength, 2},
        BadFileCase{"a negative length", Replaced(kGood, "men2.map 4", "men2.map -4"),
                    SetFileProblem::BadLength, 2},
        BadFileCase{"a length with a leading 0", Replaced(kGood, "men2.map 4", "men2.map 04"),
                    SetFileProblem::BadLength, 2},
        BadFileCase{"a length beyond the limit",
                    Replaced(kGood, "men2.map 4", "men2.map 99999999999999999999999"),
                    SetFileProblem::BadLength, 2},
        BadFileCase{"a length too short", Replaced(kGood, "men2.map 4", "men2.map 2"),
                    SetFileProblem::BadLength, 2},
        BadFileCase{"a length too long", Replaced(kGood, "men3.map 5", "men3.map 6"),
                    SetFileProblem::Truncated, 3},
        BadFileCase{"cut inside a map", kGood.substr(0, kGood.size() - 3),
                    SetFileProblem::Truncated, 3},
        BadFileCase{"cut before the last LF", kGood.substr(0, kGood.size() - 1),
                    SetFileProblem::Truncated, 3},
        BadFileCase{"more after the last map", kGood + "men4.map 0\n\n",
                    SetFileProblem::TrailingBytes, 0},
        BadFileCase{"CR LF header lines", Replaced(kGood, "set 1\n", "set 1\r\n"),
                    SetFileProblem::NotASet, 0}),
    CaseName());

// Every prefix of a set's file but the whole, and the file with any one byte
// changed, is refused or read as exactly the set that the changed bytes say:
// never a crash, never a map that reaches past the file.
TEST(SetFileTest, EveryCutAndEveryChangedByteIsRefusedOrReadWithin) {
  const std::string file = SetFileBytes(OddSet());
  for (std::size_t length = 0; length < file.size(); ++length) {
    EXPECT_THROW(ReadSetFile(file.substr(0, length)), SetFileError) << "cut at " << length;
  }
  for (std::size_t at = 0; at < file.size(); ++at) {
    for (const char with : {'\0', '\n', '0', '9', 'x', '\xFF'}) {
      std::string changed = file;
      changed[at] = with;
      try {
        const SetFile read = ReadSetFile(changed);
        std::size_t bytes = 0;
        for (const std::string& map : read.maps) {
          bytes += map.size();
        }
        EXPECT_LE(bytes + read.name.size(), changed.size()) << "byte " << at;
        EXPECT_TRUE(IsSetName(read.name)) << "byte " << at;
      } catch (const SetFileError&) {
      }
    }
  }
}

}  // namespace
}  // namespace korrandel
