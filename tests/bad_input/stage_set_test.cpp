// The stage set a game is played on, chosen each way the player has, through
// main()'s code path with a player (set_player) run as the installed game:
// the game's replay, found where the window wrote it, verifies with the real
// program's --verify from another working folder once the installed game is
// gone, to the points the game ended with; and the game's row in the score
// table the window keeps names its set. Also when the program is ended by
// SIGTERM as the game's score table is up.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "tests/bad_input/scratch_maps.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;

// The columns: the case's name; the program's options ("{own}" is a folder
// of maps of the test's own); each game is lost with points, so that it
// enters the table; when the player chooses a set on the menu 面
// (set_player's <when>); whether the program is ended by SIGTERM at the last
// game's score table; the set its row names ("{own}" as above), and that of
// the session's first game, when it has a row of its own.
struct SetCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* when;
  bool killed;
  const char* set;
  std::optional<std::string> firstSet;
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) {
    fields.push_back(field);
  }
  return fields;
}

std::string Own(std::string text, const fs::path& own) {
  return text == "{own}" ? fs::canonical(own).string() : text;
}

void RemoveMaps(const fs::path& folder) {
  for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
    fs::remove(folder / name);
  }
}

struct Row {
  std::string points;
  std::string set;
  std::string replay;
};

class StageSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(StageSetTest, TheReplayVerifiesAndTheRowNamesTheSet) {
  const SetCase& c = GetParam();
  // The player's home and the folder the game is started in: no maps.
  ScratchFolder home;
  ScratchFolder here;
  RemoveMaps(home.Path());
  RemoveMaps(here.Path());
  // Maps of the test's own: the shipped stages 1 and 2, whose bricks the
  // ball meets before it falls, and the sea set's stage 3.
  ScratchFolder own;
  for (const char* name : {"men1.map", "men2.map"}) {
    fs::copy_file(fs::path(KORRANDEL_MAPS) / name, own.Path() / name,
                  fs::copy_options::overwrite_existing);
  }
  fs::copy_file(fs::path(KORRANDEL_SETS) / "sea" / "men3.map", own.Path() / "men3.map",
                fs::copy_options::overwrite_existing);
  // The installed game, with its maps and the heart set.
  auto prefix = std::make_unique<ScratchFolder>();
  RemoveMaps(prefix->Path());
  const fs::path share = prefix->Path() / "share" / "korrandel";
  fs::create_directories(prefix->Path() / "bin");
  fs::create_directories(share / "sets");
  fs::copy(KORRANDEL_MAPS, share / "maps");
  fs::copy(fs::path(KORRANDEL_SETS) / "heart", share / "sets" / "heart");
  const fs::path program = prefix->Path() / "bin" / "korrandel";
  fs::copy_file(KORRANDEL_SET_PLAYER, program);

  ChildOptions options;
  options.folder = here.Path();
  // The player closes a session that plays long itself, bounded by its
  // frames; the child's deadline is an outer limit only.
  options.settings = {{"QT_QPA_PLATFORM", "offscreen"},
                      {"SDL_AUDIODRIVER", "dummy"},
                      {"HOME", home.Path().string()}};
  std::vector<std::string> arguments = {program.string(), c.when, "heart",
                                        c.killed ? "kill" : "close"};
  for (const std::string& argument : c.arguments) {
    arguments.push_back(argument == "{own}" ? own.Path().string() : argument);
  }
  const ChildResult run = RunChild(arguments, options);
  const std::string account = Describe(run);
  ASSERT_FALSE(run.timedOut) << account;
  if (c.killed) {
    EXPECT_EQ(run.signal, SIGTERM) << account;
  } else {
    EXPECT_EQ(run.exitCode, 0) << account;
  }
  std::vector<std::string> overs;
  std::vector<std::string> kept;
  std::vector<Row> rows;
  for (const std::string& line : run.lines) {
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() == 2 && fields[0] == "over") {
      overs.push_back(fields[1]);
    } else if (fields.size() == 2 && fields[0] == "kept") {
      kept.push_back(fields[1]);
    } else if (fields.size() == 4 && fields[0] == "row") {
      rows.push_back({fields[1], fields[2], fields[3]});
    }
  }
  ASSERT_FALSE(overs.empty()) << account;
  ASSERT_FALSE(kept.empty()) << account;
  const std::string& points = overs.back();

  // The last game's row names its set.
  const auto rowOf = [&rows](const std::string& replay) -> const Row* {
    for (const Row& row : rows) {
      if (row.replay == replay) {
        return &row;
      }
    }
    return nullptr;
  };
  const Row* row = rowOf(kept.back());
  ASSERT_NE(row, nullptr) << "no row keeps " << kept.back() << "\n" << account;
  EXPECT_EQ(row->points, points) << account;
  EXPECT_EQ(row->set, Own(c.set, own.Path())) << account;
  if (c.firstSet) {
    ASSERT_GE(kept.size(), 2u) << account;
    const Row* first = rowOf(kept.front());
    ASSERT_NE(first, nullptr) << account;
    EXPECT_EQ(first->set, Own(*c.firstSet, own.Path())) << account;
  }

  // Its replay, where the window wrote it in the player's data folder.
  fs::path replay;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home.Path())) {
    if (entry.path().filename() == kept.back()) {
      replay = entry.path();
    }
  }
  ASSERT_FALSE(replay.empty()) << kept.back() << " is nowhere in " << home.Path() << "\n"
                               << account;
  // Verified by the program of the build folder, elsewhere, the installed
  // game gone: the sets are found by their names and maps.
  prefix.reset();
  ScratchFolder elsewhere;
  RemoveMaps(elsewhere.Path());
  options.folder = elsewhere.Path();
  const ChildResult verified = RunChild({KORRANDEL_PROGRAM, "--verify", replay.string()}, options);
  const std::string verifying = Describe(verified);
  EXPECT_EQ(verified.exitCode, 0) << verifying;
  ASSERT_EQ(verified.lines.size(), 1u) << verifying;
  EXPECT_EQ(verified.lines[0].rfind("points " + points + ", frames ", 0), 0u) << verifying;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, StageSetTest,
    ::testing::Values(
        SetCase{"--set NAME", {"--set", "heart"}, "none", false, "heart", {}},
        SetCase{"a FOLDER", {"{own}"}, "none", false, "{own}", {}},
        SetCase{"--maps FOLDER", {"--maps", "{own}"}, "none", false, "{own}", {}},
        SetCase{"the menu before the first game", {}, "first", false, "heart", {}},
        SetCase{"the menu in the middle of a game", {}, "mid", false, "heart", {}},
        SetCase{"the menu after a Game Over", {}, "after", false, "heart", ""},
        SetCase{"killed at the score table of the shipped maps", {}, "none", true, "", {}},
        SetCase{"killed at the score table after the menu",
                {"{own}"},
                "after",
                true,
                "heart",
                "{own}"}),
    CaseName());

}  // namespace
}  // namespace korrandel
