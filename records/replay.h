// Replay: a game kept to be played again exactly. It holds what the game
// asked of its window and what the window answered: the handlers the window
// ran (the reset, the timers' ticks, the menu's commands, the panel's
// button), the answer of every key poll, what the speed boxes held, where
// each frame ended (PumpEvents) and where each message box closed. Played
// again on the same maps by a game that plays by the same rules, those
// answers make the same game, frame for frame.
//
// The answers are kept in pieces: a piece runs up to the end of a frame or up
// to the next handler, and a run says how many times a piece comes in a row,
// so a minute of the bar held still is one run. The file's layout is told in
// docs/replay-format.md. Standard C++ only.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"

// Marks a text the player sees for translation, as Qt's QT_TRANSLATE_NOOP
// does (the translation tools take this name as an alias of it); the window
// translates it when it shows it.
#define KORRANDEL_TRANSLATE_NOOP(scope, text) text

namespace korrandel::records {

// The layout of the file; raised whenever it changes. Format 1, which named
// the maps alone and no set, is still read.
inline constexpr std::uint32_t kFormatVersion = 2;
// The rules the game plays by: raised whenever the core plays any game
// differently (another bounce, another count, another order of its calls),
// so that replays made before are refused rather than played out of step.
inline constexpr std::uint32_t kRulesVersion = 1;
// This program's version, as --version prints it.
std::string_view ProgramVersion();

// No replay is larger: a game of ten minutes takes a few kilobytes.
inline constexpr std::size_t kMaxReplayBytes = 4u << 20;
// Nor longer: two days of frames at 60 a second.
inline constexpr std::uint64_t kMaxFrames = 2ull * 24 * 60 * 60 * 60;
// A digest of the game is kept every this many frames (three seconds).
inline constexpr std::uint64_t kCheckpointFrames = 180;

// A replay that cannot be read or played: one message that says why. Not a
// GameError, which the game itself meets (a speed box refusing a start), so
// that it always reaches the one who plays the replay. `text` is the message
// in English with %1, %2... where `arguments` go, for the window to
// translate; what() is it filled in.
//
// An argument that is itself a list of texts of the player's (the maps that
// differ, each with why) comes as `listed` too: the texts with their own
// arguments, which the first argument holds filled in and joined by ", ".
struct ReplayPart {
  const char* text;
  std::vector<std::string> arguments;
};
class ReplayError : public std::runtime_error {
 public:
  ReplayError(const char* english, std::vector<std::string> filledIn = {},
              std::vector<ReplayPart> listedFirst = {});
  const char* text;
  std::vector<std::string> arguments;
  std::vector<ReplayPart> listed;
};
// A list's parts filled in, in English, as the first argument holds them.
std::string JoinParts(const std::vector<ReplayPart>& parts);
// What joins the parts of a list.
inline constexpr const char* kListJoin = KORRANDEL_TRANSLATE_NOOP("Replay", ", ");
// The scope of the replay's texts for translation.
inline constexpr const char* kTextScope = "Replay";

// The window's handlers of the game, as a replay names them.
enum class Handler : std::uint8_t { FormLoad, Timer1, Timer2, Start, Option, Exit, Button };
inline constexpr std::uint8_t kHandlers = 7;
using HandlerOf = void (Game::*)();
Handler HandlerFor(HandlerOf member);
HandlerOf MemberFor(Handler handler);

// One answer of the window, or one handler it ran.
struct Token {
  enum class Kind : std::uint8_t {
    Handler = 1,        // value: the Handler
    Key = 2,            // a key poll: value 2 KeySlot(key) + 1 when active, + 0 when not
    Speed = 3,          // a speed box read: value its number
    Refused = 4,        // a speed box refused: value the index of its text
    Pump = 5,           // PumpEvents returned: value what it returned; a frame ends
    MessageClosed = 6,  // a message box closed
    Maps = 7,           // the window gave the game another set: value its index in the sets
  };
  Kind kind = Kind::Key;
  std::int32_t value = 0;

  auto operator<=>(const Token&) const = default;
};

// A digest of the game as it stands: its record and its flow.
std::uint64_t GameDigest(const Game& game);

// The digest the game had at the end of a frame.
struct Checkpoint {
  std::uint64_t frame = 0;
  std::uint64_t digest = 0;

  bool operator==(const Checkpoint&) const = default;
};

// The answers in order, kept as pieces and runs of pieces.
class Tape {
 public:
  struct Run {
    std::uint32_t piece = 0;
    std::uint64_t times = 0;

    bool operator==(const Run&) const = default;
  };

  // Adds one answer at the end.
  void Add(Token token);
  // Index of a refusal's text, kept once.
  std::int32_t AddText(const std::string& text);
  // Ends the piece being built, so that pieces and runs hold every answer.
  void Close();
  std::size_t Tokens() const { return tokens; }

