// Bad input end to end: every case runs the whole program in a child process
// on Qt's offscreen platform, in a scratch folder with its own maps, played by
// bad_input_player (main()'s own code path with a player at the keyboard).
// Each case either plays; or shows exactly one error message naming the file
// and the problem, writes it to standard error too and ends with exit code 1;
// or, for a speed box, shows one message naming the box and its text, and
// plays once the player has mended the boxes. None may crash, hang or take
// more than a few MB beyond a normal game. Then the command line's options,
// through the real program without a display, and a machine without a font
// for the Japanese texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/child_process.h"
#include "tests/bad_input/scratch_maps.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 30;  // a played game is closed after these
// Memory allowed beyond a normal game. The peak of the same game varies by a
// few MB from machine to machine (thread arenas, fonts touched); what this
// guards against, a map line or a box text read whole, would add 100 MB.
constexpr long kMarginKb = 16 * 1024;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
    fields.push_back(line.substr(from, tab - from));
    from = tab + 1;
  }
  fields.push_back(line.substr(from));
  return fields;
}

// The columns of the table:
//   name       what is wrong
//   arrange    changes to the scratch folder's three good maps
//   bar, ball  what the player types into the speed boxes
//   restarts   how often the player presses Enter again after "Game Over"
//   problem    words the one error message must hold; empty: the game plays
//   barSpeed, ballStep  for a game that plays: the speeds it read
//   ordinaryUser  run as an ordinary user, for whom file permissions count
//   refused    the problem refuses the start: after the message the player
//              types 4 into both boxes, and the game plays
struct BadInputCase {
  const char* name;
  std::function<void(const fs::path&)> arrange;
  const char* bar = "4";
  const char* ball = "4";
  int restarts = 0;
  std::vector<const char*> problem;
  int barSpeed = 4;
  int ballStep = 4;
  bool ordinaryUser = false;
  bool refused = false;
};

// Qt's offscreen platform; SDL's silent audio output, so that the game's
// sound plays as on a machine with a sound card, whatever this one has; a
// home of its own; the sanitizers' reports, if any, with an exit code of
// their own.
std::map<std::string, std::string> ChildSettings(const fs::path& folder) {
  std::map<std::string, std::string> settings{
      {"QT_QPA_PLATFORM", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", folder.string()}};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* given = std::getenv(name);
    settings[name] = std::string(given != nullptr ? given : "") + ":exitcode=86";
  }
  return settings;
}

ChildResult Play(const BadInputCase& c) {
  ScratchFolder folder;
  if (c.arrange) {
    c.arrange(folder.Path());
  }
  ChildOptions options;
  options.folder = folder.Path();
  options.asOrdinaryUser = c.ordinaryUser;
  options.settings = ChildSettings(folder.Path());
  // The game's own texts, which the messages are checked for, whatever this
  // machine's locale.
  return RunChild({KORRANDEL_PLAYER, c.bar, c.ball, std::to_string(kFrames),
                   std::to_string(c.restarts), "--lang", "ja"},
                  options);
}

// The peak memory of a game that must play.
long PeakKilobytes(const BadInputCase& c) {
  const ChildResult run = Play(c);
  EXPECT_EQ(run.exitCode, 0) << Describe(run);
  return run.peakKilobytes;
}

// The peak memory of a normal game, or of one whose start is refused once
// before it plays: a message box brings its dialog and the font of the box's
// name, up to some 8 MB, so a case that shows a message is measured against
// the game that showed one too. Each test runs in a process of its own, and
// plays only the one it needs, once.
long NormalPeakKilobytes(bool withMessage) {
  if (withMessage) {
    static const long peak =
        PeakKilobytes({"refused once", nullptr, "4", "x", 0, {"玉速度"}, 4, 4, false, true});
    return peak;
  }
  static const long peak = PeakKilobytes({"normal game", nullptr, "4", "4", 0, {}, 4, 4, false});
  return peak;
}

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, PlaysOrShowsOneMessageAndEnds) {
  const BadInputCase& c = GetParam();
  if (c.ordinaryUser && geteuid() == 0 && !OrdinaryUserCanRun(KORRANDEL_PLAYER)) {
    GTEST_SKIP() << "run by root, and the ordinary user " << kOrdinaryUser
                 << " cannot reach the test program, so file permissions cannot be tried";
  }
  const long normalPeak = NormalPeakKilobytes(!c.problem.empty());
  const ChildResult run = Play(c);
  const std::string account = Describe(run);
  ASSERT_FALSE(run.timedOut) << account;
  ASSERT_TRUE(run.exitCode.has_value()) << account;

  std::vector<std::vector<std::string>> errors;  // the error messages shown
  std::vector<std::string> played;
  for (const std::string& line : run.lines) {
    const std::vector<std::string> fields = Fields(line);
    if (fields[0] == "message" && fields.size() == 3 && fields[1] == "Korrandel") {
      errors.push_back(fields);
    } else if (fields[0] == "played") {
      played = fields;
    }
  }

  for (const char* part : c.problem) {
    ASSERT_FALSE(errors.empty()) << account;
    EXPECT_NE(errors[0][2].find(part), std::string::npos) << "lacks \"" << part << "\"\n"
                                                          << account;
  }
  // Every message that ends the program is on standard error too, one line.
  const bool fatal = !c.problem.empty() && !c.refused;
  const bool onTerminal =
      fatal && run.errors.find("korrandel: " + errors[0][2] + "\n") != std::string::npos;
  EXPECT_EQ(onTerminal, fatal) << account;
  if (fatal) {
    EXPECT_EQ(run.exitCode, 1) << account;
    ASSERT_EQ(errors.size(), 1u) << account;
    EXPECT_EQ(Fields(run.lines.back()), errors[0]) << "the error is the last thing shown\n"
                                                   << account;
    EXPECT_TRUE(played.empty()) << account;
  } else {
    EXPECT_EQ(run.exitCode, 0) << account;
    EXPECT_EQ(errors.size(), c.refused ? 1u : 0u) << account;
    EXPECT_EQ(run.errors.find("korrandel: "), std::string::npos) << account;
    ASSERT_EQ(played.size(), 4u) << account;
    EXPECT_EQ(std::stoi(played[2]), c.barSpeed) << account;
    EXPECT_EQ(std::abs(std::stoi(played[3])), c.ballStep) << account;
  }
  EXPECT_LE(run.peakKilobytes, normalPeak + kMarginKb)
      << "a normal game" << (c.problem.empty() ? "" : " with a message") << " peaks at "
      << normalPeak << " kB\n"
      << account;
}

