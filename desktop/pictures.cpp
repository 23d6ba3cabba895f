/*
 * Loads each picture from its resource path and gathers the paths that fail into one text,
 * separated by commas. A failure stops nothing: that picture stays null and the rest still load.
 */
#include "desktop/pictures.h"

#include "assets/pictures.h"

namespace korrandel {

namespace {

QImage Load(const QString& path, QString* missing) {
  QImage image(path);
  if (image.isNull()) {
    if (!missing->isEmpty()) {
      missing->append(QStringLiteral(", "));
    }
    missing->append(path);
  }
  return image;
}

}  // namespace

Pictures BuiltInPictures(QString* missing) {
  // Load only appends, so an earlier call's text must go first.
  missing->clear();
  Pictures pictures;
  pictures.sprites = Load(QString::fromLatin1(kSpriteSheetResource), missing);
  pictures.title = Load(QString::fromLatin1(kTitlePictureResource), missing);
  pictures.score = Load(QString::fromLatin1(kScoreLabelResource), missing);
  pictures.icon = Load(QString::fromLatin1(kIconResource), missing);
  return pictures;
}

}  // namespace korrandel
