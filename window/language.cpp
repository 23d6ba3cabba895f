#include "window/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTranslator>
#include <array>
#include <string>

namespace korrandel {

namespace {

// Where lrelease's files are built into the program, and their names:
// korrandel_en.qm, korrandel_ja.qm.
const QString kFolder = QStringLiteral(":/i18n");
const QString kName = QStringLiteral("korrandel");
const QString kEnglish = QStringLiteral("en");

// Every text the game shows through ShowMessage, as it passes it: the
// messages and their titles.
constexpr const char* kGameContext = "korrandel::Game";
constexpr std::array kGameTexts{
    QT_TRANSLATE_NOOP("korrandel::Game", "確認"),
    QT_TRANSLATE_NOOP("korrandel::Game", "Game Over"),
    QT_TRANSLATE_NOOP("korrandel::Game", "２面"),
    QT_TRANSLATE_NOOP("korrandel::Game", "３面"),
    QT_TRANSLATE_NOOP("korrandel::Game", "クリア"),
    QT_TRANSLATE_NOOP("korrandel::Game", "Korrandel"),
};

bool Offers(const QString& language) {
  return Languages().contains(language);
}

}  // namespace

QStringList Languages() {
  QStringList languages;
  const QString prefix = kName + QLatin1Char('_');
  for (const QString& file :
       QDir(kFolder).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name)) {
    languages.append(file.mid(prefix.size(), file.size() - prefix.size() - 3));
  }
  return languages;
}

QLocale ChosenLocale(const QString& asked, const QString& setting, const QLocale& system) {
  for (const QString& named : {asked, setting}) {
    if (Offers(named)) {
      return QLocale(named);
    }
  }
  return system;
}

std::unique_ptr<QTranslator> TranslatorFor(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, kName, QStringLiteral("_"), kFolder)) {
    // Failing too, as only in a program built without its translations, it
    // leaves every text as the game's own.
    static_cast<void>(translator->load(kName + QLatin1Char('_') + kEnglish, kFolder));
  }
  return translator;
}

QLocale::Language ShowLanguage(const QLocale& locale) {
  static QPointer<QTranslator> shown;
  if (shown) {
    QCoreApplication::removeTranslator(shown);
    delete shown;
  }
  shown = TranslatorFor(locale).release();
  shown->setParent(QCoreApplication::instance());
  QCoreApplication::installTranslator(shown);
  // Without a translation the window shows the game's own texts.
  return shown->isEmpty() ? QLocale::Japanese : QLocale(shown->language()).language();
}

QString GameText(std::string_view text) {
  for (const char* known : kGameTexts) {
    if (text == known) {
      return QCoreApplication::translate(kGameContext, known);
    }
  }
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace korrandel