// A text longer than the message quotes.
const std::string kLongText(200, 'x');

// Ball speed -20 loses the ball in the third frame: each Game Over and
// restart moves the stage on, and the Game Over of stage n reads its map.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInputCase{"men1 missing",
                     RemoveMap("men1.map"),
                     "4",
                     "4",
                     0,
                     {"men1.map", "cannot open", "No such file", "; looked for it in /",
                      "korrandel-bad-input-"}},
        BadInputCase{"men2 missing",
                     RemoveMap("men2.map"),
                     "4",
                     "-20",
                     1,
                     {"men2.map", "cannot open", "No such file"}},
        BadInputCase{"men3 missing",
                     RemoveMap("men3.map"),
                     "4",
                     "-20",
                     2,
                     {"men3.map", "cannot open", "No such file"}},
        BadInputCase{"men1 unreadable",
                     LockMap("men1.map"),
                     "4",
                     "4",
                     0,
                     {"men1.map", "cannot open", "Permission denied"},
                     4,
                     4,
                     true},
        BadInputCase{"men1 a folder",
                     FolderInsteadOfMap("men1.map"),
                     "4",
                     "4",
                     0,
                     {"men1.map", "cannot read", "Is a directory"}},
        BadInputCase{"men1 empty",
                     WriteMap("men1.map", ""),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 1:", "ends before line 33"}},
        BadInputCase{"men1 of 32 lines",
                     WriteMap("men1.map", MapOfLines(32, "\r\n")),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 33:", "ends before line 33"}},
        BadInputCase{"men1 with a line of nine characters",
                     WriteMap("men1.map", MapWithLine(12, "000000000")),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 12:", "more than 8 characters"}},
        BadInputCase{"men1 with LF line ends",
                     WriteMap("men1.map", MapOfLines(33, "\n")),
                     "4",
                     "4",
                     0,
                     {"men1.map: the lines end in LF alone; map lines must end in CR LF (convert "
                      "with unix2dos); line 1: more than 8 characters"}},
        BadInputCase{"men1 one line of 100 MB",
                     WriteHugeLine("men1.map", 100 << 20),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 1:", "more than 8 characters"}},
        BadInputCase{"men1 binary garbage",
                     WriteMap("men1.map", Garbage(4096)),
                     "4",
                     "4",
                     0,
                     {"men1.map", "line 1:", "more than 8 characters"}},
        BadInputCase{"men1 with a byte order mark",
                     WriteMap("men1.map", "\xEF\xBB\xBF" + MapOfLines(33, "\r\n")),
                     "4",
                     "4",
                     0,
                     {"men1.map: the file starts with a UTF-8 byte order mark",
                      "save it without one; line 1: "
                      "more than 8 characters (it has 10)"}},
        BadInputCase{"men1 with trailing blanks",
                     WriteMap("men1.map", MapWithLine(5, "0000000  ")),
                     "4",
                     "4",
                     0,
                     {"men1.map, line 5: more than 8 characters (it has 9)", "ends in 2 blanks"}},
        BadInputCase{
            "men1 with a tab",
            WriteMap("men1.map", MapWithLine(3, "0\t0000000")),
            "4",
            "4",
            0,
            {"men1.map, line 3: more than 8 characters (it has 9)", "character 2 is a tab"}},
        BadInputCase{"men1 with lines after the 33rd",
                     WriteMap("men1.map", MapOfLines(40, "\r\n") + "not a map line at all\r\n"),
                     "4",
                     "4",
                     0,
                     {},
                     4,
                     4,
                     false},
        BadInputCase{"men1 with no line end after the 33rd",
                     WriteMap("men1.map", MapOfLines(33, "\r\n", false)),
                     "4",
                     "4",
                     0,
                     {},
                     4,
                     4,
                     false},
        BadInputCase{"bar speed empty",
                     nullptr,
                     "",
                     "4",
                     0,
                     {"バー速度: 「」は -32768 から 32767 までの数ではありません"},
                     4,
                     4,
                     false,
                     true},
        BadInputCase{"ball speed letters",
                     nullptr,
                     "4",
                     "fast",
                     0,
                     {"玉速度: 「fast」は -32768 から 32767 までの数ではありません"},
                     4,
                     4,
                     false,
                     true},
        BadInputCase{"ball speed with an exponent",
                     nullptr,
                     "4",
                     "1e3",
                     0,
                     {"玉速度: 「1e3」は -32768 から 32767 までの数ではありません"},
                     4,
                     4,
                     false,
                     true},
        BadInputCase{"bar speed with a thousands separator",
                     nullptr,
                     "1,000",
                     "4",
                     0,
                     {"バー速度: 「1,000」は -32768 から 32767 までの数ではありません"},
                     4,
                     4,
                     false,
                     true},
        BadInputCase{"bar speed above the range",
                     nullptr,
                     "40000",
                     "4",
                     0,
                     {"バー速度: 「40000」は -32768 から 32767 までの数ではありません"},
                     4,
                     4,
                     false,
                     true},
        BadInputCase{"ball speed below the range",
                     nullptr,
                     "4",
                     "-32769",
                     0,
                     {"玉速度: 「-32769」は -32768 から 32767 までの数ではありません"},
                     4,
                     4,
                     false,
                     true},
        BadInputCase{
            "ball speed of 200 characters",
            nullptr,
            "4",
            kLongText.c_str(),
            0,
            {"玉速度: 「xxxxxxxxxxxxxxxxxxxxxxxx…」は -32768 から 32767 までの数ではありません"},
            4,
            4,
            false,
            true},
        BadInputCase{"bar speed with blanks", nullptr, " 7 ", "4", 0, {}, 7, 4},
        BadInputCase{"ball speed with a half", nullptr, "4", "4.5", 0, {}, 4, 4},
        BadInputCase{"ball speed with a half above odd", nullptr, "4", "5.5", 0, {}, 4, 6}),
    CaseName());

// The language of the real program's texts, through its command line, its
// settings file and the locale: the message of a start refused for the bar
// speed "fast". The columns: the case; the program's options; lang= under
// [window] in the settings file ("" for none); the locale's languages, as
// $LANGUAGE gives them; the refusal's text.
struct LanguageCase {
  const char* name;
  std::vector<std::string> options;
  const char* setting;
  const char* locale;
  const char* refusal;
};

constexpr const char* kJapaneseRefusal =
    "バー速度: 「fast」は -32768 から 32767 までの数ではありません";
constexpr const char* kEnglishRefusal = "Bar speed: \"fast\" is not a number from -32768 to 32767";

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, TheRefusalSpeaksTheChosenLanguage) {
  const LanguageCase& c = GetParam();
  ScratchFolder folder;
  ChildOptions options;
  options.folder = folder.Path();
  options.settings = ChildSettings(folder.Path());
  options.settings["LANGUAGE"] = c.locale;
  options.settings["XDG_CONFIG_HOME"] = (folder.Path() / ".config").string();
  if (*c.setting != '\0') {
    fs::create_directories(folder.Path() / ".config" / "korrandel");
    std::ofstream(folder.Path() / ".config" / "korrandel" / "korrandel.conf")
        << "[window]\nlang=" << c.setting << "\n";
  }
  std::vector<std::string> arguments{KORRANDEL_PLAYER, "fast", "4", std::to_string(kFrames), "0"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ChildResult run = RunChild(arguments, options);
  const std::string account = Describe(run);
  EXPECT_EQ(run.exitCode, 0) << account;
  // The first thing shown after the menu's line.
  ASSERT_GE(run.lines.size(), 2u) << account;
  EXPECT_EQ(Fields(run.lines[1]), (std::vector<std::string>{"message", "Korrandel", c.refusal}))
      << account;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageTest,
    ::testing::Values(
        LanguageCase{"a Japanese locale", {}, "", "ja", kJapaneseRefusal},
        LanguageCase{"an English locale", {}, "", "en_GB", kEnglishRefusal},
        LanguageCase{"a locale the game has no texts for", {}, "", "de", kEnglishRefusal},
        LanguageCase{
            "the first of the locale's languages with texts", {}, "", "fr:ja:en", kJapaneseRefusal},
        LanguageCase{"--lang en on a Japanese locale", {"--lang", "en"}, "", "ja", kEnglishRefusal},
        LanguageCase{"--lang ja on an English locale", {"--lang=ja"}, "", "en", kJapaneseRefusal},
        LanguageCase{"the setting en on a Japanese locale", {}, "en", "ja", kEnglishRefusal},
        LanguageCase{"--lang before the setting", {"--lang", "ja"}, "en", "en", kJapaneseRefusal},
        LanguageCase{
            "a setting of no language leaves the locale", {}, "fr", "en", kEnglishRefusal}),
    CaseName());

// Where the game finds its maps, and Qt's own options, through main()'s code
// path with the player, who starts a game and closes the window after a few
// frames. The columns:
//   name       the case
//   arrange    changes to the scratch folder's three good maps, the working
//              folder
//   installed  run as the installed game: the player copied to prefix/bin,
//              the shipped maps in prefix/share/korrandel/maps
//   arguments  the program's options; "{maps}" is the shipped maps folder
//   platform   QT_QPA_PLATFORM; "xcb" with no display fails unless an option
//              chooses another platform
//   plays      the game plays; otherwise it shows one error holding `problem`
//   problem    words of that error
//   note       a line standard error holds exactly once; "{folder}" is the
//              working folder, "{installed}" the installed maps folder
struct StartCase {
  const char* name;
  Arrange arrange;
  bool installed;
  std::vector<std::string> arguments;
  const char* platform;
  bool plays;
  const char* problem;
  const char* note;
};

Arrange RemoveAllMaps() {
  return [](const fs::path& folder) {
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      fs::remove(folder / name);
    }
  };
}

std::string Replaced(std::string text, const std::string& token, const std::string& by) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
    text.replace(at, token.size(), by);
    at += by.size();
  }
  return text;
}

