// Replays: the golden games on the shipped maps played again to their
// points, the same game kept again byte for byte, a tampered replay refused
// at its frame or by its end, files that are no replay refused with one
// message that says why, leaving the file as it was; the sets a replay
// names found wherever they are, and a session that changes its set played
// again on each set where it came; and the recorder's counts of games and
// frames, each game handed over as the box of its miss opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/game_error.h"
#include "game/null_platform.h"
#include "judge/recorded_game.h"
#include "records/recorder.h"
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

// The golden game: the judge's player, on time, at the speeds the window
// opens with, wins all three stages. Kept in format 1 at the end of the
// win's frame, and in this format as the win's box opens, a frame sooner.
const std::filesystem::path kGolden =
    std::filesystem::path(KORRANDEL_FIXTURES) / "replays" / "won-on-shipped-maps.replay";
const std::filesystem::path kGoldenNow =
    std::filesystem::path(KORRANDEL_FIXTURES) / "replays" / "won-on-shipped-maps-format-2.replay";
constexpr std::int32_t kGoldenPoints = 1260;
constexpr std::uint64_t kGoldenFrames = 7782;
constexpr std::uint64_t kGoldenNowFrames = 7781;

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

struct GoldenCase {
  const char* name;
  std::filesystem::path file;
  std::uint32_t format;
  std::uint64_t frames;
};

class GoldenReplayTest : public ReplayTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenReplayTest, PlaysToItsPoints) {
  const GoldenCase& c = GetParam();
  const Replay replay = records::ReadReplayFile(c.file);
  EXPECT_EQ(replay.info.format, c.format);
  const records::Verified played =
      records::VerifyReplay(replay, records::CheckPlayable(replay.info, folder));
  EXPECT_EQ(played.points, kGoldenPoints);
  EXPECT_EQ(played.frames, c.frames);
  EXPECT_EQ(played.error, "");
  // Two minutes of play in a few kilobytes.
  EXPECT_LT(Bytes(c.file).size(), 4096u);
}

INSTANTIATE_TEST_SUITE_P(Formats, GoldenReplayTest,
                         ::testing::Values(GoldenCase{"format 1", kGolden, 1, kGoldenFrames},
                                           GoldenCase{"format 2", kGoldenNow, 2, kGoldenNowFrames}),
                         CaseName{});

TEST_F(ReplayTest, TheGoldenGameIsKeptAgainByteForByte) {
  EXPECT_EQ(records::Encode(judge::RecordGame({})), Bytes(kGoldenNow));
}

// Every answer of a tape, in order.
std::vector<Token> Answers(const records::Tape& tape) {
  std::vector<Token> answers;
  for (records::TapeReader reader(tape); !reader.AtEnd(); reader.Next()) {
    answers.push_back(*reader.Peek());
  }
  return answers;
}

// Read in format 1, the golden game is the same game as kept now: the same
// answers up to the win's box, which it kept closing, on the same maps of
// a set with no name or folder, with the same points and digests.
TEST_F(ReplayTest, TheGoldenGameOfFormatOneIsTheGameKeptNow) {
  const Replay first = records::ReadReplayFile(kGolden);
  const Replay now = judge::RecordGame({});
  std::vector<Token> answers = Answers(now.tape);
  answers.push_back({Token::Kind::MessageClosed, 0});
  EXPECT_EQ(Answers(first.tape), answers);
  EXPECT_EQ(first.info.sets, now.info.sets);
  EXPECT_EQ(first.info.gameSet, 0u);
  EXPECT_EQ(first.info.points, now.info.points);
  EXPECT_EQ(first.info.frames, now.info.frames + 1);
  EXPECT_EQ(first.tape.checkpoints, now.tape.checkpoints);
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
    records::VerifyReplay(tampered, records::CheckPlayable(tampered.info, folder));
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
                   "made (it was still in step at frame 900)"},
        // In the win's frame, after the last digest kept (frame 7740): only
        // the game as it stands at the end can tell.
        TamperCase{"Right in frame 7781", 7781, Key::Right,
                   "out of step by its end at frame 7781: the game is not as it was when the "
                   "replay was made"}),
    CaseName{});

