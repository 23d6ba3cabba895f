// The choice of a program's language, shared by the game and the stage
// editor: each has its translations built in under :/i18n by Qt's lrelease,
// as <name>_<language>.qm ("korrandel_ja.qm", "korrandel-editor_ja.qm"), and
// shows the one that `--lang`, else lang= under [window] in the game's
// settings file, else the locale asks for, English when none of them has
// one. Qt alone: nothing of the game.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

namespace korrandel {

// The languages the program `name` has texts for, as their names ("en",
// "ja"): one for each translation built in.
QStringList LanguagesOf(const QString& name);

// The locale whose translation `name` shows: the one of `asked` (from
// --lang) when it names a language of LanguagesOf(name), else that of
// `setting` (lang= under [window]) when it does, else `system`.
QLocale ChooseLocale(const QString& name, const QString& asked, const QString& setting,
                     const QLocale& system);

// The translation of `name`'s texts for `locale`, found by Qt's own lookup
// through the locale's languages; the English one when none of them has a
// translation, an empty one when there is not even that.
std::unique_ptr<QTranslator> TranslatorOf(const QString& name, const QLocale& locale);

// Puts `name`'s texts in the language of `locale` on every window from now
// on: installs its translator in the application, in place of the one of
// `name` installed before, and returns the language it shows (`source`, the
// language of the texts in the code, when there is no translation at all).
// Qt's own texts (the standard buttons, its dialogs) follow that language
// where the system has Qt's translations. Needs the application object.
QLocale::Language ShowLanguageOf(const QString& name, const QLocale& locale,
                                 QLocale::Language source);

// The setting lang= under [window] in the game's settings file, "" without
// one.
QString LanguageSetting();

}  // namespace korrandel
