#include "web/stage_sets.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "field/field.h"
#include "game/game_error.h"
#include "game/game_state.h"
#include "records/set_file.h"

// The page's side of the menu: KorrandelSets in sets.js. Texts go both ways
// as UTF-8.

// clang-format off
EM_JS(char*, PageRememberedSet, (), {
  const name = KorrandelSets.remembered();
  const size = lengthBytesUTF8(name) + 1;
  const copy = _malloc(size);
  stringToUTF8(name, copy, size);
  return copy;
});
EM_JS(void, PageRememberSet, (const char* name), {
  KorrandelSets.remember(UTF8ToString(name));
});
EM_JS(void, PageOfferSets, (const char* items, int played, int enabled), {
  KorrandelSets.offer(UTF8ToString(items), played, enabled !== 0);
});
EM_ASYNC_JS(void, PageRefuseSet, (const char* file, int problem, int stage, const char* text), {
  await KorrandelSets.refuse(UTF8ToString(file), problem, stage, UTF8ToString(text));
});
// clang-format on

namespace korrandel::web {

namespace {

// How the page names what the menu offers: the shipped maps by its words,
// the others by their names. Must stay as sets.js reads them.
constexpr std::string_view kShippedItem = "shipped";
constexpr std::string_view kOwnItem = "own";
constexpr std::string_view kOpenedItem = "file";
// Why a file is refused beside SetFileProblem's: the editor's own words
// for a file far too large to read.
constexpr int kTooLarge = 7;
// A map that does not load: the loader's words.
constexpr int kMapRefused = -1;

// The sets opened from a file while the page is open, in the order opened.
std::vector<StageSet> opened;
// The menu whose requests the page sends, while it lives.
PageSets* current = nullptr;

// The game's own sets in /sets: each folder that holds a men1.map, by name.
std::vector<StageSet> OwnSets() {
  std::vector<StageSet> own;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kSets, error)) {
    const std::string name = entry.path().filename().string();
    if (IsSetName(name) && std::filesystem::is_regular_file(entry.path() / "men1.map", error)) {
      own.push_back({name, entry.path()});
    }
  }
  std::sort(own.begin(), own.end(),
            [](const StageSet& a, const StageSet& b) { return a.name < b.name; });
  return own;
}

// Everything the menu offers, in its order, each with how the page names it.
std::vector<std::pair<StageSet, std::string_view>> Offered() {
  std::vector<std::pair<StageSet, std::string_view>> all;
  all.emplace_back(StageSet{{}, kShippedMaps}, kShippedItem);
  for (StageSet& set : OwnSets()) {
    all.emplace_back(std::move(set), kOwnItem);
  }
  for (const StageSet& set : opened) {
    all.emplace_back(set, kOpenedItem);
  }
  return all;
}

void Tell(const std::vector<std::pair<StageSet, std::string_view>>& all, int played, bool enabled) {
  std::string items;
  for (const auto& [set, kind] : all) {
    items += std::string(kind) + '\t' + set.name + '\n';
  }
  PageOfferSets(items.c_str(), played, enabled ? 1 : 0);
}

bool IsOpened(const StageSet& set) {
  return std::find(opened.begin(), opened.end(), set) != opened.end();
}

MapDigests DigestsOf(const SetFile& set) {
  MapDigests digests{};
  for (std::size_t map = 0; map < digests.size(); ++map) {
    digests[map] = DigestMapBytes(set.maps[map]);
  }
  return digests;
}

// Writes the set's maps into a folder of their own; false when the page's
// file system takes them not.
bool WriteMaps(const SetFile& set, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (int stage = 1; stage <= kSetFileMaps && !error; ++stage) {
    std::ofstream file(folder / StageMapFileName(static_cast<std::int16_t>(stage)),
                       std::ios::binary | std::ios::trunc);
    const std::string& map = set.maps[static_cast<std::size_t>(stage - 1)];
    file.write(map.data(), static_cast<std::streamsize>(map.size()));
    if (!file.flush()) {
      return false;
    }
  }
  return !error;
}

std::string Taken(char* text) {
  std::string copy(text);
  std::free(text);
  return copy;
}

}  // namespace

StageSet FirstSet() {
  const std::string name = Taken(PageRememberedSet());
  std::error_code error;
  if (IsSetName(name) && std::filesystem::is_regular_file(kSets / name / "men1.map", error)) {
    return {name, kSets / name};
  }
  return {{}, kShippedMaps};
}

