#include "window/game_sound.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "desktop/settings_file.h"
#include "window/game_windows.h"
#include "window/letter_keys.h"
#include "window/standard_error.h"

namespace korrandel {

namespace {

const QString kMutedKey = QStringLiteral("sound/muted");
const QString kVolumeKey = QStringLiteral("sound/volume");
// How long the output plays on, quiet, before it rests: well past the
// mixer's fade, and long enough that a pause ended at once takes up the
// sounds where they were, without opening the device again.
constexpr int kRestMs = 200;

}  // namespace

GameSound::GameSound(bool on, std::function<bool()> mayPlayNow, QObject* parent)
    : QObject(parent), mayPlay(std::move(mayPlayNow)) {
  if (!on) {
    return;
  }
  std::string why;
  out = AudioOut::Open(&why);
  if (!out) {
    PrintWarning(QStringLiteral("playing without sound (%1)").arg(QString::fromStdString(why)));
    return;
  }
  sounds = std::make_unique<PlaySounds>(out->Sounds());
  const QSettings settings = SettingsFile();
  muted = settings.value(kMutedKey, false).toBool();
  bool number = false;
  int volume = settings.value(kVolumeKey, kDefaultVolume).toInt(&number);
  // A file edited by hand may hold anything: no number is the default, and
  // a number out of range the nearest volume.
  volume = number ? std::clamp(volume, 0, 100) : kDefaultVolume;
  out->Sounds().SetVolume(static_cast<float>(volume) / 100.0F);

  rest.setSingleShot(true);
  connect(&rest, &QTimer::timeout, this, [this] { RestIfQuiet(); });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { Update(); });
  QCoreApplication::instance()->installEventFilter(this);
  // The window opens on the title: the output rests until a game starts.
  Update();
}

GameSound::~GameSound() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool GameSound::Audible() const {
  return out && !muted && mayPlay();
}

bool GameSound::BoxUp() const {
  // The window it belongs to is its parent; a replay watched from the score
  // table is modal itself, and no box over its own sound.
  const auto* window = qobject_cast<const QWidget*>(parent());
  return window != nullptr ? ModalOver(*window) != nullptr
                           : QApplication::activeModalWidget() != nullptr;
}

void GameSound::RestBehindBox() {
  // Quiet a moment after the last sound has played out, as at the title.
  // A sound that has not started yet is looked at again after that moment.
  const std::optional<std::size_t> left = out->Sounds().FramesLeft();
  const int rate = std::max(out->Got().rate, 1);
  const auto leftMs = static_cast<int>(left.value_or(0) * 1000 / static_cast<std::size_t>(rate));
  rest.start(leftMs + kRestMs);
}

void GameSound::RestIfQuiet() {
  if (!out || out->Resting()) {
    return;
  }
  if (!Audible()) {
    out->Rest();
    return;
  }
  if (BoxUp()) {
    if (out->Sounds().FramesLeft() == 0U) {
      out->Rest();
    } else {
      RestBehindBox();
    }
  }
}

bool GameSound::Update() {
  if (!out) {
    return false;
  }
  if (Audible() && BoxUp()) {
    // Behind a box what plays plays out, and then the output rests: SDL's
    // thread would otherwise wake for every buffer of silence for as long as
    // the box is up. Nothing opens it again until the box has gone.
    if (out->Resting()) {
      return false;
    }
    out->Sounds().SetMuted(false);
    if (!rest.isActive()) {
      RestBehindBox();
    }
    return true;
  }
  if (Audible()) {
    rest.stop();
    std::string why;
    if (!out->Run(&why)) {
      // The device went away while the game rested it: the game plays on
      // silent.
      PrintWarning(
          QStringLiteral("playing on without sound (%1)").arg(QString::fromStdString(why)));
      sounds.reset();
      out.reset();
      return false;
    }
    out->Sounds().SetMuted(false);
    return true;
  }
  out->Sounds().SetMuted(true);
  if (!out->Resting() && !rest.isActive()) {
    rest.start(kRestMs);
  }
  return false;
}

void GameSound::ToggleMute() {
  if (!out) {
    return;
  }
  muted = !muted;
  SettingsFile().setValue(kMutedKey, muted);
  Update();
}

void GameSound::Happened(const PlayReport& report) {
  // Nothing is asked for while quiet: a resting output would start it late.
  if (Update()) {
    sounds->Happened(report);
  }
}

bool GameSound::eventFilter(QObject* watched, QEvent* event) {
  // A modal box (a message, the name asked, the score table) blocks the
  // other windows as it opens and unblocks them as it closes. Another box
  // often opens at once after one closes, before events are handled again:
  // the sound looks once they are, so that the output does not open between
  // two boxes only to rest again behind the next.
  if (event->type() == QEvent::WindowBlocked) {
    Update();
  } else if (event->type() == QEvent::WindowUnblocked) {
    QMetaObject::invokeMethod(this, &GameSound::Update, Qt::QueuedConnection);
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // M is the window's key, except in a box being typed into.
    if (IsLetterKey(*key, Qt::Key_M) &&
        qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr) {
      if (!key->isAutoRepeat()) {
        ToggleMute();
      }
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace korrandel
