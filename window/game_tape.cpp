#include "window/game_tape.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/stage_sets.h"
#include "game/forwarding_platform.h"
#include "window/game_windows.h"
#include "window/language.h"
#include "window/replay_folder.h"

namespace korrandel {

namespace {

constexpr int kFaster = 4;
// Between two handlers the tape runs at the top: the title timer's tick.
constexpr int kTickMs = 100;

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

records::SetFolders ReplaySetFolders(const StageSet& played) {
  return [played, places = StageSetPlaces(),
          shipped = ShippedMapsFolder()](const records::ReplaySet& replayed) {
    std::vector<std::filesystem::path> folders;
    const auto add = [&folders](const std::filesystem::path& folder) {
      const std::filesystem::path normal = folder.lexically_normal();
      if (!folder.empty() && std::find(folders.begin(), folders.end(), normal) == folders.end()) {
        folders.push_back(normal);
      }
    };
    const StageSet& set = replayed.set;
    if (!set.name.empty()) {
      for (const QString& place : places) {
        add(std::filesystem::path(place.toStdString()) / set.name);
      }
    }
    add(set.folder);
    // A replay of format 1 names no folder: the maps given to play, as then.
    std::error_code noFolder;
    add(played.folder.empty() ? std::filesystem::current_path(noFolder) : played.folder);
    add(shipped);
    return folders;
  };
}

// The window as the replay plays on it: four times faster, three frames of
// four only handle the window's events and wait for none; before the
// replay's own game (the games the session played first), no frame waits.
// The game's own end of the program (its win, "exit") waits for the box at
// the replay's end.
class GameTape::Paced : public ForwardingPlatform {
 public:
  Paced(Platform& to, const GameTape& of) : ForwardingPlatform(to), tape(of) {}

  void EndProgram() override {}

  std::int16_t PumpEvents() override {
    if (tape.Before() || (tape.Fast() && ++frames % kFaster != 0)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      return tape.window.isVisible() ? 1 : 0;
    }
    return Next().PumpEvents();
  }

 private:
  const GameTape& tape;
  unsigned frames = 0;
};

// The replay's own game as it ends: its stages cleared and how it ended.
class GameTape::Tally : public PlayListener {
 public:
  void Happened(const PlayReport& report) override {
    tally.Heard(report);
    if (report.what == PlayReport::What::Miss || report.what == PlayReport::What::Win) {
      stage = report.stage;
    }
  }

  GameTally tally;
  std::int16_t stage = 0;  // where the last game ended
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
  if (options.replay) {
    paced = std::make_unique<Paced>(platform, *this);
    player = std::make_unique<records::ReplayPlatform>(*options.replay, options.sets, *paced,
                                                       [this](records::HandlerOf handler) {
                                                         run(handler);
                                                         return true;
                                                       });
    tally = std::make_unique<Tally>();
    next.setSingleShot(true);
    connect(&next, &QTimer::timeout, this, &GameTape::PlayNext);
    QCoreApplication::instance()->installEventFilter(this);
  } else if (!options.recordTo.isEmpty()) {
    recorder = std::make_unique<records::Recorder>(
        platform, [this](const records::Replay& replay, int number) { KeepGame(replay, number); });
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

StageSet GameTape::FirstSet(const StageSet& asked) const {
  return player && !options.sets.empty() ? options.sets.front() : asked;
}

PlayListener* GameTape::Listener() {
  if (tally) {
    return tally.get();
  }
  return recorder.get();
}

void GameTape::TitleShown() {
  if (tally) {
    tally->tally.TitleShown();
  }
}

QString GameTape::BandText() const {
  if (!player) {
    return {};
  }
  // Numbers and the date as the window's language writes them, as the score
  // table does.
  const QLocale locale = LocaleShown();
  QStringList parts{tr("REPLAY")};
  if (!options.player.isEmpty()) {
    parts.append(options.player);
  }
  parts.append(tr("%1 points").arg(locale.toString(options.replay->info.points)));
  if (options.date != 0) {
    parts.append(
        locale.toString(QDateTime::fromSecsSinceEpoch(options.date), QLocale::ShortFormat));
  }
  return parts.join(QStringLiteral("  ·  "));
}

void GameTape::UseStageSet(Game& played, StageSet set) {
  if (player) {
    return;
  }
  if (recorder) {
    recorder->UseStageSet(played, std::move(set));
  } else {
    played.UseStageSet(std::move(set));
  }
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
      next.start(Before() ? 0 : fast ? kTickMs / kFaster : kTickMs);
      return;
    }
  } catch (const records::ReplayError& error) {
    fail(TranslatedText(error));
    return;
  }
  if (player->Finished()) {
    window.setWindowTitle(tr("Korrandel: replay played out, %1 points").arg(player->Points()));
    emit playedOut(player->Points());
    if (window.isVisible()) {
      SayPlayedOut();
    }
  }
  // Played out: the window ends once the box has gone, whether the game
  // ended the program (its win) or not (its miss). Left by the one who
  // watches, it has closed already.
  if (player->Finished()) {
    platform.EndProgram();
  }
}

void GameTape::SayPlayedOut() {
  const QString points = QLocale().toString(player->Points());
  const std::optional<EndedGame> ended = tally->tally.TakeEnded();
  QString text;
  if (ended && ended->won) {
    text = tr("The replay has ended: the game was won with %1 points, all three stages cleared.")
               .arg(points);
  } else if (ended) {
    text = tr("The replay has ended: game over with %1 points in stage %2.")
               .arg(points)
               .arg(tally->stage);
  } else {
    text = tr("The replay has ended with %1 points.").arg(points);
  }
  QMessageBox box(QMessageBox::Information, tr("Replay"), text, QMessageBox::Ok, &window);
  box.setObjectName(QStringLiteral("replayEnded"));
  emit endShowing(box);
  endBox = &box;
  box.exec();
  endBox = nullptr;
}

bool GameTape::eventFilter(QObject* watched, QEvent* event) {
  // The keys are the replay's unless a menu or a dialog of the window's own
  // (the score table, its name) has them; the game's message boxes, which
  // close by themselves, leave them to the replay. The box at its end takes
  // its own keys: Escape closes it as OK does.
  const QWidget* modal = ModalOver(window);
  if (event->type() == QEvent::KeyPress && QApplication::activePopupWidget() == nullptr &&
      (modal == nullptr || qobject_cast<const QMessageBox*>(modal) != nullptr) &&
      (endBox == nullptr || modal != endBox)) {
    const auto* key = static_cast<const QKeyEvent*>(event);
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