// A replay whose own end says otherwise than the game ends is refused, the
// message naming what differs with both values. Columns: the case, what is
// changed in the replay's header, what the message says after "by its end
// at frame 7781: " (%1 and %2: the game's digest at its end and the
// header's, in hexadecimal).
struct EndCase {
  const char* name;
  std::function<void(records::ReplayInfo&)> change;
  const char* said;
};

class ReplayEndTest : public ReplayTest, public ::testing::WithParamInterface<EndCase> {};

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

TEST_P(ReplayEndTest, NamesWhatDiffers) {
  const EndCase& c = GetParam();
  Replay replay = records::ReadReplayFile(kGoldenNow);
  const std::uint64_t digest = replay.info.endDigest;
  c.change(replay.info);
  std::string expected =
      std::string("The replay goes out of step by its end at frame 7781: ") + c.said;
  for (const auto& [mark, value] :
       {std::pair{"%1", Hex(digest)}, std::pair{"%2", Hex(replay.info.endDigest)}}) {
    if (const std::size_t at = expected.find(mark); at != std::string::npos) {
      expected.replace(at, 2, value);
    }
  }
  try {
    records::VerifyReplay(replay, records::CheckPlayable(replay.info, folder));
    FAIL() << "a replay whose end differs played to its end";
  } catch (const ReplayError& error) {
    EXPECT_EQ(error.what(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ReplayEndTest,
    ::testing::Values(
        EndCase{"points", [](records::ReplayInfo& header) { header.points += 10; },
                "the game ends with 1260 points, the replay with 1270"},
        EndCase{"frames", [](records::ReplayInfo& header) { ++header.frames; },
                "the game ends after 7781 frames, the replay after 7782"},
        EndCase{"points and frames",
                [](records::ReplayInfo& header) {
                  header.points -= 10;
                  header.frames -= 1;
                },
                "the game ends with 1260 points, the replay with 1250, the game ends after 7781 "
                "frames, the replay after 7780"},
        // Only a digest tells the game from the one the replay kept.
        EndCase{"end digest alone", [](records::ReplayInfo& header) { header.endDigest ^= 1; },
                "the game is not as it was when the replay was made: its digest at the end is "
                "%1, the replay's %2"}),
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

// Where the kind of the first answer is in a replay of format 1 that holds
// no refusals' texts: after the header, the count of texts, the count of
// pieces and the first piece's length.
std::size_t FirstAnswerAt(const std::string& bytes) {
  std::size_t at = 17 + 1;  // the magic and the format
  const auto number = [&bytes, &at] {
    while ((static_cast<unsigned char>(bytes.at(at++)) & 0x80) != 0) {
    }
  };
  at += 1u + static_cast<unsigned char>(bytes.at(at));  // the version
  number();                                             // the rules
  at += 3 * 9;                                          // the maps
  for (int field = 0; field < 5; ++field) {             // speeds, game frame, points, frames
    number();
  }
  at += 8;  // the end digest
  EXPECT_EQ(bytes.at(at), 0) << "a replay with refusals";
  number();  // texts
  number();  // pieces
  number();  // the first piece's length
  return at;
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
    static_cast<void>(records::CheckPlayable(replay.info, folder));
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
                      // The format follows the magic's 17 bytes.
                      std::string later = Reencoded(golden, [](Replay&) {});
                      later[17] = 3;
                      return later;
                    },
                    {},
                    ".*game.replay is a replay in format 3, which this Korrandel \\(.*\\) does "
                    "not read; it reads format 2"},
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
                    "This replay was made on other maps, which are not here: looked in .*; in "
                    ".*, men2.map differ from the maps it was made on"},
        BadFileCase{"stage 3 missing", [](const std::string& golden) { return golden; },
                    [](const std::filesystem::path& folder) {
                      std::filesystem::remove(folder / "men3.map");
                    },
                    "This replay was made on other maps, which are not here: .*, men3.map "
                    "\\(missing here\\) differ from .*"},
        BadFileCase{"not a replay",
                    [](const std::string&) { return std::string("stage 1\n"); },
                    {},
                    ".*game.replay is not a replay of Korrandel"},
        BadFileCase{"a change of set in format 1",
                    [](const std::string& golden) {
                      // The golden replay's first answer, the reset's handler,
                      // made a change to set 0.
                      std::string changed = golden;
                      changed[FirstAnswerAt(golden)] = static_cast<char>(Token::Kind::Maps);
                      return changed;
                    },
                    {},
                    ".*game.replay is damaged: an unknown kind of answer"},
        BadFileCase{"a change to a set it does not name",
                    [](const std::string& golden) {
                      return Reencoded(golden, [](Replay& replay) {
                        replay.tape.pieces[0].insert(replay.tape.pieces[0].begin(),
                                                     Token{Token::Kind::Maps, 1});
                      });
                    },
                    {},
                    ".*game.replay is damaged: a change to a set it does not name"},
        BadFileCase{"no set",
                    [](const std::string& golden) {
                      return Reencoded(golden, [](Replay& replay) { replay.info.sets.clear(); });
                    },
                    {},
                    ".*game.replay is damaged: no stage set"},
        BadFileCase{"its game on a set it does not name",
                    [](const std::string& golden) {
                      return Reencoded(golden, [](Replay& replay) { replay.info.gameSet = 1; });
                    },
                    {},
                    ".*game.replay is damaged: its game's set is none of its sets"},
        BadFileCase{"a run of no piece",
                    [](const std::string& golden) {
                      return Reencoded(golden,
                                       [](Replay& replay) { replay.tape.runs.back().piece = 999; });
                    },
                    {},
                    ".*game.replay is damaged: a run of no piece"}),
    CaseName{});

