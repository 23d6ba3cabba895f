#include "window/form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QRegion>
#include <QTimer>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/data_folder.h"
#include "desktop/stage_sets.h"
#include "window/board_sender.h"
#include "window/field_view.h"
#include "window/game_sound.h"
#include "window/game_windows.h"
#include "window/gamepad.h"
#include "window/help.h"
#include "window/keyboard.h"
#include "window/language.h"
#include "window/menu_keys.h"
#include "window/pause.h"
#include "window/pointer_play.h"
#include "window/replay_band.h"
#include "window/score_board.h"
#include "window/sets_menu.h"
#include "window/settings_panel.h"
#include "window/standard_error.h"

namespace korrandel {

namespace {

// The system's menu colour: the window's background, and the backing image's
// colour until the game draws on it.
Pixel MenuColour() {
  const QColor colour = QApplication::palette("QMenu").color(QPalette::Window);
  return PixelFromRgb(static_cast<std::uint8_t>(colour.red()),
                      static_cast<std::uint8_t>(colour.green()),
                      static_cast<std::uint8_t>(colour.blue()));
}

// A copy of the picture's pixels as a Raster (an empty one for no picture).
Raster RasterFromImage(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  Raster raster(image.width(), image.height(), PixelFromRgb(0, 0, 0));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const Pixel*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      raster.Set(x, y, row[x] | 0xFF000000u);
    }
  }
  return raster;
}

}  // namespace

Form1::Form1(const Pictures& pictures, Options options, QWidget* parent)
    : QMainWindow(parent),
      sprites(RasterFromImage(pictures.sprites)),
      canvas(sprites, kClientWidth, kClientHeight, MenuColour()),
      shown(canvas.Image()),
      tape(std::make_unique<GameTape>(
          *this, *this, std::move(options.tape), [this](void (Game::*handler)()) { Run(handler); },
          [this](const QString& what) { Fail(what); })),
      game(tape->GamePlatform(), tape->FirstSet(options.maps)),
      frameWait(
          inputs, [this] { return Open(); }, [this] { PresentNewKeysAtOnce(); }) {
  if (options.runAhead) {
    runAhead.emplace(canvas);
  }
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(tr("Korrandel"));
  setWindowIcon(QIcon(QPixmap::fromImage(pictures.icon)));
  // A fixed single border: the close button and the system menu, no
  // minimise or maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QPalette background = palette();
  background.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
  setPalette(background);

  if (!tape->Replaying()) {
    viewer.emplace(ReplayViewer::Settings{.pictures = pictures,
                                          .sound = options.sound,
                                          .pad = options.pad,
                                          .maps = options.maps,
                                          .replays = tape->Folder()});
  }
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, [this] { Dispatch(&Game::Timer1_Timer); });
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  connect(Timer2, &QTimer::timeout, this, [this] { Dispatch(&Game::Timer2_Timer); });

  BuildControls(pictures);
  // The pause holds Timer1, so it comes after the timers.
  BuildPause();
  BuildMenu();
  BuildSound(options.sound);
  BuildScores();
  BuildSets();
  // The window is exactly the menu bar above the 512 by 512 client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  windowZoom = std::make_unique<WindowZoom>(*this, *field);
  BuildInputs(options);
  if (tape->Replaying()) {
    new ReplayBand(*field, tape->BandText());
    connect(tape.get(), &GameTape::endShowing, this,
            [this](QMessageBox& box) { windowZoom->ScaleWhole(box); });
  }

  tape->Watch(game);
  Dispatch(&Game::Form_Load);
}

Form1::~Form1() {
  // A game still in play as the program ends is kept as it stands.
  tape->Finish();
}

