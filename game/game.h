// Game: the whole game on one GameState. It holds the window's event handlers
// (Form_Load, the timers, the menu, the settings button) and the five frame
// steps with their helpers. It reaches the window only through Platform.
// Each procedure is defined in the folder of its subsystem: game/ (reset,
// start, loop, stage flow), field/ (map loader, field drawing) and play/
// (ball, bricks, score, bar).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "game/game_state.h"
#include "game/platform.h"
#include "game/play_listener.h"
#include "game/stage_set.h"

namespace korrandel {

// The title of every message box of the game.
inline constexpr std::string_view kMessageTitle = "確認";
// The title of the box that says why a start was refused.
inline constexpr std::string_view kRefusalTitle = "Korrandel";

// Bricks to remove before stage 1, 2 or 3 clears; 0 for any other stage,
// which never clears.
std::int16_t StageClearCount(std::int16_t stage);

// What the game is doing, for the window and its features to ask: whether a
// game is in play (for a pause), or the title waits (behind it every speed is
// 0 and nothing moves, so the window may sleep between the title's polls).
enum class GamePhase {
  Title,          // the title picture is shown: before the first start and after a reset
  InPlay,         // a game was started and the title is hidden
  RefusingStart,  // the message of a start refused for a bad speed box is up
  Ended,          // the program is ending: no handler does anything any more
};

// The flags of the game's flow beside its record: what the phase is made of,
// and whether the loop runs. One struct, so that a copy takes them all.
struct GameFlow {
  bool loopRunning = false;
  bool programEnded = false;
  bool titleShown = true;      // the window opens on the title picture
  bool refusingStart = false;  // the message of a refused start is on screen

  bool operator==(const GameFlow&) const = default;
};

class Game {
 public:
  // `maps`: where the game reads its stage maps; by default the folder the
  // program was started in.
  explicit Game(Platform& window, StageSet maps = {}) : platform(window), stageSet(std::move(maps)) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Takes over the record and the flow of `other` as they stand, so that
  // this game plays on from there on a platform of its own. Its listener
  // stays its own (none, unless set). No platform call is made; after the
  // first time, no memory is allocated either.
  void CopyFrom(const Game& other);

  // The window's run-ahead: takes over `real` as it stands in its frame's
  // present, or between two frames, and plays on to the next frame's present
  // (the rest of the frame, then the next one's drawing, ball, bricks and
  // bar) on this game's platform, which is then asked only to draw, poll
  // keys and present. `real` may itself be a game played ahead so.
  // Returns false, having played nothing, when that stretch would do more:
  // show a message (a clear, a miss), read a map, end the program; or when
  // no loop runs in `real` to play a next frame. An overflow is met as it
  // comes: false too, before the present.
  bool PlayAhead(const Game& real);

  GameState state;
  const GameFlow& Flow() const { return flow; }
  GamePhase Phase() const;

  // The game's true points: the score on screen without its wrap.
  std::int32_t Points() const;

  // Where to tell what happens in play; nullptr for no one. It must outlive
  // the game's use of it.
  void SetListener(PlayListener* to) { listener = to; }

  // Window events (game/).
  void Form_Load();         // the reset: start places, speeds and score 0, title timer on
  void Timer1_Timer();      // frame timer tick: holds the game loop
  void Timer2_Timer();      // title timer tick: Enter starts a game
  void ゲーム開始_Click();  // menu "start"
  void 設定変更_Click();    // menu "option"
  void 終了_Click();        // menu "exit"
  void Command1_Click();    // settings panel button "設定終了"

  // The frame steps and the two that DrawStage calls (LoadStageMap, which
  // calls DrawField), in the order a frame runs them. Only the game loop
  // runs them in play; they are public for the core's own tests.
  void DrawStage();        // field/
  void LoadStageMap();     // field/
  void DrawField();        // field/
  void MoveBall();         // play/
  void HitBricks();        // play/
  void MoveBar();          // play/
  void CheckStageClear();  // game/

  // Score (play/).
  void DrawScore();
  void AddScore(std::int16_t n);

  // True once the game has asked the platform to end the program. From then
  // on the handlers do nothing and the loop only pumps events until the
  // window is gone.
  bool ProgramEnded() const { return flow.programEnded; }

  // Where the installed game keeps its maps: named in the message for a map
  // that cannot be opened. Empty when the front end does not know.
  void SetInstalledMapsFolder(std::string folder) { installedMapsFolder = std::move(folder); }

  // The set whose maps the game reads from now on: the next map read (a
  // stage entered, or the title's read after a Game Over) is of this set,
  // and so is the next start's record. What the field holds stays.
  void UseStageSet(StageSet maps) { stageSet = std::move(maps); }
  const StageSet& Maps() const { return stageSet; }
  // The record of the game begun last: its set, its maps' digests and its
  // speeds, as its start found them. Empty before the first start.
  const GameRecord& Record() const { return record; }

 private:
  // One frame of the game loop: the five frame steps, in their order.
  void RunFrame();
  // The first four, up to the frame's present at the end of MoveBar.
  void PlayToPresent();
  // Whether the next CheckStageClear clears the stage, and whether the next
  // DrawStage reads a map file.
  bool ClearDue() const;
  bool MapReadDue() const;
  void Report(PlayReport::What what, std::int16_t col = 0, std::int16_t row = 0,
              std::int32_t points = 0);

  void PutBarAndBallAtStart();
  // Clears the stage's count and marks its map for reading.
  void EnterStage(std::int16_t next);
  void RunStartSequence();
  // After a start whose speed box could not be read, its record put back:
  // shows the screen as it was and tells the player why.
  void RefuseStart(std::string_view why, bool titleWasShown);
  // SetVisible of the title picture, noting what the window shows.
  void ShowTitle(bool on);
  void EndProgram();
  // One collision probe of HitBricks at the point whose cell is
  // (colSum / 64 - 1, rowSum / 16); turns the ball along x or y on a hit.
  void Probe(std::int16_t colSum, std::int16_t rowSum, bool turnsX);

  Platform& platform;
  PlayListener* listener = nullptr;
  GameFlow flow;
  std::string installedMapsFolder;
  StageSet stageSet;
  GameRecord record;
};

}  // namespace korrandel
