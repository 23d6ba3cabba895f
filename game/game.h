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

namespace korrandel {

// The title of every message box of the game.
inline constexpr std::string_view kMessageTitle = "確認";
// The title of the box that says why a start was refused.
inline constexpr std::string_view kRefusalTitle = "Korrandel";

// Bricks to remove before stage 1, 2 or 3 clears; 0 for any other stage,
// which never clears.
std::int16_t StageClearCount(std::int16_t stage);

class Game {
 public:
  explicit Game(Platform& window) : platform(window) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Takes over the record and every flag of `other` as they stand, so that
  // this game plays on from there on a platform of its own (the window's
  // run-ahead). No platform call is made; after the first time, no memory is
  // allocated either.
  void CopyFrom(const Game& other);

  GameState state;

  // Window events (game/).
  void Form_Load();         // the reset: start places, speeds and score 0, title timer on
  void Timer1_Timer();      // frame timer tick: holds the game loop
  void Timer2_Timer();      // title timer tick: Enter starts a game
  void ゲーム開始_Click();  // menu "start"
  void 設定変更_Click();    // menu "option"
  void 終了_Click();        // menu "exit"
  void Command1_Click();    // settings panel button "設定終了"

  // One frame of the game loop: the five frame steps below (DrawStage,
  // MoveBall, HitBricks, MoveBar, CheckStageClear), in this order.
  void RunFrame();

  // The frame steps and the two that DrawStage calls (LoadStageMap, which
  // calls DrawField), in the order a frame runs them.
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
  bool ProgramEnded() const { return programEnded; }

  // Where the installed game keeps its maps: named in the message for a map
  // that cannot be opened. Empty when the front end does not know.
  void SetInstalledMapsFolder(std::string folder) { installedMapsFolder = std::move(folder); }

 private:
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
  bool loopRunning = false;
  bool programEnded = false;
  bool titleShown = true;      // the window opens on the title picture
  bool refusingStart = false;  // the message of a refused start is on screen
  std::string installedMapsFolder;
};

}  // namespace korrandel
