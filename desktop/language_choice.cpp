#include "desktop/language_choice.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "desktop/settings_file.h"

namespace korrandel {

namespace {

// Where lrelease's files are built into the programs.
const QString kFolder = QStringLiteral(":/i18n");
const QString kEnglish = QStringLiteral("en");

// Qt's own texts, the standard buttons' ("Cancel", "Close") and its dialogs',
// in `language`, in place of those installed before: a window in Japanese
// is Japanese to its last button. They come from Qt's translations where the
// system keeps them (Debian's qt6-translations-l10n); without them Qt's own
// English stays.
void ShowQtTextsIn(QLocale::Language language) {
  static QPointer<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  installed = new QTranslator(QCoreApplication::instance());
  if (installed->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(installed);
  }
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
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  installed = TranslatorOf(name, locale).release();
  installed->setParent(QCoreApplication::instance());
  QCoreApplication::installTranslator(installed);
  const QLocale::Language language =
      installed->isEmpty() ? source : QLocale(installed->language()).language();
  ShowQtTextsIn(language);
  return language;
}

QString LanguageSetting() {
  return SettingsFile().value(QStringLiteral("window/lang")).toString();
}

}  // namespace korrandel
