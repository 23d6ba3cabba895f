#include "harness/mid_stage.h"

#include <filesystem>

namespace korrandel::harness {

MidStage::MidStage(const std::string& mapFolder) {
  std::filesystem::current_path(mapFolder);
  platform.watched = &game.state;
  game.Form_Load();
  game.ゲーム開始_Click();
  for (int frame = 0; frame < kLeadIn; ++frame) {
    game.RunFrame();
  }
  start = game.state;
}

}  // namespace korrandel::harness
