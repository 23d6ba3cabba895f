// The editor's start: its language, chosen as the game chooses its own
// (--lang, else lang= under [window] in the game's settings file, else the
// locale; English when none of them has texts), then its command line, read
// with its help in that language.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace korrandel::editor {

// What the command line asks of the editor.
struct EditorStart {
  QString folder;  // the set's folder named on it, absolute; "" for none
  // Set when the command line asks for what the editor cannot do: the
  // program's exit code.
  std::optional<int> exitCode;
};

// Reads `arguments` (the program's name first) and shows the editor's texts
// in the language chosen from now on. The help, or a command line Qt's parser
// cannot read, is printed and ends the program as QCommandLineParser does.
// Needs the application object.
EditorStart StartEditor(const QStringList& arguments);

// Shows the editor's texts in the language of `locale` (English when it has
// none), in place of the language shown before; returns the one it shows.
QLocale::Language ShowEditorLanguage(const QLocale& locale);

}  // namespace korrandel::editor
