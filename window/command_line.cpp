#include "window/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "field/field.h"
#include "window/stage_sets.h"
#include "window/zoom.h"

namespace korrandel {

namespace {

constexpr int kExitUsage = 2;  // the command line itself is wrong

// Qt's own options, which the application object of the game takes
// (QGuiApplication's, with those of its X11 platform, and QApplication's):
// accepted here, and listed by --help-all only, as Qt programs do.
struct QtOption {
  const char* name;
  const char* valueName;  // nullptr: the option takes no value
  const char* description;
};
constexpr std::array kQtOptions = {
    QtOption{"platform", "platformName[:options]",
             "QPA plugin. See QGuiApplication documentation for available options for each "
             "plugin."},
    QtOption{"platformpluginpath", "path", "Path to the platform plugins."},
    QtOption{"platformtheme", "theme", "Platform theme."},
    QtOption{"plugin", "plugin", "Additional plugins to load, can be specified multiple times."},
    QtOption{"qwindowgeometry", "geometry",
             "Window geometry for the main window, using the X11-syntax, like 100x100+50+50."},
    QtOption{"qwindowicon", "icon", "Default window icon."},
    QtOption{"qwindowtitle", "title", "Title of the first window."},
    QtOption{"reverse", nullptr,
             "Sets the application's layout direction to Qt::RightToLeft (debugging helper)."},
    QtOption{"session", "session", "Restores the application from an earlier session."},
    QtOption{"display", "display", "Display name, overrides $DISPLAY."},
    QtOption{"name", "name", "Instance name according to ICCCM 4.1.2.5."},
    QtOption{"nograb", nullptr, "Disable mouse grabbing (useful in debuggers)."},
    QtOption{"dograb", nullptr, "Force mouse grabbing (even when running in a debugger)."},
    QtOption{"visual", "id", "ID of the X11 Visual to use."},
    QtOption{"geometry", "geometry", "Alias for --qwindowgeometry."},
    QtOption{"icon", "icon", "Alias for --qwindowicon."},
    QtOption{"title", "title", "Alias for --qwindowtitle."},
    QtOption{"style", "style", "The widget style: Fusion, or another that Qt has a plugin for."},
    QtOption{"stylesheet", "file", "The style sheet of the application, from the file."},
    QtOption{"widgetcount", nullptr,
             "Prints at the end how many widgets were left undestroyed and how many existed at "
             "most."},
};

constexpr const char* kCheckMaps = "check-maps";
constexpr const char* kMaps = "maps";
constexpr const char* kSet = "set";
constexpr const char* kHelpAll = "help-all";
constexpr const char* kZoom = "zoom";
constexpr const char* kNoRunAhead = "no-run-ahead";
constexpr const char* kNoSound = "no-sound";
constexpr const char* kNoPad = "no-pad";
constexpr const char* kNoPointer = "no-pointer";

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
  std::fflush(stream);
}

// The program's options and Qt's, the latter in the help or not.
void AddOptions(QCommandLineParser& parser, bool qtOptionsShown) {
  parser.setApplicationDescription(QStringLiteral(
      "A small brick-breaking game. Started without options it opens its window and plays\n"
      "the stage maps men1.map, men2.map and men3.map of the current folder, or those of\n"
      "the installed game when the current folder holds none of them."));
  // Qt's options are words after a single dash, as -platform.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kCheckMaps),
      QStringLiteral("Read the three stage maps from FOLDER (the --maps folder or the current "
                     "folder if none is given) as the game does, print what each holds or "
                     "what is wrong with it and warn of bricks that play badly, and exit: 0 "
                     "when all three load with enough bricks to clear, 1 otherwise. Opens no "
                     "window.")));
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kMaps),
      QStringLiteral("Play the stage maps of FOLDER instead of those of the current folder."),
      QStringLiteral("FOLDER")));
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kSet),
      QStringLiteral("Play the stage set NAME: the maps in ~/.local/share/korrandel/sets/NAME "
                     "(where the stage editor saves), else the installed game's set NAME."),
      QStringLiteral("NAME")));
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kZoom),
      QStringLiteral("Show the whole window N times as large, N from %1 to %2; Ctrl+Plus and "
                     "Ctrl+Minus change it while the game runs.")
          .arg(kMinZoom)
          .arg(kMaxZoom),
      QStringLiteral("N")));
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kNoRunAhead),
      QStringLiteral("Show each frame as the game draws it, one frame after the keys it reads, "
                     "rather than the next frame played ahead on a copy. The game plays the "
                     "same either way. The setting run-ahead=false under [window] in "
                     "~/.config/korrandel/korrandel.conf does the same.")));
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kNoSound),
      QStringLiteral("Play without sound this time: no audio output is opened. M mutes and "
                     "unmutes otherwise, and the game remembers it.")));
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kNoPad),
      QStringLiteral("Play without gamepads this time: SDL's game controllers are not started "
                     "and only the keyboard plays.")));
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kNoPointer),
      QStringLiteral("Play with the keys alone: the pointer neither moves the bar nor starts a "
                     "game. The setting pointer=false under [input] in "
                     "~/.config/korrandel/korrandel.conf does the same.")));
  for (const QtOption& qt : kQtOptions) {
    QCommandLineOption option(
        QString::fromLatin1(qt.name), QString::fromLatin1(qt.description),
        qt.valueName != nullptr ? QString::fromLatin1(qt.valueName) : QString());
    if (!qtOptionsShown) {
      option.setFlags(QCommandLineOption::HiddenFromHelp);
    }
    parser.addOption(option);
  }
  parser.addPositionalArgument(QStringLiteral("FOLDER"),
                               QStringLiteral("With --check-maps: the folder of the maps."),
                               QStringLiteral("[FOLDER]"));
}

