/*
 * Stands between the game and the window: calls go on to the window, and its answers are added to
 * the tape in the order the game receives them. A handler waits in pending until its first window
 * call, or a change it made to the game, shows that it counts; Trace then puts it on the tape
 * ahead of the answers it led to. PumpEvents and ShowMessage also let the watch look at the game,
 * and KeepGame hands over a copy of the tape when a game ends. Watch has to come first, since
 * those calls read the game through watched.
 */
#include "records/recorder.h"

#include <utility>

#include "game/game_error.h"

namespace korrandel::records {

Recorder::Recorder(Platform& to, const std::filesystem::path& mapsFolder, Keep keeper)
    : window(to), keep(std::move(keeper)), maps(DigestMaps(mapsFolder)) {}

void Recorder::Run(Game& game, HandlerOf handler) {
  // Noted once it leaves a trace: a call of the window, or a change of the
  // game. Also when it ends in an error, which ends the program.
  class Noting {
   public:
    Noting(Recorder& by, const Game& of, Handler id)
        : recorder(by), game(of), state(of.state), flow(of.Flow()) {
      // Trace empties pending, so a size other than depth in the destructor means that this
      // handler has been written already.
      recorder.pending.push_back(id);
      depth = recorder.pending.size();
    }
    ~Noting() {
      if (recorder.pending.size() != depth) {
        return;  // on the tape already
      }
      if (game.state == state && game.Flow() == flow) {
        recorder.pending.pop_back();
      } else {
        recorder.Trace();
      }
    }
    Noting(const Noting&) = delete;
    Noting& operator=(const Noting&) = delete;

   private:
    Recorder& recorder;
    const Game& game;
    GameState state;
    GameFlow flow;
    std::size_t depth = 0;
  } noting(*this, game, HandlerFor(handler));
  (game.*handler)();
}

void Recorder::Trace() {
  for (const Handler id : pending) {
    tape.Add({Token::Kind::Handler, static_cast<std::int32_t>(id)});
  }
  pending.clear();
}

void Recorder::Add(Token token) {
  Trace();
  tape.Add(token);
}

void Recorder::Note() {
  const int before = watch.GamesBegun();
  watch.Note(*watched, ended);
  // The boxes are read before a game begins, so the last speeds read are fixed here; a later read
  // cannot alter what this game's replay reports.
  if (watch.GamesBegun() != before) {
    gameBarSpeed = barSpeed;
    gameBallSpeed = ballSpeed;
  }
}

void Recorder::KeepGame() {
  Replay replay;
  replay.tape = tape;
  // Only the copy is closed. The recorder's own tape keeps its open piece and goes on growing for
  // the next game.
  replay.tape.Close();
  ReplayInfo& info = replay.info;
  info.programVersion = std::string(ProgramVersion());
  info.maps = maps;
  info.barSpeed = gameBarSpeed;
  info.ballSpeed = gameBallSpeed;
  info.gameFrame = watch.gameFrame;
  info.points = watch.points;
  info.frames = frames;
  info.endDigest = GameDigest(*watched);
  keptTokens = tape.Tokens();
  keptOnce = true;
  watch.Taken();
  keep(replay, watch.GamesBegun());
}

void Recorder::Finish() {
  if (watched == nullptr) {
    return;
  }
  Note();
  // An equal token count means nothing was recorded since the last replay was handed over, so the
  // same tape is not kept twice.
  const bool unkept = !keptOnce || keptTokens != tape.Tokens();
  if ((watch.InPlay() || watch.Ended()) && unkept) {
    KeepGame();
  }
}

void Recorder::BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                          std::int16_t sx, std::int16_t sy) {
  Trace();
  window.BlitSprite(dx, dy, w, h, sx, sy);
}

void Recorder::DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                        Colour colour) {
  Trace();
  window.DrawLine(x1, y1, x2, y2, colour);
}

void Recorder::RefreshWindow() {
  Trace();
  window.RefreshWindow();
}

bool Recorder::KeyActive(Key key) {
  Trace();
  const bool active = window.KeyActive(key);
  // Slot and answer share one number: slot 1 gives 3 when held and 2 when not.
  Add({Token::Kind::Key, static_cast<std::int32_t>(2 * KeySlot(key) + (active ? 1 : 0))});
  return active;
}

void Recorder::ShowMessage(std::string_view text, std::string_view title) {
  Trace();
  // Noted before the box opens, while the score still stands: after Game Over the reset puts it
  // back to 0.
  Note();
  window.ShowMessage(text, title);
  Add({Token::Kind::MessageClosed, 0});
}

std::int16_t Recorder::PumpEvents() {
  Trace();
  ++frames;
  Note();
  if (ended != 0 && ended % kCheckpointFrames == 0) {
    tape.checkpoints.push_back({ended, GameDigest(*watched)});
  }
  // A game that ended during this frame is kept before the window is pumped, so frames already
  // counts this call while its Pump token is not on the tape yet.
  if (watch.Ended()) {
    KeepGame();
  }
  const std::int16_t open = window.PumpEvents();
  Add({Token::Kind::Pump, open});
  ++ended;
  Note();
  if (open == 0 && (watch.InPlay() || watch.Ended())) {
    KeepGame();
  }
  return open;
}

void Recorder::SetTimerInterval(TimerId timer, std::int16_t ms) {
  Trace();
  window.SetTimerInterval(timer, ms);
}

void Recorder::SetVisible(ControlId control, bool on) {
  Trace();
  window.SetVisible(control, on);
}

std::int16_t Recorder::ReadSpeedBox(SpeedBox box) {
  Trace();
  try {
    const std::int16_t speed = window.ReadSpeedBox(box);
    Add({Token::Kind::Speed, speed});
    (box == SpeedBox::Text1 ? barSpeed : ballSpeed) = speed;
    return speed;
  } catch (const GameError& error) {
    // The refusal is recorded by its text and thrown on, so the game meets the same error as
    // without a recorder.
    Add({Token::Kind::Refused, tape.AddText(error.what())});
    throw;
  }
}

void Recorder::EndProgram() {
  Trace();
  window.EndProgram();
}

}  // namespace korrandel::records
