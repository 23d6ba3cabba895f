/*
 * Keeps the board's replays, players, sets and ranked games in the database, and brings its schema
 * up to date when a Store is built. A replay enters through Receive as 'waiting', is read through
 * Waiting and WaitingBytes, and leaves that state once, through Verify or Refuse. Claim ties a
 * game's key to one replay, so that the same game sent again can be recognised. Only Verify adds
 * to games, from which Tables builds the rankings. The Store's methods share one connection and
 * hold the mutex while they use it; those that write do so in a transaction.
 */
#include "board/store.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace korrandel::board {

namespace {

// The schema, one step a version: each step's statements run in one
// transaction with the version's change, and a step once released never
// changes; a new version adds a step. {key} and {bytes} are the dialect's
// names (Dialect).
const std::vector<std::vector<std::string_view>> kMigrations = {
    {
        "CREATE TABLE players (id {key}, name TEXT NOT NULL UNIQUE)",
        "CREATE TABLE sets (digest TEXT PRIMARY KEY, name TEXT NOT NULL, "
        "shipped INTEGER NOT NULL)",
        "CREATE TABLE replays (id {key}, player BIGINT NOT NULL REFERENCES players (id), "
        "received BIGINT NOT NULL, bytes {bytes}, state TEXT NOT NULL, "
        "reason TEXT NOT NULL, game_key TEXT UNIQUE)",
        "CREATE INDEX replays_by_state ON replays (state, id)",
        "CREATE TABLE games (replay BIGINT PRIMARY KEY REFERENCES replays (id), "
        "player BIGINT NOT NULL REFERENCES players (id), "
        "set_digest TEXT NOT NULL REFERENCES sets (digest), bar_speed INTEGER NOT NULL, "
        "ball_speed INTEGER NOT NULL, points BIGINT NOT NULL, frames BIGINT NOT NULL, "
        "stages INTEGER NOT NULL)",
        "CREATE INDEX games_by_rank ON games (set_digest, points DESC, frames, replay)",
    },
    // The maps of a player's own set, as they were sent with its first game.
    {
        "ALTER TABLE sets ADD COLUMN maps {bytes}",
    },
    // The games of each pair of speeds in rank order, so that each table is
    // read from an index however many games there are.
    {
        "CREATE INDEX games_by_speeds ON games (set_digest, bar_speed, ball_speed, points DESC, "
        "frames, replay)",
    },
};

// A table's rows, best first: the games of set $1 over all speeds, at most
// $2 of them; and those at the bar speed $2 and the ball speed $3, at most
// $4.
constexpr const char* kBestOverAllSpeeds =
    "SELECT games.replay, players.name, games.points, games.frames, games.stages, "
    "games.bar_speed, games.ball_speed, replays.received FROM games "
    "JOIN players ON players.id = games.player JOIN replays ON replays.id = games.replay "
    "WHERE games.set_digest = $1 "
    "ORDER BY games.points DESC, games.frames, games.replay LIMIT $2";
// The equalities on set and speeds, followed by this order, match the index games_by_speeds, so
// the limit stops the read early without a sort of all the games.
constexpr const char* kBestAtSpeeds =
    "SELECT games.replay, players.name, games.points, games.frames, games.stages, "
    "games.bar_speed, games.ball_speed, replays.received FROM games "
    "JOIN players ON players.id = games.player JOIN replays ON replays.id = games.replay "
    "WHERE games.set_digest = $1 AND games.bar_speed = $2 AND games.ball_speed = $3 "
    "ORDER BY games.points DESC, games.frames, games.replay LIMIT $4";

// The pairs of speeds of set $1's games, each found from the one before
// ($2, $3) by a step along the index rather than by reading every game: the
// next ball speed at the same bar speed, or else the first pair of the next
// bar speed.
constexpr const char* kNextBallSpeed =
    "SELECT bar_speed, ball_speed FROM games WHERE set_digest = $1 AND bar_speed = $2 "
    "AND ball_speed > $3 ORDER BY ball_speed LIMIT 1";
constexpr const char* kNextBarSpeed =
    "SELECT bar_speed, ball_speed FROM games WHERE set_digest = $1 AND bar_speed > $2 "
    "ORDER BY bar_speed, ball_speed LIMIT 1";
// Below every speed a replay may hold (16 bits).
constexpr std::int64_t kBelowSpeeds = -(std::int64_t{1} << 20);

// The search goes on from where the last name was put in, which ends because neither dialect word
// occurs in the names that replace them.
std::string InDialect(std::string_view sql, const Dialect& names) {
  std::string text(sql);
  for (const auto& [word, name] :
       {std::pair<std::string_view, const char*>{"{key}", names.key}, {"{bytes}", names.bytes}}) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
      text.replace(at, word.size(), name);
    }
  }
  return text;
}

}  // namespace

