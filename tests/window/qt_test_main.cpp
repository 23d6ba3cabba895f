// Runs the window's tests in a QApplication on Qt's offscreen platform, so
// that they need no screen. The window tests close windows at will; that
// must not end the application. The zoom the window keeps between runs goes
// to a scratch settings folder, never the user's own ~/.config, and the score
// table to a scratch data folder, never ~/.local/share. The window's
// sound goes to SDL's silent output, so that it plays as on a machine with a
// sound card, whatever this one has. The window shows the game's own texts,
// in Japanese, as the tests expect them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "window/language.h"

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
    qputenv("SDL_AUDIODRIVER", "dummy");
  }
  const QTemporaryDir settings;
  if (!settings.isValid()) {
    return 1;
  }
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  const QTemporaryDir data;
  if (!data.isValid()) {
    return 1;
  }
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // The game's own texts, whatever the machine's locale.
  korrandel::ShowLanguage(QLocale(QLocale::Japanese));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
