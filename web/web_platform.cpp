#include "web/web_platform.h"

#include <emscripten.h>

#include <bitset>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>

#include "assets/sprite_sheet.h"
#include "game/game_error.h"
#include "input/speed_text.h"

// The page's side of the window: KorrandelPage in page.js. Texts go both ways
// as UTF-8.

// clang-format off
EM_ASYNC_JS(void, PageNextFrame, (), {
  await KorrandelPage.nextFrame();
});
EM_ASYNC_JS(void, PageShowMessage, (const char* text, const char* title, int error, int closeMs), {
  await KorrandelPage.showMessage(UTF8ToString(text), UTF8ToString(title), error !== 0, closeMs);
});
EM_JS(void, PagePresent, (const std::uint8_t* rgba, int x, int y, int w, int h), {
  KorrandelPage.present(HEAPU8, rgba, x, y, w, h);
});
EM_JS(void, PagePresented, (double presents, int barX, int points), {
  KorrandelPage.presented(presents, barX, points);
});
EM_JS(void, PageSetVisible, (int control, int on), {
  KorrandelPage.setVisible(control, on !== 0);
});
EM_JS(char*, PageSpeedBox, (int box, int label), {
  const text = KorrandelPage.speedBox(box, label !== 0);
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
EM_JS(char*, PageSpeedMessage, (const char* label, const char* text), {
  const message = KorrandelPage.speedMessage(UTF8ToString(label), UTF8ToString(text));
  const size = lengthBytesUTF8(message) + 1;
  const copy = _malloc(size);
  stringToUTF8(message, copy, size);
  return copy;
});
EM_JS(void, PageBackground, (int colour), {
  KorrandelPage.background = colour;
});
EM_JS(void, PagePaused, (int on), {
  KorrandelPage.paused(on !== 0);
});
EM_JS(double, PageReadPads, (), {
  return KorrandelPage.readPads();
});
EM_JS(int, PagePadScene, (), {
  return KorrandelPad.scene();
});
EM_JS(void, PagePadCommands, (int commands), {
  KorrandelPad.carry(commands);
});
EM_JS(void, PageEnded, (), {
  KorrandelPage.ended();
});
// clang-format on

namespace korrandel::web {

namespace {

constexpr int kSheetWidth = 448;  // pixels
constexpr int kSheetHeight = 90;  // pixels

Raster SpriteSheet() {
  Raster sheet(kSheetWidth, kSheetHeight, 0);
  for (int y = 0; y < kSheetHeight; ++y) {
    for (int x = 0; x < kSheetWidth; ++x) {
      sheet.Set(x, y,
                kSpriteSheetPixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] |
                    0xFF000000u);
    }
  }
  return sheet;
}

// The window's background, the classic menu grey, until the game draws.
constexpr Pixel kBackground = PixelFromRgb(0xC0, 0xC0, 0xC0);

std::string PageText(char* text) {
  std::string copy(text);
  std::free(text);
  return copy;
}

double Now() {
  return emscripten_get_now();
}

}  // namespace

WebPlatform::WebPlatform()
    : sprites(SpriteSheet()),
      canvas(sprites, kImageSize, kImageSize, kBackground),
      screen(canvas.Image()),
      rgba(static_cast<std::size_t>(kImageSize) * kImageSize * 4) {
  // The page's canvas shows the backing image from the start, as the window.
  screen.Begin();
  screen.Show(canvas.Image(), Damage::Rect{0, 0, kImageSize, kImageSize});
  Put(Damage::Rect{0, 0, kImageSize, kImageSize});
  PageBackground(static_cast<int>(kBackground & 0xFFFFFFu));
  // And its controls as the window opens: the title picture, no panel (the
  // page shows another game's window after a replay).
  PageSetVisible(0, titleShown ? 1 : 0);
  PageSetVisible(1, panelShown ? 1 : 0);
}

void WebPlatform::Put(const Damage::Rect& rect) {
  const Raster& shown = screen.Pixels();
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const Pixel pixel = shown.At(x, y);
      std::uint8_t* to =
          &rgba[(static_cast<std::size_t>(y) * kImageSize + static_cast<std::size_t>(x)) * 4];
      to[0] = static_cast<std::uint8_t>(pixel >> 16);
      to[1] = static_cast<std::uint8_t>(pixel >> 8);
      to[2] = static_cast<std::uint8_t>(pixel);
      to[3] = 0xFF;
    }
  }
  PagePresent(rgba.data(), rect.x, rect.y, rect.width, rect.height);
}

