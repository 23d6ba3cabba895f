// Verifier: the board's pool that plays replays again. A fixed number of
// workers take the oldest waiting replays from the database, which is the
// queue (one a board killed meanwhile finds again at its next start), read
// each within the board's bounds, play it through the core and note it
// verified or refused. A replay's play is bounded by its frames and answers
// (board/intake.h), so no worker is held long by any one replay.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "board/intake.h"
#include "board/store.h"

namespace korrandel::board {

class Verifier {
 public:
  Verifier(Store& store, std::vector<KnownSet> known, int workers);
  ~Verifier();
  Verifier(const Verifier&) = delete;
  Verifier& operator=(const Verifier&) = delete;

  // A replay came: a worker looks.
  void Wake();

 private:
  void Work();
  // Plays one replay and notes how it went.
  void Judge(std::int64_t id);

  Store& store;
  const std::vector<KnownSet> known;
  std::mutex mutex;
  std::condition_variable woken;
  std::uint64_t wakes = 0;
  bool stopping = false;
  std::vector<std::int64_t> busy;
  std::vector<std::thread> workers;
};

}  // namespace korrandel::board
