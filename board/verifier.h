// Verifier: the board's pool that plays replays again. A fixed number of
// workers take the oldest waiting replays from the database, which is the
// queue (one a board killed meanwhile finds again at its next start), read
// each within the board's bounds, play it through the core and note it
// verified or refused. A replay's play is bounded by its frames and answers
// (board/intake.h) and by the wall clock, so no worker is held long by any
// one replay: one that takes too long is refused and its worker goes on.
#pragma once

#include <array>
#include <chrono>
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
  // for the core to read, one folder a set named by its digest. `most`: the
  // wall-clock time one replay may take to play again.
  Verifier(Store& store, std::vector<KnownSet> known, std::filesystem::path ownSets, int workers,
           std::chrono::steady_clock::duration most = kVerifySeconds);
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
  const std::chrono::steady_clock::duration most;
  std::mutex mutex;
  std::condition_variable woken;
  std::uint64_t wakes = 0;
  bool stopping = false;
  std::vector<std::int64_t> busy;
  std::vector<std::thread> workers;
};

}  // namespace korrandel::board