void Form1::BuildInputs(const Options& options) {
  inputs.push_back(std::make_unique<Keyboard>(keys, *pause, *this));
  // Last of the key watchers, so that it sees the keys first: the key that
  // closes the help reaches neither the game nor the window's other keys.
  help = new Help(*this, *field, *pause);
  // Its menu, the last on the bar, pauses a game in play as メニュー does.
  QMenu* helpMenu = help->AddMenu(*menuBar());
  connect(helpMenu, &QMenu::aboutToShow, pause, &Pause::MenuOpened);
  connect(helpMenu, &QMenu::aboutToHide, pause, &Pause::MenuClosed);
  if (options.pad) {
    std::unique_ptr<Gamepad> gamepad =
        Gamepad::Start(*this, *menuBar()->findChild<QMenu*>(QStringLiteral("メニュー")),
                       panel->Frame(), keys, *pause, *help, [this] { return InPlay(); });
    if (gamepad) {
      // B or Back leaves a replay, as Escape does.
      if (tape->Replaying()) {
        gamepad->LeaveWith([this] { close(); });
      }
      inputs.push_back(std::move(gamepad));
    }
  }
  if (options.pointer) {
    auto pointer =
        std::make_unique<PointerPlay>(*field, keys, game, *pause, [this] { return InPlay(); });
    connect(this, &Form1::framePresented, pointer.get(), &PointerPlay::FramePresented);
    inputs.push_back(std::move(pointer));
  }
}

void Form1::BuildControls(const Pictures& pictures) {
  field = new FieldView(shown.Pixels(), this);
  field->setObjectName(QStringLiteral("Form1Client"));
  setCentralWidget(field);

  // Created bottom to top: the score label, the title picture with the
  // settings panel, the sprite sheet's box.
  auto* Picture1 = new QLabel(field);  // the score label
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setPixmap(QPixmap::fromImage(pictures.score));
  Picture1->setGeometry(0, 0, 62, 20);
  zoomed.AddPicture(Picture1, Picture1->geometry(), pictures.score);

  Picture2 = new QLabel(field);
  Picture2->setObjectName(QStringLiteral("Picture2"));
  Picture2->setPixmap(QPixmap::fromImage(pictures.title));
  Picture2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Picture2->setGeometry(0, 0, kClientWidth, kClientHeight);
  zoomed.AddPicture(Picture2, Picture2->geometry(), pictures.title);

  auto* gazou = new QLabel(field);  // the sprite sheet's box, hidden: the game copies from it
  gazou->setObjectName(QStringLiteral("gazou"));
  gazou->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  gazou->setLineWidth(2);
  gazou->setPixmap(QPixmap::fromImage(pictures.sprites));
  gazou->setGeometry(32, 240, 452, 94);
  zoomed.AddPicture(gazou, gazou->geometry(), pictures.sprites);
  gazou->hide();

  // Picture boxes take the focus like the panel's controls; the tab order
  // runs through the pictures, then the panel.
  for (QLabel* picture : {Picture1, Picture2, gazou}) {
    picture->setFocusPolicy(Qt::TabFocus);
  }
  setTabOrder(Picture1, Picture2);
  setTabOrder(Picture2, gazou);
  panel = new SettingsPanel(*Picture2, *gazou, zoomed, [this] { Dispatch(&Game::Command1_Click); });
  field->OnLayout([this] { zoomed.LayOut(*field); });
}

void Form1::BuildPause() {
  pause = new Pause(*this, *Timer1, [this] { return InPlay(); });
  connect(pause, &Pause::began, this, [this] {
    // Keys held now count as released; none typed while paused counts.
    keys.ReleaseAll();
    field->SetOverlay(DrawPauseBand);
  });
  // The frame as it was: the band was never drawn into the backing image.
  connect(pause, &Pause::ended, this, [this] { field->SetOverlay({}); });
}

void Form1::BuildSound(bool on) {
  // Sound belongs to a game in play, its message boxes too, and only while
  // the player is there to hear it.
  sound = new GameSound(
      on,
      [this] {
        return Open() && game.Phase() == GamePhase::InPlay && !pause->Held() && !isMinimized() &&
               QGuiApplication::applicationState() == Qt::ApplicationActive;
      },
      this);
  listeners.Add(*sound);
  // The replays hear the end of each game, to keep it as its box opens.
  if (PlayListener* replays = tape->Listener()) {
    listeners.Add(*replays);
  }
  game.SetListener(&listeners);
  connect(pause, &Pause::began, sound, &GameSound::Update);
  connect(pause, &Pause::ended, sound, &GameSound::Update);
}

namespace {

// The folder of a row's set when it is the player's own, whose maps go to
// the score board with its games; empty for the game's own maps and sets,
// which the board knows.
QString OwnSetFolder(const std::string& set) {
  if (set.empty()) {
    return {};
  }
  if (set.front() == '/') {
    return QString::fromStdString(set);
  }
  const QString folder = StageSetFolder(QString::fromStdString(set));
  const QString shipped = ShippedStageSetsFolder();
  return !shipped.isEmpty() && QDir(shipped).filePath(QString::fromStdString(set)) == folder
             ? QString()
             : folder;
}

}  // namespace

