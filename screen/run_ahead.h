// RunAhead: a key on screen one frame sooner. The game draws the bar where it
// stands, then reads the keys and moves it, so a key read in one frame shows
// in the next. After each real frame's present, the window plays the next
// frame once more on a copy of the game, on a platform of its own that draws
// into a copy of the backing image, and shows that picture instead. When the
// keys change before the next frame polls them, the window plays that frame
// ahead again with the new answers and the frame after it, whose bar shows
// them, and shows that picture at once; the next real frame then shows it
// again. The real game, its backing image and its calls to the window are
// never touched. Used by Form1 and the tests' and benchmarks' platforms.
// Standard C++ only.
#pragma once

#include <array>
#include <cstddef>

#include "game/game.h"
#include "game/platform.h"
#include "screen/canvas.h"
#include "screen/damage.h"

namespace korrandel {

class RunAhead {
 public:
  // What the polls of Enter, Left and Right answer, in that order.
  using KeyAnswers = std::array<bool, kGameKeys>;

  // For a game drawing on `real`, copied as it stands; from then on every
  // present of `real` must go through Present, which keeps the copy in step.
  explicit RunAhead(const Canvas& real);
  RunAhead(const RunAhead&) = delete;
  RunAhead& operator=(const RunAhead&) = delete;

  // The real game's poll of `key` answered `active`: the speculative frame
  // answers that key so.
  void NoteKey(Key key, bool active) { answers[KeySlot(key)] = active; }
  // The answers the picture on screen was played with: the real polls', or
  // those of the last PresentAgain since.
  const KeyAnswers& Answers() const { return answers; }

  // The body of RefreshWindow with run-ahead: has the game play ahead on
  // the copy to its next frame's present (Game::PlayAhead) and brings
  // `screen` up to date with that picture; when the game says that stretch
  // would do more than draw, poll keys and present, with `real`'s own.
  // Forgets what `real` drew, as its PresentTo does. Returns whether the
  // speculative picture was shown.
  bool Present(Canvas& real, const Game& game, ScreenImage& screen);

  // Between two frames of `game`, drawn on `real`: its next frame's polls
  // will answer `next`. Plays that frame ahead again with them, then the
  // frame after it, and brings `screen` up to that picture, the bar where
  // `next` moves it, when the bar then stands elsewhere than the picture on
  // screen has it go. Returns whether it showed a new picture; the picture
  // stays as it is otherwise, or drops back to `real`'s when the next frame
  // cannot be played ahead any more. The next present shows the new picture
  // again if `next` is what the real polls answer.
  bool PresentAgain(const Canvas& real, const Game& game, const KeyAnswers& next,
                    ScreenImage& screen);

 private:
  // The speculative frame's window: draws on the copy and answers the keys
  // from the real polls. The game asks nothing else of a frame it plays
  // ahead (Game::PlayAhead), and says itself whether it reached the
  // present, so the other operations, the present among them, do nothing.
  class Window : public Platform {
   public:
    Window(Canvas& copy, const KeyAnswers& keyAnswers) : canvas(copy), answers(keyAnswers) {}

    void BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                    std::int16_t sx, std::int16_t sy) override;
    void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  Colour colour) override;
    void RefreshWindow() override {}
    bool KeyActive(Key key) override;
    void ShowMessage(std::string_view, std::string_view) override {}
    std::int16_t PumpEvents() override { return 0; }
    void SetTimerInterval(TimerId, std::int16_t) override {}
    void SetVisible(ControlId, bool) override {}
    std::int16_t ReadSpeedBox(SpeedBox) override { return 0; }
    void EndProgram() override {}

   private:
    Canvas& canvas;
    const KeyAnswers& answers;
  };

  // Brings the copy back to `real`, noting first what it drew for the
  // picture on screen.
  void CatchUp(const Canvas& real);
  // Brings `screen` up to the copy's picture, or `real`'s when nothing was
  // played ahead, wherever it may differ from it.
  void Show(const Canvas& real, ScreenImage& screen);

  Canvas copy;
  KeyAnswers answers{};
  Window window;
  Game ahead;
  Game further;  // the frame after `ahead`'s, for PresentAgain
  // How many frames ahead of the real one the picture on screen is: 0 (the
  // real picture), 1 (`ahead`'s) or 2 (`further`'s).
  int shownAhead = 0;
  // What the copy drew in the speculative frame before, to put back.
  std::array<Damage::Rect, Damage::kMaxRects> drawnBefore{};
  std::size_t drawnBeforeCount = 0;
};

}  // namespace korrandel
