/*
 * Turns the program's arguments into either an exit code or the options a game starts with. One
 * function declares the options, both Qt's and the program's own, and a parser reads the arguments
 * against them. The results then pass through fixed steps: usage errors, help and version, the
 * choice of the maps' folder, the map check and the replay check. A step that answers returns its
 * exit code at once, so the order decides which of several options wins. The start options are
 * filled in only after all of these have let the arguments through, and the folder chosen on the
 * way serves the checks and the game alike.
 */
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
#include <utility>
#include <vector>

#include "desktop/stage_sets.h"
#include "field/field.h"
#include "records/replay.h"
#include "records/replay_platform.h"
#include "window/game_tape.h"
#include "window/language.h"
#include "window/zoom.h"

namespace korrandel {

namespace {

// Kept apart from 1, which --check-maps and --verify return for maps or a replay that fail, so
// that a script can tell a mistyped option from a bad file.
constexpr int kExitUsage = 2;  // the command line itself is wrong

// Qt's own options, which the application object of the game takes
// (QGuiApplication's, with those of its X11 platform, and QApplication's):
// accepted here, and listed by --help-all only, as Qt programs do.
struct QtOption {
  // Without its dash: QCommandLineOption refuses a name that begins with one.
  const char* name;
  const char* valueName;  // nullptr: the option takes no value
  const char* description;
};
// Whether an entry has a valueName decides how the words after it are read. Were "style" listed
// with nullptr, the Fusion of `-style Fusion` would be left over as a positional argument and
// taken for FOLDER.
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

// The names the options are declared under and later asked for. The parser treats a name it was
// never told of as not set, with only a warning, so both places share the constant.
constexpr const char* kCheckMaps = "check-maps";
constexpr const char* kMaps = "maps";
constexpr const char* kSet = "set";
constexpr const char* kHelpAll = "help-all";
constexpr const char* kZoom = "zoom";
constexpr const char* kStage = "stage";
// The upper bound of --stage, also printed in its help and its error. HoldsAMap counts the maps
// with a 3 of its own, which a change here does not reach.
constexpr int kLastStage = 3;
constexpr const char* kNoRunAhead = "no-run-ahead";
constexpr const char* kNoSound = "no-sound";
constexpr const char* kNoPad = "no-pad";
constexpr const char* kNoPointer = "no-pointer";
constexpr const char* kLang = "lang";

// The languages --lang takes, for the help and its error: "en, ja".
QString LanguageList() {
  // The same list that the check of --lang tests against, so the help and the error name just the
  // languages that are accepted.
  return Languages().join(QStringLiteral(", "));
}

constexpr const char* kReplay = "replay";
constexpr const char* kVerify = "verify";

// Writes UTF-8 whatever the locale, and flushes at once so that lines on standard output and
// standard error appear in the order they were printed.
void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
  std::fflush(stream);
}

// The program's options and Qt's, the latter in the help or not.
void AddOptions(QCommandLineParser& parser, bool qtOptionsShown) {
  parser.setApplicationDescription(QStringLiteral(
      "A small brick-breaking game. Started without options it opens its window and plays\n"
      "the stage maps men1.map, men2.map and men3.map of the current folder, or the game's\n"
      "own when the current folder holds none of them; FOLDER, --maps or --set play others\n"
      "from any folder."));
  // Qt's options are words after a single dash, as -platform.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Declares --help and, with it, --help-all, which is why the latter is not among the options
  // added below.
  parser.addHelpOption();
  parser.addVersionOption();
  // A flag without a value: the folder in `--check-maps FOLDER` is the positional argument, so the
  // two may stand in either order.
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kCheckMaps),
      QStringLiteral(
          "Read the three stage maps from FOLDER (the --maps folder, or if none is "
          "given the folder the game would play) as the game does, print what each holds or "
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
  // The parser keeps the value as text and knows nothing of the range; AnswerCommandLine tests it
  // after parsing.
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kZoom),
      QStringLiteral("Show the whole window N times as large, N from %1 to %2; Ctrl+Plus and "
                     "Ctrl+Minus change it while the game runs.")
          .arg(kMinZoom)
          .arg(kMaxZoom),
      QStringLiteral("N")));
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kStage),
      QCoreApplication::translate("CommandLine",
                                  "Start a game at once at stage N, 1 to %1, as choosing "
                                  "\"start\" N times on the menu does: each start goes one "
                                  "stage on.")
          .arg(kLastStage),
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
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kLang),
      QStringLiteral("Show the window's texts in LANGUAGE: %1. Without it the setting lang= "
                     "under [window] in ~/.config/korrandel/korrandel.conf chooses, else the "
                     "locale: Japanese shows the game's own texts, any other English.")
          .arg(LanguageList()),
      QStringLiteral("LANGUAGE")));
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kReplay),
      QCoreApplication::translate("CommandLine",
                                  "Play the game kept in the replay FILE again in the window: P "
                                  "pauses, F plays it four times faster, Escape leaves. The last "
                                  "20 games are kept in the replays folder of the game's data "
                                  "folder (~/.local/share/korrandel/replays). The stage sets it "
                                  "was played on are found from any folder: by their names, in "
                                  "the folders it names, among the maps given to play and the "
                                  "game's own, each by its maps."),
      QStringLiteral("FILE")));
  parser.addOption(QCommandLineOption(
      QString::fromLatin1(kVerify),
      QCoreApplication::translate("CommandLine",
                                  "Play the replay FILE without a window, on the stage sets it "
                                  "was played on, found as for --replay, print its points and "
                                  "frames, and exit: 0 when it played as it was made, 1 "
                                  "otherwise, saying why."),
      QStringLiteral("FILE")));
  // The plain QCoreApplication leaves these words in the arguments, so parse() would report them
  // as unknown options if they were not declared. Their values are not read here.
  for (const QtOption& qt : kQtOptions) {
    // An empty value name makes the option a flag, so that the parser does not take the next word
    // as its value.
    QCommandLineOption option(
        QString::fromLatin1(qt.name), QString::fromLatin1(qt.description),
        qt.valueName != nullptr ? QString::fromLatin1(qt.valueName) : QString());
    // A hidden option is still parsed like the others; only the help text leaves it out.
    if (!qtOptionsShown) {
      option.setFlags(QCommandLineOption::HiddenFromHelp);
    }
    parser.addOption(option);
  }
  // This only describes FOLDER in the help. The parser sets no limit on positional arguments, so
  // AnswerCommandLine counts them itself.
  parser.addPositionalArgument(
      QStringLiteral("FOLDER"),
      QStringLiteral("The folder of the stage maps to play, as --maps FOLDER, or with "
                     "--check-maps to check."),
      QStringLiteral("[FOLDER]"));
}

