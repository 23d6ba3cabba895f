/*
 * Answers the game's platform calls from a script and notes them through Record. The frame
 * counter, advanced only by PumpEvents, ties the script together: it picks the held keys, the
 * actions due and the moment the window closes. Hooks run test code from inside KeyActive,
 * ShowMessage and PumpEvents, so a game handler may be running nested within another one's
 * platform call.
 */
#include "tests/support/script_platform.h"

#include <sstream>
#include <utility>

#include "game/game_error.h"

namespace korrandel::testing {

namespace {

const char* OpName(Op op) {
  switch (op) {
    case Op::BlitSprite:
      return "BlitSprite";
    case Op::DrawLine:
      return "DrawLine";
    case Op::RefreshWindow:
      return "RefreshWindow";
    case Op::KeyActive:
      return "KeyActive";
    case Op::ShowMessage:
      return "ShowMessage";
    case Op::PumpEvents:
      return "PumpEvents";
    case Op::SetTimerInterval:
      return "SetTimerInterval";
    case Op::SetVisible:
      return "SetVisible";
    case Op::ReadSpeedBox:
      return "ReadSpeedBox";
    case Op::EndProgram:
      return "EndProgram";
  }
  return "?";
}

}  // namespace

// Gives text such as BlitSprite(0,0,8,8,16,0); only ShowMessage adds its quoted text and title,
// after any numbers.
std::string Call::ToString() const {
  std::ostringstream out;
  out << OpName(op) << '(';
  const char* separator = "";
  for (int arg : args) {
    out << separator << arg;
    separator = ",";
  }
  if (op == Op::ShowMessage) {
    out << '"' << text << "\",\"" << title << '"';
  }
  out << ')';
  return out.str();
}

void ScriptPlatform::HoldKeys(int firstFrame, int lastFrame, std::set<Key> keys) {
  // Both ends are included. Where ranges overlap, the later call replaces a frame's keys instead
  // of adding to them.
  for (int f = firstFrame; f <= lastFrame; ++f) {
    keysByFrame[f] = keys;
  }
}

void ScriptPlatform::Between(int afterFrame, std::function<void()> action) {
  // Actions for the same frame run in the order they were added. One given for a frame that has
  // already ended does not run.
  actions.emplace(afterFrame, std::move(action));
}

std::vector<Call> ScriptPlatform::CallsOf(Op op) const {
  std::vector<Call> result;
  for (const Call& call : calls) {
    if (call.op == op) {
      result.push_back(call);
    }
  }
  return result;
}

void ScriptPlatform::Record(Op op, std::initializer_list<int> args, std::string_view text,
                            std::string_view title) {
  // PumpEvents is exempt because a loop may learn of the end only from its return value. The count
  // goes on even with recording off.
  if (ended && op != Op::PumpEvents) {
    ++callsAfterEnd;
  }
  if (recording) {
    calls.push_back(Call{op, std::vector<int>(args), std::string(text), std::string(title)});
  }
}

void ScriptPlatform::BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                                std::int16_t sx, std::int16_t sy) {
  Record(Op::BlitSprite, {dx, dy, w, h, sx, sy});
}

void ScriptPlatform::DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                              Colour colour) {
  Record(Op::DrawLine, {x1, y1, x2, y2, colour.red, colour.green, colour.blue});
}

void ScriptPlatform::RefreshWindow() {
  ++refreshes;
  Record(Op::RefreshWindow, {});
}

void ScriptPlatform::HandKeysTo(Player& player, const GameState& state) {
  // The state is read afresh at each poll. The result holds a set even when no arrow is down, so
  // scripted keys are not consulted while this policy is in place.
  keyPolicy = [&player, &state] {
    const PlayerKeys keys = player.Keys(state);
    std::set<Key> held;
    if (keys.left) {
      held.insert(Key::Left);
    }
    if (keys.right) {
      held.insert(Key::Right);
    }
    return std::optional(held);
  };
}

bool ScriptPlatform::KeyActive(Key key) {
  Record(Op::KeyActive, {static_cast<int>(key)});
  if (keyPolicy) {
    if (const auto keys = keyPolicy()) {
      return keys->count(key) != 0;
    }
  }
  // Without an answer from the policy, the frame's own set decides, and heldKeys counts only for
  // frames that have none.
  const auto scripted = keysByFrame.find(frame);
  const std::set<Key>& keys = scripted != keysByFrame.end() ? scripted->second : heldKeys;
  return keys.count(key) != 0;
}

void ScriptPlatform::ShowMessage(std::string_view text, std::string_view title) {
  // Stored before the hook runs, so handlers ticking during the message already see it.
  messages.emplace_back(text);
  Record(Op::ShowMessage, {}, text, title);
  if (whileMessageShown) {
    whileMessageShown();
  }
}

std::int16_t ScriptPlatform::PumpEvents() {
  Record(Op::PumpEvents, {});
  ++frame;
  // The first call ends frame 0 while the counter already reads 1, which is what actions and
  // eachFrame see. The local copy stays right if an action calls PumpEvents again.
  const int ending = frame - 1;
  auto [first, last] = actions.equal_range(ending);
  // Actions may add further actions; take these out before running them.
  if (first != last) {
    std::vector<std::function<void()>> due;
    for (auto it = first; it != last; ++it) {
      due.push_back(std::move(it->second));
    }
    actions.erase(first, last);
    for (auto& action : due) {
      action();
    }
  }
  if (eachFrame) {
    eachFrame();
  }
  // Checked after the actions, so one that ends the program takes effect in this same call. With a
  // close after frame 5, the sixth call returns 0, and so do all later ones.
  if (ended || (closeAfter && ending >= *closeAfter)) {
    return 0;
  }
  return 1;
}

void ScriptPlatform::SetTimerInterval(TimerId timer, std::int16_t ms) {
  timerIntervals[static_cast<std::size_t>(timer)] = ms;
  Record(Op::SetTimerInterval, {static_cast<int>(timer), ms});
}

void ScriptPlatform::SetVisible(ControlId control, bool on) {
  (control == ControlId::Picture2 ? picture2Visible : frame1Visible) = on;
  Record(Op::SetVisible, {static_cast<int>(control), on ? 1 : 0});
}

std::int16_t ScriptPlatform::ReadSpeedBox(SpeedBox box) {
  // Recorded before the throw below, so a failed read still shows among the calls.
  Record(Op::ReadSpeedBox, {static_cast<int>(box)});
  const auto& value = speedBoxes[static_cast<std::size_t>(box)];
  if (!value) {
    throw GameError(box == SpeedBox::Text1 ? "bar speed: not a number"
                                           : "ball speed: not a number");
  }
  return *value;
}

void ScriptPlatform::EndProgram() {
  // Recorded before ended is set, so the first EndProgram does not count as a call after the end,
  // but a second one does.
  Record(Op::EndProgram, {});
  ended = true;
}

}  // namespace korrandel::testing