void WebPlatform::KeepScores(WebScores& table) {
  scores = &table;
  scores->OnShowing([this] { keys.ForgetAll(); });
}

void WebPlatform::KeyChanged(int code, bool down) {
  for (const Key key : {Key::Enter, Key::Left, Key::Right}) {
    if (code == static_cast<int>(key)) {
      if (down) {
        keys.Press(key);
      } else {
        keys.Release(key);
      }
    }
  }
}

bool WebPlatform::PointerPlays() const {
  return !ended && !paused && !replaying && served != nullptr &&
         served->Phase() == GamePhase::InPlay;
}

void WebPlatform::PointerMoved(int fieldX) {
  if (!PointerPlays()) {
    return;
  }
  steer.Aim(fieldX);
  keys.Steer(steer.KeyFor(served->state));
}

void WebPlatform::PointerPressed() {
  // The title waits for Enter: a press on it is one.
  if (!ended && !replaying && served != nullptr && served->Phase() == GamePhase::Title) {
    keys.Press(Key::Enter);
    keys.Release(Key::Enter);
  }
}

void WebPlatform::ReadPads() {
  // -1 with no pad; else the buttons held (by PadButton, bit 0 for A) times
  // 65536 plus the stick's left-right axis offset by 32768.
  const double reading = PageReadPads();
  if (reading < 0 || ended) {
    return;
  }
  const auto packed = static_cast<std::uint64_t>(reading);
  const auto buttons = static_cast<unsigned>(packed >> 16);
  PadState state;
  state.buttons = std::bitset<kPadButtons>(buttons);
  state.pressed = std::bitset<kPadButtons>(buttons & ~padBefore);
  state.stickX = static_cast<std::int16_t>(static_cast<int>(packed & 0xFFFFu) - 32768);
  padBefore = buttons;
  const bool inPlay = served != nullptr && served->Phase() == GamePhase::InPlay;
  // The page's own scenes first: its menus, boxes and help, or away.
  const int pageScene = PagePadScene();
  const bool page = pageScene >= static_cast<int>(PadScene::Menu) &&
                    pageScene <= static_cast<int>(PadScene::Away);
  const PadScene scene = page                         ? static_cast<PadScene>(pageScene)
                         : paused                     ? PadScene::Paused
                         : inPlay                     ? PadScene::Play
                         : (titleShown && panelShown) ? PadScene::Panel
                                                      : PadScene::Title;
  pad.Watching(replaying);
  const PadAnswer answer = pad.Read(state, scene);
  // The page carries out the rest: the menus, the boxes, the panel, the
  // help, and leaving a replay watched.
  if (answer.commands.any()) {
    PagePadCommands(static_cast<int>(answer.commands.to_ulong()));
  }
  if (replaying) {
    // The tape plays the game's keys.
    return;
  }
  for (const Key key : {Key::Enter, Key::Left, Key::Right}) {
    const bool down = answer.Holds(key);
    if (down) {
      keys.Press(key);
    } else if (answer.Taps(key)) {
      keys.Press(key);
      keys.Release(key);
    } else if (padHeld[KeySlot(key)]) {
      keys.Release(key);
    }
    padHeld[KeySlot(key)] = down;
  }
  if (answer.Asks(PadCommand::Pause) && inPlay) {
    SetPaused(true);
  } else if (answer.Asks(PadCommand::PlayOn)) {
    SetPaused(false);
  }
}

