/*
 * Plays one whole game with the judge's player at the arrow keys and returns the replay a Recorder
 * makes of it. The Recorder stands between the game and a platform that draws nothing; that
 * platform answers the key polls, counts frames and decides when the window closes.
 */
#include "judge/recorded_game.h"

#include <optional>

#include "game/game.h"
#include "game/null_platform.h"
#include "judge/player.h"
#include "records/recorder.h"

namespace korrandel::judge {

namespace {

constexpr int kFramesBehindTitle = 20;  // after the game, before the window closes

class Playing : public NullPlatform {
 public:
  explicit Playing(const RecordedGameOptions& asked)
      : options(asked), player(asked.reactionFrames) {}

  const GameState* state = nullptr;
  const Game* game = nullptr;
  records::Recorder* recorder = nullptr;
  Game* played = nullptr;
  bool enter = false;

  bool KeyActive(Key key) override {
    if (key == Key::Enter) {
      return enter;
    }
    // The player is asked once a frame, so Left and Right come from the same answer.
    if (keysFrame != frame) {
      keys = player.Keys(*state);
      keysFrame = frame;
    }
    return key == Key::Left ? keys.left : keys.right;
  }
  std::int16_t ReadSpeedBox(SpeedBox box) override {
    return box == SpeedBox::Text1 ? options.barSpeed : options.ballSpeed;
  }
  void EndProgram() override { closed = true; }
  std::int16_t PumpEvents() override {
    ++frame;
    if (options.optionAfter != 0 && frame == options.optionAfter) {
      recorder->Run(*played, &Game::設定変更_Click);
    }
    // Set once, at the first frame found out of play: at frame 500 the window closes at 520,
    // unless mostFrames comes sooner.
    if (game->Phase() != GamePhase::InPlay && !after) {
      after = frame + kFramesBehindTitle;
    }
    if (closed || frame >= options.mostFrames || (after && frame >= *after)) {
      closed = true;
    }
    return closed ? 0 : 1;
  }

 private:
  RecordedGameOptions options;
  Player player;
  PlayerKeys keys;
  int frame = 0;
  int keysFrame = -1;
  bool closed = false;
  std::optional<int> after;
};

}  // namespace

records::Replay RecordGame(const RecordedGameOptions& options) {
  Playing window(options);
  // Declared before the recorder, whose callback writes here; each replay handed over replaces the
  // one before.
  records::Replay kept;
  records::Recorder recorder(window,
                             [&kept](const records::Replay& replay, int) { kept = replay; });
  Game game(recorder);
  game.SetListener(&recorder);
  recorder.Watch(game);
  // The window's callbacks follow these pointers unchecked, so they are set before the first Run.
  window.state = &game.state;
  window.game = &game;
  window.recorder = &recorder;
  window.played = &game;
  recorder.Run(game, &Game::Form_Load);
  window.enter = true;
  recorder.Run(game, &Game::Timer2_Timer);
  window.enter = false;
  recorder.Run(game, &Game::Timer1_Timer);
  recorder.Finish();
  return kept;
}

}  // namespace korrandel::judge
