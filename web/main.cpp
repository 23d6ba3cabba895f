// The game in a web page. The page starts it once its script has loaded,
// with no argument for a game at the keyboard, or with the file of a replay
// it fetched (?replay=URL) to play that instead; a replay's end, or its
// refusal, brings the title of a game at the keyboard, and a replay opened
// from a file leaves the game on the screen for it. The shipped maps are in
// /maps and the sets in /sets, as the desktop finds them beside the game.
#include <emscripten.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/play_listeners.h"
#include "records/recorder.h"
#include "records/replay.h"
#include "records/replay_platform.h"
#include "sound/mixer.h"
#include "sound/play_sounds.h"
#include "sound/sound_bank.h"
#include "web/replay_page.h"
#include "web/stage_sets.h"
#include "web/web_platform.h"

namespace {

korrandel::web::WebPlatform* page = nullptr;

// The game's sounds, made at the page's audio rate and mixed by the
// desktop's mixer; the page's audio pulls each block (korrandel_render).
struct Sounds {
  explicit Sounds(int rate) : bank(rate), mixer(bank), listener(mixer) {}
  korrandel::SoundBank bank;
  korrandel::Mixer mixer;
  korrandel::PlaySounds listener;
  std::vector<float> block;
};
Sounds* sounds = nullptr;

// clang-format off
EM_JS(int, PageAudioRate, (), {
  return KorrandelPage.audioRate();
});
EM_JS(void, PageKeepReplay, (const char* bytes, int size, int number), {
  KorrandelPage.keepReplay(HEAPU8.slice(bytes, bytes + size), number);
});
EM_JS(void, PageReplayEnded, (int points, double frames, int finished), {
  KorrandelPage.replayEnded(points, frames, finished !== 0);
});
// clang-format on

// Where the maps of a replay's set may be here: the set of its name, the
// sets of that name opened from a file, then the shipped maps.
std::vector<std::filesystem::path> SetFolders(const korrandel::records::ReplaySet& replayed) {
  using namespace korrandel::web;
  std::vector<std::filesystem::path> folders;
  if (!replayed.set.name.empty()) {
    folders.push_back(kSets / replayed.set.name);
    for (const std::filesystem::path& opened : OpenedSetFolders(replayed.set.name)) {
      folders.push_back(opened);
    }
  }
  folders.push_back(kShippedMaps);
  return folders;
}

// A game at the keyboard, every game of it kept as a replay that the page
// offers for download, in the desktop's format.
void PlayGame(korrandel::web::WebPlatform& window) {
  using namespace korrandel;
  // The score table keeps the replay of each game that enters it.
  web::WebScores scores;
  records::Recorder recorder(window, [&scores](const records::Replay& replay, int number) {
    const std::string bytes = records::Encode(replay);
    PageKeepReplay(bytes.data(), static_cast<int>(bytes.size()), number);
    scores.ReplayKept(bytes);
  });
  Game game(recorder, web::FirstSet());
  recorder.Watch(game);
  web::PageSets sets(window, game,
                     [&](StageSet set) { recorder.UseStageSet(game, std::move(set)); });
  window.KeepScores(scores);
  PlayListeners listeners;
  listeners.Add(recorder);
  listeners.Add(scores);
  if (sounds != nullptr) {
    listeners.Add(sounds->listener);
  }
  game.SetListener(&listeners);
  window.Serve(game);
  window.RunThrough([&](void (Game::*handler)()) { recorder.Run(game, handler); });
  if (window.Run(&Game::Form_Load)) {
    while (window.RunEvents()) {
    }
  }
  recorder.Finish();
}

// A replay played in the page, to its end or its refusal, each said in a
// box as the desktop says it; then the page plays on.
void PlayReplay(korrandel::web::WebPlatform& window, const std::string& file,
                const std::string& name) {
  using namespace korrandel;
  web::GreySetsMenu();
  records::Replay replay;
  std::vector<StageSet> sets;
  try {
    replay = records::ReadReplayFile(file);
    sets = records::CheckPlayable(replay.info, SetFolders);
  } catch (const records::ReplayError& error) {
    web::ShowRefusal(error, file, name);
    return;
  }
  window.SetReplaying(true);
  records::ReplayPlatform tape(replay, sets, window,
                               [&](records::HandlerOf handler) { return window.Run(handler); });
  Game game(tape, sets.front());
  web::ReplayEnd end;
  PlayListeners listeners;
  listeners.Add(end);
  if (sounds != nullptr) {
    listeners.Add(sounds->listener);
  }
  game.SetListener(&listeners);
  window.Serve(game);
  tape.Watch(game);
  std::optional<records::ReplayError> refused;
  try {
    // The tape's handlers at the top, one an animation frame, so that the
    // page is never held.
    while (window.RunEvents() && tape.RunNext()) {
    }
  } catch (const records::ReplayError& error) {
    refused = error;
  } catch (const std::exception& error) {
    window.Fail(error.what());
  }
  if (!refused) {
    refused = window.Refusal();
  }
  PageReplayEnded(tape.Points(), static_cast<double>(tape.Frames()), tape.Finished() ? 1 : 0);
  if (refused) {
    web::ShowRefusal(*refused, file, name);
  } else if (tape.Finished() && !window.Left()) {
    web::ShowReplayEnd(tape.Points(), end);
  }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void korrandel_key(int code, int down) {
  if (page != nullptr) {
    page->KeyChanged(code, down != 0);
  }
}

// The next `frames` of the game's sound, for the page's audio; null when the
// page has no audio.
EMSCRIPTEN_KEEPALIVE float* korrandel_render(int frames) {
  if (sounds == nullptr || frames <= 0) {
    return nullptr;
  }
  sounds->block.resize(static_cast<std::size_t>(frames));
  sounds->mixer.Render(sounds->block.data(), sounds->block.size());
  return sounds->block.data();
}

// M: the sound off, or on again.
EMSCRIPTEN_KEEPALIVE int korrandel_mute() {
  if (sounds == nullptr) {
    return 0;
  }
  sounds->mixer.SetMuted(!sounds->mixer.Muted());
  return sounds->mixer.Muted() ? 1 : 0;
}

// The pointer over the field at its pixel column `fieldX`: moved (0) or
// pressed (1).
EMSCRIPTEN_KEEPALIVE void korrandel_pointer(int fieldX, int pressed) {
  if (page == nullptr) {
    return;
  }
  if (pressed != 0) {
    page->PointerPressed();
  } else {
    page->PointerMoved(fieldX);
  }
}

// The page's gamepads read while one of its boxes holds the game's loop.
EMSCRIPTEN_KEEPALIVE void korrandel_read_pads() {
  if (page != nullptr) {
    page->ReadPads();
  }
}

EMSCRIPTEN_KEEPALIVE void korrandel_command(int command) {
  if (page != nullptr) {
    page->Queue(static_cast<korrandel::web::Command>(command));
  }
}

// The page has put the replay file `name` in kOpenedReplay: the game on
// the screen is left for it.
EMSCRIPTEN_KEEPALIVE void korrandel_watch(const char* name) {
  if (page != nullptr) {
    korrandel::web::AskWatch(name);
    page->Leave();
  }
}
}

int main(int argc, char* argv[]) {
  const int rate = PageAudioRate();
  static std::unique_ptr<Sounds> made;
  if (rate > 0) {
    made = std::make_unique<Sounds>(rate);
    sounds = made.get();
  }
  // The replay's file and its name as the player knows it.
  std::string replay = argc > 1 ? argv[1] : "";
  std::string name = argc > 2 ? argv[2] : replay;
  for (;;) {
    // Each game or replay in a window of its own, as a fresh program.
    korrandel::web::WebPlatform window;
    page = &window;
    const bool watched = !replay.empty();
    if (watched) {
      PlayReplay(window, replay, name);
    } else {
      PlayGame(window);
    }
    page = nullptr;
    const std::optional<std::string> another = korrandel::web::TakeWatchAsked();
    // The game's own end (exit, its win, its error) ends the page, which
    // says so; a replay's end brings the title.
    if (!another && !watched) {
      return 0;
    }
    replay = another ? korrandel::web::kOpenedReplay : "";
    name = another.value_or("");
  }
}