// A session as the window plays one, on a recorder: the reset, a start with
// Enter on the title, the game loop with Left held from its first frame, so
// that the ball of each game falls beside the bar; what the window does
// between two frames (a set chosen, "option", another start) runs some
// frames after a given game's box, and the window closes when told.
class Session : public NullPlatform {
 public:
  explicit Session(StageSet first)
      : recorder(*this,
                 [this](const Replay& replay, int number) {
                   kept.push_back({replay, number, frames, boxesAt.size()});
                 }),
        game(recorder, std::move(first)) {
    game.SetListener(&recorder);
    recorder.Watch(game);
    recorder.Run(game, &Game::Form_Load);
  }

  // A start from the title, as its timer's tick finds Enter.
  void Start() {
    enter = true;
    recorder.Run(game, &Game::Timer2_Timer);
    enter = false;
  }
  // Runs `action` between the frames `after` frames past the box of game
  // `box` (from 1).
  void AfterBox(std::size_t box, int after, std::function<void()> action) {
    actions.push_back({box, after, std::move(action)});
  }
  void Close() { closed = true; }
  // Plays the game loop until the window closes, and ends the session.
  void Play() {
    recorder.Run(game, &Game::Timer1_Timer);
    recorder.Finish();
  }

  bool KeyActive(Key key) override { return key == Key::Left || (key == Key::Enter && enter); }
  // While `refusing`, the speed boxes hold no number: a start is refused with
  // a box of its own.
  std::int16_t ReadSpeedBox(SpeedBox box) override {
    if (refusing) {
      throw GameError("the speed box holds no number");
    }
    return NullPlatform::ReadSpeedBox(box);
  }
  void ShowMessage(std::string_view, std::string_view) override { boxesAt.push_back(frames); }
  std::int16_t PumpEvents() override {
    ++frames;
    for (const Action& action : actions) {
      if (action.box <= boxesAt.size() &&
          frames == static_cast<std::uint64_t>(action.after) + boxesAt[action.box - 1]) {
        action.run();
      }
    }
    // Bounded, whatever the game does.
    return closed || frames >= kMostFrames ? 0 : 1;
  }
  void EndProgram() override { closed = true; }

