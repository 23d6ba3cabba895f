// What the game says of itself to the front end: its phase at each moment of
// a run, a copy of it that is whole, and the reports of what happens in
// play, checked against the golden replays frame by frame.
#include <cstdlib>
#include <functional>
#include <sstream>

#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"
#include "tests/support/replay.h"

namespace korrandel::testing {
namespace {

// A moment of a run, reached by `reach` on a loaded game with one stage map.
// name: the moment
// reach: what the test does to get there; it calls `look` once, there
// phase: the phase the game is in then
struct Moment {
  const char* name;
  std::function<void(Game&, ScriptPlatform&, const std::function<void()>& look)> reach;
  GamePhase phase;
};

void Start(Game& game, ScriptPlatform&, const std::function<void()>& look) {
  game.ゲーム開始_Click();
  look();
}

// Plays to inside the loop's first PumpEvents, then does `then` there.
void InTheLoop(Game& game, ScriptPlatform& platform, const std::function<void()>& then) {
  game.ゲーム開始_Click();
  platform.Between(0, then);
  platform.CloseAfterFrame(0);
  game.Timer1_Timer();
}

const Moment kMoments[] = {
    {"before the first start",
     [](Game&, ScriptPlatform&, const std::function<void()>& look) { look(); }, GamePhase::Title},
    {"started, the loop not entered yet", Start, GamePhase::InPlay},
    {"in the loop",
     [](Game& game, ScriptPlatform& platform, const std::function<void()>& look) {
       InTheLoop(game, platform, look);
     },
     GamePhase::InPlay},
    {"behind the title after option",
     [](Game& game, ScriptPlatform& platform, const std::function<void()>& look) {
       InTheLoop(game, platform, [&game, look] {
         game.設定変更_Click();
         look();
       });
     },
     GamePhase::Title},
    {"while a refused start's message is up",
     [](Game& game, ScriptPlatform& platform, const std::function<void()>& look) {
       platform.speedBoxes[0].reset();
       platform.whileMessageShown = look;
       game.ゲーム開始_Click();
     },
     GamePhase::RefusingStart},
    {"after a start refused during play",
     [](Game& game, ScriptPlatform& platform, const std::function<void()>& look) {
       InTheLoop(game, platform, [&game, &platform, look] {
         platform.speedBoxes[1].reset();
         game.ゲーム開始_Click();
         look();
       });
     },
     GamePhase::InPlay},
    {"after exit in the loop",
     [](Game& game, ScriptPlatform& platform, const std::function<void()>& look) {
       InTheLoop(game, platform, [&game, look] {
         game.終了_Click();
         look();
       });
     },
     GamePhase::Ended},
};

class GameFlow : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteMap("men1.map", {"0222222"});
    Load();
  }
};

class GameFlowTest : public GameFlow, public ::testing::WithParamInterface<Moment> {};

TEST_P(GameFlowTest, SaysItsPhase) {
  bool looked = false;
  GetParam().reach(game, platform, [&] {
    looked = true;
    EXPECT_EQ(game.Phase(), GetParam().phase);
  });
  EXPECT_TRUE(looked);
}

TEST_P(GameFlowTest, CopiesWhole) {
  bool looked = false;
  GetParam().reach(game, platform, [&] {
    looked = true;
    ScriptPlatform elsewhere;
    Game copy(elsewhere);
    copy.CopyFrom(game);
    EXPECT_EQ(copy.state, game.state);
    EXPECT_EQ(copy.Flow(), game.Flow());
    EXPECT_EQ(copy.Phase(), game.Phase());
    EXPECT_TRUE(elsewhere.calls.empty());
  });
  EXPECT_TRUE(looked);
}

INSTANTIATE_TEST_SUITE_P(Moments, GameFlowTest, ::testing::ValuesIn(kMoments), CaseName{});

// The copy reads its next map from the set the game had, as the game would
// (the harness rewinds a game so and plays on into the next stage).
TEST(GameCopyTest, TakesTheStageSetAlong) {
  ScriptPlatform here;
  ScriptPlatform elsewhere;
  const Game game(here, {"heart", "/somewhere/sets/heart"});
  Game copy(elsewhere);
  copy.CopyFrom(game);
  EXPECT_EQ(copy.Maps(), game.Maps());
}