std::size_t Occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// The shipped maps as the user's own stage set `mine`, none in the working
// folder (the player's home).
Arrange SetInTheDataFolder() {
  return [](const fs::path& folder) {
    RemoveAllMaps()(folder);
    const fs::path set = folder / ".local" / "share" / "korrandel" / "sets" / "mine";
    fs::create_directories(set);
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      fs::copy_file(fs::path(KORRANDEL_MAPS) / name, set / name);
    }
  };
}

class StartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTest, PlaysTheMapsOfTheChosenFolder) {
  const StartCase& c = GetParam();
  ScratchFolder folder;
  if (c.arrange) {
    c.arrange(folder.Path());
  }
  ScratchFolder prefix;
  const fs::path installedMaps = prefix.Path() / "share" / "korrandel" / "maps";
  std::string program = KORRANDEL_PLAYER;
  if (c.installed) {
    RemoveAllMaps()(prefix.Path());
    fs::create_directories(prefix.Path() / "bin");
    fs::create_directories(installedMaps);
    fs::copy_file(KORRANDEL_PLAYER, prefix.Path() / "bin" / "korrandel");
    program = (prefix.Path() / "bin" / "korrandel").string();
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      fs::copy_file(fs::path(KORRANDEL_MAPS) / name, installedMaps / name);
    }
  }
  ChildOptions options;
  options.folder = folder.Path();
  options.settings = ChildSettings(folder.Path());
  options.settings["QT_QPA_PLATFORM"] = c.platform;
  options.settings["DISPLAY"] = "";
  options.settings["WAYLAND_DISPLAY"] = "";
  std::vector<std::string> arguments = {program, "4", "4", std::to_string(kFrames), "0"};
  for (const std::string& argument : c.arguments) {
    arguments.push_back(Replaced(argument, "{maps}", KORRANDEL_MAPS));
  }
  const ChildResult run = RunChild(arguments, options);
  const std::string account = Describe(run);
  ASSERT_FALSE(run.timedOut) << account;
  std::vector<std::string> errors;  // the error messages shown
  bool played = false;
  for (const std::string& line : run.lines) {
    const std::vector<std::string> fields = Fields(line);
    if (fields[0] == "message" && fields.size() == 3 && fields[1] == "Korrandel") {
      errors.push_back(fields[2]);
    }
    played = played || fields[0] == "played";
  }
  EXPECT_EQ(played, c.plays) << account;
  if (c.plays) {
    EXPECT_EQ(run.exitCode, 0) << account;
    EXPECT_TRUE(errors.empty()) << account;
  } else {
    EXPECT_EQ(run.exitCode, 1) << account;
    ASSERT_EQ(errors.size(), 1u) << account;
    EXPECT_NE(errors[0].find(Replaced(c.problem, "{folder}", folder.Path().string())),
              std::string::npos)
        << "lacks \"" << c.problem << "\"\n"
        << account;
  }
  if (c.note != nullptr) {
    const std::string note = Replaced(Replaced(c.note, "{folder}", folder.Path().string()),
                                      "{installed}", installedMaps.string());
    EXPECT_EQ(Occurrences(run.errors, note), 1u) << "\"" << note << "\" once\n" << account;
  } else {
    EXPECT_EQ(run.errors.find("installed maps"), std::string::npos) << account;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StartTest,
    ::testing::Values(
        StartCase{"Qt's own options",
                  nullptr,
                  false,
                  {"-platform", "offscreen", "-style", "fusion", "-qwindowgeometry",
                   "600x600+10+10", "-display", ":99", "-reverse"},
                  "xcb",
                  true,
                  nullptr,
                  nullptr},
        StartCase{"the maps of --maps FOLDER",
                  RemoveAllMaps(),
                  false,
                  {"--maps", "{maps}"},
                  "offscreen",
                  true,
                  nullptr,
                  nullptr},
        StartCase{"the maps of a plain FOLDER",
                  RemoveAllMaps(),
                  false,
                  {"{maps}"},
                  "offscreen",
                  true,
                  nullptr,
                  nullptr},
        StartCase{"the set of --set NAME in the data folder",
                  SetInTheDataFolder(),
                  true,
                  {"--set", "mine"},
                  "offscreen",
                  true,
                  nullptr,
                  nullptr},
        StartCase{"the installed maps when here are none",
                  RemoveAllMaps(),
                  true,
                  {},
                  "offscreen",
                  true,
                  nullptr,
                  "korrandel: no stage maps in {folder}; playing the installed maps in "
                  "{installed}\n"},
        StartCase{"the maps here before the installed ones",
                  nullptr,
                  true,
                  {},
                  "offscreen",
                  true,
                  nullptr,
                  nullptr},
        StartCase{"some maps here but not men1: the error",
                  RemoveMap("men1.map"),
                  true,
                  {},
                  "offscreen",
                  false,
                  "men1.map: cannot open the map file (No such file or directory); looked for "
                  "it in {folder}",
                  nullptr},
        StartCase{"--maps FOLDER without maps: the error",
                  RemoveAllMaps(),
                  true,
                  {"--maps", "."},
                  "offscreen",
                  false,
                  "men1.map: cannot open the map file (No such file or directory); looked for "
                  "it in {folder}",
                  nullptr}),
    CaseName());