// Whether `folder` holds any of the three stage maps.
bool HoldsAMap(const std::filesystem::path& folder) {
  for (std::int16_t stage = 1; stage <= 3; ++stage) {
    // With an error code exists() does not throw: a folder that cannot be read gives false and
    // counts as holding no map.
    std::error_code error;
    if (std::filesystem::exists(folder / StageMapFileName(stage), error)) {
      return true;
    }
  }
  return false;
}

// The maps the game plays when none are given: those of the working folder
// when it holds any of the three; else the game's own (the installed ones,
// or those of the sources for the game run where it was built) when they
// are there, which a line on standard error then says, `doing` them
// ("playing", "checking"); else the working folder, where the game meets
// the missing map. `doing` empty: nothing is said.
std::filesystem::path MapsWhenNoneGiven(const QString& doing) {
  std::error_code noFolder;
  const std::filesystem::path here = std::filesystem::current_path(noFolder);
  const std::filesystem::path shipped = ShippedMapsFolder();
  // One map is enough to settle on the current folder. If it holds men2.map alone it is returned,
  // and the shipped folder is not brought in for the other two. When the current folder cannot be
  // determined, `here` is an empty path and is returned as such.
  if (noFolder || shipped.empty() || HoldsAMap(here) || !HoldsAMap(shipped)) {
    return here;
  }
  if (doing.isEmpty()) {
    return shipped;
  }
  const QString which = InstalledMapsFolder().empty() ? QStringLiteral("the maps of its sources")
                                                      : QStringLiteral("the installed maps");
  // On standard error, so that standard output carries nothing but the report of --check-maps. The
  // single arg() call fills all four places in one pass, so a "%1" in a folder's name is printed
  // as it is.
  Print(stderr, QStringLiteral("korrandel: no stage maps in %1; %2 %3 in %4\n")
                    .arg(QString::fromStdString(here.string()), doing, which,
                         QString::fromStdString(shipped.string())));
  return shipped;
}

