// Pictures: the four built-in pictures the window shows or copies from (the
// sprite sheet, the title picture, the score label and the icon), loaded from
// the program's own Qt resources.
#pragma once

#include <QImage>
#include <QString>

namespace korrandel {

struct Pictures {
  QImage sprites;  // 448 by 90, the source of every BlitSprite
  QImage title;    // 512 by 512, shown by Picture2
  QImage score;    // 62 by 20, shown by Picture1
  QImage icon;     // 32 by 32, the window's icon
};

// The pictures built into the program. `missing` receives the resource path
// of each picture that could not be loaded (empty when all are there).
Pictures BuiltInPictures(QString* missing);

}  // namespace korrandel
