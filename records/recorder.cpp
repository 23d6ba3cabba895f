#include "records/recorder.h"

#include <utility>

#include "game/game_error.h"

namespace korrandel::records {

namespace {

// The set as a replay can keep it: a name or a folder longer than any
// replay holds is left out; the set is then known by its maps alone.
StageSet Keepable(StageSet set) {
  if (set.name.size() > kMaxSetTextBytes) {
    set.name.clear();
  }
  if (set.folder.string().size() > kMaxSetTextBytes) {
    set.folder.clear();
  }
  return set;
}

}  // namespace

Recorder::Recorder(Platform& to, Keep keeper) : ForwardingPlatform(to), keep(std::move(keeper)) {}

void Recorder::Watch(const Game& game) {
  watched = &game;
  sets.clear();
  SetIndex(game.Maps());
}

std::size_t Recorder::SetIndex(const StageSet& set) {
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (sets[i].kept.set == set) {
      return i;
    }
  }
  sets.push_back({ReplaySet{set, {}}, false});
  return sets.size() - 1;
}

void Recorder::FindMaps(SessionSet& set) {
  if (!set.mapsKnown) {
    set.kept.maps = DigestMaps(set.kept.set.folder);
    set.mapsKnown = true;
  }
}

void Recorder::UseStageSet(Game& game, StageSet set) {
  if (set == game.Maps()) {
    return;
  }
  // The maps of the set left and of the set taken, as they are now, unless
  // a start has found them already.
  FindMaps(sets[SetIndex(game.Maps())]);
  const std::size_t index = SetIndex(set);
  FindMaps(sets[index]);
  Add({Token::Kind::Maps, static_cast<std::int32_t>(index)});
  game.UseStageSet(std::move(set));
}

void Recorder::Happened(const PlayReport& report) {
  if (report.what == PlayReport::What::Miss || report.what == PlayReport::What::Win) {
    ending = true;
  }
}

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
  if (watch.GamesBegun() != before) {
    // What the game is, as its start recorded it.
    const GameRecord& record = watched->Record();
    gameSet = SetIndex(record.set);
    sets[gameSet].kept.maps = record.maps;
    sets[gameSet].mapsKnown = true;
    gameBarSpeed = record.barSpeed;
    gameBallSpeed = record.ballSpeed;
  }
}

void Recorder::KeepGame() {
  Replay replay;
  replay.tape = tape;
  replay.tape.Close();
  ReplayInfo& info = replay.info;
  info.programVersion = std::string(ProgramVersion());
  info.sets.clear();
  for (SessionSet& set : sets) {
    FindMaps(set);
    info.sets.push_back({Keepable(set.kept.set), set.kept.maps});
  }
  info.gameSet = gameSet;
  info.barSpeed = gameBarSpeed;
  info.ballSpeed = gameBallSpeed;
  info.gameFrame = watch.gameFrame;
  info.points = watch.points;
  info.frames = frames;
  info.endDigest = GameDigest(*watched);
  keptGame = watch.GamesBegun();
  watch.Taken();
  keep(replay, keptGame);
}

void Recorder::KeepEnded() {
  if (keptGame == watch.GamesBegun()) {
    watch.Taken();
    return;
  }
  KeepGame();
}

void Recorder::Finish() {
  if (watched == nullptr) {
    return;
  }
  Note();
  if (watch.InPlay() || watch.Ended()) {
    KeepEnded();
  }
}

void Recorder::BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                          std::int16_t sx, std::int16_t sy) {
  Trace();
  Next().BlitSprite(dx, dy, w, h, sx, sy);
}

void Recorder::DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                        Colour colour) {
  Trace();
  Next().DrawLine(x1, y1, x2, y2, colour);
}

void Recorder::RefreshWindow() {
  Trace();
  Next().RefreshWindow();
}

bool Recorder::KeyActive(Key key) {
  Trace();
  const bool active = Next().KeyActive(key);
  Add({Token::Kind::Key, static_cast<std::int32_t>(2 * KeySlot(key) + (active ? 1 : 0))});
  return active;
}

void Recorder::ShowMessage(std::string_view text, std::string_view title) {
  Trace();
  Note();
  // The box of a miss or a win: the game is handed over as it opens.
  if (ending) {
    ending = false;
    if (watch.InPlay()) {
      KeepEnded();
    }
  }
  Next().ShowMessage(text, title);
  Add({Token::Kind::MessageClosed, 0});
}

std::int16_t Recorder::PumpEvents() {
  Trace();
  ++frames;
  Note();
  if (ended != 0 && ended % kCheckpointFrames == 0) {
    tape.checkpoints.push_back({ended, GameDigest(*watched)});
  }
  if (watch.Ended()) {
    KeepEnded();
  }
  const std::int16_t open = Next().PumpEvents();
  Add({Token::Kind::Pump, open});
  ++ended;
  Note();
  if (open == 0 && (watch.InPlay() || watch.Ended())) {
    KeepEnded();
  }
  return open;
}

void Recorder::SetTimerInterval(TimerId timer, std::int16_t ms) {
  Trace();
  Next().SetTimerInterval(timer, ms);
}

void Recorder::SetVisible(ControlId control, bool on) {
  Trace();
  Next().SetVisible(control, on);
}

std::int16_t Recorder::ReadSpeedBox(SpeedBox box) {
  Trace();
  try {
    const std::int16_t speed = Next().ReadSpeedBox(box);
    Add({Token::Kind::Speed, speed});
    return speed;
  } catch (const GameError& error) {
    Add({Token::Kind::Refused, tape.AddText(error.what())});
    throw;
  }
}

void Recorder::EndProgram() {
  Trace();
  Next().EndProgram();
}

}  // namespace korrandel::records
