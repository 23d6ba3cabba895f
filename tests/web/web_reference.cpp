// The desktop's pictures for the browser tests, from the same core and
// screen code the window draws with:
//   web_reference title BACKGROUND OUT
//     writes OUT, the client area as the window opens (the backing image in
//     BACKGROUND, a colour as RRGGBB, under the score label and the title
//     picture), as 512 by 512 RGBA bytes;
//   web_reference replay BACKGROUND MAPS SETS REPLAY
//     plays REPLAY on its sets (the set of its name in SETS, else MAPS) and
//     prints the digest of the field at each present, one a line, then
//     "points N, frames M" as --verify says it. The digest is 32-bit FNV-1a
//     over each pixel's red, green, blue and alpha as one little-endian word;
//   web_reference start BACKGROUND FOLDER FRAMES
//     opens the window on the set in FOLDER, chooses "start" and prints the
//     digest of the field at each of the first FRAMES presents;
//   web_reference switch BACKGROUND FROM TO FRAMES
//     starts a game on the set in FROM, chooses the set in TO from the menu
//     面 in its second frame (which does what "option" does first) and
//     prints the digest of the field at each of the FRAMES presents after;
//   web_reference tamper REPLAY FRAME OUT
//     writes OUT, REPLAY with the answer of its poll of Right in FRAME
//     turned round.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "desktop/pictures.h"
#include "game/game.h"
#include "game/game_error.h"
#include "harness/raster_platform.h"
#include "records/replay.h"
#include "records/replay_platform.h"
#include "screen/canvas.h"

namespace {

using korrandel::Pixel;

Pixel ParseColour(const std::string& text) {
  return 0xFF000000u | static_cast<Pixel>(std::stoul(text, nullptr, 16));
}

std::uint32_t Digest(const korrandel::Raster& image) {
  std::uint32_t hash = 2166136261u;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Pixel pixel = image.At(x, y);
      const std::uint32_t word =
          ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16) | 0xFF000000u;
      hash = (hash ^ word) * 16777619u;
    }
  }
  return hash;
}

// The window's drawing: the backing image in the window's colour, each
// present brought to the screen image, the title picture's visibility kept.
class DesktopPicture : public korrandel::harness::RasterPlatform {
 public:
  // A handler run in the game's loop as a frame ends, as the window runs the
  // menu's commands there.
  using Between = std::function<void()>;

  explicit DesktopPicture(Pixel background) : screenImage(Backing(background)) {
    screen = &screenImage;
    canvas = korrandel::Canvas(sprites, kImageSize, kImageSize, background);
    framesToPlay = 1 << 30;
  }
  void SetVisible(korrandel::ControlId control, bool on) override {
    if (control == korrandel::ControlId::Picture2) {
      titleShown = on;
    }
  }
  void RefreshWindow() override {
    RasterPlatform::RefreshWindow();
    if (printing) {
      std::printf("%u\n", Digest(screenImage.Pixels()));
    }
  }
  std::int16_t PumpEvents() override {
    ++framesEnded;
    if (between && framesEnded == betweenAt) {
      between();
    }
    if (framesLeft > 0 && --framesLeft == 0) {
      closed = true;
    }
    return closed ? 0 : 1;
  }
  void EndProgram() override { closed = true; }

  korrandel::ScreenImage screenImage;
  bool titleShown = true;
  bool printing = false;
  bool closed = false;
  // The window closes once this many frames more have ended (0: never).
  int framesLeft = 0;
  int framesEnded = 0;
  Between between;
  int betweenAt = 0;

 private:
  static korrandel::Raster Backing(Pixel background) {
    return korrandel::Raster(kImageSize, kImageSize, background);
  }
};

