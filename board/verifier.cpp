#include "board/verifier.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace korrandel::board {

namespace {

// How long an idle worker waits before it looks at the database again
// anyway: replays another board took in, or the database back after it was
// away.
constexpr std::chrono::seconds kLookAgain{5};

}  // namespace

Verifier::Verifier(Store& to, std::vector<KnownSet> sets, int count)
    : store(to), known(std::move(sets)) {
  for (int i = 0; i < count; ++i) {
    workers.emplace_back([this] { Work(); });
  }
}

Verifier::~Verifier() {
  {
    const std::lock_guard lock(mutex);
    stopping = true;
  }
  woken.notify_all();
  for (std::thread& worker : workers) {
    worker.join();
  }
}

void Verifier::Wake() {
  {
    const std::lock_guard lock(mutex);
    ++wakes;
  }
  woken.notify_all();
}

void Verifier::Work() {
  std::unique_lock lock(mutex);
  while (!stopping) {
    const std::uint64_t seen = wakes;
    std::vector<std::int64_t> next;
    try {
      next = store.Waiting(1, busy);
    } catch (const DatabaseError& error) {
      std::fprintf(stderr, "korrandel-board: %s\n", error.what());
    }
    if (next.empty()) {
      woken.wait_for(lock, kLookAgain, [&] { return stopping || wakes != seen; });
      continue;
    }
    const std::int64_t id = next.front();
    busy.push_back(id);
    lock.unlock();
    Judge(id);
    lock.lock();
    busy.erase(std::find(busy.begin(), busy.end(), id));
  }
}

void Verifier::Judge(std::int64_t id) {
  try {
    const std::optional<std::string> bytes = store.WaitingBytes(id);
    if (!bytes) {
      return;
    }
    try {
      const Intake intake = ReadReplay(*bytes, known);
      if (const auto other = store.Claim(id, intake.key)) {
        throw Refusal("the same game was sent before (/receipts/" + std::to_string(*other) + ")");
      }
      store.Verify(id, PlayReplay(intake));
    } catch (const DatabaseError&) {
      throw;
    } catch (const Refusal& refusal) {
      store.Refuse(id, refusal.what());
    } catch (const std::exception& error) {
      store.Refuse(id, std::string("the board could not play it: ") + error.what());
    }
  } catch (const DatabaseError& error) {
    // The replay waits on; it is played again once the database is back.
    std::fprintf(stderr, "korrandel-board: replay %lld waits: %s\n", static_cast<long long>(id),
                 error.what());
    std::unique_lock lock(mutex);
    woken.wait_for(lock, kLookAgain, [&] { return stopping; });
  }
}

}  // namespace korrandel::board
