// Store: what the board keeps, in its database (board/database.h): the
// players, the replays sent with the state of each (waiting, verified,
// refused, and why), the games of the verified ones, and the stage sets the
// board knows. The schema is versioned and migrated by the board at its
// start; every write is one transaction, so that a board killed at any
// moment keeps each replay it acknowledged and no half game. One statement
// at a time on the one connection: callers on any thread.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/database.h"

namespace korrandel::board {

// The schema's version this board migrates to.
std::int64_t SchemaVersion();

// The rows each table shows.
inline constexpr std::int64_t kBoardTableLength = 100;

// A stage set the board ranks: its maps' digest (16 hex digits, the core's
// SetDigest) and the name it goes by.
struct BoardSet {
  std::string digest;
  std::string name;
  // One of the game's own, or else a player's, sent with its maps.
  bool shipped = true;
};

// A verified game as the board ranks it: what its replay's header says it
// was, and its true points as the core played it again.
struct BoardGame {
  std::string setDigest;
  std::int64_t barSpeed = 0;
  std::int64_t ballSpeed = 0;
  std::int64_t points = 0;
  std::int64_t frames = 0;  // the game's, from its start to its end
  std::int64_t stages = 0;  // stages cleared, 3 for a win
};

struct Receipt {
  std::string state;  // "waiting", "verified" or "refused"
  std::string reason;
};

// One row of a table.
struct RankedGame {
  std::int64_t replay = 0;
  std::string name;
  std::int64_t points = 0;
  std::int64_t frames = 0;
  std::int64_t stages = 0;
  std::int64_t barSpeed = 0;
  std::int64_t ballSpeed = 0;
  std::int64_t date = 0;  // when the board received it, seconds since 1970 UTC
  // Its ranks over all speeds and at its speeds; past the table's length
  // the board counts no further, and gives kBoardTableLength + 1.
  std::int64_t overallRank = 0;
  std::int64_t speedRank = 0;
};
// A set's games, the best of each table, in rank order over all speeds.
struct SetTable {
  BoardSet set;
  std::vector<RankedGame> games;
};

class Store {
 public:
  // Migrates the database to SchemaVersion(); throws DatabaseError when it
  // is of a newer version than this board knows.
  explicit Store(std::unique_ptr<Connection> connection);

  // The sets shipped with the game: known by their digests from now on.
  void KnowSets(const std::vector<BoardSet>& sets);
  // Keeps a replay sent by `name` as waiting; its id, or nothing when
  // `mostWaiting` replays wait already.
  std::optional<std::int64_t> Receive(const std::string& name, const std::string& bytes,
                                      std::int64_t now, std::int64_t mostWaiting = kNoMostWaiting);
  static constexpr std::int64_t kNoMostWaiting = std::numeric_limits<std::int64_t>::max();
  // Those of `ids` that still wait, in their order.
  std::vector<std::int64_t> StillWaiting(const std::vector<std::int64_t>& ids);
  // The oldest waiting replays, at most `count`, of ids other than `busy`.
  std::vector<std::int64_t> Waiting(std::size_t count, const std::vector<std::int64_t>& busy);
  // A waiting replay's bytes; nothing when it waits no longer.
  std::optional<std::string> WaitingBytes(std::int64_t id);
  // Notes `key`, the replay's game, on it; the id of another replay of the
  // same game, if one has it already.
  std::optional<std::int64_t> Claim(std::int64_t id, const std::string& key);
  // The replay played out as made: its game ranks. A game on a player's own
  // set brings that set (`own`, with its maps as they were sent), kept by
  // its digest from its first game on.
  struct OwnSet {
    BoardSet set;
    std::string maps;
  };
  void Verify(std::int64_t id, const BoardGame& game, const OwnSet* own = nullptr);
  // The replay is refused for `reason`; its bytes go, and its game with them:
  // the same game sent again is played again (a replay refused for the time
  // it took may play in time later).
  void Refuse(std::int64_t id, const std::string& reason);
  std::optional<Receipt> ReceiptOf(std::int64_t id);
  // A verified replay's file.
  std::optional<std::string> ReplayFile(std::int64_t id);
  // Every set that has games, the shipped ones first, each with its games
  // in rank order: those among the best kBoardTableLength over all speeds
  // or at their speeds.
  std::vector<SetTable> Tables();
  // Whether the database answers; throws DatabaseError when not.
  void Check();

 private:
  template <typename Work>
  auto InTransaction(Work work);

  std::mutex mutex;
  std::unique_ptr<Connection> db;
};

}  // namespace korrandel::board