int Title(int argc, char* argv[], Pixel background, const std::string& out) {
  const QGuiApplication app(argc, argv);
  QString missing;
  const korrandel::Pictures pictures = korrandel::BuiltInPictures(&missing);
  if (!missing.isEmpty()) {
    std::fprintf(stderr, "web_reference: missing %s\n", missing.toStdString().c_str());
    return 1;
  }
  DesktopPicture window(background);
  korrandel::Game game(window);
  game.Form_Load();
  const korrandel::Raster& shown = window.screenImage.Pixels();
  QImage client(reinterpret_cast<const uchar*>(shown.Data()), shown.Width(), shown.Height(),
                static_cast<qsizetype>(shown.BytesPerLine()), QImage::Format_RGB32);
  QImage picture = client.copy();
  {
    QPainter painter(&picture);
    painter.drawImage(0, 0, pictures.score);
    if (window.titleShown) {
      painter.drawImage(0, 0, pictures.title);
    }
  }
  const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
  std::ofstream file(out, std::ios::binary);
  for (int y = 0; y < rgba.height(); ++y) {
    file.write(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
  }
  return file ? 0 : 1;
}

int Replay(Pixel background, const std::filesystem::path& maps, const std::filesystem::path& sets,
           const std::filesystem::path& file) {
  using namespace korrandel;
  const records::Replay replay = records::ReadReplayFile(file);
  const std::vector<StageSet> played =
      records::CheckPlayable(replay.info, [&](const records::ReplaySet& set) {
        std::vector<std::filesystem::path> folders;
        if (!set.set.name.empty()) {
          folders.push_back(sets / set.set.name);
        }
        folders.push_back(maps);
        return folders;
      });
  DesktopPicture window(background);
  window.printing = true;
  Game* playing = nullptr;
  records::ReplayPlatform tape(replay, played, window, [&](records::HandlerOf handler) {
    try {
      (playing->*handler)();
    } catch (const GameError&) {
      window.closed = true;
    }
    return true;
  });
  Game game(tape, played.front());
  playing = &game;
  tape.Watch(game);
  while (tape.RunNext()) {
  }
  std::printf("points %d, frames %llu\n", tape.Points(),
              static_cast<unsigned long long>(tape.Frames()));
  return 0;
}

// The first `frames` presents of a game started on the set in `folder`.
int Start(Pixel background, const std::filesystem::path& folder, int frames) {
  using namespace korrandel;
  DesktopPicture window(background);
  Game game(window, StageSet{{}, folder});
  game.Form_Load();
  window.printing = true;
  window.framesLeft = frames;
  game.ゲーム開始_Click();
  // The frame timer's first tick: the game's loop, for as long as the window
  // stays open.
  game.Timer1_Timer();
  return 0;
}

// The `frames` presents after the set in `to` is chosen in the second frame
// of a game on the set in `from`: "option", then the set.
int Switch(Pixel background, const std::filesystem::path& from, const std::filesystem::path& to,
           int frames) {
  using namespace korrandel;
  DesktopPicture window(background);
  Game game(window, StageSet{{}, from});
  game.Form_Load();
  game.ゲーム開始_Click();
  window.betweenAt = 2;
  window.between = [&] {
    game.設定変更_Click();
    game.UseStageSet(StageSet{{}, to});
    window.printing = true;
    window.framesLeft = frames + 1;
  };
  game.Timer1_Timer();
  return 0;
}

// The replay with its poll of Right in `frame` answered otherwise.
int Tamper(const std::filesystem::path& file, std::uint64_t frame,
           const std::filesystem::path& out) {
  using namespace korrandel;
  const records::Replay golden = records::ReadReplayFile(file);
  records::Replay tampered;
  tampered.info = golden.info;
  tampered.tape.texts = golden.tape.texts;
  tampered.tape.checkpoints = golden.tape.checkpoints;
  std::uint64_t at = 0;
  for (records::TapeReader reader(golden.tape); !reader.AtEnd(); reader.Next()) {
    records::Token token = *reader.Peek();
    if (token.kind == records::Token::Kind::Key && at == frame &&
        static_cast<std::size_t>(token.value / 2) == KeySlot(Key::Right)) {
      token.value ^= 1;
    }
    at += token.kind == records::Token::Kind::Pump ? 1 : 0;
    tampered.tape.Add(token);
  }
  const std::string bytes = records::Encode(tampered);
  std::ofstream written(out, std::ios::binary);
  written.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  try {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "title" && argc == 4) {
      return Title(argc, argv, ParseColour(argv[2]), argv[3]);
    }
    if (what == "replay" && argc == 6) {
      return Replay(ParseColour(argv[2]), argv[3], argv[4], argv[5]);
    }
    if (what == "start" && argc == 5) {
      return Start(ParseColour(argv[2]), argv[3], std::stoi(argv[4]));
    }
    if (what == "switch" && argc == 6) {
      return Switch(ParseColour(argv[2]), argv[3], argv[4], std::stoi(argv[5]));
    }
    if (what == "tamper" && argc == 5) {
      return Tamper(argv[2], std::stoull(argv[3]), argv[4]);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "web_reference: %s\n", error.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: web_reference title RRGGBB OUT\n"
               "       web_reference replay RRGGBB MAPS SETS REPLAY\n"
               "       web_reference start RRGGBB FOLDER FRAMES\n"
               "       web_reference switch RRGGBB FROM TO FRAMES\n"
               "       web_reference tamper REPLAY FRAME OUT\n");
  return 2;
}
