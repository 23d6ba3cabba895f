#include "editor/editor_start.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "desktop/language_choice.h"

namespace korrandel::editor {

namespace {

// The editor's translations built in: korrandel-editor_en.qm,
// korrandel-editor_ja.qm.
const QString kName = QStringLiteral("korrandel-editor");
QCommandLineOption LangOption() {
  return QCommandLineOption(
      QStringLiteral("lang"),
      QCoreApplication::translate(
          "korrandel::editor::CommandLine",
          "Show the editor's texts in LANGUAGE: %1. Without it the setting lang= under "
          "[window] in ~/.config/korrandel/korrandel.conf chooses, as it does for the game, "
          "else the locale: Japanese shows Japanese texts, any other English.")
          .arg(LanguagesOf(kName).join(QStringLiteral(", "))),
      QStringLiteral("LANGUAGE"));
}

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
  std::fflush(stream);
}

}  // namespace

QLocale::Language ShowEditorLanguage(const QLocale& locale) {
  // Qt's own texts (the file dialogs' buttons, the help's headings) come
  // in the same language with it.
  return ShowLanguageOf(kName, locale, QLocale::English);
}

EditorStart StartEditor(const QStringList& arguments) {
  // The language first, so that the help is read in it: only --lang is
  // looked at here, the rest of the command line below.
  QCommandLineParser language;
  const QCommandLineOption langOption = LangOption();
  language.addOption(langOption);
  static_cast<void>(language.parse(arguments));
  const QString asked = language.value(langOption);
  ShowEditorLanguage(ChooseLocale(kName, asked, LanguageSetting(), QLocale::system()));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QCoreApplication::translate("korrandel::editor::CommandLine",
                                  "Draw the stages of a Korrandel set and see at once "
                                  "whether people can win them."));
  parser.addHelpOption();
  parser.addOption(LangOption());
  parser.addPositionalArgument(QStringLiteral("folder"),
                               QCoreApplication::translate("korrandel::editor::CommandLine",
                                                           "The set's folder of map files."),
                               QStringLiteral("[folder]"));
  // Prints the help, or what is wrong with the command line, and ends the
  // program there.
  parser.process(arguments);
  EditorStart start;
  if (parser.isSet(langOption) && !LanguagesOf(kName).contains(asked)) {
    Print(stderr, QCoreApplication::translate("korrandel::editor::CommandLine",
                                              "--lang takes one of %1, not '%2'.")
                          .arg(LanguagesOf(kName).join(QStringLiteral(", ")), asked) +
                      QLatin1Char('\n'));
    start.exitCode = 1;
    return start;
  }
  if (!parser.positionalArguments().isEmpty()) {
    start.folder = QFileInfo(parser.positionalArguments().front()).absoluteFilePath();
  }
  return start;
}

}  // namespace korrandel::editor