// --verify: the replay played on its sets, wherever the game finds them.
int Verify(const QString& file, const StageSet& maps) {
  try {
    // A ReplayError thrown by any of these steps goes to the handler below, so the points are
    // printed only once reading, finding the sets and playing have all succeeded.
    const records::Replay replay = records::ReadReplayFile(file.toStdString());
    // Finding the sets needs only the replay's info, so a set that cannot be had is met before any
    // frame is played.
    const std::vector<StageSet> sets = records::CheckPlayable(replay.info, ReplaySetFolders(maps));
    const records::Verified played = records::VerifyReplay(replay, sets);
    QString said = QCoreApplication::translate("CommandLine", "points %1, frames %2")
                       .arg(played.points)
                       .arg(static_cast<qulonglong>(played.frames));
    // A game that ended in its own error has still been replayed to that end: the error joins the
    // line and the exit code stays 0.
    if (!played.error.empty()) {
      said += QCoreApplication::translate("CommandLine", " (the game ended in its error: %1)")
                  .arg(QString::fromStdString(played.error));
    }
    Print(stdout, said + QLatin1Char('\n'));
    return 0;
  } catch (const records::ReplayError& error) {
    // Only ReplayError is turned into an exit code; any other exception leaves this function.
    Print(stderr, QStringLiteral("korrandel: %1\n").arg(TranslatedText(error)));
    return 1;
  }
}

}  // namespace

