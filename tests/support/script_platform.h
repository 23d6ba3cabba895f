// ScriptPlatform: the game's platform for tests. It records every call, plays
// back the keys held in each frame, runs scripted handlers between frames
// inside PumpEvents, and answers the speed boxes from set values. No window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/platform.h"
#include "judge/player.h"

// Declared here too, for the tests that include nothing of the harness.
namespace korrandel::harness {}

namespace korrandel::testing {

// The tests play with the judge's player and games and the harness's
// platforms.
using namespace korrandel::harness;  // NOLINT(google-build-using-namespace)
using namespace korrandel::judge;    // NOLINT(google-build-using-namespace)

enum class Op {
  BlitSprite,
  DrawLine,
  RefreshWindow,
  KeyActive,
  ShowMessage,
  PumpEvents,
  SetTimerInterval,
  SetVisible,
  ReadSpeedBox,
  EndProgram,
};

// One recorded platform call: its operation, its numeric arguments in order
// (keys, timers, controls and boxes as their enum values, a line's colour as
// red, green, blue after its points) and, for a message, its texts.
struct Call {
  Op op;
  std::vector<int> args;
  std::string text;
  std::string title;

  bool operator==(const Call&) const = default;
  std::string ToString() const;
};

class ScriptPlatform : public Platform {
 public:
  // --- The script ---
  // Frames are counted by PumpEvents: frame 0 runs before its first call,
  // frame n after its n-th.
  // Keys reported as active in frame `frame` (Enter, Left, Right).
  void HoldKeys(int firstFrame, int lastFrame, std::set<Key> keys);
  // Keys active outside every HoldKeys range (for the title timer's polls).
  std::set<Key> heldKeys;
  // When set and it gives keys, they decide the poll instead, like a player
  // watching the screen.
  std::function<std::optional<std::set<Key>>()> keyPolicy;
  // Sets keyPolicy so that `player`, watching `state`, holds the arrow keys
  // from now on. Both must outlive the platform's use of them.
  void HandKeysTo(Player& player, const GameState& state);
  // Runs `action` inside the PumpEvents call that ends frame `afterFrame`.
  void Between(int afterFrame, std::function<void()> action);
  // Runs inside every PumpEvents call, after the actions of that frame.
  std::function<void()> eachFrame;
  // Runs inside every ShowMessage call, as ticks do while a real box is up.
  std::function<void()> whileMessageShown;
  // PumpEvents returns 0 (the window was closed) from the call that ends
  // frame `lastFrame` on; also once EndProgram was called.
  void CloseAfterFrame(int lastFrame) { closeAfter = lastFrame; }
  // What ReadSpeedBox answers for Text1 and Text2; an empty value is a box
  // whose text is not a number.
  std::array<std::optional<std::int16_t>, 2> speedBoxes{std::int16_t{4}, std::int16_t{4}};
  // Record every call (on by default); off keeps only the counters below.
  bool recording = true;

  // --- What the game did ---
  std::vector<Call> calls;
  int frame = 0;  // PumpEvents calls so far
  int refreshes = 0;
  bool picture2Visible = true;
  bool frame1Visible = false;
  std::array<std::int16_t, 2> timerIntervals{0, 0};
  std::vector<std::string> messages;
  bool ended = false;
  int callsAfterEnd = 0;  // platform calls other than PumpEvents after EndProgram

  // Calls of one operation, in order.
  std::vector<Call> CallsOf(Op op) const;

  // --- Platform ---
  void BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h, std::int16_t sx,
                  std::int16_t sy) override;
  void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                Colour colour) override;
  void RefreshWindow() override;
  bool KeyActive(Key key) override;
  void ShowMessage(std::string_view text, std::string_view title) override;
  std::int16_t PumpEvents() override;
  void SetTimerInterval(TimerId timer, std::int16_t ms) override;
  void SetVisible(ControlId control, bool on) override;
  std::int16_t ReadSpeedBox(SpeedBox box) override;
  void EndProgram() override;

 private:
  void Record(Op op, std::initializer_list<int> args, std::string_view text = {},
              std::string_view title = {});

  std::map<int, std::set<Key>> keysByFrame;
  std::multimap<int, std::function<void()>> actions;
  std::optional<int> closeAfter;
};

}  // namespace korrandel::testing
