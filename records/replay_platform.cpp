/*
 * Feeds a running game the answers kept on a tape and compares what the game does with what the
 * tape expects. A single reader moves along the tape: handlers are started from it at the top, and
 * the polls, boxes and frame ends those handlers cause consume the tokens after theirs. A token of
 * the wrong kind, a differing checkpoint or a differing end throws a ReplayError. The game must be
 * given through Watch before the first RunNext, since sets, handlers and digests all go to it.
 * VerifyReplay wires all this to a platform without a window and drives it to the end.
 */
#include "records/replay_platform.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/game_error.h"
#include "game/null_platform.h"

namespace korrandel::records {

namespace {

const char* KeyName(std::size_t slot) {
  return slot == KeySlot(Key::Enter)  ? KORRANDEL_TRANSLATE_NOOP("Replay", "a poll of Enter")
         : slot == KeySlot(Key::Left) ? KORRANDEL_TRANSLATE_NOOP("Replay", "a poll of Left")
                                      : KORRANDEL_TRANSLATE_NOOP("Replay", "a poll of Right");
}

std::string Held(const Token* token) {
  if (token == nullptr) {
    return KORRANDEL_TRANSLATE_NOOP("Replay", "nothing more");
  }
  switch (token->kind) {
    case Token::Kind::Handler:
      return KORRANDEL_TRANSLATE_NOOP("Replay", "a handler");
    case Token::Kind::Key:
      // Undoes the packing of a key token: the slot is value / 2 and the low bit says whether the
      // key was active, so 3 is slot 1, active.
      return KeyName(static_cast<std::size_t>(token->value / 2));
    case Token::Kind::Speed:
    case Token::Kind::Refused:
      return KORRANDEL_TRANSLATE_NOOP("Replay", "a speed box");
    case Token::Kind::Pump:
      return KORRANDEL_TRANSLATE_NOOP("Replay", "the end of a frame");
    case Token::Kind::MessageClosed:
      return KORRANDEL_TRANSLATE_NOOP("Replay", "a message box closing");
    case Token::Kind::Maps:
      return KORRANDEL_TRANSLATE_NOOP("Replay", "a change of stage set");
  }
  return KORRANDEL_TRANSLATE_NOOP("Replay", "nothing more");
}

// The window that shows nothing, for playing a replay through: every answer
// comes from the tape, so it is never asked for one.
class Unseen : public NullPlatform {
 public:
  explicit Unseen(const std::function<void()>& frame) : eachFrame(frame) {}

  std::int16_t PumpEvents() override {
    if (eachFrame) {
      eachFrame();
    }
    return closed ? 0 : 1;
  }
  void EndProgram() override { closed = true; }

  bool closed = false;  // after the game ended the program, or an error

 private:
  // Held by reference, so the function passed in must outlive this object.
  const std::function<void()>& eachFrame;
};

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(16, '0');
  // Fills from the last digit back, four bits at a time, keeping leading zeros: 0x2a gives
  // fourteen zeros and then 2a.
  for (std::size_t i = hex.size(); i-- > 0; value >>= 4) {
    hex[i] = kDigits[value & 0xF];
  }
  return hex;
}

}  // namespace

std::vector<ReplayPart> EndDifferences(const ReplayInfo& info, const ReplayEnd& played) {
  std::vector<ReplayPart> differences;
  if (played.points != info.points) {
    differences.push_back(
        {KORRANDEL_TRANSLATE_NOOP("Replay", "the game ends with %1 points, the replay with %2"),
         {std::to_string(played.points), std::to_string(info.points)}});
  }
  if (played.frames != info.frames) {
    differences.push_back(
        {KORRANDEL_TRANSLATE_NOOP("Replay", "the game ends after %1 frames, the replay after %2"),
         {std::to_string(played.frames), std::to_string(info.frames)}});
  }
  // The digest is only worth naming when the counts agree: a game that
  // ends otherwise is never in the same state.
  if (differences.empty() && played.digest != info.endDigest) {
    differences.push_back({KORRANDEL_TRANSLATE_NOOP("Replay",
                                                    "the game is not as it was when the replay "
                                                    "was made: its digest at the end is %1, the "
                                                    "replay's %2"),
                           {Hex(played.digest), Hex(info.endDigest)}});
  }
  return differences;
}