// The copy of a game in its loop plays on as the game itself would: the flow
// came along, so the loop is not entered again from the copy.
TEST_F(GameFlow, ACopyInTheLoopKnowsTheLoopRuns) {
  ScriptPlatform elsewhere;
  Game copy(elsewhere);
  InTheLoop(game, platform, [&] {
    copy.CopyFrom(game);
    EXPECT_TRUE(copy.Flow().loopRunning);
    copy.Timer1_Timer();
    EXPECT_TRUE(elsewhere.calls.empty()) << "the copy entered a loop that runs already";
  });
}

// The run-ahead's frame, asked of a game in its loop after `change`.
// name: what the next stretch would do; change: to the record, inside the loop
// ahead: whether the copy plays on to the next present
// drawsFirst: whether it draws before it finds it cannot (an overflow comes
// only as it is met)
struct Ahead {
  const char* name;
  std::function<void(Game&)> change;
  bool ahead;
  bool drawsFirst = false;
};

const Ahead kAheads[] = {
    {"only draws", [](Game&) {}, true},
    {"clears the stage", [](Game& g) { g.state.bricksBroken = StageClearCount(g.state.stage); },
     false},
    {"reads the map", [](Game& g) { g.state.mapLoaded = 0; }, false},
    {"loses the ball",
     [](Game& g) {
       g.state.ballX = 100;
       g.state.ballY = 500;
     },
     false},
    {"overflows",
     [](Game& g) {
       g.state.ballX = 100;
       g.state.ballY = 100;
       g.state.ballDY = 32700;
     },
     false, true},
    {"follows exit", [](Game& g) { g.終了_Click(); }, false},
};

class PlayAheadTest : public GameFlow, public ::testing::WithParamInterface<Ahead> {};

TEST_P(PlayAheadTest, PlaysOnToTheNextPresentOnlyWhenItDoesNoMore) {
  ScriptPlatform elsewhere;
  Game copy(elsewhere);
  InTheLoop(game, platform, [&] {
    GetParam().change(game);
    const GameState real = game.state;
    EXPECT_EQ(copy.PlayAhead(game), GetParam().ahead);
    EXPECT_EQ(game.state, real);
  });
  if (!GetParam().ahead) {
    EXPECT_EQ(elsewhere.refreshes, 0);
    EXPECT_EQ(elsewhere.calls.empty(), !GetParam().drawsFirst);
    return;
  }
  // Drawing and the keys, then the present, and nothing after it.
  ASSERT_FALSE(elsewhere.calls.empty());
  EXPECT_EQ(elsewhere.calls.back().op, Op::RefreshWindow);
  for (const Call& call : elsewhere.calls) {
    EXPECT_THAT(call.op,
                ::testing::AnyOf(Op::BlitSprite, Op::DrawLine, Op::KeyActive, Op::RefreshWindow))
        << call.ToString();
  }
  EXPECT_EQ(elsewhere.refreshes, 1);
}

INSTANTIATE_TEST_SUITE_P(Stretches, PlayAheadTest, ::testing::ValuesIn(kAheads), CaseName{});

TEST_F(GameFlow, PlaysNothingAheadBeforeTheLoopRuns) {
  game.ゲーム開始_Click();
  ScriptPlatform elsewhere;
  Game copy(elsewhere);
  EXPECT_FALSE(copy.PlayAhead(game));
  EXPECT_TRUE(elsewhere.calls.empty());
}

// Keeps each report, with how many messages had been shown before it.
class ReportList : public PlayListener {
 public:
  explicit ReportList(const ScriptPlatform& platform) : shown(platform) {}
  void Happened(const PlayReport& report) override {
    reports.push_back(report);
    messagesBefore.push_back(shown.messages.size());
  }
  std::vector<PlayReport> reports;
  std::vector<std::size_t> messagesBefore;

 private:
  const ScriptPlatform& shown;
};

// A clear of each stage, told before its message.
// name: the clear; stage, bricks: before the clear test
// what, stageTold: the report and the stage it gives
struct ClearReport {
  const char* name;
  std::int16_t stage, bricks;
  PlayReport::What what;
  std::int16_t stageTold;
};

