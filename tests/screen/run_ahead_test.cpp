// The run-ahead shows the next frame and changes nothing of the game: over
// the golden replays and a whole game played by the tests' player, the real
// frames make the same calls and leave the same backing image, byte for byte,
// with it as without it; the picture shown ahead is the one the next real
// frame draws; and a speculative frame that would do more than draw, poll
// and present is dropped, the real frame's picture shown instead. Keys
// changed between two frames show at once in the picture that the next real
// frame then shows, and change nothing the real frames draw or show.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "harness/raster_platform.h"
#include "screen/canvas.h"
#include "screen/run_ahead.h"
#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"
#include "tests/support/replay.h"

namespace korrandel::testing {
namespace {

// A digest of every call and every backing image: FNV-1a over 64-bit words.
class Digest {
 public:
  void Add(std::uint64_t word) { value = (value ^ word) * 0x100000001B3u; }
  void Add(std::initializer_list<int> numbers) {
    for (int number : numbers) {
      Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(number)));
    }
  }
  void Add(std::string_view text) {
    Add({static_cast<int>(text.size())});
    for (char c : text) {
      Add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
    }
  }
  void Add(const Raster& image) {
    const Pixel* pixels = image.Data();
    const auto count =
        static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
    for (std::size_t i = 0; i + 1 < count; i += 2) {
      Add(std::uint64_t{pixels[i]} << 32 | pixels[i + 1]);
    }
  }
  std::uint64_t Value() const { return value; }

 private:
  std::uint64_t value = 0xCBF29CE484222325u;
};

// The window's drawing in front of the scripted platform: every call goes on
// to it, noted in a digest with its answer, and the drawing goes onto a
// canvas presented as Form1 presents it, with the run-ahead or without.
class DrawingFront : public Platform {
 public:
  explicit DrawingFront(bool runAheadOn)
      : sheet(SpriteSheet()),
        canvas(sheet, RasterPlatform::kImageSize, RasterPlatform::kImageSize, 0xFF000000u),
        screen(canvas.Image()) {
    if (runAheadOn) {
      runAhead.emplace(canvas);
    }
  }

  Platform* inner = nullptr;
  const Game* game = nullptr;
  Digest calls;
  // A digest of the backing image at each present, in order.
  std::vector<std::uint64_t> images;

  void BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h, std::int16_t sx,
                  std::int16_t sy) override {
    calls.Add({0, dx, dy, w, h, sx, sy});
    canvas.Blit(dx, dy, w, h, sx, sy);
    inner->BlitSprite(dx, dy, w, h, sx, sy);
  }
  void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                Colour colour) override {
    calls.Add({1, x1, y1, x2, y2, colour.red, colour.green, colour.blue});
    canvas.Line(x1, y1, x2, y2, colour);
    inner->DrawLine(x1, y1, x2, y2, colour);
  }
  void RefreshWindow() override {
    calls.Add({2});
    Digest image;
    image.Add(canvas.Image());
    images.push_back(image.Value());
    if (runAhead) {
      runAhead->Present(canvas, *game, screen);
    } else {
      canvas.PresentTo(screen);
    }
    inner->RefreshWindow();
  }
  bool KeyActive(Key key) override {
    const bool active = inner->KeyActive(key);
    calls.Add({3, static_cast<int>(key), active});
    if (runAhead) {
      runAhead->NoteKey(key, active);
    }
    return active;
  }
  void ShowMessage(std::string_view text, std::string_view title) override {
    calls.Add({4});
    calls.Add(text);
    calls.Add(title);
    inner->ShowMessage(text, title);
  }
  std::int16_t PumpEvents() override {
    const std::int16_t open = inner->PumpEvents();
    calls.Add({5, open});
    return open;
  }
  void SetTimerInterval(TimerId timer, std::int16_t ms) override {
    calls.Add({6, static_cast<int>(timer), ms});
    inner->SetTimerInterval(timer, ms);
  }
  void SetVisible(ControlId control, bool on) override {
    calls.Add({7, static_cast<int>(control), on});
    inner->SetVisible(control, on);
  }
  std::int16_t ReadSpeedBox(SpeedBox box) override {
    calls.Add({8, static_cast<int>(box)});
    const std::int16_t speed = inner->ReadSpeedBox(box);
    calls.Add({speed});
    return speed;
  }
  void EndProgram() override {
    calls.Add({9});
    inner->EndProgram();
  }

 private:
  Raster sheet;
  Canvas canvas;
  ScreenImage screen;
  std::optional<RunAhead> runAhead;
};

// One replay played through the window's drawing.
struct Played {
  std::string summary;
  std::uint64_t calls;
  std::vector<std::uint64_t> images;
};

class RunAheadReplays : public GameTest, public ::testing::WithParamInterface<std::string> {
 public:
  Played Play(bool runAheadOn) {
    const std::filesystem::path folder = ReplaysFolder(KORRANDEL_FIXTURES) / GetParam();
    for (const char* map : {"men1.map", "men2.map", "men3.map"}) {
      std::filesystem::remove(directory / map);
    }
    LayOutMaps(folder, directory);
    DrawingFront front(runAheadOn);
    Replay replay(folder / "script.txt", &front);
    front.inner = &replay.platform;
    front.game = &replay.game;
    std::string summary = replay.Play();
    return {summary, front.calls.Value(), front.images};
  }
};