bool WebPlatform::Run(void (Game::*handler)()) {
  if (ended || served == nullptr) {
    return false;
  }
  try {
    if (through) {
      through(handler);
    } else {
      (served->*handler)();
    }
  } catch (const records::ReplayError& error) {
    // A replay out of step in a handler: it ends, and the page plays on.
    if (replaying) {
      refusal = error;
      Leave();
    } else {
      Fail(error.what());
    }
  } catch (const std::exception& error) {
    // A bad map file, a speed box that is not a number, an overflow. Met in
    // a handler nested in the game's loop, the loop sees the program ended
    // at its next PumpEvents and stops.
    Fail(error.what());
  }
  return !ended;
}

bool WebPlatform::RunEvents() {
  if (ended) {
    return false;
  }
  PageNextFrame();
  ReadPads();
  HandleEvents();
  return !ended;
}

void WebPlatform::HandleEvents() {
  if (replaying) {
    commands.clear();
    jobs.clear();
    return;
  }
  constexpr void (Game::*kTicks[])() = {&Game::Timer1_Timer, &Game::Timer2_Timer};
  for (std::size_t which = 0; which < 2 && !ended; ++which) {
    Timer& timer = timers[which];
    const double now = Now();
    if (timer.interval > 0 && now >= timer.due) {
      // As the desktop's timers: the next tick an interval on, never a burst.
      timer.due += timer.interval;
      if (timer.due <= now) {
        timer.due = now + timer.interval;
      }
      // The frame timer's first tick holds the game's loop from here on.
      Run(kTicks[which]);
    }
  }
  while (!commands.empty() && !ended) {
    const Command command = commands.front();
    commands.pop_front();
    const bool inPlay = served != nullptr && served->Phase() == GamePhase::InPlay;
    if (command == Command::Pause || command == Command::PageHidden) {
      SetPaused(inPlay && (command == Command::PageHidden || !paused));
      continue;
    }
    // A menu command ends the pause, and runs.
    SetPaused(false);
    if (command == Command::Job) {
      // Only QueueJob queues one, with its job.
      if (!jobs.empty()) {
        const std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        job();
      }
      continue;
    }
    if (command == Command::Scores) {
      if (scores != nullptr) {
        scores->Show();
      }
      continue;
    }
    switch (command) {
      case Command::Start:
        Run(&Game::ゲーム開始_Click);
        break;
      case Command::Option:
        Run(&Game::設定変更_Click);
        break;
      case Command::Exit:
        Run(&Game::終了_Click);
        break;
      case Command::SettingsDone:
        Run(&Game::Command1_Click);
        break;
      case Command::Pause:
      case Command::PageHidden:
      case Command::Scores:
      case Command::Job:
        break;
    }
  }
}

void WebPlatform::Fail(std::string_view what) {
  timers[0].interval = 0;
  timers[1].interval = 0;
  const std::string text(what);
  PageShowMessage(text.c_str(), std::string(kRefusalTitle).c_str(), 1, 0);
  End();
}

void WebPlatform::End() {
  if (ended) {
    return;
  }
  ended = true;
  SetPaused(false);
  // A replay's end, even by its game's win, is no end of the page: its box
  // says so, and the title follows.
  if (!replaying) {
    PageEnded();
  }
}

void WebPlatform::QueueJob(std::function<void()> job) {
  jobs.push_back(std::move(job));
  commands.push_back(Command::Job);
}

void WebPlatform::Leave() {
  if (ended) {
    return;
  }
  timers[0].interval = 0;
  timers[1].interval = 0;
  left = true;
  ended = true;
  SetPaused(false);
}

void WebPlatform::BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h,
                             std::int16_t sx, std::int16_t sy) {
  canvas.Blit(dx, dy, w, h, sx, sy);
}

