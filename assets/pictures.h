// Where the built-in pictures are found among the program's Qt resources once
// a target links korrandel_assets; no picture file is read at run time. The
// window loads them by these names, and the asset tests check them.
#pragma once

namespace korrandel {

inline constexpr char kSpriteSheetResource[] = ":/korrandel/sprites.png";  // 448 by 90
inline constexpr char kTitlePictureResource[] = ":/korrandel/title.png";   // 512 by 512
inline constexpr char kScoreLabelResource[] = ":/korrandel/score.png";     // 62 by 20
inline constexpr char kIconResource[] = ":/korrandel/icon.png";            // 32 by 32
// The icon scaled up for a desktop's launcher: 64, 128 and 256 pixels square.
inline constexpr const char* kIconLauncherResources[3] = {
    ":/korrandel/icon-64.png",
    ":/korrandel/icon-128.png",
    ":/korrandel/icon-256.png",
};

}  // namespace korrandel