// The command line, through the real program in a scratch folder, with no
// display to open: none of these options needs one. The columns:
//   name       the case
//   arrange    changes to the scratch folder's three good maps
//   arguments  after the program's name; "{folder}" is the scratch folder
//   exitCode   what the program ends with
//   out, err   pieces of its standard output and standard error, each found
//              in order; "{folder}" as above
struct CommandLineCase {
  const char* name;
  Arrange arrange;
  std::vector<std::string> arguments;
  int exitCode;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

std::string WithFolder(std::string text, const fs::path& folder) {
  const std::string token = "{folder}";
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
    text.replace(at, token.size(), folder.string());
  }
  return text;
}

// Each piece found in `text` after the one before it.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces,
                   const fs::path& folder, const std::string& account) {
  std::size_t from = 0;
  for (const std::string& piece : pieces) {
    const std::size_t at = text.find(WithFolder(piece, folder), from);
    EXPECT_NE(at, std::string::npos) << "lacks, in order, \"" << piece << "\"\n" << account;
    if (at != std::string::npos) {
      from = at + 1;
    }
  }
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AnswersWithoutADisplay) {
  const CommandLineCase& c = GetParam();
  ScratchFolder folder;
  if (c.arrange) {
    c.arrange(folder.Path());
  }
  ChildOptions options;
  options.folder = folder.Path();
  options.settings = ChildSettings(folder.Path());
  options.settings["QT_QPA_PLATFORM"] = "xcb";
  options.settings["DISPLAY"] = "";
  options.settings["WAYLAND_DISPLAY"] = "";
  std::vector<std::string> arguments = {KORRANDEL_PROGRAM};
  for (const std::string& argument : c.arguments) {
    arguments.push_back(WithFolder(argument, folder.Path()));
  }
  const ChildResult run = RunChild(arguments, options);
  const std::string account = Describe(run);
  ASSERT_FALSE(run.timedOut) << account;
  EXPECT_EQ(run.exitCode, c.exitCode) << account;
  std::string out;
  for (const std::string& line : run.lines) {
    out += line + "\n";
  }
  ExpectInOrder(out, c.out, folder.Path(), account);
  ExpectInOrder(run.errors, c.err, folder.Path(), account);
  if (c.err.empty()) {
    EXPECT_EQ(run.errors.find("korrandel"), std::string::npos) << account;
  }
}

