/*
 * Sits between the game and its platform to record games as replays or play one back. The game is
 * built on GamePlatform and then handed over by Watch, which must come before any handler runs.
 * When recording, handlers and platform calls pass through the recorder, and KeepGame saves what
 * it delivers. When replaying, a single-shot timer drives PlayNext, whose handlers go out through
 * the run callback, while the game's platform calls go through the replay platform and then Paced
 * to the window. The replay's starting frame and the F key set the speed.
 */
#include "window/game_tape.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "window/replay_folder.h"

namespace korrandel {

namespace {

// Divides both the frames that wait and the timer delays: a 100 ms tick becomes 25 ms, a 1200 ms
// message box 300 ms.
constexpr int kFaster = 4;
// Between two handlers the tape runs at the top: the title timer's tick.
constexpr int kTickMs = 100;
// How long a message box of the game stays up while a replay plays.
constexpr int kMessageMs = 1200;

}  // namespace

namespace {

// A text of the records in the player's language, filled in with its
// arguments: words of the game's own among them are translated too; names
// and numbers stay as they are.
QString Translated(const char* english, const std::vector<std::string>& arguments,
                   std::optional<QString> first = std::nullopt) {
  // Each arg call fills the lowest-numbered placeholder left, so the arguments must go in order.
  // When given, first stands in for argument 0 and is not looked up again, being translated
  // already.
  QString text = QCoreApplication::translate(records::kTextScope, english);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    text = text.arg(i == 0 && first
                        ? *first
                        : QCoreApplication::translate(records::kTextScope, arguments[i].c_str()));
  }
  return text;
}

}  // namespace

QString TranslatedText(const records::ReplayError& error) {
  // Stays unset when the error lists nothing, and argument 0 is then translated like the others.
  // Otherwise the joined, translated parts take its place.
  std::optional<QString> list;
  if (!error.listed.empty()) {
    QStringList parts;
    for (const records::ReplayPart& part : error.listed) {
      parts.append(Translated(part.text, part.arguments));
    }
    list = parts.join(QCoreApplication::translate(records::kTextScope, records::kListJoin));
  }
  return Translated(error.text, error.arguments, list);
}

// The window as the replay plays on it: four times faster, three frames of
// four only handle the window's events and wait for none; before the
// replay's own game (the games the session played first), no frame waits.
class GameTape::Paced : public Platform {
 public:
  Paced(Platform& to, const GameTape& of) : window(to), tape(of) {}

  void BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h, std::int16_t sx,
                  std::int16_t sy) override {
    window.BlitSprite(dx, dy, w, h, sx, sy);
  }
  void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                Colour colour) override {
    window.DrawLine(x1, y1, x2, y2, colour);
  }
  void RefreshWindow() override { window.RefreshWindow(); }
  bool KeyActive(Key key) override { return window.KeyActive(key); }
  void ShowMessage(std::string_view text, std::string_view title) override {
    window.ShowMessage(text, title);
  }
  std::int16_t PumpEvents() override {
    // While Before holds, the short circuit leaves frames uncounted. After that, in fast play,
    // counts 1, 2 and 3 return without waiting and count 4 goes to the window's own PumpEvents.
    if (tape.Before() || (tape.Fast() && ++frames % kFaster != 0)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      // Here tape.window is the Qt window, not the platform member of the same name. Events just
      // handled may have closed it, so visibility is read after them and 0 is returned once it is
      // hidden.
      return tape.window.isVisible() ? 1 : 0;
    }
    return window.PumpEvents();
  }
  void SetTimerInterval(TimerId timer, std::int16_t ms) override {
    window.SetTimerInterval(timer, ms);
  }
  void SetVisible(ControlId control, bool on) override { window.SetVisible(control, on); }
  std::int16_t ReadSpeedBox(SpeedBox box) override { return window.ReadSpeedBox(box); }
  void EndProgram() override { window.EndProgram(); }

 private:
  Platform& window;
  const GameTape& tape;
  unsigned frames = 0;
};

GameTape::GameTape(QMainWindow& shown, Platform& to, Options asked,
                   std::function<void(records::HandlerOf)> runner,
                   std::function<void(const QString&)> failing)
    : window(shown),
      platform(to),
      options(std::move(asked)),
      run(std::move(runner)),
      fail(std::move(failing)),
      session(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
              QStringLiteral("-%1").arg(QCoreApplication::applicationPid())) {
  // A replay takes precedence over recording, so a replayed game is not recorded again. Paced is
  // made first because the replay platform holds on to it as the platform beneath.
  if (options.replay) {
    paced = std::make_unique<Paced>(platform, *this);
    player = std::make_unique<records::ReplayPlatform>(*options.replay, *paced,
                                                       [this](records::HandlerOf handler) {
                                                         run(handler);
                                                         return true;
                                                       });
    next.setSingleShot(true);
    connect(&next, &QTimer::timeout, this, &GameTape::PlayNext);
    QCoreApplication::instance()->installEventFilter(this);
  } else if (!options.recordTo.isEmpty()) {
    recorder = std::make_unique<records::Recorder>(
        platform, std::filesystem::current_path(),
        [this](const records::Replay& replay, int number) { KeepGame(replay, number); });
  }
}