std::int64_t SchemaVersion() {
  return static_cast<std::int64_t>(kMigrations.size());
}

// Runs work under the mutex and commits when it returns, even when it returns early; only an
// exception rolls back, a failed commit's included. Work uses db directly and must not call a
// method that opens a transaction, as that would begin one inside another.
template <typename Work>
auto Store::InTransaction(Work work) {
  const std::lock_guard lock(mutex);
  db->Begin();
  try {
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      db->Commit();
    } else {
      auto result = work();
      db->Commit();
      return result;
    }
  } catch (...) {
    db->Rollback();
    throw;
  }
}

// Each pass applies one step in its own transaction and reads the version afresh, so a stop
// between passes resumes at the next step. With three steps, a new database goes from 0 to 1, 2
// and 3, and a fourth pass finds nothing left to do.
Store::Store(std::unique_ptr<Connection> connection) : db(std::move(connection)) {
  InTransaction(
      [this] { db->Run("CREATE TABLE IF NOT EXISTS board_schema (version BIGINT NOT NULL)"); });
  for (;;) {
    const bool done = InTransaction([this] {
      const Rows rows = db->Run("SELECT version FROM board_schema");
      const std::int64_t version = rows.empty() ? 0 : rows.front().Int(0);
      if (version > SchemaVersion()) {
        throw DatabaseError("the database is of the board's schema " + std::to_string(version) +
                            ", newer than this board's " + std::to_string(SchemaVersion()));
      }
      if (version == SchemaVersion()) {
        return true;
      }
      // The step at index n leads from version n to n + 1.
      for (const std::string_view statement : kMigrations[static_cast<std::size_t>(version)]) {
        db->Run(InDialect(statement, db->Names()));
      }
      // An empty board_schema counts as version 0, so the first step inserts the row that later
      // steps update.
      if (rows.empty()) {
        db->Run("INSERT INTO board_schema (version) VALUES ($1)", {std::int64_t{1}});
      } else {
        db->Run("UPDATE board_schema SET version = $1", {version + 1});
      }
      return false;
    });
    if (done) {
      break;
    }
  }
}

// A set first known as a player's own becomes a shipped one here and takes the given name; its
// maps stay. Sets missing from the list are left as they are.
void Store::KnowSets(const std::vector<BoardSet>& sets) {
  InTransaction([&] {
    for (const BoardSet& set : sets) {
      db->Run(
          "INSERT INTO sets (digest, name, shipped) VALUES ($1, $2, 1) "
          "ON CONFLICT (digest) DO UPDATE SET name = excluded.name, shipped = 1",
          {set.digest, set.name});
    }
  });
}

std::optional<std::int64_t> Store::Receive(const std::string& name, const std::string& bytes,
                                           std::int64_t now, std::int64_t mostWaiting) {
  return InTransaction([&]() -> std::optional<std::int64_t> {
    // Counted in the same transaction as the insert, so two senders cannot both take the last
    // place. With a bound of 1000, a replay is taken while 999 wait and turned away when 1000 do,
    // before its player is written.
    if (mostWaiting != kNoMostWaiting &&
        db->Run("SELECT COUNT(*) FROM replays WHERE state = 'waiting'").at(0).Int(0) >=
            mostWaiting) {
      return std::nullopt;
    }
    db->Run("INSERT INTO players (name) VALUES ($1) ON CONFLICT (name) DO NOTHING", {name});
    // Read separately because the insert above does nothing for a name already known.
    const std::int64_t player =
        db->Run("SELECT id FROM players WHERE name = $1", {name}).at(0).Int(0);
    return db
        ->Run(
            "INSERT INTO replays (player, received, bytes, state, reason) "
            "VALUES ($1, $2, $3, 'waiting', '') RETURNING id",
            {player, now, Bytes{bytes}})
        .at(0)
        .Int(0);
  });
}