// Whether `folder` holds any of the three stage maps.
bool HoldsAMap(const std::filesystem::path& folder) {
  for (std::int16_t stage = 1; stage <= 3; ++stage) {
    std::error_code error;
    if (std::filesystem::exists(folder / StageMapFileName(stage), error)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::filesystem::path InstalledMapsFolder() {
  const QFileInfo folder(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral(KORRANDEL_MAPS_FROM_BINARY)));
  return folder.isDir() ? std::filesystem::path(folder.canonicalFilePath().toStdString())
                        : std::filesystem::path();
}

std::optional<int> AnswerCommandLine(int& argc, char* argv[], StartOptions* start) {
  // No display is opened for the options; the game's window gets its own
  // application afterwards, which takes Qt's options.
  const QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("korrandel"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KORRANDEL_VERSION));

  QCommandLineParser parser;
  AddOptions(parser, false);
  const QString zoomOption = QString::fromLatin1(kZoom);
  const QStringList arguments = QCoreApplication::arguments();
  bool understood = parser.parse(arguments);
  QString error = parser.errorText();
  const QStringList folders = parser.positionalArguments();
  if (understood && !folders.isEmpty() &&
      !(parser.isSet(QString::fromLatin1(kCheckMaps)) && folders.size() == 1)) {
    understood = false;
    error = QStringLiteral("Unexpected argument '%1'.").arg(folders.last());
  }
  std::optional<int> zoomAsked;
  if (understood && parser.isSet(zoomOption)) {
    bool number = false;
    const int asked = parser.value(zoomOption).toInt(&number);
    if (number && asked >= kMinZoom && asked <= kMaxZoom) {
      zoomAsked = asked;
    } else {
      understood = false;
      error = QStringLiteral("--zoom takes a whole number from %1 to %2, not '%3'.")
                  .arg(kMinZoom)
                  .arg(kMaxZoom)
                  .arg(parser.value(zoomOption));
    }
  }
  if (!understood) {
    Print(stderr, QStringLiteral("korrandel: %1\n\n%2").arg(error, parser.helpText()));
    return kExitUsage;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    Print(stdout, parser.helpText());
    return 0;
  }
  if (parser.isSet(QString::fromLatin1(kHelpAll))) {
    QCommandLineParser all;
    AddOptions(all, true);
    Print(stdout, all.helpText());
    return 0;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    Print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                QCoreApplication::applicationVersion()));
    return 0;
  }
  const bool setGiven = parser.isSet(QString::fromLatin1(kSet));
  const bool mapsGiven = setGiven || parser.isSet(QString::fromLatin1(kMaps));
  const QString maps = setGiven ? StageSetFolder(parser.value(QString::fromLatin1(kSet)))
                                : parser.value(QString::fromLatin1(kMaps));
  if (setGiven && maps.isEmpty()) {
    Print(stderr, QStringLiteral("korrandel: --set: no set '%1' in %2\n")
                      .arg(parser.value(QString::fromLatin1(kSet)), UserStageSetsFolder()));
    return kExitUsage;
  }
  if (mapsGiven && !QFileInfo(maps).isDir()) {
    Print(stderr, QStringLiteral("korrandel: --maps: '%1' is not a folder\n").arg(maps));
    return kExitUsage;
  }
  if (parser.isSet(QString::fromLatin1(kCheckMaps))) {
    // No folder: the --maps one, else the current one, as the game reads it.
    const QString folder = !folders.isEmpty() ? folders.first() : maps;
    const MapCheckResult check = CheckMaps(std::filesystem::path(folder.toStdString()));
    Print(stdout, QString::fromStdString(check.report));
    return check.allClear ? 0 : 1;
  }

  if (start != nullptr) {
    start->zoom = zoomAsked;
    start->runAhead = !parser.isSet(QString::fromLatin1(kNoRunAhead));
    start->sound = !parser.isSet(QString::fromLatin1(kNoSound));
    start->pad = !parser.isSet(QString::fromLatin1(kNoPad));
    start->pointer = !parser.isSet(QString::fromLatin1(kNoPointer));
  }
  // The game reads its maps from the working folder: make it the one whose
  // maps it plays.
  if (mapsGiven) {
    if (!QDir::setCurrent(maps)) {
      Print(stderr, QStringLiteral("korrandel: --maps: cannot enter '%1'\n").arg(maps));
      return kExitUsage;
    }
    return std::nullopt;
  }
  std::error_code noFolder;
  const std::filesystem::path here = std::filesystem::current_path(noFolder);
  const std::filesystem::path installed = InstalledMapsFolder();
  if (!noFolder && !installed.empty() && !HoldsAMap(here) && HoldsAMap(installed) &&
      QDir::setCurrent(QString::fromStdString(installed.string()))) {
    Print(stderr, QStringLiteral("korrandel: no stage maps in %1; playing the installed maps in "
                                 "%2\n")
                      .arg(QString::fromStdString(here.string()),
                           QString::fromStdString(installed.string())));
  }
  return std::nullopt;
}

}  // namespace korrandel
