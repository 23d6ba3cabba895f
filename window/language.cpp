#include "window/language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <array>
#include <optional>
#include <string>

#include "desktop/language_choice.h"

namespace korrandel {

namespace {

// The name of lrelease's files built into the program: korrandel_en.qm,
// korrandel_ja.qm (desktop/language_choice.h).
const QString kName = QStringLiteral("korrandel");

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

// The language ShowLanguage last put on the windows, if it ran.
std::optional<QLocale::Language> shown;

}  // namespace

QStringList Languages() {
  return LanguagesOf(kName);
}

QLocale ChosenLocale(const QString& asked, const QString& setting, const QLocale& system) {
  return ChooseLocale(kName, asked, setting, system);
}

std::unique_ptr<QTranslator> TranslatorFor(const QLocale& locale) {
  return TranslatorOf(kName, locale);
}

QLocale::Language ShowLanguage(const QLocale& locale) {
  // Without a translation the window shows the game's own texts.
  shown = ShowLanguageOf(kName, locale, QLocale::Japanese);
  return *shown;
}

QLocale LocaleShown() {
  const QLocale system;
  return !shown.has_value() || system.language() == *shown ? system : QLocale(*shown);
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