void Form1::BuildScores() {
  scores = new ScoreBoard(*this, game, ScoreFile(), this);
  // A row's game is watched again over the table; a replay watched offers
  // none of its own.
  if (viewer) {
    scores->SetReplayWatcher([this](const ScoreRow& row, QWidget& table) {
      // The Return that asked for the row, and the keys typed in the
      // replay, were the table's and the replay's own: the title under
      // them starts no game.
      keys.ForgetAll();
      viewer->Watch(row, table, Zoom());
      keys.ForgetAll();
    });
  }
  // A replay watched is no game played: it enters no table.
  if (!tape->Replaying()) {
    listeners.Add(*scores);
  }
  // A game that entered the table goes to the shared score board too, when
  // the player sends there; a replay watched is sent nowhere.
  if (!tape->Replaying()) {
    board = new BoardSender(QDir(DataFolder()).filePath(QStringLiteral("board-queue")), this);
    // The board's word on a game marks its row, found by its replay.
    connect(board, &BoardSender::judged, scores, &ScoreBoard::MarkGame);
  }
  // The game behind each row stays to be watched again.
  scores->SetReplayKeeper([this](const ScoreRow& row, const QStringList& others) {
    const QString kept = tape->KeepForGood(others);
    if (board != nullptr && !kept.isEmpty()) {
      QFile replay(QDir(tape->Folder()).filePath(kept));
      if (replay.open(QIODevice::ReadOnly)) {
        board->Send(QString::fromStdString(row.name), replay.readAll(), kept,
                    OwnSetFolder(row.set));
      }
    }
    return kept.toStdString();
  });
  connect(this, &Form1::framePresented, scores, &ScoreBoard::FramePlayed);
  // The zoom, made after the board, is there before the first of them shows.
  scores->SetDialogFit([this](QDialog& dialog) { windowZoom->ScaleWhole(dialog); });
  // The Return that closes the table is the table's: it starts no game.
  connect(scores, &ScoreBoard::dialogClosed, this, [this] { keys.ForgetAll(); });
  // Its menu, beside メニュー, pauses a game in play as メニュー does; the
  // table chosen in play leaves the game paused, for P to play on.
  QMenu* menu = scores->AddMenu(*menuBar(), [this] { pause->Begin(); });
  if (board != nullptr) {
    menu->addSeparator();
    board->AddMenuItem(*menu);
  }
  connect(menu, &QMenu::aboutToShow, pause, &Pause::MenuOpened);
  connect(menu, &QMenu::aboutToHide, pause, &Pause::MenuClosed);
}

void Form1::BuildSets() {
  // Last on the bar, beside スコア. It pauses a game in play as メニュー does.
  sets = new SetsMenu(
      *menuBar(), game.Maps(), StageSetPlaces, [this] { return game.Maps(); },
      [this](StageSet set) { ChooseSet(std::move(set)); });
  connect(sets->Menu(), &QMenu::aboutToShow, pause, &Pause::MenuOpened);
  connect(sets->Menu(), &QMenu::aboutToHide, pause, &Pause::MenuClosed);
  // A replay played gives the game its own sets.
  sets->Menu()->setEnabled(!tape->Replaying());
}

void Form1::BuildMenu() {
  // Kept inside the window, so that the client area always lies below it.
  menuBar()->setNativeMenuBar(false);
  QMenu* menu = menuBar()->addMenu(tr("メニュー"));
  menu->setObjectName(QStringLiteral("メニュー"));
  // The open menu pauses a game in play; a command ends any pause before it
  // runs, the menu closing only the menu's own.
  connect(menu, &QMenu::aboutToShow, pause, &Pause::MenuOpened);
  connect(menu, &QMenu::aboutToHide, pause, &Pause::MenuClosed);
  // F10 and Alt open it too, through the same signals.
  new MenuKeys(*this, *menuBar(), *menu);
  ゲーム開始 = menu->addAction(tr("start"));
  ゲーム開始->setObjectName(QStringLiteral("ゲーム開始"));
  connect(ゲーム開始, &QAction::triggered, this, [this] {
    pause->End();
    Dispatch(&Game::ゲーム開始_Click);
  });
  設定変更 = menu->addAction(tr("option"));
  設定変更->setObjectName(QStringLiteral("設定変更"));
  connect(設定変更, &QAction::triggered, this, [this] {
    pause->End();
    Dispatch(&Game::設定変更_Click);
  });
  終了 = menu->addAction(tr("exit"));
  終了->setObjectName(QStringLiteral("終了"));
  connect(終了, &QAction::triggered, this, [this] {
    pause->End();
    Dispatch(&Game::終了_Click);
  });
}

