/*
 * Plays a fresh game through its lead-in with the platform's player steering, then copies it as
 * the rewind point.
 */
#include "harness/mid_stage.h"

namespace korrandel::harness {

MidStage::MidStage(const std::string& mapFolder) {
  game.UseStageSet({"", mapFolder});
  platform.watched = &game.state;
  game.Form_Load();
  game.ゲーム開始_Click();
  PlayFrames(kLeadIn);
  start.CopyFrom(game);
}

void MidStage::PlayFrames(int frames) {
  platform.framesToPlay = frames;
  game.Timer1_Timer();
}

}  // namespace korrandel::harness
