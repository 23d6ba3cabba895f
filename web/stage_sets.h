// PageSets: the menu 面 of the page, as the desktop window has it: the
// stage sets to play, the one the game plays checked. The shipped maps come
// first, then the game's own sets (in /sets, as the page ships them), then
// the sets opened from a file (the editor's .korrandel) while the page is
// open. A set chosen in play does what "option" does first, as on the
// desktop; the set chosen last of the shipped maps and the game's own sets
// is kept in the browser's storage and played first next time. main.cpp
// makes one for a game at the keyboard; a replay gives the game its own
// sets and greys the menu.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/stage_set.h"
#include "web/web_platform.h"

namespace korrandel::web {

// Where the page keeps what it ships and what it opens.
inline const std::filesystem::path kShippedMaps = "/maps";
inline const std::filesystem::path kSets = "/sets";
inline const std::filesystem::path kOpenedSets = "/opened";

// The set a game at the keyboard begins on: the one kept in the browser's
// storage while the page still has it, else the shipped maps.
StageSet FirstSet();

// The folders of the sets opened from a file whose name is `name`, in the
// order they were opened: where a replay made on one of them may find it.
std::vector<std::filesystem::path> OpenedSetFolders(const std::string& name);

// While a replay plays the menu is greyed.
void GreySetsMenu();

class PageSets {
 public:
  // The game's sets are given to it through `use`, which the recorder
  // notes (Recorder::UseStageSet). The page's requests reach the one made
  // last, while it lives.
  PageSets(WebPlatform& window, Game& game, std::function<void(StageSet)> use);
  ~PageSets();
  PageSets(const PageSets&) = delete;
  PageSets& operator=(const PageSets&) = delete;

  // The page's requests, run between two frames in their turn
  // (WebPlatform::QueueJob).
  void AskChoose(std::size_t index);
  void AskOpen(std::string name, std::string bytes);

  // Each set offered, in the menu's order of its items.
  const std::vector<StageSet>& Sets() const { return sets; }
  // The item `index` chosen: the game plays that set from its next map on.
  // The set played already changes nothing; a game in play goes back to
  // the title and the panel first, as "option" does.
  void Choose(std::size_t index);
  // The file `name` opened, holding `bytes`: a stage set whose three maps
  // load is listed and chosen; anything else is refused in a box with the
  // desktop's words, and the game goes on with the set it had.
  void Open(const std::string& name, const std::string& bytes);

 private:
  // Reads the sets again and tells the page the menu, the one played checked.
  void Offer();

  WebPlatform& window;
  Game& game;
  std::function<void(StageSet)> use;
  std::vector<StageSet> sets;
};

}  // namespace korrandel::web