GameTape::~GameTape() {
  if (player) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
}

Platform& GameTape::GamePlatform() {
  if (player) {
    return *player;
  }
  if (recorder) {
    return *recorder;
  }
  return platform;
}

void GameTape::Watch(Game& watched) {
  game = &watched;
  if (player) {
    player->Watch(watched);
    // The first handler waits for the event loop instead of running inside this call, so the
    // caller can finish its own setup first.
    next.start(0);
  } else if (recorder) {
    recorder->Watch(watched);
  }
}

void GameTape::Run(records::HandlerOf handler) {
  if (recorder) {
    recorder->Run(*game, handler);
  } else {
    (game->*handler)();
  }
}

void GameTape::Showing(QMessageBox& box) {
  if (player) {
    // The box is the timer's context object, so a box destroyed earlier cancels the call. A delay
    // of 0 still lets the box's own event loop start before accept closes it.
    QTimer::singleShot(Before() ? 0
                       : fast   ? kMessageMs / kFaster
                                : kMessageMs,
                       &box, &QMessageBox::accept);
  }
}

bool GameTape::Before() const {
  // With gameFrame 120, frames 0 to 119 are hurried through and frame 120 is the first at normal
  // pace. Without a player this is false.
  return player && player->Frame() < options.replay->info.gameFrame;
}

void GameTape::Finish() {
  if (recorder) {
    recorder->Finish();
  }
}

// The session part is fixed at construction from the UTC time and the process id, so all games of
// one run share it. The number is padded to three digits, 7 giving 007, and longer numbers are not
// cut.
QString GameTape::FileName(int number) const {
  return QStringLiteral("%1-%2%3")
      .arg(session)
      .arg(number, 3, 10, QLatin1Char('0'))
      .arg(QString::fromLatin1(ReplayFolder::kSuffix));
}

QString GameTape::GameFileName() const {
  // Before the first game begins the recorder's count is 0, which is raised to 1, the number used
  // without a recorder too.
  return FileName(recorder ? std::max(1, recorder->GamesBegun()) : 1);
}

QString GameTape::KeepForGood(const QStringList& others) const {
  if (!recorder || options.recordTo.isEmpty()) {
    return {};
  }
  const QString name = GameFileName();
  // The name is returned only if KeepOnly succeeds with it added to a copy of others; an empty
  // string means that nothing was kept.
  return ReplayFolder(options.recordTo).KeepOnly(QStringList(others) << name) ? name : QString();
}

void GameTape::KeepGame(const records::Replay& replay, int number) {
  const QString name = FileName(number);
  // Listeners hear of a game only after Save succeeds, so a name they receive belongs to a saved
  // replay.
  if (ReplayFolder(options.recordTo).Save(name, records::Encode(replay))) {
    emit kept(name);
  }
}

void GameTape::PlayNext() {
  try {
    if (player->RunNext()) {
      // The timer is armed again only after the handler returns. A handler may process events
      // itself, and a repeating timer could then start the next one inside it.
      next.start(Before() ? 0 : fast ? kTickMs / kFaster : kTickMs);
      return;
    }
  } catch (const records::ReplayError& error) {
    // Returning without arming the timer stops the replay here, and playedOut is not emitted.
    fail(TranslatedText(error));
    return;
  }
  if (player->Finished()) {
    window.setWindowTitle(tr("Korrandel: replay played out, %1 points").arg(player->Points()));
    emit playedOut(player->Points());
  }
}

bool GameTape::eventFilter(QObject* watched, QEvent* event) {
  // The keys are the replay's unless a menu or a dialog of the window's own
  // (the score table, its name) has them; the game's message boxes, which
  // close by themselves, leave them to the replay.
  const QWidget* modal = QApplication::activeModalWidget();
  if (event->type() == QEvent::KeyPress && QApplication::activePopupWidget() == nullptr &&
      (modal == nullptr || qobject_cast<const QMessageBox*>(modal) != nullptr)) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Holding F switches the speed once; its repeats go on to the ordinary handling below. A tick
    // already waiting keeps its old delay.
    if (key->key() == Qt::Key_F && !key->isAutoRepeat()) {
      fast = !fast;
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      window.close();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace korrandel