TEST_P(RunAheadReplays, LeaveTheRealFramesAsTheyAre) {
  const Played without = Play(false);
  const Played with = Play(true);
  EXPECT_EQ(with.summary, without.summary);
  EXPECT_EQ(with.calls, without.calls) << "the calls to the window differ";
  ASSERT_EQ(with.images.size(), without.images.size());
  for (std::size_t frame = 0; frame < with.images.size(); ++frame) {
    ASSERT_EQ(with.images[frame], without.images[frame])
        << "the backing image of present " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Games, RunAheadReplays, ::testing::ValuesIn(ReplayNames()),
                         ReplayTestName{});

// A game of the tests' player on a RasterPlatform, from the start.
struct PlayerGame {
  explicit PlayerGame(bool runAheadOn) {
    platform.watched = &game.state;
    if (runAheadOn) {
      platform.screen = &screen;
      platform.runAhead.emplace(platform.canvas);
      platform.game = &game;
    }
    game.Form_Load();
    game.ゲーム開始_Click();
  }

  // Plays `frames` frames through the game's loop.
  void PlayFrames(int frames) {
    platform.framesToPlay = frames;
    game.Timer1_Timer();
  }

  RasterPlatform platform;
  Game game{platform};
  ScreenImage screen{platform.canvas.Image()};
};

// The whole game of the shipped maps at the default speeds, won by the player
// in some 7000 frames, with its two stage changes and three map loads.
TEST(RunAheadTest, AWholeGameDrawsTheSameFramesAndShowsEachOneAFrameEarly) {
  std::filesystem::current_path(KORRANDEL_MAPS);
  constexpr int kFrameBudget = 20000;  // frames; the win comes well before
  PlayerGame without(false);
  PlayerGame with(true);
  Raster shownAhead(with.screen.Pixels());
  bool wasAhead = false;
  int frames = 0;
  int mispredicted = 0;
  for (; frames < kFrameBudget && !without.game.ProgramEnded(); ++frames) {
    const int aheadBefore = with.platform.picturesAhead;
    without.PlayFrames(1);
    with.PlayFrames(1);
    ASSERT_TRUE(with.game.state == without.game.state) << "the record after frame " << frames;
    ASSERT_TRUE(with.platform.canvas.Image() == without.platform.canvas.Image())
        << "the backing image after frame " << frames;
    // What the screen showed after the frame before is what this frame drew.
    if (wasAhead && shownAhead != without.platform.canvas.Image()) {
      ++mispredicted;
    }
    wasAhead = with.platform.picturesAhead > aheadBefore;
    shownAhead = with.screen.Pixels();
  }
  EXPECT_TRUE(without.game.ProgramEnded()) << "the player did not win within the budget";
  EXPECT_EQ(with.platform.messages, without.platform.messages);
  EXPECT_EQ(mispredicted, 0);
  // Dropped only at the stage changes, the map loads and the win.
  EXPECT_GE(with.platform.picturesAhead, frames - 8);
}

// A frame played mid-stage after `change` to the record, with the run-ahead.
// name: what the next frame would do
// ahead: whether its picture is shown ahead
struct NextFrame {
  const char* name;
  std::function<void(GameState&)> change;
  bool ahead;
};

class RunAheadDropTest : public ::testing::TestWithParam<NextFrame> {};

TEST_P(RunAheadDropTest, ShowsTheRealPictureWhenTheNextFrameDoesMore) {
  std::filesystem::current_path(KORRANDEL_MAPS);
  PlayerGame play(true);
  play.PlayFrames(100);
  GetParam().change(play.game.state);
  const int aheadBefore = play.platform.picturesAhead;
  play.PlayFrames(1);
  EXPECT_EQ(play.platform.picturesAhead - aheadBefore, GetParam().ahead ? 1 : 0);
  EXPECT_EQ(play.screen.Pixels() == play.platform.canvas.Image(), !GetParam().ahead);
  // The present took what the frame drew to the screen, shown ahead or not.
  EXPECT_TRUE(play.platform.canvas.Drawn().Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunAheadDropTest,
    ::testing::Values(NextFrame{"only draws", [](GameState&) {}, true},
                      // The frame itself clears the stage: its message, then the next
                      // frame's map.
                      NextFrame{"reads the next stage's map after a message",
                                [](GameState& s) { s.bricksBroken = StageClearCount(s.stage); },
                                false},
                      // The frame itself loses the ball: after "Game Over" the next
                      // frame reads the stage's map again.
                      NextFrame{"reads the map again after Game Over",
                                [](GameState& s) {
                                  s.ballX = 100;
                                  s.barX = 300;
                                  s.ballY = 496;
                                  s.ballDX = 4;
                                  s.ballDY = 4;
                                },
                                false},
                      // Below the bar and falling: the next frame shows "Game Over".
                      NextFrame{"shows Game Over",
                                [](GameState& s) {
                                  s.ballX = 100;
                                  s.barX = 300;
                                  s.ballY = 494;
                                  s.ballDX = 4;
                                  s.ballDY = 4;
                                },
                                false},
                      // At the left wall, where the floor is not looked at, the ball's
                      // next step down leaves the 16-bit range.
                      NextFrame{"meets an overflow",
                                [](GameState& s) {
                                  s.ballX = 100;
                                  s.ballDX = -40;
                                  s.ballY = 100;
                                  s.ballDY = 16500;
                                },
                                false}),
    CaseName());

// A game played by the tests' player up to a frame, then with the keys the
// test holds; between two frames, a hook runs inside the game's loop.
class HeldKeysPlatform : public RasterPlatform {
 public:
  static constexpr int kPlayerFrames = 96;  // frames the tests' player plays first

  bool left = false;
  bool right = false;
  std::function<void()> betweenFrames;

  bool KeyActive(Key key) override {
    if (refreshes < kPlayerFrames) {
      return RasterPlatform::KeyActive(key);
    }
    const bool active = key == Key::Left ? left : key == Key::Right && right;
    runAhead->NoteKey(key, active);
    return active;
  }
  std::int16_t PumpEvents() override {
    betweenFrames();
    return RasterPlatform::PumpEvents();
  }
};

// name: how the keys change between two frames
// leftBefore, rightBefore: Left and Right as the frame before polled them
// leftNext, rightNext: as the next frame will poll them
// shows: whether a new picture shows at once, the bar going elsewhere
struct KeyChange {
  const char* name;
  bool leftBefore, rightBefore;
  bool leftNext, rightNext;
  bool shows;
};

class PresentAgainTest : public ::testing::TestWithParam<KeyChange> {};

TEST_P(PresentAgainTest, ShowsAtOnceWhatTheNextFrameShows) {
  std::filesystem::current_path(KORRANDEL_MAPS);
  const KeyChange& c = GetParam();
  constexpr int kChangeAfter = HeldKeysPlatform::kPlayerFrames + 4;  // frames
  constexpr int kFrames = kChangeAfter + 3;
  std::optional<Raster> before, atOnce;
  bool shown = false;
  // The screen and the backing image at each frame's end, of a game shown a
  // picture at once and of one never shown one.
  struct Frames {
    std::vector<std::uint64_t> screens, images;
    GameState end;
  };
  const auto play = [&](bool presentAgain) {
    struct {
      HeldKeysPlatform platform;
      Game game{platform};
      ScreenImage screen{platform.canvas.Image()};
    } game;
    HeldKeysPlatform& platform = game.platform;
    platform.watched = &game.game.state;
    platform.screen = &game.screen;
    platform.runAhead.emplace(platform.canvas);
    platform.game = &game.game;
    Frames played;
    platform.betweenFrames = [&] {
      Digest screenNow, imageNow;
      screenNow.Add(game.screen.Pixels());
      imageNow.Add(platform.canvas.Image());
      played.screens.push_back(screenNow.Value());
      played.images.push_back(imageNow.Value());
      const bool next = platform.refreshes >= kChangeAfter;
      platform.left = next ? c.leftNext : c.leftBefore;
      platform.right = next ? c.rightNext : c.rightBefore;
      if (presentAgain && platform.refreshes == kChangeAfter) {
        before.emplace(game.screen.Pixels());
        shown = platform.runAhead->PresentAgain(platform.canvas, game.game,
                                                {false, c.leftNext, c.rightNext}, game.screen);
        atOnce.emplace(game.screen.Pixels());
      }
      if (!presentAgain && platform.refreshes == kChangeAfter + 1 && shown) {
        EXPECT_TRUE(game.screen.Pixels() == *atOnce) << "the next frame showed otherwise";
      }
    };
    game.game.Form_Load();
    game.game.ゲーム開始_Click();
    platform.framesToPlay = kFrames;
    game.game.Timer1_Timer();
    played.end = game.game.state;
    return played;
  };
  const Frames with = play(true);
  const Frames without = play(false);
  ASSERT_TRUE(before && atOnce);
  EXPECT_EQ(shown, c.shows);
  EXPECT_EQ(*atOnce != *before, c.shows) << "the picture at once";
  EXPECT_TRUE(with.end == without.end);
  EXPECT_EQ(with.images, without.images) << "the backing images";
  EXPECT_EQ(with.screens, without.screens) << "the screen at the frames' ends";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PresentAgainTest,
    ::testing::Values(KeyChange{"Left pressed", false, false, true, false, true},
                      KeyChange{"Right pressed", false, false, false, true, true},
                      KeyChange{"Left let go", true, false, false, false, true},
                      KeyChange{"from Left to Right", true, false, false, true, true},
                      KeyChange{"Right pressed beside Left", true, false, true, true, false},
                      KeyChange{"Left let go of both", true, true, false, true, true},
                      KeyChange{"nothing changed", false, true, false, true, false}),
    CaseName());

}  // namespace
}  // namespace korrandel::testing
