// Where the built-in pictures are found among the program's Qt resources once
// a target links korrandel_assets; no picture file is read at run time. The
// same paths may be written out as literals, e.g. QImage(":/korrandel/title.png").
#pragma once

namespace korrandel {

extern const char kSpriteSheetResource[];   // ":/korrandel/sprites.png", 448 by 90
extern const char kTitlePictureResource[];  // ":/korrandel/title.png", 512 by 512
extern const char kScoreLabelResource[];    // ":/korrandel/score.png", 62 by 20
extern const char kIconResource[];          // ":/korrandel/icon.png", 32 by 32
// The icon scaled up for a desktop's launcher: 64, 128 and 256 pixels square.
extern const char* const kIconLauncherResources[3];

}  // namespace korrandel