// Gives the oldest waiting replays that are not busy. As many rows as busy has are read on top of
// count, since all of those may come first: with count 2, busy 1, 2, 3 and replays 1 to 6 waiting,
// it reads 1 to 5 and returns 4 and 5.
std::vector<std::int64_t> Store::Waiting(std::size_t count, const std::vector<std::int64_t>& busy) {
  const std::lock_guard lock(mutex);
  const Rows rows = db->Run("SELECT id FROM replays WHERE state = 'waiting' ORDER BY id LIMIT $1",
                            {static_cast<std::int64_t>(count + busy.size())});
  std::vector<std::int64_t> ids;
  for (const Row& row : rows) {
    const std::int64_t id = row.Int(0);
    // The size is checked too, because busy replays that no longer wait leave more free rows than
    // asked for.
    if (std::find(busy.begin(), busy.end(), id) == busy.end() && ids.size() < count) {
      ids.push_back(id);
    }
  }
  return ids;
}

std::vector<std::int64_t> Store::StillWaiting(const std::vector<std::int64_t>& ids) {
  std::vector<std::int64_t> still;
  const std::lock_guard lock(mutex);
  for (const std::int64_t id : ids) {
    if (!db->Run("SELECT 1 FROM replays WHERE id = $1 AND state = 'waiting'", {id}).empty()) {
      still.push_back(id);
    }
  }
  return still;
}

std::optional<std::string> Store::WaitingBytes(std::int64_t id) {
  const std::lock_guard lock(mutex);
  const Rows rows = db->Run("SELECT bytes FROM replays WHERE id = $1 AND state = 'waiting'", {id});
  if (rows.empty()) {
    return std::nullopt;
  }
  // A waiting replay has its bytes: Refuse clears them only together with the change of state.
  return rows.front().Text(0);
}

// Returns the replay that already holds the key, or nothing once this one holds it. The replay
// itself is left out of the search, so claiming again after an interruption succeeds.
std::optional<std::int64_t> Store::Claim(std::int64_t id, const std::string& key) {
  return InTransaction([&]() -> std::optional<std::int64_t> {
    const Rows other =
        db->Run("SELECT id FROM replays WHERE game_key = $1 AND id <> $2", {key, id});
    if (!other.empty()) {
      return other.front().Int(0);
    }
    db->Run("UPDATE replays SET game_key = $1 WHERE id = $2", {key, id});
    return std::nullopt;
  });
}

void Store::Verify(std::int64_t id, const BoardGame& game, const OwnSet* own) {
  InTransaction([&] {
    // The change of state comes first and serves as the guard: if it changes no row, the replay is
    // gone or already decided, and neither set nor game is written.
    db->Run("UPDATE replays SET state = 'verified' WHERE id = $1 AND state = 'waiting'", {id});
    if (db->Changed() != 1) {
      return;  // another board took it meanwhile
    }
    // The set goes in before the game, whose set_digest refers to it. A digest already known keeps
    // its row, so a player's copy cannot rename a shipped set.
    if (own != nullptr) {
      db->Run(
          "INSERT INTO sets (digest, name, shipped, maps) VALUES ($1, $2, 0, $3) "
          "ON CONFLICT (digest) DO NOTHING",
          {own->set.digest, own->set.name, Bytes{own->maps}});
    }
    db->Run(
        "INSERT INTO games (replay, player, set_digest, bar_speed, ball_speed, points, frames, "
        "stages) SELECT id, player, $2, $3, $4, $5, $6, $7 FROM replays WHERE id = $1",
        {id, game.setDigest, game.barSpeed, game.ballSpeed, game.points, game.frames, game.stages});
  });
}

