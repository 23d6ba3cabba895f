/*
 * Worker threads take waiting replays from the database one at a time and record each as verified
 * or refused. They share a wake counter, a stop flag and the list of replays in hand under one
 * mutex, which Work gives up while Judge runs. Judge reads the bytes, lays out any maps sent
 * along, claims the game's key, plays it and writes the outcome. Database trouble is no outcome:
 * the replay stays waiting.
 */
#include "board/verifier.h"

#include "field/field.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace korrandel::board {

namespace {

// How long an idle worker waits before it looks at the database again
// anyway: replays another board took in, or the database back after it was
// away.
constexpr std::chrono::seconds kLookAgain{5};

}  // namespace

Verifier::Verifier(Store& to, std::vector<KnownSet> sets, std::filesystem::path own, int count,
                   std::chrono::steady_clock::duration longest)
    : store(to), known(std::move(sets)), ownSets(std::move(own)), most(longest) {
  // The threads start in the body, once every member they read is initialised.
  for (int i = 0; i < count; ++i) {
    workers.emplace_back([this] { Work(); });
  }
}

Verifier::~Verifier() {
  {
    const std::lock_guard lock(mutex);
    // Set under the mutex, so a worker cannot miss it between its test and its sleep. One inside
    // Judge finishes that replay before its join returns.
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
    // A counter, not a flag: no worker has to reset it, so each idle one can see the same wake.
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
      // A replay in hand still waits in the database until its outcome is noted; busy keeps a
      // second worker off it.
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
      const Sent sent = ReadSent(*bytes);
      std::vector<KnownSet> sets = known;
      if (sent.withMaps) {
        sets.push_back(OwnSet(sent.maps));
      }
      const Intake intake = ReadReplay(sent.replay, sets);
      // Claimed before the play, so that a repeated game is not played again.
      if (const auto other = store.Claim(id, intake.key)) {
        throw Refusal("the same game was sent before (/receipts/" + std::to_string(*other) + ")");
      }
      const BoardGame game = PlayReplay(intake, most);
      if (!intake.gameSet->board.shipped) {
        // What precedes the replay is kept as the maps: of 1000 bytes with a replay of 700, the
        // first 300.
        Store::OwnSet own{intake.gameSet->board,
                          std::string(*bytes, 0, bytes->size() - sent.replay.size())};
        own.set.name = intake.replay.info.sets.at(intake.replay.info.gameSet).set.name;
        store.Verify(id, game, &own);
      } else {
        store.Verify(id, game);
      }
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
    // Work released the mutex before calling. The id stays in busy during this pause, so no other
    // worker takes it, and only stopping cuts the pause short.
    std::unique_lock lock(mutex);
    woken.wait_for(lock, kLookAgain, [&] { return stopping; });
  }
}

KnownSet Verifier::OwnSet(const std::array<std::string_view, 3>& maps) {
  KnownSet set;
  set.maps = DigestOf(maps);
  set.board = {DigestText(SetDigest(set.maps)), "", false};
  set.set.folder = ownSets / set.board.digest;
  std::error_code error;
  if (DigestMaps(set.set.folder) == set.maps) {
    return set;
  }
  // Laid out aside, then put in place whole, so that a worker killed
  // meanwhile leaves no half set where the core reads.
  const std::filesystem::path aside =
      ownSets / ("." + set.board.digest + "-" +
                 std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())));
  std::filesystem::remove_all(aside, error);
  std::filesystem::create_directories(aside, error);
  for (std::int16_t stage = 1; stage <= 3; ++stage) {
    std::ofstream out(aside / StageMapFileName(stage), std::ios::binary);
    const std::string_view map = maps[static_cast<std::size_t>(stage - 1)];
    out.write(map.data(), static_cast<std::streamsize>(map.size()));
  }
  // A rename cannot replace a folder that still holds files, so the old one goes first.
  std::filesystem::remove_all(set.set.folder, error);
  std::filesystem::rename(aside, set.set.folder, error);
  std::filesystem::remove_all(aside, error);
  return set;
}

}  // namespace korrandel::board