// The replay and its tape are kept by reference and must outlive this object; the sets are its
// own. Maps tokens index `sets` directly, so its size has to match the replay's list.
ReplayPlatform::ReplayPlatform(const Replay& played, std::vector<StageSet> found, Platform& to,
                               Run runner)
    : ForwardingPlatform(to),
      replay(played),
      sets(std::move(found)),
      run(std::move(runner)),
      reader(played.tape) {
  if (sets.size() != replay.info.sets.size()) {
    throw std::invalid_argument("a replay played without a place for each of its sets");
  }
}

// Names the token still waiting in the reader, so callers must come here before they advance it.
void ReplayPlatform::OutOfStep(const char* asked) const {
  throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                             "The replay goes out of step at frame %1: "
                                             "the game asks for %2 where the replay "
                                             "holds %3"),
                    {std::to_string(ended), asked, Held(reader.Peek())});
}

const Token& ReplayPlatform::Expect(Token::Kind kind, const char* asked) {
  const Token* token = reader.Peek();
  if (token == nullptr || token->kind != kind) {
    OutOfStep(asked);
  }
  reader.Next();
  return *token;
}

// Takes every Maps token in a row, so that the token left waiting is one the callers can test for
// its own kind.
void ReplayPlatform::UseSets() {
  for (const Token* token = reader.Peek(); token != nullptr && token->kind == Token::Kind::Maps;
       token = reader.Peek()) {
    reader.Next();
    watched->UseStageSet(sets[static_cast<std::size_t>(token->value)]);
  }
}

bool ReplayPlatform::RunHandlers() {
  // UseSets runs before each look at the tape, including the last, so a set change after the final
  // handler is applied too and does not stand in the way of the Pump or MessageClosed token that
  // follows.
  for (UseSets(); reader.Peek() != nullptr && reader.Peek()->kind == Token::Kind::Handler;
       UseSets()) {
    const Token* token = reader.Peek();
    // Advanced before the handler runs: the handler may itself poll keys or pump frames, and those
    // calls must find the tokens after its own.
    reader.Next();
    if (!run(MemberFor(static_cast<Handler>(token->value)))) {
      stopped = true;
      return false;
    }
  }
  return true;
}

bool ReplayPlatform::RunNext() {
  if (stopped || finished) {
    return false;
  }
  UseSets();
  if (reader.AtEnd()) {
    Finish();
    return false;
  }
  const Token& token =
      Expect(Token::Kind::Handler, KORRANDEL_TRANSLATE_NOOP("Replay", "a handler"));
  if (!run(MemberFor(static_cast<Handler>(token.value)))) {
    stopped = true;
    return false;
  }
  // The handler may have played the tape out or been stopped within its own frames, so both flags
  // are looked at again.
  return !stopped && !finished;
}

void ReplayPlatform::Finish() {
  if (finished || stopped) {
    return;
  }
  // Set before the comparison, so the end is checked once even when the check throws.
  finished = true;
  watch.Note(*watched, ended);
  const std::vector<ReplayPart> differences = EndDifferences(
      replay.info, {.points = watch.points, .frames = frames, .digest = GameDigest(*watched)});
  if (!differences.empty()) {
    // The joined list goes first among the arguments because `listed` describes argument %1; the
    // frame is therefore %2.
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                               "The replay goes out of step by its end at "
                                               "frame %2: %1"),
                      {JoinParts(differences), std::to_string(ended)}, differences);
  }
}

void ReplayPlatform::CheckDigest() {
  const std::vector<Checkpoint>& kept = replay.tape.checkpoints;
  // Checkpoints are taken in order and only the next one is looked at. This runs before `ended` is
  // raised, so a checkpoint for frame 180 is compared when 180 frames have ended and the next is
  // closing.
  if (checkpoint >= kept.size() || kept[checkpoint].frame != ended) {
    return;
  }
  if (kept[checkpoint].digest != GameDigest(*watched)) {
    // With checkpoints at 180 and 360, a mismatch at 360 reports 180 as the last frame in step; a
    // mismatch at the first reports 0.
    const std::uint64_t inStep = checkpoint == 0 ? 0 : kept[checkpoint - 1].frame;
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                               "The replay goes out of step at frame "
                                               "%1: the game is not as it was when the "
                                               "replay was made (it was still in step "
                                               "at frame %2)"),
                      {std::to_string(ended), std::to_string(inStep)});
  }
  ++checkpoint;
}

