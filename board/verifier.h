// Verifier: the board's pool that plays replays again. A fixed number of
// workers take the oldest waiting replays from the database, which is the
// queue (one a board killed meanwhile finds again at its next start), read
// each within the board's bounds, play it through the core and note it
// verified or refused. A replay's play is bounded by its frames and answers
// (board/intake.h), so no worker is held long by any one replay.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "board/intake.h"
#include "board/store.h"

namespace korrandel::board {

class Verifier {
 public:
  // `ownSets`: the folder where the maps of players' own sets are laid out
  // for the core to read, one folder a set named by its digest.
  Verifier(Store& store, std::vector<KnownSet> known, std::filesystem::path ownSets, int workers);
  ~Verifier();
  Verifier(const Verifier&) = delete;
  Verifier& operator=(const Verifier&) = delete;

  // A replay came: a worker looks.
  void Wake();

 private:
  void Work();
  // Plays one replay and notes how it went.
  void Judge(std::int64_t id);

  // A player's own set, sent with a replay: laid out in ownSets, once.
  KnownSet OwnSet(const std::array<std::string_view, 3>& maps);

  Store& store;
  const std::vector<KnownSet> known;
  const std::filesystem::path ownSets;
  std::mutex mutex;
  std::condition_variable woken;
  std::uint64_t wakes = 0;
  bool stopping = false;
  std::vector<std::int64_t> busy;
  std::vector<std::thread> workers;
};

}  // namespace korrandel::board
