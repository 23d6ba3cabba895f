/*
 * Turns a game report into at most one mixer request: Happened looks the kind up in SoundFor and
 * passes a sound on when there is one.
 */
#include "sound/play_sounds.h"

namespace korrandel {

std::optional<Sound> PlaySounds::SoundFor(PlayReport::What what) {
  using What = PlayReport::What;
  switch (what) {
    case What::Start:
      return std::nullopt;
    case What::BarBounce:
      return Sound::Bar;
    case What::WallBounce:
      return Sound::Wall;
    case What::TopBounce:
      return Sound::Top;
    case What::BrickHit:
      return Sound::BrickHit;
    case What::BrickRemoved:
      return Sound::BrickRemoved;
    case What::Miss:
      return Sound::Miss;
    case What::StageCleared:
      return Sound::StageChange;
    case What::Win:
      return Sound::Win;
  }
  // Reached when the value matches no case above; such a report stays silent, as a start does.
  return std::nullopt;
}

void PlaySounds::Happened(const PlayReport& report) {
  if (const std::optional<Sound> sound = SoundFor(report.what)) {
    // A full request ring drops the sound: a sound missed beats a wait here.
    output.Trigger(*sound);
  }
}

}  // namespace korrandel
