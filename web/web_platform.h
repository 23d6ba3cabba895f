// WebPlatform: the game's window in a web page. It draws on the window's
// Qt-free canvas from the real sprite sheet and puts each present on the
// page's field canvas; it keeps the keys the page hands it in the window's
// key latch, the two timers as moments on the page's clock, and the menu
// commands the page queues. Its waits (the next frame, a message box) yield
// to the page through Asyncify, so the game's loop runs as on the desktop:
// it waits for its next frame inside PumpEvents, paced at 60 frames a second
// by the page's animation frames, and the page's commands run there, between
// two frames.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/platform.h"
#include "input/key_latch.h"
#include "input/pad.h"
#include "input/pointer_steer.h"
#include "records/replay.h"
#include "screen/canvas.h"
#include "screen/frame_pacer.h"
#include "screen/raster.h"
#include "web/scores.h"

namespace korrandel::web {

// What the page's menu and settings panel ask; the numbers the page sends.
enum class Command : int {
  Start = 1,
  Option = 2,
  Exit = 3,
  SettingsDone = 4,
  Pause = 5,       // P: the player's pause begins or ends
  PageHidden = 6,  // the page went out of sight: a game in play pauses
  Scores = 7,      // the menu スコア: the best games
  Job = 8,         // a request of the page's own menus (QueueJob), run in its turn
};

class WebPlatform : public Platform {
 public:
  static constexpr int kImageSize = 512;  // pixels, both ways

  WebPlatform();

  // The game whose handlers the timers and commands run; set before the
  // first wait.
  void Serve(Game& game) { served = &game; }
  // How a handler reaches the game: by default called on it as it is; the
  // recorder notes it on its way.
  void RunThrough(std::function<void(void (Game::*)())> runner) { through = std::move(runner); }
  // While a replay plays, the tape runs the handlers: the timers and the
  // page's commands run none.
  void SetReplaying(bool on) { replaying = on; }
  // The score table that the games played enter; none while a replay plays.
  // The keys typed before one of its boxes opens are forgotten: those typed
  // while it shows are the box's.
  void KeepScores(WebScores& table);

  // From the page.
  void KeyChanged(int code, bool down);
  void Queue(Command command) { commands.push_back(command); }
  // The pointer (a mouse, a finger) over the field, at the field's pixel
  // column `fieldX`: in play it leads the bar, moved by the keys it holds
  // for it; a press on the title is an Enter.
  void PointerMoved(int fieldX);
  void PointerPressed();
  // Reads the page's gamepads once: as a frame's wait begins, and from the
  // page while one of its boxes holds the game's loop. The D-pad and the
  // stick are Left and Right, A or Start Enter, Start the pause in play, as
  // the desktop's mapping says (input/pad.h); on the page's menus, boxes,
  // settings panel and help the page carries out what the pad asks
  // (web/page/pad.js).
  void ReadPads();

  // Runs a handler of the game as the window does: the game's error ends
  // the program after a box that names it. False when the program ends.
  bool Run(void (Game::*handler)());
  // The top of the page's event loop before and after the game's loop:
  // waits for the next animation frame and handles what came meanwhile.
  // False once the program has ended.
  bool RunEvents();
  // Ends the program with a box naming `what`, as the window's error does.
  void Fail(std::string_view what);
  bool Ended() const { return ended; }

  // Runs `job` between two frames in its turn among the page's commands, as
  // a menu command: it ends a pause first. None runs while a replay plays.
  void QueueJob(std::function<void()> job);
  // Leaves the game on the screen for another (a replay opened, or the title
  // after a replay): its loop ends as at the program's end, but the page
  // goes on. Also after a replay refused as it plays, whose refusal this
  // keeps.
  void Leave();
  bool Left() const { return left; }
  const std::optional<records::ReplayError>& Refusal() const { return refusal; }

  // The pictures presented so far.
  std::uint64_t Presents() const { return presents; }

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
  struct Timer {
    int interval = 0;  // ms; 0: stopped
    double due = 0;    // the page's clock, ms
  };
  // Handles the ticks that are due and the queued commands, in the order
  // the page gave them.
  void HandleEvents();
  // Puts the screen's pixels within `rect` on the page's canvas.
  void Put(const Damage::Rect& rect);
  void End();
  // Holds the game between two frames while paused: commands still come,
  // and a menu command ends the pause.
  void HoldWhilePaused();
  void SetPaused(bool on);

  Raster sprites;
  Canvas canvas;
  ScreenImage screen;
  std::vector<std::uint8_t> rgba;  // the screen as the page's canvas takes it
  // In play and not paused: the pointer leads the bar.
  bool PointerPlays() const;

  KeyLatch keys;
  PointerSteer steer;
  PadMapping pad;
  unsigned padBefore = 0;  // the buttons of the previous reading
  bool padHeld[kGameKeys] = {};
  bool titleShown = true;
  bool panelShown = false;
  FramePacer pacer;
  Timer timers[2];
  std::deque<Command> commands;
  Game* served = nullptr;
  std::function<void(void (Game::*)())> through;
  bool paused = false;
  bool replaying = false;
  WebScores* scores = nullptr;
  bool ended = false;
  bool left = false;
  std::deque<std::function<void()>> jobs;
  std::optional<records::ReplayError> refusal;
  std::uint64_t presents = 0;
};

}  // namespace korrandel::web
