// Whether the installed fonts draw the window's Japanese texts (the menu, the
// settings panel, the messages). When they do not, RunKorrandel shows the
// window in English instead of empty boxes and says why at start-up
// (window/language.h); the window's tests check the fonts of the test
// machine.
#pragma once

#include <QFont>
#include <QString>

namespace korrandel {

// Every Japanese text the window shows, in one string.
QString WindowJapaneseTexts();

// True when `font`, with Qt's fallback to the other installed fonts, has a
// glyph for every character of `text`.
bool FontsDraw(const QString& text, const QFont& font);

// The package that gives Debian and Ubuntu a font for the Japanese texts.
constexpr const char* kJapaneseFontPackage = "fonts-ipafont-gothic";

}  // namespace korrandel
