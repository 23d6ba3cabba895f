// Golden replays: a folder of stage maps, a script of speeds, keys and menu
// commands, and the expected summary of the game that follows, all as data
// (the script's language: tests/support/replay.h). A replay whose summary
// changes fails with the difference; set KORRANDEL_UPDATE_REPLAYS=1 to write
// the new summaries after checking them.
#include <cstdlib>

#include "tests/support/core_test_support.h"
#include "tests/support/replay.h"

namespace korrandel::testing {
namespace {

const std::filesystem::path kReplays = ReplaysFolder(KORRANDEL_FIXTURES);

class Replays : public GameTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(Replays, MatchTheirSummaries) {
  const std::filesystem::path folder = kReplays / GetParam();
  LayOutMaps(folder, directory);
  Replay replay(folder / "script.txt");
  std::string summary = replay.Play();
  // A message naming the folder the game runs in names the same one each time.
  const std::string scratch = directory.string();
  for (std::size_t at = summary.find(scratch); at != std::string::npos;
       at = summary.find(scratch, at)) {
    summary.replace(at, scratch.size(), "<replay folder>");
  }
  if (std::getenv("KORRANDEL_UPDATE_REPLAYS") != nullptr) {
    WriteFile(folder / "expected.txt", summary);
  }
  EXPECT_EQ(summary, ReadText(folder / "expected.txt"));
  EXPECT_EQ(replay.platform.callsAfterEnd, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, Replays, ::testing::ValuesIn(ReplayNames()), ReplayTestName{});

}  // namespace
}  // namespace korrandel::testing
