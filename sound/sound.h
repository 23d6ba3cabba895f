// Sound: the game's sounds, one for each thing that happens in play. The
// names are what the player hears them for; SoundBank makes them and Mixer
// plays them. Standard C++ only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korrandel {

enum class Sound : std::uint8_t {
  Bar,           // the ball off the bar: a round low knock
  Wall,          // off a side wall: a short light tick
  Top,           // off the top: a tick a step above the wall's
  BrickHit,      // a two-hit brick's first hit: a dull knock, the brick stays
  BrickRemoved,  // a brick went: a bright two-note chime
  Miss,          // the ball was lost: a falling phrase
  StageChange,   // a stage was cleared: a rising arpeggio
  Win,           // the last stage was cleared: a short fanfare and a held chord
};

inline constexpr std::size_t kSounds = 8;

constexpr std::size_t SoundIndex(Sound sound) {
  return static_cast<std::size_t>(sound);
}

constexpr std::string_view SoundName(Sound sound) {
  switch (sound) {
    case Sound::Bar:
      return "Bar";
    case Sound::Wall:
      return "Wall";
    case Sound::Top:
      return "Top";
    case Sound::BrickHit:
      return "BrickHit";
    case Sound::BrickRemoved:
      return "BrickRemoved";
    case Sound::Miss:
      return "Miss";
    case Sound::StageChange:
      return "StageChange";
    case Sound::Win:
      return "Win";
  }
  return "?";
}

}  // namespace korrandel
