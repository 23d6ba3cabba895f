#include "window/run_korrandel.h"

#include <QApplication>
#include <QMessageBox>

#include "window/command_line.h"
#include "window/form1.h"
#include "window/pictures.h"
#include "window/standard_error.h"
#include "window/window_watch.h"

namespace korrandel {

void ChooseQtSettings() {
  // Read by the xcb plugin when it connects; any value turns MIT-SHM off.
  qputenv("QT_XCB_NO_MITSHM", "1");
}

int RunKorrandel(int& argc, char* argv[], const std::function<void(Form1&)>& whenShown) {
  if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) {
    return *answered;
  }
  ChooseQtSettings();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korrandel"));
  // The installed launcher's name, by which a desktop matches the window to
  // its launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(KORRANDEL_APP_ID));

  QString missing;
  const Pictures pictures = BuiltInPictures(&missing);
  if (!missing.isEmpty()) {
    const QString message = QStringLiteral("Built-in pictures are missing: %1").arg(missing);
    PrintFatalMessage(message);
    QMessageBox::critical(nullptr, QStringLiteral("Korrandel"), message);
    return 1;
  }
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(pictures.icon)));

  Form1 form(pictures);
  form.TheGame().SetInstalledMapsFolder(InstalledMapsFolder().string());
  QObject::connect(&form, &Form1::programEnded, &app,
                   [](int exitCode) { QCoreApplication::exit(exitCode); });
  if (form.Ending()) {
    return form.ExitCode();
  }
  // A window destroyed by another program ends the program as closing does.
  WindowWatch watch(form);
  app.installNativeEventFilter(&watch);
  form.show();
  if (whenShown) {
    whenShown(form);
  }
  const int exitCode = QApplication::exec();
  return form.Ending() ? form.ExitCode() : exitCode;
}

}  // namespace korrandel