  struct Kept {
    Replay replay;
    int number;
    std::uint64_t frames;  // PumpEvents calls when it was handed over
    std::size_t boxes;     // boxes the window had shown by then
  };
  static constexpr std::uint64_t kMostFrames = 20000;

  records::Recorder recorder;
  Game game;
  bool refusing = false;
  std::vector<Kept> kept;
  std::vector<std::uint64_t> boxesAt;  // PumpEvents calls when each box opened
  std::uint64_t frames = 0;

 private:
  struct Action {
    std::size_t box;
    int after;
    std::function<void()> run;
  };
  std::vector<Action> actions;
  bool enter = false;
  bool closed = false;
};

// The folders a test gives for every set of a replay.
records::SetFolders Among(std::vector<std::filesystem::path> folders) {
  return [folders = std::move(folders)](const records::ReplaySet&) { return folders; };
}

const std::filesystem::path kShipped = KORRANDEL_MAPS;
const std::filesystem::path kHeart = std::filesystem::path(KORRANDEL_SETS) / "heart";

// Two games in a session: each handed over as its box opens, before the
// window shows it, numbered as the games begun, its frames those played up
// to its box; each plays again to its own end.
TEST_F(ReplayTest, TheRecorderCountsTheGamesBegunAndTheFramesOfEach) {
  Session session({"", kShipped});
  session.Start();
  session.AfterBox(1, 10, [&session] { session.Start(); });
  session.AfterBox(2, 20, [&session] { session.Close(); });
  session.Play();
  ASSERT_EQ(session.boxesAt.size(), 2u);
  EXPECT_EQ(session.recorder.GamesBegun(), 2);
  ASSERT_EQ(session.kept.size(), 2u);
  for (std::size_t i = 0; i < session.kept.size(); ++i) {
    SCOPED_TRACE("game " + std::to_string(i + 1));
    const Session::Kept& kept = session.kept[i];
    const records::ReplayInfo& info = kept.replay.info;
    EXPECT_EQ(kept.number, static_cast<int>(i + 1));
    EXPECT_EQ(kept.boxes, i) << "handed over only after its box was shown";
    EXPECT_EQ(kept.frames, session.boxesAt[i]);
    EXPECT_EQ(info.frames, session.boxesAt[i]);
    const records::Verified played =
        records::VerifyReplay(kept.replay, records::CheckPlayable(info, Among({kShipped})));
    EXPECT_EQ(played.frames, info.frames);
    EXPECT_EQ(played.points, info.points);
  }
  EXPECT_EQ(session.kept[0].replay.info.gameFrame, 0u);
  // The second game began in the frame its start came before, 10 frames
  // after the first one's box.
  EXPECT_EQ(session.kept[1].replay.info.gameFrame, session.boxesAt[0] + 10);
}

// A set's name longer than any replay keeps (a set is named after its
// folder, so this is an odd one) is left out of the replay, which still
// reads and is played on the set found by its maps.
TEST_F(ReplayTest, ASetNameTooLongForAReplayIsLeftOutAndTheSetFoundByItsMaps) {
  Session session({std::string(records::kMaxSetTextBytes + 1, 's'), kShipped});
  session.Start();
  session.AfterBox(1, 10, [&session] { session.Close(); });
  session.Play();
  ASSERT_EQ(session.kept.size(), 1u);
  const Replay read = records::Decode(records::Encode(session.kept[0].replay));
  ASSERT_EQ(read.info.sets.size(), 1u);
  EXPECT_EQ(read.info.sets[0].set, (StageSet{"", kShipped}));
  const records::Verified played =
      records::VerifyReplay(read, records::CheckPlayable(read.info, Among({kShipped})));
  EXPECT_EQ(played.points, read.info.points);
}