const std::string kShippedMaps = KORRANDEL_MAPS;

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"check the shipped maps",
                        nullptr,
                        {"--check-maps", kShippedMaps},
                        0,
                        {"men1.map: 36 bricks to remove", "; stage 1 clears at 36\n",
                         "men2.map: 30 bricks to remove", "; stage 2 clears at 30\n",
                         "men3.map: 28 bricks to remove", "; stage 3 clears at 28\n"},
                        {}},
        CommandLineCase{"check the current folder",
                        WriteMap("men2.map", MapWithLine(4, "0111666")),
                        {"--check-maps"},
                        1,
                        {"men1.map: 0 bricks to remove (0 of them two-hit), 0 solid; stage 1 "
                         "clears at 36: too few, the stage can never clear\n",
                         "men2.map: 3 bricks to remove (3 of them two-hit), 3 solid; stage 2 "
                         "clears at 30: too few",
                         "men3.map: 0 bricks to remove"},
                        {}},
        CommandLineCase{"enough bricks to clear",
                        ClearableMaps({}),
                        {"--check-maps"},
                        0,
                        {"men1.map: 36 bricks to remove (0 of them two-hit), 0 solid; stage 1 "
                         "clears at 36\nmen2.map: 36 bricks",
                         "stage 2 clears at 30\nmen3.map: 36 bricks", "stage 3 clears at 28\n"},
                        {}},
        CommandLineCase{"one map short of its count",
                        ClearableMaps({{"men3.map", 5, "0000000"}, {"men3.map", 6, "0000000"}}),
                        {"--check-maps"},
                        1,
                        {"men1.map: 36 bricks", "men2.map: 36 bricks",
                         "men3.map: 24 bricks to remove (0 of them two-hit), 0 solid; stage 3 "
                         "clears at 28: too few, the stage can never clear\n"},
                        {}},
        CommandLineCase{"warnings leave the exit code at 0",
                        ClearableMaps({{"men1.map", 8, "2000000"},
                                       {"men2.map", 26, "0003000"},
                                       {"men3.map", 9, "0060000"},
                                       {"men3.map", 10, "0626000"},
                                       {"men3.map", 11, "0060000"}}),
                        {"--check-maps"},
                        0,
                        {"men1.map: 37 bricks",
                         "men1.map, line 8, character 1: warning: a brick left of the left wall",
                         "men2.map: 37 bricks",
                         "\nmen2.map, line 26, character 4: warning: a "
                         "brick on the bar's lines (25 to 33), where the ball meets the bar",
                         "men3.map: 37 bricks",
                         "\nmen3.map, line 10, character 3: warning: a brick closed in by "
                         "solid ones",
                         "\n"},
                        {}},
        CommandLineCase{"check a folder with a missing map and a bad one",
                        [](const fs::path& folder) {
                          RemoveMap("men1.map")(folder);
                          WriteMap("men3.map", "\xEF\xBB\xBF" + MapOfLines(33, "\r\n"))(folder);
                        },
                        {"--check-maps", "{folder}"},
                        1,
                        {"men1.map: cannot open the map file (No such file or directory); "
                         "looked for it in {folder}\n",
                         "men2.map: 0 bricks to remove",
                         "men3.map: the file starts with a UTF-8 byte order mark (3 bytes that "
                         "count as characters); save it without one; line 1: more than 8 "
                         "characters (it has 10)\n"},
                        {}},
        CommandLineCase{"check Unix line ends",
                        WriteMap("men2.map", MapOfLines(33, "\n")),
                        {"--check-maps"},
                        1,
                        {"men2.map: the lines end in LF alone; map lines must end in CR LF "
                         "(convert with unix2dos); line 1: more than 8 characters (it has 264)\n"},
                        {}},
        CommandLineCase{"check a folder that is not there",
                        nullptr,
                        {"--check-maps", "nowhere"},
                        1,
                        {"men1.map: cannot open the map file (No such file or directory); "
                         "looked for it in {folder}/nowhere\n",
                         "men2.map: cannot open", "men3.map: cannot open"},
                        {}},
        CommandLineCase{"help",
                        nullptr,
                        {"--help"},
                        0,
                        {"Usage: ", "--version", "--check-maps", "--maps <FOLDER>", "--zoom <N>",
                         "--no-run-ahead"},
                        {}},
        CommandLineCase{"help with Qt's options",
                        nullptr,
                        {"--help-all"},
                        0,
                        {"Usage: ", "--check-maps", "--maps <FOLDER>", "--platform <",
                         "--qwindowgeometry <geometry>", "--display <display>", "--style <style>"},
                        {}},
        CommandLineCase{"Qt's options before another",
                        nullptr,
                        {"-platform", "offscreen", "-style", "fusion", "--version"},
                        0,
                        {"korrandel " KORRANDEL_VERSION "\n"},
                        {}},
        CommandLineCase{"check the maps of --maps FOLDER",
                        RemoveMap("men1.map"),
                        {"--maps", kShippedMaps, "--check-maps"},
                        0,
                        {"men1.map: 36 bricks to remove"},
                        {}},
        // Run where it was built, the game plays the sets of its sources.
        CommandLineCase{"check a set of the game's own",
                        nullptr,
                        {"--set", "heart", "--check-maps"},
                        0,
                        {"men1.map: 42 bricks to remove"},
                        {}},
        CommandLineCase{
            "a set that is nowhere",
            nullptr,
            {"--set", "nowhere"},
            2,
            {},
            {"korrandel: --set: no set 'nowhere' in {folder}/.local/share/korrandel/sets or ",
             KORRANDEL_SETS "\n"}},
        CommandLineCase{"--maps FOLDER that is not there",
                        nullptr,
                        {"--maps", "nowhere"},
                        2,
                        {},
                        {"korrandel: --maps: 'nowhere' is not a folder\n"}},
        CommandLineCase{
            "a zoom too large",
            nullptr,
            {"--zoom", "5"},
            2,
            {},
            {"korrandel: --zoom takes a whole number from 1 to 4, not '5'.", "Usage: "}},
        CommandLineCase{
            "a stage past the last",
            nullptr,
            {"--stage", "4"},
            2,
            {},
            {"korrandel: --stage takes a whole number from 1 to 3, not '4'.", "Usage: "}},
        CommandLineCase{"stage nought",
                        nullptr,
                        {"--stage=0"},
                        2,
                        {},
                        {"korrandel: --stage takes a whole number from 1 to 3, not '0'."}},
        CommandLineCase{"a zoom that is no number",
                        nullptr,
                        {"--zoom=big"},
                        2,
                        {},
                        {"korrandel: --zoom takes a whole number from 1 to 4, not 'big'."}},
        CommandLineCase{"a language the game has no texts for",
                        nullptr,
                        {"--lang", "fr"},
                        2,
                        {},
                        {"korrandel: --lang takes one of en, ja, not 'fr'.", "Usage: "}},
        CommandLineCase{
            "version", nullptr, {"--version"}, 0, {"korrandel " KORRANDEL_VERSION "\n"}, {}},
        // Known to the parser, so the version answers rather than the usage.
        CommandLineCase{"the run-ahead turned off",
                        nullptr,
                        {"--no-run-ahead", "--version"},
                        0,
                        {"korrandel " KORRANDEL_VERSION "\n"},
                        {}},
        CommandLineCase{"an unknown option",
                        nullptr,
                        {"--fast"},
                        2,
                        {},
                        {"korrandel: Unknown option 'fast'.", "Usage: ", "--check-maps"}},
        CommandLineCase{"verify the golden replay",
                        nullptr,
                        {"--maps", kShippedMaps, "--verify", KORRANDEL_GOLDEN_REPLAY},
                        0,
                        {"points 1260, frames 7782\n"},
                        {}},
        CommandLineCase{"verify a replay cut short",
                        [](const fs::path& folder) {
                          std::ifstream in(KORRANDEL_GOLDEN_REPLAY, std::ios::binary);
                          std::string head(100, '\0');
                          in.read(head.data(), 100);
                          std::ofstream(folder / "cut.replay", std::ios::binary) << head;
                        },
                        {"--maps", kShippedMaps, "--verify", "{folder}/cut.replay"},
                        1,
                        {},
                        {"korrandel: {folder}/cut.replay is cut short: it ends in the middle of "
                         "the replay\n"}},
        // Run where it was built, the game finds the shipped maps the golden
        // replay was made on from a folder of other maps.
        CommandLineCase{"verify a replay from a folder of other maps",
                        nullptr,
                        {"--verify", KORRANDEL_GOLDEN_REPLAY},
                        0,
                        {"points 1260, frames 7782\n"},
                        {}},
        CommandLineCase{"verify a replay made on maps that are nowhere",
                        [](const fs::path& folder) {
                          // The golden replay with its stage 1 made on other
                          // maps: a byte of men1.map's digest changed, after the
                          // magic, the format, the version, the rules and the
                          // map's "there".
                          std::ifstream in(KORRANDEL_GOLDEN_REPLAY, std::ios::binary);
                          std::string bytes{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
                          const std::size_t version = 18;
                          bytes[version + 1 + static_cast<unsigned char>(bytes[version]) + 2] ^= 1;
                          std::ofstream(folder / "elsewhere.replay", std::ios::binary) << bytes;
                        },
                        {"--verify", "{folder}/elsewhere.replay"},
                        1,
                        {},
                        {"korrandel: This replay was made on other maps, which are not here: "
                         "looked in {folder}, " KORRANDEL_MAPS "; in " KORRANDEL_MAPS
                         ", men1.map differ from the maps it was made on\n"}},
        // Neither has a size to read nor an end to reach: refused before any
        // read, which would wait for a writer or never end.
        CommandLineCase{
            "verify a FIFO",
            [](const fs::path&
                   folder) { ASSERT_EQ(mkfifo((folder / "pipe.replay").c_str(), 0600), 0); },
            {"--verify", "{folder}/pipe.replay"},
            1,
            {},
            {"korrandel: {folder}/pipe.replay: cannot read the replay (not a regular "
             "file)\n"}},
        CommandLineCase{"verify a device",
                        nullptr,
                        {"--verify", "/dev/zero"},
                        1,
                        {},
                        {"korrandel: /dev/zero: cannot read the replay (not a regular file)\n"}},
        CommandLineCase{"two folders",
                        nullptr,
                        {"{folder}", "{folder}"},
                        2,
                        {},
                        {"korrandel: Unexpected argument", "Usage: "}},
        CommandLineCase{
            "a folder and --maps",
            nullptr,
            {"--maps", "{folder}", "{folder}"},
            2,
            {},
            {"korrandel: Give the maps to play once: FOLDER, --maps FOLDER or --set NAME.",
             "Usage: "}},
        CommandLineCase{"a FOLDER to play that is not there",
                        nullptr,
                        {"nowhere"},
                        2,
                        {},
                        {"korrandel: 'nowhere' is not a folder\n"}}),
    CaseName());

