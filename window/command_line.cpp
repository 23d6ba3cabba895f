#include "window/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <string>

#include "field/field.h"
#include "game/game.h"
#include "game/game_error.h"
#include "game/game_state.h"

namespace korrandel {

namespace {

constexpr int kExitUsage = 2;  // the command line itself is wrong

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
  std::fflush(stream);
}

}  // namespace

int CheckMaps(const std::filesystem::path& folder) {
  bool allClear = true;
  for (std::int16_t stage = 1; stage <= 3; ++stage) {
    const char* name = StageMapFileName(stage);
    // A fresh grid for each map: what it holds, not what an earlier stage left.
    GameState record;
    std::string text;
    try {
      ReadStageMap(record, folder, name, {});
      const BrickCounts counts = CountBricks(record.fieldMap);
      const int needed = StageClearCount(stage);
      text = std::string(name) + ": " + std::to_string(counts.removable) + " bricks to remove (" +
             std::to_string(counts.twoHit) + " of them two-hit), " + std::to_string(counts.solid) +
             " solid; stage " + std::to_string(stage) + " clears at " + std::to_string(needed);
      if (counts.removable < needed) {
        text += ": too few, the stage can never clear";
        allClear = false;
      }
      text += "\n";
      for (const LayoutWarning& warning : CheckLayout(record.fieldMap)) {
        text += DescribeWarning(warning, name) + "\n";
      }
    } catch (const GameError& error) {
      text = std::string(error.what()) + "\n";
      allClear = false;
    }
    Print(stdout, QString::fromStdString(text));
  }
  return allClear ? 0 : 1;
}

std::optional<int> AnswerCommandLine(int& argc, char* argv[], StartOptions* start) {
  // No display is opened for the options; the game's window gets its own
  // application afterwards.
  const QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("korrandel"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KORRANDEL_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "A small brick-breaking game. Started without options it opens its window and reads\n"
      "the stage maps men1.map, men2.map and men3.map from the current folder."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption checkMaps(
      QStringLiteral("check-maps"),
      QStringLiteral("Read the three stage maps from FOLDER (the current folder if none is "
                     "given) as the game does, print what each holds or what is wrong with "
                     "it and warn of bricks that play badly, and exit: 0 when all three load "
                     "with enough bricks to clear, 1 otherwise. Opens no window."));
  parser.addOption(checkMaps);
  const QCommandLineOption noRunAhead(
      QStringLiteral("no-run-ahead"),
      QStringLiteral("Show each frame as the game draws it, one frame after the keys it reads, "
                     "rather than the next frame played ahead on a copy. The game plays the "
                     "same either way. The setting run-ahead=false under [window] in "
                     "~/.config/korrandel/korrandel.conf does the same."));
  parser.addOption(noRunAhead);
  parser.addPositionalArgument(QStringLiteral("FOLDER"),
                               QStringLiteral("With --check-maps: the folder of the maps."),
                               QStringLiteral("[FOLDER]"));

  const QStringList arguments = QCoreApplication::arguments();
  bool understood = parser.parse(arguments);
  QString error = parser.errorText();
  const QStringList folders = parser.positionalArguments();
  if (understood && !folders.isEmpty() && !(parser.isSet(checkMaps) && folders.size() == 1)) {
    understood = false;
    error = QStringLiteral("Unexpected argument '%1'.").arg(folders.last());
  }
  if (!understood) {
    Print(stderr, QStringLiteral("korrandel: %1\n\n%2").arg(error, parser.helpText()));
    return kExitUsage;
  }
  // Qt's --help-all adds its own options to the help; the program takes none.
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    Print(stdout, parser.helpText());
    return 0;
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                QCoreApplication::applicationVersion()));
    return 0;
  }
  if (parser.isSet(checkMaps)) {
    // No folder: the current one, as the game reads it.
    return CheckMaps(folders.isEmpty() ? std::filesystem::path()
                                       : std::filesystem::path(folders.first().toStdString()));
  }
  if (start != nullptr) {
    start->runAhead = !parser.isSet(noRunAhead);
  }
  return std::nullopt;
}

}  // namespace korrandel
