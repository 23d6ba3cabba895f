#include "window/run_korrandel.h"

#include <QApplication>
#include <QMessageBox>

#include "window/form1.h"
#include "window/pictures.h"

namespace korrandel {

void ChooseQtSettings() {
  // Read by the xcb plugin when it connects; any value turns MIT-SHM off.
  qputenv("QT_XCB_NO_MITSHM", "1");
}

int RunKorrandel(int& argc, char* argv[], const std::function<void(Form1&)>& whenShown) {
  ChooseQtSettings();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korrandel"));
  // The installed launcher's name, by which a desktop matches the window to
  // its launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.korrandel.Korrandel"));

  QString missing;
  const Pictures pictures = BuiltInPictures(&missing);
  if (!missing.isEmpty()) {
    QMessageBox::critical(nullptr, QStringLiteral("Korrandel"),
                          QStringLiteral("Built-in pictures are missing: %1").arg(missing));
    return 1;
  }
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(pictures.icon)));

  Form1 form(pictures);
  QObject::connect(&form, &Form1::programEnded, &app,
                   [](int exitCode) { QCoreApplication::exit(exitCode); });
  if (form.Ending()) {
    return form.ExitCode();
  }
  form.show();
  if (whenShown) {
    whenShown(form);
  }
  const int exitCode = QApplication::exec();
  return form.Ending() ? form.ExitCode() : exitCode;
}

}  // namespace korrandel
