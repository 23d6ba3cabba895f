// ReplayPlatform: the window's platform as the game sees it while a replay
// plays. It answers the key polls, the speed boxes and the ends of frames
// from the tape, runs the handlers the tape holds and gives the game the
// stage sets it holds where the window did (at the top through RunNext,
// inside PumpEvents and message boxes where they came then), and passes
// drawing, timers, controls and messages on to the window unchanged, whose
// PumpEvents still paces the frames. The game owns the frame as ever; the
// tape only answers. A replay handed over at its game's miss or win ends as
// that box opens: the rest of that frame plays on with no key held, and no
// frame follows. GameTape (window/) and --verify play replays through it.
//
// Where the game asks for something other than what the tape holds, or is
// not at a digest as the tape kept it, the replay has gone out of step: a
// ReplayError names the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/forwarding_platform.h"
#include "game/game.h"
#include "game/play_listener.h"
#include "records/replay.h"

namespace korrandel::records {

// How a game played from a replay stands at the tape's end.
struct ReplayEnd {
  std::int32_t points = 0;
  std::uint64_t frames = 0;
  std::uint64_t digest = 0;
};

// What differs between the replay's own end and the game's `played` one,
// each with both values: the points, the frames, and when both agree, the
// digest. Empty when the game ended as the replay did.
std::vector<ReplayPart> EndDifferences(const ReplayInfo& info, const ReplayEnd& played);

class ReplayPlatform : public ForwardingPlatform {
 public:
  // Runs a handler of the game as the window does; false when the window is
  // ending (the handler failed), and the replay stops.
  using Run = std::function<bool(HandlerOf)>;

  // `sets`: where the replay's sets are here, one for each of
  // replay.info.sets (CheckPlayable); the game must begin on the first.
  ReplayPlatform(const Replay& replay, std::vector<StageSet> sets, Platform& window, Run run);

  // The game that plays on this platform; set before the first RunNext.
  void Watch(Game& game) { watched = &game; }
  // Runs the next handler of the tape at the top, as the window's event loop
  // would. False, running nothing, once the tape has played out or the
  // window has stopped it.
  bool RunNext();
  // The replay has been played out, or the game ended in an error: checks
  // that the game stands as the replay's own end says (once).
  void Finish();

  // The frame being played, counted from 0, and the frames played.
  std::uint64_t Frame() const { return ended; }
  std::uint64_t Frames() const { return frames; }
  // The true points of the replay's game as played.
  std::int32_t Points() const { return watch.points; }
  // The tape has played out and its end matched.
  bool Finished() const { return finished; }
  // The window stopped the replay before its end (it was closed).
  bool Stopped() const { return stopped; }
  const Replay& Played() const { return replay; }

  bool KeyActive(Key key) override;
  void ShowMessage(std::string_view text, std::string_view title) override;
  std::int16_t PumpEvents() override;
  std::int16_t ReadSpeedBox(SpeedBox box) override;

 private:
  [[noreturn]] void OutOfStep(const char* asked) const;
  // Runs what the window did next on the tape, its handlers and its changes
  // of set; false when the window stopped.
  bool RunHandlers();
  // Gives the game the sets the tape changes to next.
  void UseSets();
  const Token& Expect(Token::Kind kind, const char* asked);
  void CheckDigest();

  const Replay& replay;
  std::vector<StageSet> sets;
  Run run;
  Game* watched = nullptr;
  TapeReader reader;
  GameWatch watch;
  std::size_t checkpoint = 0;
  std::uint64_t frames = 0;
  std::uint64_t ended = 0;
  bool finished = false;
  bool stopped = false;
};

// How a replay played without a window ended.
struct Verified {
  std::int32_t points = 0;
  std::uint64_t frames = 0;
  // The game's own error that ended it, as when it was made ("" for none).
  std::string error;
};

// Plays the replay on a window that shows nothing, on its sets where
// CheckPlayable found them (`sets`), and throws ReplayError when it goes out
// of step. `listener`, if any, hears the game's reports as it plays (the
// score board learns from them how the replay's game ended). `eachFrame`,
// if any, is called where the window would pace each frame; what it throws
// stops the play and comes out of here (the score board bounds a replay's
// time so).
Verified VerifyReplay(const Replay& replay, const std::vector<StageSet>& sets,
                      PlayListener* listener = nullptr,
                      const std::function<void()>& eachFrame = {});

}  // namespace korrandel::records