bool ReplayPlatform::KeyActive(Key key) {
  // Played out at a box: the rest of its frame holds no key.
  if (finished) {
    return false;
  }
  const std::size_t slot = KeySlot(key);
  const Token* token = reader.Peek();
  // The slot must match as well as the kind: polling the same keys in another order is already out
  // of step.
  if (token == nullptr || token->kind != Token::Kind::Key ||
      static_cast<std::size_t>(token->value / 2) != slot) {
    OutOfStep(KeyName(slot));
  }
  reader.Next();
  return token->value % 2 == 1;
}

void ReplayPlatform::ShowMessage(std::string_view text, std::string_view title) {
  if (finished) {
    Next().ShowMessage(text, title);
    return;
  }
  watch.Note(*watched, ended);
  // Handed over as the box of its game's end opened: played out here, the
  // box still shown.
  if (reader.AtEnd()) {
    Finish();
    Next().ShowMessage(text, title);
    return;
  }
  Next().ShowMessage(text, title);
  // When a handler stops the replay, the closing token is not asked for, as the tape need not be
  // at it.
  if (RunHandlers()) {
    Expect(Token::Kind::MessageClosed, KORRANDEL_TRANSLATE_NOOP("Replay", "a message box closing"));
  }
}

std::int16_t ReplayPlatform::PumpEvents() {
  if (finished) {
    return 0;
  }
  // `frames` counts the pumps begun and `ended` those the tape has answered, so inside this call
  // `frames` is one ahead.
  ++frames;
  watch.Note(*watched, ended);
  CheckDigest();
  if (stopped) {
    return 0;
  }
  if (reader.AtEnd()) {
    Finish();
    return 0;
  }
  // The window paces the frame and handles its own events; the tape's
  // handlers of this moment run after them.
  const bool open = Next().PumpEvents() != 0;
  // Handlers run only while the window is open, and before the Pump token, which stands after them
  // on the tape.
  if (open && !RunHandlers()) {
    stopped = true;
    return 0;
  }
  // Closed by the game itself (a win, "exit", an error), the window ends
  // the loop as the tape does; closed by the one who watches, it stops the
  // replay.
  const Token* coming = reader.Peek();
  if (!open && (coming == nullptr || coming->kind != Token::Kind::Pump || coming->value != 0)) {
    stopped = true;
    return 0;
  }
  const auto answer = static_cast<std::int16_t>(
      Expect(Token::Kind::Pump, KORRANDEL_TRANSLATE_NOOP("Replay", "the end of a frame")).value);
  ++ended;
  watch.Note(*watched, ended);
  // After a last answer other than 0 the game plays on, and the end is checked when the next pump,
  // message box or RunNext finds the tape used up.
  if (answer == 0 && reader.AtEnd()) {
    Finish();
  }
  return answer;
}

// The tape does not say which box was read; only the order of the reads ties an answer to its box.
// A refusal is consumed before it is thrown, so the tape is already past it when the game handles
// the error.
std::int16_t ReplayPlatform::ReadSpeedBox(SpeedBox) {
  const Token* token = reader.Peek();
  if (token != nullptr && token->kind == Token::Kind::Refused) {
    reader.Next();
    throw GameError(replay.tape.texts[static_cast<std::size_t>(token->value)]);
  }
  return static_cast<std::int16_t>(
      Expect(Token::Kind::Speed, KORRANDEL_TRANSLATE_NOOP("Replay", "a speed box")).value);
}

Verified VerifyReplay(const Replay& replay, const std::vector<StageSet>& sets,
                      PlayListener* listener, const std::function<void()>& eachFrame) {
  Unseen unseen(eachFrame);
  Verified verified;
  // The platform needs its runner before the game exists, and the game needs the platform, so the
  // runner reaches the game through this pointer, filled in before the first RunNext.
  Game* playing = nullptr;
  ReplayPlatform platform(replay, sets, unseen, [&](HandlerOf handler) {
    try {
      (playing->*handler)();
    } catch (const GameError& error) {
      // The game's own error, as the window met it: the program ended
      // there, its window closing.
      verified.error = error.what();
      unseen.closed = true;
    }
    return true;
  });
  Game game(platform, sets.empty() ? StageSet{} : sets.front());
  playing = &game;
  game.SetListener(listener);
  platform.Watch(game);
  while (platform.RunNext()) {
  }
  verified.points = platform.Points();
  verified.frames = platform.Frames();
  return verified;
}

}  // namespace korrandel::records
