// korrandel-board: the score board players share. It takes replays, plays
// each one again with the core and ranks only those that play out as made.
// Its errors at the start (a bad option, a database it cannot open, a port
// it cannot listen on) end it with one message; it stops on SIGTERM or
// SIGINT.
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "board/database.h"
#include "board/intake.h"
#include "board/page_folder.h"
#include "board/server.h"
#include "board/store.h"
#include "board/verifier.h"
#include "game/game_error.h"

namespace korrandel::board {
namespace {

// The figures in parentheses are typed by hand: 2 workers and 30 seconds repeat the defaults in
// Options, so a default changed there needs its line changed here.
constexpr const char* kUsage =
    "usage: korrandel-board --data DIR [--listen ADDRESS:PORT] [options]\n"
    "       korrandel-board --database postgresql://... [--listen ADDRESS:PORT] [options]\n"
    "Takes replays (POST /replays?name=NAME), plays each one again and ranks those\n"
    "that play out as made; serves the tables at / (a web page) and /tables (JSON).\n"
    "  --data DIR              keep everything in DIR/board.sqlite (made when missing)\n"
    "  --database URI          keep everything in that PostgreSQL database instead\n"
    "  --listen ADDRESS:PORT   where to listen (127.0.0.1:8080; port 0: any free one)\n"
    "  --workers N             replays played again at once (2); 0 keeps them waiting\n"
    "  --requests-per-minute N requests one address may make a minute (120)\n"
    "  --page DIR              serve the game's page for browsers from DIR at /play/,\n"
    "                          where each game on the tables plays (the installed page)\n"
    "  --no-page               serve no page, even an installed one\n"
    "  --waiting-per-address N replays of one address that may wait to be played\n"
    "                          again (10); more are answered 429\n"
    "  --most-waiting N        replays of all that may wait (1000); more: 503\n"
    "  --verify-seconds N      seconds one replay may take to play again (30); longer\n"
    "                          is refused, 0 refuses every replay\n";

// When both data and database are given, the database is the one opened, while data still decides
// where players' own sets are laid out.
struct Options {
  std::filesystem::path data;
  std::string database;
  ServerOptions server;
  int workers = 2;
  int verifySeconds = static_cast<int>(kVerifySeconds.count());
};

// Takes the whole text or refuses it: strtol must stop at the closing NUL, so "12x" and "1e3" are
// refused rather than read as 12 and 1. A number too long for a long comes back as that type's
// limit, which lies outside the ranges asked for here.
int Number(std::string_view option, const std::string& text, int least, int most) {
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || number < least || number > most) {
    throw GameError(std::string(option) + " takes a number from " + std::to_string(least) + " to " +
                    std::to_string(most) + ", not \"" + text + "\"");
  }
  return static_cast<int>(number);
}

// Goes through the arguments once, a later option replacing an earlier one: "--page DIR --no-page"
// serves no page, while the other order serves DIR.
Options ReadOptions(int argc, char* argv[]) {
  Options options;
  options.server.page = InstalledPage();
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (option == "--no-page") {
      options.server.page.reset();
      continue;
    }
    // The options left all take a value, so none of them can be the last argument. Without this
    // check argv[++i] would reach the null pointer that ends argv.
    if (i + 1 >= argc) {
      throw GameError("unknown option " + std::string(option) + "\n" + kUsage);
    }
    const std::string value = argv[++i];
    if (option == "--data") {
      options.data = value;
    } else if (option == "--database") {
      options.database = value;
    } else if (option == "--listen") {
      // The last colon parts address from port, as an IPv6 address has colons of its own:
      // "[::1]:8080" gives "[::1]" and "8080".
      const std::size_t colon = value.rfind(':');
      if (colon == std::string::npos) {
        throw GameError("--listen takes ADDRESS:PORT, not \"" + value + "\"");
      }
      std::string address = value.substr(0, colon);
      // inet_pton, which the server hands the address to, takes IPv6 without brackets. The size is
      // looked at first because front() and back() need a text that is not empty.
      if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
        address = address.substr(1, address.size() - 2);
      }
      options.server.address = address;
      options.server.port =
          static_cast<std::uint16_t>(Number("--listen's port", value.substr(colon + 1), 0, 65535));
    } else if (option == "--page") {
      options.server.page = value;
    } else if (option == "--workers") {
      options.workers = Number(option, value, 0, 64);
    } else if (option == "--verify-seconds") {
      options.verifySeconds = Number(option, value, 0, 3600);
    } else if (option == "--requests-per-minute") {
      options.server.requestsPerMinute = Number(option, value, 1, 1000000);
    } else if (option == "--waiting-per-address") {
      options.server.waitingPerAddress = Number(option, value, 1, 1000000);
    } else if (option == "--most-waiting") {
      options.server.mostWaiting = Number(option, value, 1, 100000000);
    } else {
      throw GameError("unknown option " + std::string(option) + "\n" + kUsage);
    }
  }
  if (options.data.empty() && options.database.empty()) {
    throw GameError(std::string("give --data DIR or --database URI\n") + kUsage);
  }
  return options;
}

