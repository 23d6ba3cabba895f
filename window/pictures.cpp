/*
 * Loads the four built-in pictures from the program's Qt resources and gathers the paths that fail
 * in one string, which stays empty when every picture loads.
 */
#include "window/pictures.h"

namespace korrandel {

namespace {

QImage Load(const QString& path, QString* missing) {
  QImage image(path);
  if (image.isNull()) {
    // A second failure is joined to the first as "a, b".
    if (!missing->isEmpty()) {
      missing->append(QStringLiteral(", "));
    }
    missing->append(path);
  }
  return image;
}

}  // namespace

Pictures BuiltInPictures(QString* missing) {
  missing->clear();
  Pictures pictures;
  pictures.sprites = Load(QStringLiteral(":/korrandel/sprites.png"), missing);
  pictures.title = Load(QStringLiteral(":/korrandel/title.png"), missing);
  pictures.score = Load(QStringLiteral(":/korrandel/score.png"), missing);
  pictures.icon = Load(QStringLiteral(":/korrandel/icon.png"), missing);
  return pictures;
}

}  // namespace korrandel
