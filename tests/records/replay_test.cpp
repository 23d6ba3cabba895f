// Replays: the golden game on the shipped maps played again to its points,
// the same game kept again byte for byte, a tampered replay refused at its
// frame, and files that are no replay refused with one message that says
// why, leaving the file as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "judge/recorded_game.h"
#include "records/replay.h"
#include "records/replay_platform.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

using records::Replay;
using records::ReplayError;
using records::Token;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

const std::filesystem::path kGolden =
    std::filesystem::path(KORRANDEL_FIXTURES) / "replays" / "won-on-shipped-maps.replay";
// The golden game: the judge's player, on time, at the speeds the window
// opens with, wins all three stages.
constexpr std::int32_t kGoldenPoints = 1260;
constexpr std::uint64_t kGoldenFrames = 7782;

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// In a scratch folder of its own, with the shipped maps.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder =
        std::filesystem::temp_directory_path() /
        ("korrandel-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* map : {"men1.map", "men2.map", "men3.map"}) {
      std::filesystem::copy_file(std::filesystem::path(KORRANDEL_MAPS) / map, folder / map);
    }
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  std::filesystem::path previous;
};

TEST_F(ReplayTest, TheGoldenReplayPlaysToItsPoints) {
  const Replay replay = records::ReadReplayFile(kGolden);
  records::CheckPlayable(replay.info, folder);
  const records::Verified played = records::VerifyReplay(replay);
  EXPECT_EQ(played.points, kGoldenPoints);
  EXPECT_EQ(played.frames, kGoldenFrames);
  EXPECT_EQ(played.error, "");
  // Two minutes of play in a few kilobytes.
  EXPECT_LT(Bytes(kGolden).size(), 4096u);
}

TEST_F(ReplayTest, TheGoldenGameIsKeptAgainByteForByte) {
  EXPECT_EQ(records::Encode(judge::RecordGame({})), Bytes(kGolden));
}

// The golden replay with one key poll's answer turned round in `frame`.
Replay Tampered(std::uint64_t frame, Key key) {
  const Replay golden = records::ReadReplayFile(kGolden);
  Replay tampered;
  tampered.info = golden.info;
  tampered.tape.texts = golden.tape.texts;
  tampered.tape.checkpoints = golden.tape.checkpoints;
  std::uint64_t at = 0;
  for (records::TapeReader reader(golden.tape); !reader.AtEnd(); reader.Next()) {
    Token token = *reader.Peek();
    if (token.kind == Token::Kind::Key && at == frame &&
        static_cast<std::size_t>(token.value / 2) == KeySlot(key)) {
      token.value ^= 1;
    }
    at += token.kind == Token::Kind::Pump ? 1 : 0;
    tampered.tape.Add(token);
  }
  return tampered;
}

struct TamperCase {
  const char* name;
  std::uint64_t frame;
  Key key;
  // The frame named: the tampered one itself, or the first digest after it.
  const char* named;
};

class TamperedReplayTest : public ReplayTest, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(TamperedReplayTest, IsRefusedAtItsFrame) {
  const TamperCase& c = GetParam();
  const Replay tampered = records::Decode(records::Encode(Tampered(c.frame, c.key)));
  try {
    records::VerifyReplay(tampered);
    FAIL() << "a tampered replay played to its end";
  } catch (const ReplayError& error) {
    EXPECT_THAT(error.what(), HasSubstr(c.named));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tampering, TamperedReplayTest,
    ::testing::Values(
        // Left held where it was not: the game then polls no Right.
        TamperCase{"Left in frame 1000", 1000, Key::Left,
                   "out of step at frame 1000: the game asks for the end of a frame where the "
                   "replay holds a poll of Right"},
        // Right answered otherwise: the bar stands elsewhere, which the next
        // digest after it finds.
        TamperCase{"Right in frame 1000", 1000, Key::Right,
                   "out of step at frame 1080: the game is not as it was when the replay was "
                   "made (it was still in step at frame 900)"}),
    CaseName{});

// Files that are no replay this program plays: each refused with one
// message, and left as it was.
struct BadFileCase {
  const char* name;
  // Makes the file's bytes from the golden replay's.
  std::function<std::string(const std::string& golden)> bytes;
  // In the folder before playing.
  std::function<void(const std::filesystem::path& folder)> prepare;
  const char* message;
};

std::string Reencoded(const std::string& golden, const std::function<void(Replay&)>& change) {
  Replay replay = records::Decode(golden);
  change(replay);
  return records::Encode(replay);
}

class BadReplayFileTest : public ReplayTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadReplayFileTest, IsRefusedWithOneMessage) {
  const BadFileCase& c = GetParam();
  const std::string bytes = c.bytes(Bytes(kGolden));
  const std::filesystem::path file = folder / "game.replay";
  Write(file, bytes);
  if (c.prepare) {
    c.prepare(folder);
  }
  try {
    const Replay replay = records::ReadReplayFile(file);
    records::CheckPlayable(replay.info, folder);
    FAIL() << "played";
  } catch (const ReplayError& error) {
    EXPECT_THAT(error.what(), MatchesRegex(c.message));
    EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
  }
  EXPECT_EQ(Bytes(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, BadReplayFileTest,
    ::testing::Values(
        BadFileCase{"cut short in its answers",
                    [](const std::string& golden) { return golden.substr(0, golden.size() / 2); },
                    {},
                    ".*game.replay is cut short: it ends in the middle of the replay"},
        BadFileCase{"cut short in its first line",
                    [](const std::string& golden) { return golden.substr(0, 9); },
                    {},
                    ".*game.replay is cut short.*"},
        BadFileCase{"huge",
                    [](const std::string&) { return std::string(5u << 20, 'K'); },
                    {},
                    ".*game.replay is too large to be a replay \\(5242880 bytes; a replay has "
                    "at most 4194304\\)"},
        BadFileCase{"a later format",
                    [](const std::string& golden) {
                      return Reencoded(golden, [](Replay& replay) { replay.info.format = 2; });
                    },
                    {},
                    ".*game.replay is a replay in format 2, which this Korrandel \\(.*\\) does "
                    "not read; it reads format 1"},
        BadFileCase{"a version that plays by other rules",
                    [](const std::string& golden) {
                      return Reencoded(golden, [](Replay& replay) {
                        replay.info.rules = 7;
                        replay.info.programVersion = "0.9.0";
                      });
                    },
                    {},
                    "This replay was made by Korrandel 0.9.0, which plays by other rules \\(7\\) "
                    "than this Korrandel .* \\(1\\): it would not play the same game"},
        BadFileCase{"another stage 2", [](const std::string& golden) { return golden; },
                    [](const std::filesystem::path& folder) {
                      std::ofstream(folder / "men2.map", std::ios::app) << "\r\n";
                    },
                    "This replay was made on other maps: men2.map in .* differ from the maps it "
                    "was made on"},
        BadFileCase{"stage 3 missing", [](const std::string& golden) { return golden; },
                    [](const std::filesystem::path& folder) {
                      std::filesystem::remove(folder / "men3.map");
                    },
                    "This replay was made on other maps: men3.map \\(missing here\\) in .*"},
        BadFileCase{"not a replay",
                    [](const std::string&) { return std::string("stage 1\n"); },
                    {},
                    ".*game.replay is not a replay of Korrandel"},
        BadFileCase{"a run of no piece",
                    [](const std::string& golden) {
                      return Reencoded(golden,
                                       [](Replay& replay) { replay.tape.runs.back().piece = 999; });
                    },
                    {},
                    ".*game.replay is damaged: a run of no piece"}),
    CaseName{});

}  // namespace
}  // namespace korrandel
