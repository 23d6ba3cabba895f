// The program: one window, Form1, on Qt's event loop. It ends with exit code 0
// when the window is closed, by "exit" and after the last clear, and with 1
// after an error.
#include <QApplication>
#include <QMessageBox>

#include "window/form1.h"
#include "window/pictures.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korrandel"));
  // The installed launcher's name, by which a desktop matches the window to
  // its launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.korrandel.Korrandel"));

  QString missing;
  const korrandel::Pictures pictures = korrandel::BuiltInPictures(&missing);
  if (!missing.isEmpty()) {
    QMessageBox::critical(nullptr, QStringLiteral("Korrandel"),
                          QStringLiteral("Built-in pictures are missing: %1").arg(missing));
    return 1;
  }
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(pictures.icon)));

  korrandel::Form1 form(pictures);
  QObject::connect(&form, &korrandel::Form1::programEnded, &app,
                   [](int exitCode) { QCoreApplication::exit(exitCode); });
  if (form.Ending()) {
    return form.ExitCode();
  }
  form.show();
  const int exitCode = QApplication::exec();
  return form.Ending() ? form.ExitCode() : exitCode;
}
