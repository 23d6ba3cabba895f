#include "window/run_korrandel.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <memory>
#include <utility>

#include "desktop/language_choice.h"
#include "desktop/pictures.h"
#include "desktop/settings_file.h"
#include "desktop/stage_sets.h"
#include "desktop/window_watch.h"
#include "window/command_line.h"
#include "window/data_folder_move.h"
#include "window/display_check.h"
#include "window/fonts.h"
#include "window/form1.h"
#include "window/language.h"
#include "window/replay_folder.h"
#include "window/replay_viewer.h"
#include "window/score_file.h"
#include "window/standard_error.h"
#include "window/zoom.h"

namespace korrandel {

Form1::Options WindowOptions(const StartOptions& start) {
  // The player's settings file, ~/.config/korrandel/korrandel.conf, may turn
  // the run-ahead off (run-ahead=false under [window]) and the pointer's play
  // (pointer=false under [input]); its lang= under [window] chooses the
  // language (window/language.h). The game only reads these; what it writes
  // there is the player's last zoom and fullscreen.
  const QSettings settings = SettingsFile();
  return Form1::Options{
      .runAhead =
          start.runAhead && settings.value(QStringLiteral("window/run-ahead"), true).toBool(),
      .sound = start.sound,
      .pad = start.pad,
      .pointer = start.pointer && settings.value(QStringLiteral("input/pointer"), true).toBool(),
      .maps = start.maps};
}

void ChooseQtSettings() {
  // Read by the xcb plugin when it connects; any value turns MIT-SHM off.
  qputenv("QT_XCB_NO_MITSHM", "1");
  // On a Wayland desktop the window is a native Wayland one; where Qt's
  // Wayland plugin is missing or finds no compositor, Qt tries X11 next
  // (through XWayland) instead of ending the program.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform == "wayland" ||
      (platform.isEmpty() && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))) {
    qputenv("QT_QPA_PLATFORM", "wayland;xcb");
  }
}

std::optional<int> ChooseTape(const StartOptions& start, GameTape::Options& tape) {
  if (start.replay.empty()) {
    // Every game is kept in the player's replays folder.
    tape.recordTo = ReplayFolder::Default();
    return std::nullopt;
  }
  try {
    auto replay = std::make_shared<records::Replay>(records::ReadReplayFile(start.replay));
    tape.sets = records::CheckPlayable(replay->info, ReplaySetFolders(start.maps));
    tape.replay = std::move(replay);
    // Its band names it as the score table does, when a row keeps it. A
    // damaged table met here was set aside: said once, here.
    QString damage;
    const ScoreTable table = ScoreFile().Read(&damage);
    if (!damage.isEmpty()) {
      PrintWarning(damage);
    }
    NameReplay(QString::fromStdString(start.replay), table, ReplayFolder::Default(), tape);
  } catch (const records::ReplayError& error) {
    PrintFatalMessage(TranslatedText(error));
    return 1;
  }
  return std::nullopt;
}

int RunKorrandel(int& argc, char* argv[], const std::function<void(Form1&)>& whenShown) {
  StartOptions start;
  if (const std::optional<int> answered = AnswerCommandLine(argc, argv, &start)) {
    return *answered;
  }
  ChooseQtSettings();
  if (const std::optional<QString> nowhere = NoDisplayMessage(argc, argv)) {
    PrintFatalMessage(*nowhere);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korrandel"));
  // The table and the replays of earlier games, in the data folder of now.
  DataFolderMove::Move();
  // What a save killed halfway left beside the table and the replays.
  ScoreFile().RemoveLeftOvers();
  ReplayFolder().RemoveLeftOvers();
  // The installed launcher's name, by which a desktop matches the window to
  // its launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(KORRANDEL_APP_ID));
  // The language of the window's texts: --lang, else lang= under [window] in
  // the settings file, else the locale.
  const QString setting = LanguageSetting();
  if (!setting.isEmpty() && !Languages().contains(setting)) {
    PrintWarning(QStringLiteral("lang=%1 under [window] in the settings file is none of %2; the "
                                "locale chooses the language")
                     .arg(setting, Languages().join(QStringLiteral(", "))));
  }
  const QLocale::Language language = ShowLanguage(
      ChosenLocale(QString::fromStdString(start.language), setting, QLocale::system()));
  // Built from source on a machine without a Japanese font, the menu, the
  // panel and the messages would be empty boxes in Japanese: the window
  // shows English instead, and says why and what to install, once, here.
  // The window has no line of its own for it: its texts in English are what
  // the player sees of it.
  if (language == QLocale::Japanese && !FontsDraw(WindowJapaneseTexts(), QApplication::font())) {
    ShowLanguage(QLocale(QLocale::English));
    PrintWarning(QCoreApplication::translate(
                     "korrandel::RunKorrandel",
                     "no installed font draws the window's Japanese texts (the menu, the settings "
                     "panel, the messages), so the window shows them in English; install the "
                     "package %1 for Japanese")
                     .arg(QLatin1String(kJapaneseFontPackage)));
  }

  QString missing;
  const Pictures pictures = BuiltInPictures(&missing);
  if (!missing.isEmpty()) {
    const QString message =
        QCoreApplication::translate("korrandel::RunKorrandel", "Built-in pictures are missing: %1")
            .arg(missing);
    PrintFatalMessage(message);
    QMessageBox::critical(
        nullptr, QCoreApplication::translate("korrandel::RunKorrandel", "Korrandel"), message);
    return 1;
  }
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(pictures.icon)));

  Form1::Options options = WindowOptions(start);
  if (const std::optional<int> refused = ChooseTape(start, options.tape)) {
    return *refused;
  }
  if (options.tape.replay) {
    // The picture of the frame the replay plays, not one played ahead.
    options.runAhead = false;
  }
  Form1 form(pictures, std::move(options));
  form.TheGame().SetInstalledMapsFolder(InstalledMapsFolder().string());
  QObject::connect(&form, &Form1::programEnded, &app,
                   [](int exitCode) { QCoreApplication::exit(exitCode); });
  if (form.Ending()) {
    return form.ExitCode();
  }
  // A window destroyed by another program ends the program as closing does.
  WindowWatch watch(form);
  app.installNativeEventFilter(&watch);
  // The zoom asked for, or the player's last, or one that fits the screen.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const ZoomChoice zoom =
      StartZoomChoice(start.zoom, SavedZoomChoice(), form.sizeHint(),
                      screen != nullptr ? screen->availableSize() : form.sizeHint());
  form.SetZoom(zoom.zoom);
  form.SetFullScreen(zoom.fullScreen);
  form.show();
  // Without a window manager nothing gives a new window the keyboard: the
  // game takes it, so that its keys work at once.
  form.activateWindow();
  if (start.stage) {
    form.StartAtStage(*start.stage);
  }
  if (whenShown) {
    whenShown(form);
  }
  const int exitCode = QApplication::exec();
  return form.Ending() ? form.ExitCode() : exitCode;
}

}  // namespace korrandel
