#include "desktop/language_choice.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <memory>

#include "desktop/settings_file.h"

namespace korrandel {

namespace {

// Where lrelease's files are built into the programs.
const QString kFolder = QStringLiteral(":/i18n");
const QString kEnglish = QStringLiteral("en");

// Puts `next` in the place of the translator `installed` held before, so
// that the application has one of each kind at a time; none when `next` is
// null.
void Replace(QPointer<QTranslator>& installed, std::unique_ptr<QTranslator> next) {
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  installed = next.release();
  if (installed) {
    installed->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
  }
}

// Qt's own texts, the standard buttons' ("Cancel", "Close") and its dialogs',
// in `language`: a window in Japanese is Japanese to its last button. They
// come from Qt's translations where the system keeps them (Debian's
// qt6-translations-l10n); without them Qt's own English stays.
void ShowQtTextsIn(QLocale::Language language) {
  static QPointer<QTranslator> installed;
  auto qt = std::make_unique<QTranslator>();
  const bool loaded = qt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  Replace(installed, loaded ? std::move(qt) : nullptr);
}

}  // namespace

QStringList LanguagesOf(const QString& name) {
  QStringList languages;
  const QString prefix = name + QLatin1Char('_');
  for (const QString& file :
       QDir(kFolder).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name)) {
    languages.append(file.mid(prefix.size(), file.size() - prefix.size() - 3));
  }
  return languages;
}

QLocale ChooseLocale(const QString& name, const QString& asked, const QString& setting,
                     const QLocale& system) {
  const QStringList offered = LanguagesOf(name);
  for (const QString& named : {asked, setting}) {
    if (offered.contains(named)) {
      return QLocale(named);
    }
  }
  return system;
}

std::unique_ptr<QTranslator> TranslatorOf(const QString& name, const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, name, QStringLiteral("_"), kFolder)) {
    // Failing too, as only in a program built without its translations, it
    // leaves every text as the code has it.
    static_cast<void>(translator->load(name + QLatin1Char('_') + kEnglish, kFolder));
  }
  return translator;
}

QLocale::Language ShowLanguageOf(const QString& name, const QLocale& locale,
                                 QLocale::Language source) {
  static QHash<QString, QPointer<QTranslator>> shown;
  QPointer<QTranslator>& installed = shown[name];
  Replace(installed, TranslatorOf(name, locale));
  const QLocale::Language language =
      installed->isEmpty() ? source : QLocale(installed->language()).language();
  ShowQtTextsIn(language);
  return language;
}

QString LanguageSetting() {
  return SettingsFile().value(QStringLiteral("window/lang")).toString();
}

}  // namespace korrandel