// Giving up the key lets a later replay claim the same game. A replay already decided is left
// untouched.
void Store::Refuse(std::int64_t id, const std::string& reason) {
  InTransaction([&] {
    db->Run(
        "UPDATE replays SET state = 'refused', reason = $2, bytes = NULL, game_key = NULL "
        "WHERE id = $1 AND state = 'waiting'",
        {id, reason});
  });
}

std::optional<Receipt> Store::ReceiptOf(std::int64_t id) {
  const std::lock_guard lock(mutex);
  const Rows rows = db->Run("SELECT state, reason FROM replays WHERE id = $1", {id});
  if (rows.empty()) {
    return std::nullopt;
  }
  return Receipt{rows.front().Text(0), rows.front().Text(1)};
}

std::optional<std::string> Store::ReplayFile(std::int64_t id) {
  const std::lock_guard lock(mutex);
  const Rows rows = db->Run("SELECT bytes FROM replays WHERE id = $1 AND state = 'verified'", {id});
  if (rows.empty() || rows.front().IsNull(0)) {
    return std::nullopt;
  }
  return rows.front().Text(0);
}

std::vector<SetTable> Store::Tables() {
  const std::lock_guard lock(mutex);
  std::vector<SetTable> tables;
  for (const Row& row : db->Run("SELECT digest, name, shipped FROM sets WHERE EXISTS "
                                "(SELECT 1 FROM games WHERE games.set_digest = sets.digest) "
                                "ORDER BY shipped DESC, name, digest")) {
    tables.push_back({{row.Text(0), row.Text(1), row.Int(2) != 0}, {}});
  }
  for (SetTable& table : tables) {
    // The best over all speeds, then the best of each pair of speeds; a game
    // among the first is among the best of its speeds too, as no game of
    // its speeds ranks above it but those above it over all.
    std::vector<RankedGame>& games = table.games;
    std::map<std::int64_t, std::size_t> at;  // each game's place in games, by its replay
    // Adds a game once, however many tables it is in, with both ranks just past the table's length
    // until one is set. The reference holds only until the next game is added, as the vector may
    // move; hence at keeps places rather than pointers.
    const auto add = [&games, &at](const Row& row) -> RankedGame& {
      const auto [place, fresh] = at.try_emplace(row.Int(0), games.size());
      if (fresh) {
        games.push_back({row.Int(0), row.Text(1), row.Int(2), row.Int(3), row.Int(4), row.Int(5),
                         row.Int(6), row.Int(7), kBoardTableLength + 1, kBoardTableLength + 1});
      }
      return games[place->second];
    };
    std::int64_t rank = 0;
    for (const Row& row : db->Run(kBestOverAllSpeeds, {table.set.digest, kBoardTableLength})) {
      add(row).overallRank = ++rank;
    }
    // No game has this bar speed, so the first search for a ball speed finds nothing and the next
    // gives the lowest pair. With pairs (3,1), (3,4) and (5,2), the walk visits them in that order
    // and stops when both searches are empty.
    std::int64_t bar = kBelowSpeeds;
    std::int64_t ball = kBelowSpeeds;
    for (;;) {
      Rows next = db->Run(kNextBallSpeed, {table.set.digest, bar, ball});
      if (next.empty()) {
        next = db->Run(kNextBarSpeed, {table.set.digest, bar});
      }
      if (next.empty()) {
        break;
      }
      bar = next.front().Int(0);
      ball = next.front().Int(1);
      rank = 0;
      for (const Row& row :
           db->Run(kBestAtSpeeds, {table.set.digest, bar, ball, kBoardTableLength})) {
        add(row).speedRank = ++rank;
      }
    }
    // Sorted last, since it makes the places in at stale. Points are compared the other way round
    // to put the highest first; fewer frames, then the lower replay id, settle ties.
    std::sort(games.begin(), games.end(), [](const RankedGame& a, const RankedGame& b) {
      return std::tie(b.points, a.frames, a.replay) < std::tie(a.points, b.frames, b.replay);
    });
  }
  return tables;
}

// Returns nothing; a database that does not answer shows as the exception thrown by Run.
void Store::Check() {
  const std::lock_guard lock(mutex);
  db->Run("SELECT 1");
}

}  // namespace korrandel::board
