// The language of the window's texts. The game's own texts, in Japanese, are
// the source of every translation (window/translations/korrandel_*.ts, built
// into the program by Qt's lrelease); a Japanese locale shows them as they
// are, any other the English translation. `--lang ja` or `--lang en`, or
// lang=ja or lang=en under [window] in the settings file, choose otherwise.
// The texts of the game itself reach the window through ShowMessage and are
// translated here, keyed by their exact words.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>

class QTranslator;

namespace korrandel {

// The languages the program has texts for, as their names ("en", "ja"):
// one for each translation built into it.
QStringList Languages();

// The locale whose translation the window shows: the one of `asked` (from
// --lang) when it names a language of Languages(), else that of `setting`
// (lang= under [window]) when it does, else `system`.
QLocale ChosenLocale(const QString& asked, const QString& setting, const QLocale& system);

// The translation of the window's texts for `locale`, found by Qt's own
// lookup through the locale's languages; the English one when none of them
// has a translation.
std::unique_ptr<QTranslator> TranslatorFor(const QLocale& locale);

// Puts the texts of `locale` on every window from now on: installs its
// translator in the application, in place of one installed before, and
// returns the language it shows. Needs the application object.
QLocale::Language ShowLanguage(const QLocale& locale);

// The locale of the language shown, for the numbers and dates written amid
// its texts: the system's own when it speaks that language (its territory's
// ways kept), else the language's; the system's before ShowLanguage runs.
QLocale LocaleShown();

// A text of the game (a message or its title, as the game passes it to
// ShowMessage), in the language shown; a text the game never shows comes
// back as it is.
QString GameText(std::string_view text);

}  // namespace korrandel