// --check-maps without a folder, in a folder without maps, checks the maps
// the installed game would play there, and says so as playing does.
// The game's own sets are those installed beside its maps; a copy of the
// program that is neither installed nor in its build folder has none, not
// even those of the sources it was built from.
TEST(ShippedSetsTest, AreTheInstalledOnesOrNone) {
  ScratchFolder home;
  for (const bool installed : {false, true}) {
    ScratchFolder prefix;
    RemoveAllMaps()(prefix.Path());
    fs::create_directories(prefix.Path() / "bin");
    const fs::path program = prefix.Path() / "bin" / "korrandel";
    fs::copy_file(KORRANDEL_PROGRAM, program);
    const fs::path share = prefix.Path() / "share" / "korrandel";
    if (installed) {
      fs::create_directories(share / "sets");
      fs::copy(KORRANDEL_MAPS, share / "maps");
      fs::copy(KORRANDEL_SETS "/heart", share / "sets" / "heart");
    }
    ChildOptions options;
    options.folder = home.Path();
    options.settings = ChildSettings(home.Path());
    const ChildResult run = RunChild({program.string(), "--set", "heart", "--check-maps"}, options);
    const std::string account = Describe(run);
    std::string out;
    for (const std::string& line : run.lines) {
      out += line + "\n";
    }
    if (installed) {
      EXPECT_EQ(run.exitCode, 0) << account;
      ExpectInOrder(out, {"men1.map: 42 bricks to remove"}, home.Path(), account);
    } else {
      EXPECT_EQ(run.exitCode, 2) << account;
      EXPECT_EQ(run.errors, "korrandel: --set: no set 'heart' in " + home.Path().string() +
                                "/.local/share/korrandel/sets\n")
          << account;
    }
  }
}

