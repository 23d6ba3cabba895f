// PlayListeners: the one listener a front end gives the game (Form1, the
// page's), which tells each report of play to every feature that listens
// (the sound, the score table, the replays), in the order they were added.
#pragma once

#include <vector>

#include "game/play_listener.h"

namespace korrandel {

class PlayListeners : public PlayListener {
 public:
  // `listener` must outlive this.
  void Add(PlayListener& listener) { listeners.push_back(&listener); }
  void Happened(const PlayReport& report) override {
    for (PlayListener* listener : listeners) {
      listener->Happened(report);
    }
  }

 private:
  std::vector<PlayListener*> listeners;
};

}  // namespace korrandel
