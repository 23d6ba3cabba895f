// The sprite sheet as plain pixels, for code that has no Qt (tests, tools):
// the very picture of sprites.png, 448 pixels wide and 90 high, one 0xAARRGGBB
// value a pixel, indexed [y][x]. sprite_sheet.cpp is written by make_pictures.
#pragma once

#include <cstdint>

namespace korrandel {

extern const std::uint32_t (&kSpriteSheetPixels)[90][448];

}  // namespace korrandel
