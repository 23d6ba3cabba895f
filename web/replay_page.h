// What the page says of a replay, as the desktop window says it: a replay
// refused (records::ReplayError) in the desktop's words, which the page
// translates from the window's own translations; the box at a replay's end
// with its points and the stage its game ended in; and a replay opened from
// a file ("Open a replay…" on the menu リプレイ), played once the game on the
// screen has been left. main.cpp uses them around each replay it plays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/play_listener.h"
#include "records/replay.h"

namespace korrandel::web {

// Where the page puts a replay opened from a file, and the one of ?replay=.
inline constexpr const char* kOpenedReplay = "/replay.korrandel";

// How the replay's game ended, as the box at its end tells: by its miss or
// its win, and in which stage; a replay whose game ended otherwise (left
// for the title, the program ended) says only its points.
class ReplayEnd : public PlayListener {
 public:
  enum class How { Otherwise, Missed, Won };

  void Happened(const PlayReport& report) override;
  How Ended() const { return how; }
  std::int16_t Stage() const { return stage; }

 private:
  How how = How::Otherwise;
  std::int16_t stage = 0;
};

// Says why the replay is refused, in a box, until it is closed. The replay
// read from `file` is named as the player knows it, `name` (the file chosen,
// the address of ?replay=).
void ShowRefusal(const records::ReplayError& error, const std::string& file,
                 const std::string& name);
// Says that the replay has ended with `points`, in a box, until it is
// closed.
void ShowReplayEnd(std::int32_t points, const ReplayEnd& end);

// The page has put the replay `name` in kOpenedReplay to play in place of
// the game on the screen, which is left for it.
void AskWatch(std::string name);
// The name of the replay asked for since the last call, if any.
std::optional<std::string> TakeWatchAsked();

}  // namespace korrandel::web