  std::vector<std::vector<Token>> pieces;
  std::vector<Run> runs;
  std::vector<std::string> texts;
  std::vector<Checkpoint> checkpoints;

 private:
  void EndPiece();

  std::vector<Token> building;
  std::map<std::vector<Token>, std::uint32_t> known;
  std::size_t tokens = 0;
};

// Reads a tape from the start.
class TapeReader {
 public:
  explicit TapeReader(const Tape& from) : tape(from) {}
  // The next answer, or nullptr at the end.
  const Token* Peek() const;
  void Next();
  bool AtEnd() const { return Peek() == nullptr; }

 private:
  const Tape& tape;
  std::size_t run = 0;
  std::uint64_t time = 0;
  std::size_t token = 0;
};

// The stage maps as the replay knows them: the core's digests.
using korrandel::MapDigest;
using korrandel::MapDigests;

// No set's name or folder, as a replay keeps it, is longer.
inline constexpr std::size_t kMaxSetTextBytes = 4096;

// One stage set the session played on: the set as the game had it (its
// name, its folder on the machine it was made on) and its three maps as the
// session found them. Played again elsewhere, the set is looked for by its
// name and folder and known by its maps.
struct ReplaySet {
  StageSet set;
  MapDigests maps{};

  bool operator==(const ReplaySet&) const = default;
};

// What a replay says of itself; played again, the game must end alike.
struct ReplayInfo {
  // The format the file was read in (1 or 2); a replay is always written in
  // this program's.
  std::uint32_t format = kFormatVersion;
  std::string programVersion;
  std::uint32_t rules = kRulesVersion;
  // Every set the session used, the one it began on first; a Maps answer on
  // the tape names one by its index here. A replay of format 1 has one, of
  // no name and no folder.
  std::vector<ReplaySet> sets{ReplaySet{}};
  // The index of the set of the replay's game, as its start found it.
  std::size_t gameSet = 0;
  // What the speed boxes answered at the start of the replay's game.
  std::int16_t barSpeed = 0;
  std::int16_t ballSpeed = 0;
  // The replay's game: the last one begun on the tape (those before it are
  // the ones the program played first). The frame it began in, its true
  // points as it ended, and the frames the whole tape plays.
  std::uint64_t gameFrame = 0;
  std::int32_t points = 0;
  std::uint64_t frames = 0;
  // The game's digest when the tape ends: at the end of a frame, or as the
  // box of the game's miss or win opens, where its game was handed over.
  std::uint64_t endDigest = 0;

  bool operator==(const ReplayInfo&) const = default;
};

struct Replay {
  ReplayInfo info;
  Tape tape;
};

// The replay as the bytes of its file, and back. Decode checks the whole
// layout and throws ReplayError with one message naming the replay as `name`
// when the bytes are not a whole replay of this format.
std::string Encode(const Replay& replay);
Replay Decode(std::string_view bytes, const std::string& name = "the replay");

// Reads the file: a ReplayError names it when it is missing, too large or
// not a replay.
Replay ReadReplayFile(const std::filesystem::path& file);

// Where the maps of one of a replay's sets may be on this machine, in the
// order to try them; the front end knows the places (the player's sets, the
// game's own maps, the folder named).
using SetFolders = std::function<std::vector<std::filesystem::path>(const ReplaySet& set)>;

// Where this program plays the replay again exactly: each of its sets, in
// the order of info.sets, named as the replay names it, in the first of its
// folders whose maps are those the replay was made on. Throws ReplayError
// when it cannot: made by a version that plays by other rules, or on a set
// whose maps are in none of its folders; the message names the set, where
// it was looked for, and which maps differ in the nearest of those folders.
std::vector<StageSet> CheckPlayable(const ReplayInfo& info, const SetFolders& folders);
// The same with one folder for every set.
std::vector<StageSet> CheckPlayable(const ReplayInfo& info,
                                    const std::filesystem::path& mapsFolder);

// Follows the games on the tape as it is made or played: when one begins,
// and its true points until it ends. The recorder and the replay's platform
// note the game at the same moments, so both find the same.
class GameWatch {
 public:
  // Called at the same moments on the tape while it is made and while it is
  // played: as a message box opens, as a frame ends (PumpEvents begins) and
  // once PumpEvents returns. `frame` is the number of frames ended so far.
  void Note(const Game& game, std::uint64_t frame);
  bool InPlay() const { return inPlay; }
  // A game ended since the last Taken().
  bool Ended() const { return ended; }
  void Taken() { ended = false; }
  int GamesBegun() const { return begun; }
  std::uint64_t gameFrame = 0;
  std::int32_t points = 0;

 private:
  bool inPlay = false;
  bool ended = false;
  int begun = 0;
};

}  // namespace korrandel::records
