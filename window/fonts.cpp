#include "window/fonts.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace korrandel {

QString WindowJapaneseTexts() {
  return QStringLiteral("設定バー速度玉速度設定終了メニュー確認２面３面クリア");
}

bool FontsDraw(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  qsizetype glyphs = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (const quint32 glyph : run.glyphIndexes()) {
      // Glyph 0 is the empty box a font shows for a character it lacks.
      if (glyph == 0) {
        return false;
      }
      ++glyphs;
    }
  }
  return glyphs >= text.size();
}

}  // namespace korrandel