const ClearReport kClearReports[] = {
    {"stage 1", 1, 36, PlayReport::What::StageCleared, 2},
    {"stage 2", 2, 30, PlayReport::What::StageCleared, 3},
    {"stage 3 is the win", 3, 28, PlayReport::What::Win, 3},
};

class ClearReports : public GameTest, public ::testing::WithParamInterface<ClearReport> {};

TEST_P(ClearReports, ComeBeforeTheirMessages) {
  ReportList heard(platform);
  game.SetListener(&heard);
  game.state.stage = GetParam().stage;
  game.state.bricksBroken = static_cast<std::int16_t>(GetParam().bricks - 1);
  game.CheckStageClear();
  EXPECT_TRUE(heard.reports.empty()) << "one brick short";
  game.state.bricksBroken = GetParam().bricks;
  game.state.scoreHundreds = 4;
  game.CheckStageClear();
  ASSERT_EQ(heard.reports.size(), 1u);
  EXPECT_EQ(heard.reports[0], (PlayReport{GetParam().what, GetParam().stageTold, 0, 0, 0, 400}));
  EXPECT_EQ(heard.messagesBefore[0], 0u);
  EXPECT_EQ(platform.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stages, ClearReports, ::testing::ValuesIn(kClearReports), CaseName{});

// The score on screen shows 990 and then 000 again; the reports keep the
// whole points, as the record does.
TEST_F(GameFlow, PointsPast990AreWhole) {
  ReportList heard(platform);
  game.SetListener(&heard);
  game.state.scoreHundreds = 9;
  game.state.scoreTens = 9;
  game.state.fieldMap[3][12] = 3;
  game.state.ballX = 200;
  game.state.ballY = 200;
  game.HitBricks();
  ASSERT_EQ(heard.reports.size(), 1u);
  EXPECT_EQ(heard.reports[0], (PlayReport{PlayReport::What::BrickRemoved, 0, 3, 12, 20, 1010}));
  EXPECT_EQ(game.Points(), 1010);
}

// Writes each report as a line, with the frame it came in.
class ReportLog : public PlayListener {
 public:
  explicit ReportLog(const ScriptPlatform& platform) : frames(platform) {}

  void Happened(const PlayReport& report) override {
    static constexpr const char* kNames[] = {
        "start", "bar", "wall", "top", "brick hit", "brick removed", "miss", "stage clear", "win"};
    log << "frame " << frames.frame << ": " << kNames[static_cast<int>(report.what)] << " stage "
        << report.stage;
    if (report.what == PlayReport::What::BrickHit ||
        report.what == PlayReport::What::BrickRemoved) {
      log << " cell " << report.col << "," << report.row;
    }
    if (report.points != 0) {
      log << " +" << report.points;
    }
    log << " points " << report.total << "\n";
  }

  std::ostringstream log;

 private:
  const ScriptPlatform& frames;
};

class ReplayReports : public GameTest, public ::testing::WithParamInterface<std::string> {};

// The golden replays' reports, each at its frame (reports.txt beside the
// replay's summary; KORRANDEL_UPDATE_REPLAYS=1 writes them anew). Their
// points follow the summary's score, and a game with the listener plays as
// the one without.
TEST_P(ReplayReports, ComeAtTheirFrames) {
  const std::filesystem::path folder = ReplaysFolder(KORRANDEL_FIXTURES) / GetParam();
  LayOutMaps(folder, directory);
  Replay replay(folder / "script.txt");
  ReportLog reports(replay.platform);
  replay.game.SetListener(&reports);
  std::string summary = replay.Play();
  if (std::getenv("KORRANDEL_UPDATE_REPLAYS") != nullptr) {
    WriteFile(folder / "reports.txt", reports.log.str());
  }
  EXPECT_EQ(reports.log.str(), ReadText(folder / "reports.txt"));

  std::filesystem::current_path(previous);
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  std::filesystem::current_path(directory);
  LayOutMaps(folder, directory);
  Replay unheard(folder / "script.txt");
  EXPECT_EQ(unheard.Play(), summary);
}

INSTANTIATE_TEST_SUITE_P(Games, ReplayReports, ::testing::ValuesIn(ReplayNames()),
                         ReplayTestName{});

}  // namespace
}  // namespace korrandel::testing