TEST(CheckMapsTest, WithoutAFolderChecksTheInstalledMapsThatWouldBePlayed) {
  ScratchFolder folder;
  RemoveAllMaps()(folder.Path());
  ScratchFolder prefix;
  RemoveAllMaps()(prefix.Path());
  const fs::path installedMaps = prefix.Path() / "share" / "korrandel" / "maps";
  fs::create_directories(prefix.Path() / "bin");
  fs::create_directories(installedMaps);
  const fs::path program = prefix.Path() / "bin" / "korrandel";
  fs::copy_file(KORRANDEL_PROGRAM, program);
  for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
    fs::copy_file(fs::path(KORRANDEL_MAPS) / name, installedMaps / name);
  }
  ChildOptions options;
  options.folder = folder.Path();
  options.settings = ChildSettings(folder.Path());
  const ChildResult run = RunChild({program.string(), "--check-maps"}, options);
  const std::string account = Describe(run);
  EXPECT_EQ(run.exitCode, 0) << account;
  std::string out;
  for (const std::string& line : run.lines) {
    out += line + "\n";
  }
  ExpectInOrder(out,
                {"men1.map: 36 bricks to remove", "men2.map: 30 bricks to remove",
                 "men3.map: 28 bricks to remove"},
                folder.Path(), account);
  EXPECT_EQ(Occurrences(run.errors, "korrandel: no stage maps in " + folder.Path().string() +
                                        "; checking the installed maps in " +
                                        fs::canonical(installedMaps).string() + "\n"),
            1u)
      << account;
}

// Nowhere to open the window: no X server, and no Wayland desktop that Qt's
// Wayland plugin could reach. Instead of Qt's abort, one line says what is
// missing, and the program ends with exit code 1. The columns: the case's
// name, QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, and the options.
struct NoDisplayCase {
  const char* name;
  const char* platform;
  const char* display;
  const char* wayland;
  std::vector<std::string> arguments = {};
};

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, OneLineNamesDisplayAndTheWaylandPackage) {
  const NoDisplayCase& c = GetParam();
  ScratchFolder folder;
  ChildOptions options;
  options.folder = folder.Path();
  options.settings = ChildSettings(folder.Path());
  options.settings["QT_QPA_PLATFORM"] = c.platform;
  options.settings["DISPLAY"] = c.display;
  options.settings["WAYLAND_DISPLAY"] = c.wayland;
  options.settings["XDG_RUNTIME_DIR"] = folder.Path().string();
  std::vector<std::string> arguments = {KORRANDEL_PROGRAM};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const ChildResult run = RunChild(arguments, options);
  const std::string account = Describe(run);
  ASSERT_FALSE(run.timedOut) << account;
  EXPECT_EQ(run.exitCode, 1) << account;
  ASSERT_EQ(Occurrences(run.errors, "\n"), 1u) << account;
  EXPECT_TRUE(run.errors.starts_with("korrandel: no display to open the window on: ")) << account;
  EXPECT_NE(run.errors.find(" DISPLAY"), std::string::npos) << account;
  EXPECT_NE(run.errors.find("qt6-wayland"), std::string::npos) << account;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, NoDisplayTest,
    ::testing::Values(NoDisplayCase{"no DISPLAY and no Wayland desktop", "", "", ""},
                      NoDisplayCase{"X11 asked for without a DISPLAY", "xcb", "", ""},
                      NoDisplayCase{"a DISPLAY where no X server answers", "", ":4242", ""},
                      NoDisplayCase{"a Wayland desktop whose compositor is gone", "", "",
                                    "wayland-gone"},
                      NoDisplayCase{"Wayland asked for by -platform, none there",
                                    "offscreen",
                                    "",
                                    "",
                                    {"-platform", "wayland"}}),
    CaseName());

