// The game in a web page. The page starts it once its script has loaded,
// with no argument for a game at the keyboard, or with the file of a replay
// it fetched (?replay=URL) to play that instead. The shipped maps are in
// /maps and the sets in /sets, as the desktop finds them beside the game.
#include <emscripten.h>

#include <exception>
#include <filesystem>
#include <memory>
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

const std::filesystem::path kShippedMaps = "/maps";
const std::filesystem::path kSets = "/sets";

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

// Where the maps of a replay's set may be here: the set of its name, then
// the shipped maps.
std::vector<std::filesystem::path> SetFolders(const korrandel::records::ReplaySet& replayed) {
  std::vector<std::filesystem::path> folders;
  if (!replayed.set.name.empty()) {
    folders.push_back(kSets / replayed.set.name);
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
  Game game(recorder, StageSet{{}, kShippedMaps});
  recorder.Watch(game);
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

void PlayReplay(korrandel::web::WebPlatform& window, const std::string& file) {
  using namespace korrandel;
  records::Replay replay;
  std::vector<StageSet> sets;
  try {
    replay = records::ReadReplayFile(file);
    sets = records::CheckPlayable(replay.info, SetFolders);
  } catch (const std::exception& error) {
    window.Fail(error.what());
    return;
  }
  window.SetReplaying(true);
  records::ReplayPlatform tape(replay, sets, window,
                               [&](records::HandlerOf handler) { return window.Run(handler); });
  Game game(tape, sets.front());
  if (sounds != nullptr) {
    game.SetListener(&sounds->listener);
  }
  window.Serve(game);
  tape.Watch(game);
  try {
    // The tape's handlers at the top, one an animation frame, so that the
    // page is never held.
    while (window.RunEvents() && tape.RunNext()) {
    }
  } catch (const std::exception& error) {
    window.Fail(error.what());
  }
  PageReplayEnded(tape.Points(), static_cast<double>(tape.Frames()), tape.Finished() ? 1 : 0);
  if (!window.Ended()) {
    window.EndProgram();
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
}

int main(int argc, char* argv[]) {
  static korrandel::web::WebPlatform window;
  page = &window;
  const int rate = PageAudioRate();
  static std::unique_ptr<Sounds> made;
  if (rate > 0) {
    made = std::make_unique<Sounds>(rate);
    sounds = made.get();
  }
  if (argc > 1) {
    PlayReplay(window, argv[1]);
  } else {
    PlayGame(window);
  }
  return 0;
}
