// Form1: the game's one window and the real Platform of the game. It owns the
// Game, the canvas it draws on with the sprite sheet, the screen image, the
// run-ahead, the controls, the menu and the two timers, and forwards the
// window's events to the game's handlers. The window's own features keep
// their state themselves: the settings panel (window/settings_panel.h), the
// wait between frames (window/frame_wait.h), the input devices that feed the
// game's keys (window/keyboard.h, window/pointer_play.h, window/gamepad.h),
// the pause, the zoom with fullscreen, the sound, the menu's keys, the help
// (window/pause.h, window/zoom.h, window/game_sound.h, window/menu_keys.h,
// window/help.h), the score table (window/score_board.h), the menu of the
// stage sets (window/sets_menu.h) and the replay of one of the table's rows
// watched again (window/replay_viewer.h); Form1 only builds them and hands
// them its events.
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "desktop/pictures.h"
#include "field/field.h"
#include "game/game.h"
#include "game/platform.h"
#include "game/stage_set.h"
#include "input/key_latch.h"
#include "screen/canvas.h"
#include "screen/raster.h"
#include "screen/run_ahead.h"
#include "window/frame_wait.h"
#include "window/game_tape.h"
#include "window/input_device.h"
#include "game/play_listeners.h"
#include "window/replay_viewer.h"
#include "window/zoom.h"

class QAction;
class QLabel;
class QTimer;

namespace korrandel {

class BoardSender;
class FieldView;
class GameSound;
class Help;
class Pause;
class ScoreBoard;
class SetsMenu;
class SettingsPanel;

class Form1 : public QMainWindow, public Platform {
  Q_OBJECT

 public:
  // Pixels below the menu bar: the field, which the title picture covers.
  static constexpr int kClientWidth = kFieldWidth;
  static constexpr int kClientHeight = kFieldHeight;

  struct Options {
    // Each frame's picture is the next frame's, played ahead on a copy
    // (window/run_ahead.h); off, the real frame's own.
    bool runAhead = true;
    // The game's sounds (window/game_sound.h); off with --no-sound, when no
    // audio output is opened.
    bool sound = true;
    // The gamepads (window/gamepad.h); off with --no-pad, when SDL's game
    // controllers are not started.
    bool pad = true;
    // The pointer plays the bar over the field and starts a game from the
    // title (window/pointer_play.h); off, only the keys do.
    bool pointer = true;
    // Each game kept as a replay, or a replay played (window/game_tape.h).
    GameTape::Options tape{};
    // The stage set the game begins on, as the command line chose it; by
    // default the maps of the working folder. A replay played begins on its
    // own first set instead.
    StageSet maps{};
  };

  // Builds the window with its controls and runs the game's Form_Load; the
  // window is not shown yet.
  Form1(const Pictures& pictures, Options options, QWidget* parent = nullptr);
  ~Form1() override;

  // The platform operations of the game.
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

  Game& TheGame() { return game; }
  const Raster& BackingImage() const { return canvas.Image(); }
  // The picture the screen shows: the backing image as presented, or the
  // run-ahead's picture of the next frame.
  const Raster& ScreenPicture() const { return shown.Pixels(); }
  // True once the program is ending: by "exit", after the last clear, after
  // an error, or as the window closes while a box of the game, the name
  // question or the score table is up. No handler of the game runs any more.
  bool Ending() const { return ending; }
  // The exit code the program ends with: 0, or 1 after an error.
  int ExitCode() const { return exitCode; }
  int FramesPresented() const { return framesPresented; }
  // How many pictures were shown between two frames, for a key, the pointer
  // or a pad that changed the bar's next move (RunAhead::PresentAgain).
  int PicturesAtOnce() const { return picturesAtOnce; }
  // How many of the game's handlers are running now, nested in one another
  // (the game loop runs inside a tick of Timer1, the others inside it).
  int HandlersRunning() const { return handlersRunning; }