// A box in the middle of a game (a start refused for its speed box) after an
// earlier game's end hands nothing over: the game is kept once, at its own
// miss.
TEST_F(ReplayTest, ABoxInPlayAfterAnEarlierGamesEndKeepsNothing) {
  Session session({"", kShipped});
  session.Start();
  session.AfterBox(1, 10, [&session] { session.Start(); });
  session.AfterBox(1, 20, [&session] {
    session.refusing = true;
    session.recorder.Run(session.game, &Game::ゲーム開始_Click);
    session.refusing = false;
  });
  session.AfterBox(3, 20, [&session] { session.Close(); });
  session.Play();
  ASSERT_EQ(session.boxesAt.size(), 3u) << "the miss, the refusal, the miss";
  ASSERT_EQ(session.kept.size(), 2u);
  EXPECT_EQ(session.kept[1].number, 2);
  EXPECT_EQ(session.kept[1].frames, session.boxesAt[2]);
  const records::ReplayInfo& info = session.kept[1].replay.info;
  const records::Verified played = records::VerifyReplay(
      session.kept[1].replay, records::CheckPlayable(info, Among({kShipped})));
  EXPECT_EQ(played.frames, info.frames);
}

// A set given to the game in the middle of a session goes on the tape where
// it came: played again, the game reads the set's maps where it read them,
// and the replay names both sets, its game's the one its start recorded.
struct SetChangeCase {
  const char* name;
  std::function<void(Session&)> arrange;
};

class SetChangeTest : public ReplayTest, public ::testing::WithParamInterface<SetChangeCase> {};

TEST_P(SetChangeTest, PlaysAgainOnEachSetWhereItCame) {
  Session session({"", kShipped});
  GetParam().arrange(session);
  session.Play();
  ASSERT_FALSE(session.kept.empty());
  const Replay& replay = session.kept.back().replay;
  ASSERT_EQ(replay.info.sets.size(), 2u);
  EXPECT_EQ(replay.info.sets[0], (records::ReplaySet{{"", kShipped}, DigestMaps(kShipped)}));
  EXPECT_EQ(replay.info.sets[1], (records::ReplaySet{{"heart", kHeart}, DigestMaps(kHeart)}));
  EXPECT_EQ(replay.info.gameSet, 1u);
  const Replay read = records::Decode(records::Encode(replay));
  const std::vector<StageSet> sets = records::CheckPlayable(read.info, Among({kHeart, kShipped}));
  EXPECT_EQ(sets, (std::vector<StageSet>{{"", kShipped}, {"heart", kHeart}}));
  const records::Verified played = records::VerifyReplay(read, sets);
  EXPECT_EQ(played.frames, read.info.frames);
  EXPECT_EQ(played.points, read.info.points);
  // Played on the first set alone, it is another game.
  EXPECT_THROW(records::VerifyReplay(read, {{"", kShipped}, {"", kShipped}}), ReplayError);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SetChangeTest,
    ::testing::Values(SetChangeCase{"on the title before the first game",
                                    [](Session& session) {
                                      session.recorder.UseStageSet(session.game, {"heart", kHeart});
                                      session.Start();
                                      session.AfterBox(1, 20, [&session] { session.Close(); });
                                    }},
                      // "option" marks the stage's map to be read again, of the set chosen.
                      SetChangeCase{
                          "after a Game Over, before \"option\"",
                          [](Session& session) {
                            session.Start();
                            session.AfterBox(1, 10, [&session] {
                              session.recorder.UseStageSet(session.game, {"heart", kHeart});
                              session.recorder.Run(session.game, &Game::設定変更_Click);
                            });
                            session.AfterBox(1, 20, [&session] { session.Start(); });
                            session.AfterBox(2, 20, [&session] { session.Close(); });
                          }}),
    CaseName{});

// Where a replay's set is looked for: the first of its folders whose maps
// are those it was made on; when none holds them, the message names the set,
// where it was looked for, and the maps that differ in the nearest folder.
struct LocateCase {
  const char* name;
  StageSet set;                                // as the replay names it
  std::filesystem::path madeOn;                // the maps it was made on
  std::vector<std::filesystem::path> folders;  // where it is looked for
  std::filesystem::path found;                 // empty: refused
  std::string message;                         // the refusal, {scratch} the scratch folder
};