void Form1::StartAtStage(int stage) {
  for (int start = 0; start < stage && !ending; ++start) {
    ゲーム開始->trigger();
  }
}

void Form1::Dispatch(void (Game::*handler)()) {
  // A replay gives the game its own handlers.
  if (ending || tape->Replaying()) {
    return;
  }
  Run(handler);
}

void Form1::Run(void (Game::*handler)()) {
  if (ending) {
    return;
  }
  struct Running {
    int& count;
    explicit Running(int& c) : count(c) { ++count; }
    ~Running() { --count; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(handlersRunning);
  try {
    tape->Run(handler);
  } catch (const records::ReplayError& error) {
    Fail(TranslatedText(error));
  } catch (const std::exception& error) {
    // A bad map file, a speed box that is not a number, an overflow. When it
    // happens in a handler nested in the game loop, the loop sees the program
    // ending at its next PumpEvents and stops.
    Fail(QString::fromUtf8(error.what()));
  }
}

void Form1::ChooseSet(StageSet set) {
  // A replay gives the game its own sets; the set played already changes
  // nothing, and a game in play goes on.
  if (ending || tape->Replaying() || set == game.Maps()) {
    return;
  }
  // Kept: a set is chosen over the title, where "option" sends a game in
  // play back, so that no game plays the stages of two sets and each game's
  // start names the set it played. A choice in play does what "option"
  // does first: the title and the settings panel show, the game is reset.
  if (game.Phase() == GamePhase::InPlay) {
    pause->End();
    Dispatch(&Game::設定変更_Click);
    if (ending) {
      return;
    }
  }
  tape->UseStageSet(game, std::move(set));
}

void Form1::Fail(const QString& what) {
  PrintFatalMessage(what);
  ending = true;
  exitCode = 1;
  // Nothing of the game runs while the error is shown.
  Timer1->stop();
  Timer2->stop();
  QMessageBox box(QMessageBox::Critical, tr("Korrandel"), what, QMessageBox::Ok, this);
  windowZoom->ScaleWhole(box);
  box.exec();
  End(exitCode);
}

void Form1::End(int code) {
  // Once only: the last clear's end, after the window was closed with the
  // "クリア" box up, finds the program ended already.
  if (ended) {
    return;
  }
  ended = true;
  ending = true;
  sound->Update();
  exitCode = code;
  Timer1->stop();
  Timer2->stop();
  frameWait.Stop();
  close();
  emit programEnded(code);
}

void Form1::closeEvent(QCloseEvent* event) {
  open = false;
  help->Close();
  pause->End();
  QMainWindow::closeEvent(event);
  CloseDialogs();
}

void Form1::CloseDialogs() {
  // A box of the game, the name question or the score table may be up as
  // the window closes: each waits in an event loop of its own, nested in the
  // handler that opened it (a frame of the game loop, itself in a tick of
  // Timer1). They go with the window, and the program ends as at "exit": no
  // handler of the game runs any more, and each handler that waited on a box
  // finds the window closed as it returns, and unwinds. An error's box ends
  // the program with its own exit code as it closes.
  std::vector<QDialog*> up;
  for (QDialog* dialog : findChildren<QDialog*>()) {
    if (dialog->isVisible()) {
      up.push_back(dialog);
    }
  }
  if (up.empty()) {
    return;
  }
  if (!ending) {
    End(0);
  }
  for (QDialog* dialog : up) {
    dialog->reject();
  }
}

void Form1::changeEvent(QEvent* event) {
  // Releases that happen while another window has the keyboard never reach
  // this one, so no key may stay down once the window loses activation.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    keys.ReleaseAll();
    pause->FocusLost();
  } else if (event->type() == QEvent::ActivationChange) {
    pause->FocusBack();
  }
  if (event->type() == QEvent::WindowStateChange) {
    if (isMinimized()) {
      pause->Begin();
    } else {
      // Fullscreen chosen through the window manager is the game's own.
      windowZoom->Follow(isFullScreen());
    }
  }
  if (sound != nullptr) {
    sound->Update();
  }
  QMainWindow::changeEvent(event);
}

bool Form1::Paused() const {
  return pause->Held();
}

bool Form1::InPlay() const {
  // The game says whether one is in play; a message box of the game holds
  // the frame by itself.
  return Open() && game.Phase() == GamePhase::InPlay && ModalOver(*this) == nullptr;
}

void Form1::BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                       std::int16_t sx, std::int16_t sy) {
  canvas.Blit(dx, dy, w, h, sx, sy);
}

