// What the sound tests share: every sound, and readable case names for them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "sound/sound.h"

namespace korrandel {

inline constexpr std::array<Sound, kSounds> kEverySound = {
    Sound::Bar,          Sound::Wall, Sound::Top,         Sound::BrickHit,
    Sound::BrickRemoved, Sound::Miss, Sound::StageChange, Sound::Win,
};

struct SoundCaseName {
  std::string operator()(const ::testing::TestParamInfo<Sound>& info) const {
    return std::string(SoundName(info.param));
  }
};

}  // namespace korrandel
