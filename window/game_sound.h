// GameSound: the window's sound. It opens the audio output (sound/audio_out.h)
// unless the player asked for none, is the game's listener and plays what
// the game reports in play, and keeps quiet whenever there is nothing to
// hear: at the title, paused, minimised, without the focus, or muted with M.
// Quiet for a moment, the output rests, so that the program sleeps at the
// title and while paused as it does without sound; behind a modal box (the
// game's messages, the name asked, the score table) the sounds play out
// first, and the output opens again once the box has gone. The mute and the
// volume are the player's, kept in the settings file.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "game/play_listener.h"
#include "sound/audio_out.h"
#include "sound/play_sounds.h"

namespace korrandel {

class GameSound final : public QObject, public PlayListener {
  Q_OBJECT

 public:
  // Settings file keys: [sound] muted (true or false), volume (0 to 100).
  static constexpr int kDefaultVolume = 100;

  // `on` false (--no-sound): no output is opened and M does nothing.
  // `mayPlay` says whether the game is where sound belongs: in play, not
  // paused, the window neither minimised nor without the focus.
  GameSound(bool on, std::function<bool()> mayPlay, QObject* parent);
  ~GameSound() override;
  GameSound(const GameSound&) = delete;
  GameSound& operator=(const GameSound&) = delete;

  // The output, or nullptr when there is none (--no-sound, no device).
  const AudioOut* Output() const { return out.get(); }
  bool Muted() const { return muted; }
  // M: mutes or unmutes, and keeps it in the settings file.
  void ToggleMute();
  // Something `mayPlay` looks at may have changed: the sound follows.
  // Returns whether there is sound to hear now.
  bool Update();

  // What happens in play; sounds only while something is to be heard.
  void Happened(const PlayReport& report) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Audible() const;
  // A modal box of the window is up.
  bool BoxUp() const;
  // Rests the output a moment after its sounds have played out.
  void RestBehindBox();
  void RestIfQuiet();

  std::function<bool()> mayPlay;
  std::unique_ptr<AudioOut> out;
  std::unique_ptr<PlaySounds> sounds;
  QTimer rest;  // after going quiet, rests the output
  bool muted = false;
};

}  // namespace korrandel