void Form1::DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     Colour colour) {
  canvas.Line(x1, y1, x2, y2, colour);
}

void Form1::RefreshWindow() {
  // The program is ending: the rest of a frame whose box the window's
  // closing closed shows nothing more.
  if (ending) {
    return;
  }
  if (runAhead) {
    runAhead->Present(canvas, game, shown);
  } else {
    canvas.PresentTo(shown);
  }
  RepaintShown();
  ++framesPresented;
  emit framePresented();
}

void Form1::RepaintShown() {
  // Only the pixels that changed on the screen image are painted again; the
  // rest of the window shows them already. Painting the whole field every
  // frame cost the X server a megabyte a frame, and Qt's painting threads a
  // wake-up per thin line.
  QRegion changed;
  for (const Damage::Rect& rect : shown) {
    changed += QRect(rect.x, rect.y, rect.width, rect.height);
  }
  if (!changed.isEmpty()) {
    field->RepaintImage(changed);
  }
}

void Form1::PresentNewKeysAtOnce() {
  // Only a game in play moves the bar, and a pause holds its picture.
  if (!runAhead || !InPlay() || pause->Held()) {
    return;
  }
  RunAhead::KeyAnswers next{};
  for (const Key key : {Key::Enter, Key::Left, Key::Right}) {
    next[KeySlot(key)] = keys.Peek(key);
  }
  if (next != runAhead->Answers() && runAhead->PresentAgain(canvas, game, next, shown)) {
    RepaintShown();
    ++picturesAtOnce;
  }
}

bool Form1::KeyActive(Key key) {
  const bool active = keys.Poll(key);
  if (runAhead) {
    runAhead->NoteKey(key, active);
  }
  return active;
}

void Form1::ShowMessage(std::string_view text, std::string_view title) {
  QMessageBox box(QMessageBox::NoIcon, GameText(title), GameText(text), QMessageBox::Ok, this);
  windowZoom->ScaleWhole(box);
  tape->Showing(box);
  box.exec();
  // After "Game Over" or "クリア", the score table, once the game's own box
  // has closed.
  scores->MessageBoxClosed([this] { return Open(); });
  pause->MessageBoxClosed();
  // The box had the keyboard: a key still held as it closes counts as
  // released, as when the window loses the keyboard, but its press is still
  // reported once. So the Enter that closed the box is no Enter held down.
  keys.ReleaseAll();
}

std::int16_t Form1::PumpEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (!Open()) {
    return 0;
  }
  // A key, the pointer or a pad that changed the bar's next move meanwhile
  // shows it at once (PresentNewKeysAtOnce).
  frameWait.Wait(game.Phase() == GamePhase::Title);
  // A pause holds the game here, between two frames.
  pause->Wait([this] { return Open(); });
  return Open() ? 1 : 0;
}

void Form1::SetTimerInterval(TimerId timer, std::int16_t ms) {
  QTimer* target = timer == TimerId::Timer1 ? Timer1 : Timer2;
  // A reset that follows a box the window's closing closed ticks no more.
  if (ms <= 0 || ending) {
    target->stop();
  } else {
    target->start(ms);
  }
}

void Form1::SetVisible(ControlId control, bool on) {
  if (control == ControlId::Frame1) {
    panel->SetVisible(on);
  } else {
    // Hiding the title picture hides the panel inside it; the panel keeps
    // its own setting for when the picture shows again.
    Picture2->setVisible(on);
    // The title shown or hidden: a game begins or is over.
    if (on) {
      scores->TitleShown();
      tape->TitleShown();
    }
  }
  sound->Update();
}

std::int16_t Form1::ReadSpeedBox(SpeedBox box) {
  return panel->ReadSpeed(box);
}

void Form1::EndProgram() {
  End(0);
}

}  // namespace korrandel