void WebPlatform::DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                           Colour colour) {
  canvas.Line(x1, y1, x2, y2, colour);
}

void WebPlatform::RefreshWindow() {
  screen.Begin();
  canvas.PresentTo(screen);
  for (const Damage::Rect& rect : screen) {
    if (rect.width > 0 && rect.height > 0) {
      Put(rect);
    }
  }
  // The pointer holds the key for the next frame from where the bar stands.
  if (keys.Steering() && PointerPlays()) {
    keys.Steer(steer.KeyFor(served->state));
  }
  if (scores != nullptr) {
    scores->FramePlayed();
  }
  ++presents;
  PagePresented(static_cast<double>(presents), served != nullptr ? served->state.barX : 0,
                served != nullptr ? served->Points() : 0);
}

bool WebPlatform::KeyActive(Key key) {
  return keys.Poll(key);
}

void WebPlatform::ShowMessage(std::string_view text, std::string_view title) {
  // A replay's boxes close by themselves, as on the desktop.
  constexpr int kReplayMessageMs = 1500;
  PageShowMessage(std::string(text).c_str(), std::string(title).c_str(), 0,
                  replaying ? kReplayMessageMs : 0);
  // After "Game Over" or "クリア", the score table, once the game's own box
  // has closed.
  if (scores != nullptr && !replaying && scores->MessageBoxClosed()) {
    // The keys were forgotten as the table's box opened; those pressed
    // since it closed are the game's.
    return;
  }
  // The box had the keyboard: the Enter that closed it is no Enter held
  // down, though its press is still reported once, as on the desktop.
  keys.ReleaseAll();
}

std::int16_t WebPlatform::PumpEvents() {
  if (ended) {
    return 0;
  }
  // The desktop's pacer names the next frame's moment; the page's animation
  // frames come about every 60th of a second, and the frame runs on the
  // first of them that is no more than half a frame before that moment.
  using Milliseconds = std::chrono::duration<double, std::milli>;
  const FramePacer::TimePoint next = pacer.NextFrame(FramePacer::Clock::now());
  constexpr double kHalfFrame = 1000.0 / 120.0;
  do {
    PageNextFrame();
  } while (Milliseconds(next - FramePacer::Clock::now()).count() > kHalfFrame);
  ReadPads();
  HandleEvents();
  HoldWhilePaused();
  return ended ? 0 : 1;
}

void WebPlatform::HoldWhilePaused() {
  while (paused && !ended) {
    PageNextFrame();
    ReadPads();
    HandleEvents();
  }
}

void WebPlatform::SetPaused(bool on) {
  if (on != paused) {
    paused = on;
    PagePaused(on ? 1 : 0);
  }
}

void WebPlatform::SetTimerInterval(TimerId timer, std::int16_t ms) {
  Timer& set = timers[timer == TimerId::Timer1 ? 0 : 1];
  set.interval = ms > 0 ? ms : 0;
  set.due = Now() + set.interval;
}

void WebPlatform::SetVisible(ControlId control, bool on) {
  (control == ControlId::Picture2 ? titleShown : panelShown) = on;
  if (control == ControlId::Picture2 && on && scores != nullptr) {
    scores->TitleShown();
  }
  PageSetVisible(control == ControlId::Picture2 ? 0 : 1, on ? 1 : 0);
}

std::int16_t WebPlatform::ReadSpeedBox(SpeedBox box) {
  const int which = box == SpeedBox::Text1 ? 1 : 2;
  const std::string text = PageText(PageSpeedBox(which, 0));
  const std::string label = PageText(PageSpeedBox(which, 1));
  try {
    return SpeedFromText(text, label);
  } catch (const GameError&) {
    // The same message in the language shown.
    throw GameError(PageText(PageSpeedMessage(label.c_str(), SpeedTextInMessage(text).c_str())));
  }
}

void WebPlatform::EndProgram() {
  End();
}

}  // namespace korrandel::web