// A machine whose fonts have no Japanese letters (fontconfig, and Qt's own
// font folder, given only a Latin font, DejaVu Sans): a window asked for in
// Japanese shows English instead, the game plays, and it says why and which
// package to install in one line at start-up. With the machine's own fonts it
// shows Japanese and says nothing of the kind, nor in English, where no text
// of the window is Japanese. The columns: the case's name, whether the
// machine's fonts are there, the language asked for, the menu's title shown.
struct FontCase {
  const char* name;
  bool japaneseFont;
  const char* language;
  const char* menu;
};

class MissingFontTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(MissingFontTest, AJapaneseWindowWithoutAFontForItIsEnglishAndSaysWhyOnce) {
  const FontCase& c = GetParam();
  const std::string warning =
      "korrandel: no installed font draws the window's Japanese texts (the menu, the settings "
      "panel, the messages), so the window shows them in English; install the package "
      "fonts-ipafont-gothic for Japanese\n";
  const fs::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(fs::is_regular_file(latin)) << "fonts-dejavu-core is not installed";
  ScratchFolder folder;
  ChildOptions options;
  options.folder = folder.Path();
  options.settings = ChildSettings(folder.Path());
  if (!c.japaneseFont) {
    const fs::path fonts = folder.Path() / "fonts";
    fs::create_directories(fonts);
    fs::copy_file(latin, fonts / latin.filename());
    const fs::path config = folder.Path() / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts.string()
                          << "</dir><cachedir>" << (folder.Path() / "font-cache").string()
                          << "</cachedir></fontconfig>\n";
    options.settings["FONTCONFIG_FILE"] = config.string();
    options.settings["QT_QPA_FONTDIR"] = fonts.string();
  }
  const ChildResult run =
      RunChild({KORRANDEL_PLAYER, "4", "4", "3", "0", "--lang", c.language}, options);
  const std::string account = Describe(run);
  EXPECT_EQ(run.exitCode, 0) << account;
  ASSERT_FALSE(run.lines.empty()) << account;
  EXPECT_EQ(run.lines.front(), std::string("menu\t") + c.menu) << account;
  // Said once, and nothing else says it again.
  const auto times = [&run](const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = run.errors.find(piece); at != std::string::npos;
         at = run.errors.find(piece, at + 1)) {
      ++count;
    }
    return count;
  };
  const std::size_t once = !c.japaneseFont && std::string_view(c.language) == "ja" ? 1 : 0;
  EXPECT_EQ(times(warning), once) << account;
  EXPECT_EQ(times("fonts-ipafont-gothic"), once) << account;
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, MissingFontTest,
    ::testing::Values(FontCase{"Japanese asked for, DejaVu alone", false, "ja", "Menu"},
                      FontCase{"Japanese asked for, the machine's fonts", true, "ja", "メニュー"},
                      FontCase{"English asked for, DejaVu alone", false, "en", "Menu"}),
    CaseName());

// No audio output to be had: the game plays, silent, and says so in one line
// of standard error, with SDL's reason. ALSA with no sound card has
// messages of its own for every card it looks for; they stay off the
// terminal.
struct NoAudioCase {
  const char* name;
  const char* driver;  // SDL_AUDIODRIVER
  const char* reason;  // in the one line
};

class NoAudioTest : public ::testing::TestWithParam<NoAudioCase> {};

TEST_P(NoAudioTest, PlaysSilentWithOneLine) {
  const NoAudioCase& c = GetParam();
  if (std::string_view(c.driver) == "alsa" && fs::exists("/dev/snd")) {
    GTEST_SKIP() << "this machine has a sound card";
  }
  ScratchFolder folder;
  ChildOptions options;
  options.folder = folder.Path();
  options.settings = ChildSettings(folder.Path());
  options.settings["SDL_AUDIODRIVER"] = c.driver;
  const ChildResult run =
      RunChild({KORRANDEL_PLAYER, "4", "4", std::to_string(kFrames), "0"}, options);
  const std::string account = Describe(run);
  EXPECT_EQ(run.exitCode, 0) << account;
  bool played = false;
  for (const std::string& line : run.lines) {
    played = played || Fields(line)[0] == "played";
  }
  EXPECT_TRUE(played) << account;
  std::vector<std::string> ours;  // lines of the game's own, and ALSA's
  std::istringstream errors(run.errors);
  for (std::string line; std::getline(errors, line);) {
    if (line.starts_with("korrandel: ") || line.starts_with("ALSA")) {
      ours.push_back(line);
    }
  }
  ASSERT_EQ(ours.size(), 1u) << account;
  EXPECT_TRUE(ours[0].starts_with("korrandel: playing without sound (")) << account;
  EXPECT_NE(ours[0].find(c.reason), std::string::npos) << account;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoAudioTest,
    ::testing::Values(NoAudioCase{"a driver SDL does not have", "none", "'none' not available"},
                      NoAudioCase{"ALSA without a sound card", "alsa", "ALSA"}),
    CaseName());

}  // namespace
}  // namespace korrandel