std::vector<std::filesystem::path> OpenedSetFolders(const std::string& name) {
  std::vector<std::filesystem::path> folders;
  for (const StageSet& set : opened) {
    if (set.name == name) {
      folders.push_back(set.folder);
    }
  }
  return folders;
}

void GreySetsMenu() {
  Tell(Offered(), -1, false);
}

PageSets::PageSets(WebPlatform& shown, Game& played, std::function<void(StageSet)> given)
    : window(shown), game(played), use(std::move(given)) {
  current = this;
  Offer();
}

PageSets::~PageSets() {
  if (current == this) {
    current = nullptr;
  }
}

void PageSets::Offer() {
  const auto all = Offered();
  sets.clear();
  int played = -1;
  for (const auto& [set, kind] : all) {
    if (set == game.Maps()) {
      played = static_cast<int>(sets.size());
    }
    sets.push_back(set);
  }
  Tell(all, played, true);
}

void PageSets::AskChoose(std::size_t index) {
  window.QueueJob([this, index] { Choose(index); });
}

void PageSets::AskOpen(std::string name, std::string bytes) {
  window.QueueJob([this, file = std::move(name), held = std::move(bytes)] { Open(file, held); });
}

void PageSets::Choose(std::size_t index) {
  if (index >= sets.size() || window.Ended()) {
    return;
  }
  const StageSet set = sets[index];
  // Kept as on the desktop: a set is chosen over the title, where "option"
  // sends a game in play back, so that no game plays the stages of two
  // sets and each game's start names the set it played.
  if (set != game.Maps()) {
    if (game.Phase() == GamePhase::InPlay && !window.Run(&Game::設定変更_Click)) {
      return;
    }
    use(set);
    // A set opened from a file lasts as long as the page: the one kept
    // stays the set to begin on.
    if (!IsOpened(set)) {
      PageRememberSet(set.name.c_str());
    }
  }
  Offer();
}

void PageSets::Open(const std::string& name, const std::string& bytes) {
  SetFile set;
  try {
    if (bytes.size() > kSetFileLimit) {
      PageRefuseSet(name.c_str(), kTooLarge, 0, "");
      return;
    }
    set = ReadSetFile(bytes);
  } catch (const SetFileError& error) {
    PageRefuseSet(name.c_str(), static_cast<int>(error.Problem()), error.Stage(), error.what());
    return;
  }
  // Each map as the game's loader reads it, so that a map that would end
  // the game as it is reached is refused now, in the loader's words.
  for (int stage = 1; stage <= kSetFileMaps; ++stage) {
    GameState scratch;
    try {
      ReadStageMapBytes(scratch, set.maps[static_cast<std::size_t>(stage - 1)],
                        StageMapFileName(static_cast<std::int16_t>(stage)));
    } catch (const GameError& error) {
      PageRefuseSet(name.c_str(), kMapRefused, stage, error.what());
      return;
    }
  }
  // The same set opened again is the one opened before.
  const MapDigests digests = DigestsOf(set);
  auto same = std::find_if(opened.begin(), opened.end(), [&](const StageSet& known) {
    return known.name == set.name && DigestMaps(known.folder) == digests;
  });
  if (same == opened.end()) {
    const std::filesystem::path folder = kOpenedSets / std::to_string(opened.size() + 1);
    if (!WriteMaps(set, folder)) {
      PageRefuseSet(name.c_str(), kMapRefused, 0, ("cannot write " + folder.string()).c_str());
      return;
    }
    opened.push_back({set.name, folder});
    same = opened.end() - 1;
  }
  const StageSet chosen = *same;
  Offer();
  Choose(static_cast<std::size_t>(std::find(sets.begin(), sets.end(), chosen) - sets.begin()));
}

}  // namespace korrandel::web

extern "C" {

// The item `index` of the menu 面 chosen.
EMSCRIPTEN_KEEPALIVE void korrandel_choose_set(int index) {
  if (korrandel::web::current != nullptr && index >= 0) {
    korrandel::web::current->AskChoose(static_cast<std::size_t>(index));
  }
}

// The file `name` of `size` bytes at `bytes` opened on the menu 面.
EMSCRIPTEN_KEEPALIVE void korrandel_open_set(const char* name, const char* bytes, int size) {
  if (korrandel::web::current != nullptr && size >= 0) {
    korrandel::web::current->AskOpen(name, std::string(bytes, static_cast<std::size_t>(size)));
  }
}
}