// The URI wins over the folder, and then the data folder is not made here.
std::unique_ptr<Connection> OpenDatabase(const Options& options) {
  if (!options.database.empty()) {
    return OpenPostgres(options.database);
  }
  std::error_code error;
  std::filesystem::create_directories(options.data, error);
  if (error) {
    throw GameError("cannot make the data folder " + options.data.string() + ": " +
                    error.message());
  }
  return OpenSqlite((options.data / "board.sqlite").string());
}

// A folder of the board's own, gone once the workers have stopped.
struct Scratch {
  std::filesystem::path folder;
  // Errors are dropped: an exception leaving a destructor while another unwinds would end the
  // program.
  ~Scratch() {
    std::error_code error;
    if (!folder.empty()) {
      std::filesystem::remove_all(folder, error);
    }
  }
};

// Brings the board up in an order that its end relies on, since locals go in reverse: the server
// stops taking requests first, then the verifier goes, then the scratch folder, and the store
// last. Moving a declaration changes that order.
int Run(int argc, char* argv[]) {
  // The signals that stop the board are taken by this thread alone, and no
  // write to a closed connection ends it.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  // This must come before any thread is started, because threads inherit the mask. In a thread
  // that left them unblocked, SIGTERM or SIGINT would end the process at once, with no destructor
  // run.
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  const Options options = ReadOptions(argc, argv);
  Store store(OpenDatabase(options));
  std::vector<KnownSet> known = ShippedSetsHere();
  if (known.empty()) {
    throw GameError("the game's own maps are nowhere beside this program");
  }
  // The store's copies are taken while `known` is still whole: it is moved into the verifier
  // below.
  std::vector<BoardSet> sets;
  for (const KnownSet& set : known) {
    sets.push_back(set.board);
  }
  store.KnowSets(sets);
  // Where players' own sets are laid out for the core: beside the database,
  // or in a scratch folder of the board's own.
  std::filesystem::path ownSets;
  // Declared before the verifier so that it is destroyed after it. With --data its folder stays
  // empty and nothing is removed.
  Scratch scratch;
  if (!options.data.empty()) {
    ownSets = options.data / "sets";
  } else {
    // mkdtemp writes the name it chose over the six X's, so it needs a string it may change.
    std::string made = (std::filesystem::temp_directory_path() / "korrandel-board-XXXXXX").string();
    if (mkdtemp(made.data()) == nullptr) {
      throw GameError("cannot make a scratch folder for players' sets");
    }
    // Set only once the folder exists, so a failed mkdtemp leaves nothing to remove.
    scratch.folder = ownSets = made;
  }
  // Makes DIR/sets on a first run; a folder already there, such as the scratch one, is no error.
  std::filesystem::create_directories(ownSets);
  Verifier verifier(store, std::move(known), ownSets, options.workers,
                    std::chrono::seconds(options.verifySeconds));
  const Server server(store, verifier, options.server);
  // The same test for a colon by which the server chooses IPv6; the brackets ReadOptions took off
  // are put back for the message.
  const bool six = options.server.address.find(':') != std::string::npos;
  std::printf("korrandel-board: listening on %s%s%s:%u\n", six ? "[" : "",
              options.server.address.c_str(), six ? "]" : "", static_cast<unsigned>(server.Port()));
  if (options.server.page) {
    std::printf("korrandel-board: the game's page, from %s, at /play/\n",
                options.server.page->c_str());
  }
  // Output to a pipe or a file is held in a buffer, and this thread is about to sleep: without the
  // flush, whoever waits for the line naming the port would not see it.
  std::fflush(stdout);
  int signal = 0;
  // Sleeps until one of the two blocked signals comes; returning then runs the destructors.
  sigwait(&stop, &signal);
  return 0;
}

}  // namespace
}  // namespace korrandel::board

// Catching here lets the stack unwind, so whatever Run had already built is taken down before the
// message and the exit status 1.
int main(int argc, char* argv[]) {
  try {
    return korrandel::board::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korrandel-board: %s\n", error.what());
    return 1;
  }
}