  // The window's own features, outside the game: the zoom with fullscreen
  // (window/zoom.h) and the pause (window/pause.h).
  void SetZoom(int zoom) { windowZoom->SetZoom(zoom); }
  int Zoom() const { return windowZoom->Zoom(); }
  void SetFullScreen(bool on) { windowZoom->SetFullScreen(on); }
  bool FullScreen() const { return windowZoom->FullScreen(); }
  // True while the game in play is paused.
  bool Paused() const;
  // The window's sound: its output, if any, and the mute.
  GameSound& Sound() { return *sound; }
  // Chooses "start" on メニュー `stage` times, as the player would: each
  // start goes one stage on, so the game plays that stage's map from its
  // first frame (--stage N).
  void StartAtStage(int stage);
  // The score table: where the replay of each game that enters it is kept.
  ScoreBoard& Scores() { return *scores; }
  // The games kept as replays, or the replay played.
  GameTape& Replays() { return *tape; }

 signals:
  // Each frame, once the backing image is on screen.
  void framePresented();
  // The program must end now with `exitCode`; the window is closed already.
  void programEnded(int exitCode);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls(const Pictures& pictures);
  void BuildPause();
  void BuildMenu();
  void BuildSound(bool on);
  void BuildScores();
  // The menu of the stage sets (window/sets_menu.h).
  void BuildSets();
  // The input devices, each of which feeds the key latch, and the help.
  void BuildInputs(const Options& options);
  // A game is in play, as the game says, and no message box of the game is
  // up. Only then does anything pause.
  bool InPlay() const;
  // Paints again the parts of the field the last present changed.
  void RepaintShown();
  // Between two frames of play: when the next frame's polls would answer
  // otherwise than the picture on screen was played with, the run-ahead
  // plays it again and the picture shows the bar's new move at once.
  void PresentNewKeysAtOnce();
  // The one way from Qt into the game: runs the handler, and when it fails,
  // shows the error and ends the program with exit code 1.
  void Dispatch(void (Game::*handler)());
  // Runs the handler for Dispatch or for the replay played.
  void Run(void (Game::*handler)());
  // The set chosen on the menu 面: the game's maps from its next read on.
  void ChooseSet(StageSet set);
  void Fail(const QString& what);
  void End(int code);
  // The window closed: the dialogs of the window still up close with it.
  void CloseDialogs();
  bool Open() const { return open && !ending; }

  Raster sprites;                  // the sprite sheet, the source of BlitSprite
  Canvas canvas;                   // the persistent backing image all drawing goes onto
  ScreenImage shown;               // what the field shows: the screen image
  std::unique_ptr<GameTape> tape;  // before the game, which plays on it
  Game game;
  std::optional<RunAhead> runAhead;  // none when it is off
  // Enter, Left and Right as the game polls them, fed by every input device.
  KeyLatch keys;

  FieldView* field = nullptr;
  QLabel* Picture2 = nullptr;      // the title picture, over the field
  SettingsPanel* panel = nullptr;  // Frame1 and its controls, on Picture2
  QTimer* Timer1 = nullptr;        // the frame timer: the game loop runs in its tick
  QTimer* Timer2 = nullptr;        // the title's timer: it looks for Enter
  QAction* ゲーム開始 = nullptr;   // "start" on メニュー
  QAction* 設定変更 = nullptr;     // "option" on メニュー: the settings panel
  QAction* 終了 = nullptr;         // "exit" on メニュー
  Pause* pause = nullptr;
  GameSound* sound = nullptr;
  ScoreBoard* scores = nullptr;
  BoardSender* board = nullptr;  // none while a replay plays
  SetsMenu* sets = nullptr;      // 面: the stage set to play
  PlayListeners listeners;       // the game's one listener: the sound, then the scores
  Help* help = nullptr;
  ZoomedControls zoomed;
  // Plays a row of the score table again; none while a replay plays.
  std::optional<ReplayViewer> viewer;

  bool open = true;
  bool ending = false;
  bool ended = false;  // End has run
  int exitCode = 0;
  int framesPresented = 0;
  int picturesAtOnce = 0;
  int handlersRunning = 0;
  // The keyboard, the pads when they play, the pointer when it plays. Gone
  // before the game, which the pointer asks, and after the wait, which reads
  // them.
  InputDevices inputs;
  FrameWait frameWait;
  // Last, so that it goes first and gives the application its font at ×1
  // back while the rest of the window is still whole.
  std::unique_ptr<WindowZoom> windowZoom;
};

}  // namespace korrandel