class LocateTest : public ReplayTest, public ::testing::WithParamInterface<LocateCase> {};

std::string Scratched(std::string text, const std::filesystem::path& scratch) {
  const std::string token = "{scratch}";
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
    text.replace(at, token.size(), scratch.string());
  }
  return text;
}

TEST_P(LocateTest, FindsTheSetByItsMapsOrSaysWhereItLooked) {
  const LocateCase& c = GetParam();
  // The scratch folder: the shipped maps, with stage 2 of the heart set.
  std::filesystem::copy_file(kHeart / "men2.map", folder / "men2.map",
                             std::filesystem::copy_options::overwrite_existing);
  records::ReplayInfo info;
  info.sets = {{c.set, DigestMaps(Scratched(c.madeOn.string(), folder))}};
  std::vector<std::filesystem::path> folders;
  for (const std::filesystem::path& place : c.folders) {
    folders.emplace_back(Scratched(place.string(), folder));
  }
  if (!c.found.empty()) {
    EXPECT_EQ(records::CheckPlayable(info, Among(folders)),
              (std::vector<StageSet>{{c.set.name, Scratched(c.found.string(), folder)}}));
    return;
  }
  try {
    static_cast<void>(records::CheckPlayable(info, Among(folders)));
    FAIL() << "found";
  } catch (const ReplayError& error) {
    EXPECT_EQ(error.what(), Scratched(c.message, folder));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, LocateTest,
    ::testing::Values(
        LocateCase{"a set found in its second folder",
                   {"heart", "/where/it/was/made"},
                   kHeart,
                   {kShipped, kHeart},
                   kHeart,
                   ""},
        LocateCase{"a folder's maps found in the first that holds them",
                   {"", "/where/it/was/made"},
                   kShipped,
                   {"{scratch}", kShipped, kShipped / "."},
                   kShipped,
                   ""},
        LocateCase{"a set nowhere",
                   {"heart", "/where/it/was/made"},
                   kHeart,
                   {kShipped, "{scratch}"},
                   "",
                   "This replay was made on the set heart, whose maps are not here: looked in " +
                       kShipped.string() +
                       ", {scratch}; in {scratch}, men1.map, men3.map differ from the maps it "
                       "was made on"},
        LocateCase{"a folder nowhere",
                   {"", "/where/it/was/made"},
                   "{scratch}",
                   {kShipped, kHeart},
                   "",
                   "This replay was made on the maps of /where/it/was/made, which are not here: "
                   "looked in " +
                       kShipped.string() + ", " + kHeart.string() + "; in " + kShipped.string() +
                       ", men2.map differ from the maps it was made on"},
        LocateCase{"maps of no folder nowhere, one of them missing",
                   {"", ""},
                   "{scratch}/nowhere",
                   {kHeart},
                   "",
                   "This replay was made on other maps, which are not here: looked in " +
                       kHeart.string() + "; in " + kHeart.string() +
                       ", men1.map (missing when it was made), men2.map (missing when it was "
                       "made), men3.map (missing when it was made) differ from the maps it was "
                       "made on"}),
    CaseName{});

// Sets and their changes are kept in the file as they are.
TEST(ReplayFileTest, SetsAndTheirChangesReadBackAsWritten) {
  Replay replay = records::ReadReplayFile(kGoldenNow);
  replay.info.sets.push_back({{"heart", "/usr/share/korrandel/sets/heart"}, DigestMaps(kHeart)});
  replay.info.sets.push_back({{"", "/home/someone/maps"}, {}});
  replay.info.gameSet = 2;
  replay.tape.pieces[0].insert(replay.tape.pieces[0].begin() + 1, Token{Token::Kind::Maps, 2});
  const Replay read = records::Decode(records::Encode(replay));
  EXPECT_EQ(read.info, replay.info);
  EXPECT_EQ(read.tape.pieces, replay.tape.pieces);
  EXPECT_EQ(read.tape.runs, replay.tape.runs);
}

}  // namespace
}  // namespace korrandel