// Qt allows one application object at a time, and the one made here lives until the return. The
// caller must therefore create the game's own only after this call, from the same argc and argv.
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
  // parse() only records what it finds, where process() would print and end the program itself on
  // an error or --help. That leaves the exit codes and the further checks to the code below.
  bool understood = parser.parse(arguments);
  QString error = parser.errorText();
  const QStringList folders = parser.positionalArguments();
  // This check and those after it run only while nothing is wrong yet, so the first error found is
  // the one shown. For `a b c` the message names c.
  if (understood && folders.size() > 1) {
    understood = false;
    error = QStringLiteral("Unexpected argument '%1'.").arg(folders.last());
  }
  // Counts the kinds of choice, not the words: `--set NAME FOLDER` makes 2 and is refused, while
  // --maps given twice makes 1, and value() then yields the last one.
  const int mapsWays = (folders.isEmpty() ? 0 : 1) +
                       (parser.isSet(QString::fromLatin1(kMaps)) ? 1 : 0) +
                       (parser.isSet(QString::fromLatin1(kSet)) ? 1 : 0);
  if (understood && mapsWays > 1) {
    understood = false;
    error = QStringLiteral("Give the maps to play once: FOLDER, --maps FOLDER or --set NAME.");
  }
  // Stays empty when --zoom is absent, which lets the game tell no request from a request for any
  // particular size.
  std::optional<int> zoomAsked;
  if (understood && parser.isSet(zoomOption)) {
    bool number = false;
    // For "2x", "1.5" or a number too large for an int, toInt clears `number` and returns 0.
    // Testing the flag as well as the range means the result does not hang on whether 0 lies in
    // the range.
    const int asked = parser.value(zoomOption).toInt(&number);
    if (number && asked >= kMinZoom && asked <= kMaxZoom) {
      zoomAsked = asked;
    } else {
      understood = false;
      // The player's text goes in last, so that a "%1" typed there is not taken for a place still
      // to be filled.
      error = QStringLiteral("--zoom takes a whole number from %1 to %2, not '%3'.")
                  .arg(kMinZoom)
                  .arg(kMaxZoom)
                  .arg(parser.value(zoomOption));
    }
  }
  std::optional<int> stageAsked;
  const QString stageOption = QString::fromLatin1(kStage);
  if (understood && parser.isSet(stageOption)) {
    bool number = false;
    const int asked = parser.value(stageOption).toInt(&number);
    // `--stage 3` passes, while `--stage 4` ends in "--stage takes a whole number from 1 to 3, not
    // '4'."
    if (number && asked >= 1 && asked <= kLastStage) {
      stageAsked = asked;
    } else {
      understood = false;
      error = QStringLiteral("--stage takes a whole number from 1 to %1, not '%2'.")
                  .arg(kLastStage)
                  .arg(parser.value(stageOption));
    }
  }
  const QString langOption = QString::fromLatin1(kLang);
  // The match is exact and minds case, so "JA" is refused where "ja" is accepted.
  if (understood && parser.isSet(langOption) && !Languages().contains(parser.value(langOption))) {
    understood = false;
    error = QStringLiteral("--lang takes one of %1, not '%2'.")
                .arg(LanguageList(), parser.value(langOption));
  }
  // Stands before the help, so `--help --zoom x` reports the bad zoom, with the help text after it
  // on standard error, and returns 2 instead of 0.
  if (!understood) {
    Print(stderr, QStringLiteral("korrandel: %1\n\n%2").arg(error, parser.helpText()));
    return kExitUsage;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    Print(stdout, parser.helpText());
    return 0;
  }
  if (parser.isSet(QString::fromLatin1(kHelpAll))) {
    // Whether an option is hidden is settled as it is added, so the full help needs a second
    // parser. This one is never given any arguments.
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
  // The folder of the maps: FOLDER, the --maps one or the set's.
  const bool checking = parser.isSet(QString::fromLatin1(kCheckMaps));
  const bool setGiven = parser.isSet(QString::fromLatin1(kSet));
  const bool mapsGiven = setGiven || parser.isSet(QString::fromLatin1(kMaps)) || !folders.isEmpty();
  const QString setName = parser.value(QString::fromLatin1(kSet));
  // At most one of the three was given, so the order only finds which. With none given, value()
  // returns an empty string and mapsGiven is false.
  const QString maps = setGiven            ? StageSetFolder(setName)
                       : folders.isEmpty() ? parser.value(QString::fromLatin1(kMaps))
                                           : folders.first();
  // An unknown set is a usage error even with --check-maps, since there is no folder to check.
  if (setGiven && maps.isEmpty()) {
    Print(stderr, QStringLiteral("korrandel: --set: no set '%1' in %2\n")
                      .arg(setName, StageSetPlaces().join(QStringLiteral(" or "))));
    return kExitUsage;
  }
  // A folder to check that is not there is what the check reports.
  if (mapsGiven && !(checking && !folders.isEmpty()) && !QFileInfo(maps).isDir()) {
    // `--check-maps --maps FOLDER` with no such folder ends here with 2, while `--check-maps
    // FOLDER` goes on to the check.
    Print(stderr, (folders.isEmpty() ? QStringLiteral("korrandel: --maps: '%1' is not a folder\n")
                                     : QStringLiteral("korrandel: '%1' is not a folder\n"))
                      .arg(maps));
    return kExitUsage;
  }
  if (checking) {
    // No folder: the one the game would play.
    const std::filesystem::path folder = mapsGiven ? std::filesystem::path(maps.toStdString())
                                                   : MapsWhenNoneGiven(QStringLiteral("checking"));
    // The report goes to standard output whether the maps are good or bad; the exit code tells the
    // two apart.
    const MapCheckResult check = CheckMaps(folder);
    Print(stdout, QString::fromStdString(check.report));
    return check.allClear ? 0 : 1;
  }

  // The set the game plays, told to the game; its folder whole, so that
  // the replays name it wherever they are played.
  StageSet played;
  if (mapsGiven) {
    // Only --set gives a name; a set chosen by its folder keeps an empty one.
    played.name = setGiven ? setName.toStdString() : std::string();
    // Made absolute against the current folder, then tidied as text: from /games/a, "../maps/"
    // becomes "/games/maps". cleanPath does not resolve symbolic links.
    played.folder = QDir::cleanPath(QFileInfo(maps).absoluteFilePath()).toStdString();
  } else {
    // A replay verified names its own sets: the maps are only one more
    // place to look for them, not worth a word.
    played.folder = MapsWhenNoneGiven(
        parser.isSet(QString::fromLatin1(kVerify)) ? QString() : QStringLiteral("playing"));
  }
  // Comes after the map check and before `start` is filled in: --check-maps wins over --verify,
  // and --verify over --replay.
  if (parser.isSet(QString::fromLatin1(kVerify))) {
    return Verify(parser.value(QString::fromLatin1(kVerify)), played);
  }
  // Nothing has been written to `start` before this point, so a caller that gets an exit code
  // finds it unchanged. Without a `start` the arguments are still checked in full.
  if (start != nullptr) {
    if (parser.isSet(QString::fromLatin1(kReplay))) {
      // Whether the file exists is not tested here.
      start->replay =
          QFileInfo(parser.value(QString::fromLatin1(kReplay))).absoluteFilePath().toStdString();
    }
    start->zoom = zoomAsked;
    start->stage = stageAsked;
    start->runAhead = !parser.isSet(QString::fromLatin1(kNoRunAhead));
    start->sound = !parser.isSet(QString::fromLatin1(kNoSound));
    start->pad = !parser.isSet(QString::fromLatin1(kNoPad));
    start->pointer = !parser.isSet(QString::fromLatin1(kNoPointer));
    // Empty when --lang was not given; any other value has passed the check against Languages()
    // above.
    start->language = parser.value(langOption).toStdString();
    start->maps = std::move(played);
  }
  return std::nullopt;
}

}  // namespace korrandel
