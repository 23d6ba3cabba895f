// The resource paths of the built-in pictures; the pictures themselves are
// compiled in from the files beside this one (see CMakeLists.txt).
#include "assets/pictures.h"

namespace korrandel {

const char kSpriteSheetResource[] = ":/korrandel/sprites.png";
const char kTitlePictureResource[] = ":/korrandel/title.png";
const char kScoreLabelResource[] = ":/korrandel/score.png";
const char kIconResource[] = ":/korrandel/icon.png";
const char* const kIconLauncherResources[3] = {
    ":/korrandel/icon-64.png",
    ":/korrandel/icon-128.png",
    ":/korrandel/icon-256.png",
};

}  // namespace korrandel
