// Fuzzing the map loader: any bytes as men1.map, then a few frames of play on
// whatever it read. The game may end with its own fatal error (a bad map, an
// overflow); anything else (a crash, a sanitizer report, a leak, a hang) is
// a fault, and so is the same bytes held in memory (as the stage editor holds
// its maps) loading otherwise than the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "field/field.h"
#include "game/game.h"
#include "game/game_error.h"
#include "game/null_platform.h"
#include "game/platform.h"

namespace {

using korrandel::Key;
using korrandel::SpeedBox;

constexpr int kFrames = 40;  // frames played on each map

// A platform that draws nowhere, holds keys from the input's first byte and
// closes the window after kFrames.
class FuzzPlatform : public korrandel::NullPlatform {
 public:
  FuzzPlatform(std::uint8_t keys, std::int16_t barSpeed, std::int16_t ballSpeed)
      : keyBits(keys), speeds{barSpeed, ballSpeed} {}

  bool KeyActive(Key key) override {
    const int bit = key == Key::Left ? 0 : key == Key::Right ? 1 : 2;
    return ((keyBits >> ((bit + frame) % 8)) & 1) != 0;
  }
  std::int16_t PumpEvents() override { return ++frame < kFrames ? 1 : 0; }
  std::int16_t ReadSpeedBox(SpeedBox box) override {
    return speeds[box == SpeedBox::Text1 ? 0 : 1];
  }

 private:
  std::uint8_t keyBits;
  std::int16_t speeds[2];
  int frame = 0;
};

// The folder the game is given for its maps: one for each fuzzing process.
std::filesystem::path MapsFolder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("korrandel-fuzz-" + std::to_string(::getpid()));
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::filesystem::create_directories(MapsFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first three bytes choose the keys and the two speeds (-20 to 20);
  // the rest is the map file.
  std::uint8_t head[3] = {0, 4, 4};
  std::size_t used = 0;
  for (; used < 3 && used < size; ++used) {
    head[used] = data[used];
  }
  if (std::FILE* map = std::fopen((MapsFolder() / "men1.map").c_str(), "wb")) {
    std::fwrite(data + used, 1, size - used, map);
    std::fclose(map);
  }
  FuzzPlatform platform(head[0], static_cast<std::int16_t>(head[1] % 41 - 20),
                        static_cast<std::int16_t>(head[2] % 41 - 20));
  korrandel::Game game(platform, {"", MapsFolder()});
  game.Form_Load();
  try {
    game.ゲーム開始_Click();
    game.Timer1_Timer();
  } catch (const korrandel::GameError&) {
    // The game's own fatal error: the front end shows it and ends.
  }
  for (const auto& column : game.state.fieldMap) {
    for (std::int16_t code : column) {
      if (code < 0 || code > 9) {
        __builtin_trap();
      }
    }
  }
  // The file and its bytes in memory: the same grid, or the same message.
  korrandel::GameState fromFile;
  korrandel::GameState fromBytes;
  std::string fileError;
  std::string bytesError;
  try {
    korrandel::ReadStageMap(fromFile, MapsFolder(), "men1.map", {});
  } catch (const korrandel::GameError& error) {
    fileError = error.what();
  }
  try {
    korrandel::ReadStageMapBytes(
        fromBytes, std::string_view(reinterpret_cast<const char*>(data + used), size - used),
        "men1.map");
  } catch (const korrandel::GameError& error) {
    bytesError = error.what();
  }
  if (fileError != bytesError || fromFile.fieldMap != fromBytes.fieldMap) {
    __builtin_trap();
  }
  return 0;
}
