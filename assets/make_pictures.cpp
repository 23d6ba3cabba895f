// make_pictures: draws the game's four built-in pictures from code and writes
// them, with the icon's launcher sizes and the Qt-free copy of the sprite
// sheet, into the folder named on the command line:
//
//   make_pictures <folder>
//
// The game never runs this; the files it writes are committed under assets/
// and built into the program. Running it again writes the same files.
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "indexed_canvas.h"
#include "lettering.h"

namespace korrandel::pictures {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "make_pictures: %s\n", what.c_str());
  std::exit(1);
}

// ---------------------------------------------------------------------------
// Colours, as 0xRRGGBB

using Rgb = std::uint32_t;

constexpr Rgb kBackgroundGrey = 0xC1C1C1;  // (193, 193, 193): sheet and score label

struct BrickColours {
  Rgb face;
  Rgb light;
  Rgb dark;
};
// The bricks of map codes 1 to 6, in the order of their cells on the sheet.
constexpr std::array<BrickColours, 6> kBricks = {{
    {0x0000CB, 0x9696FF, 0x000064},  // 1 blue
    {0xCB0000, 0xFF9696, 0x640000},  // 2 red
    {0x0088CB, 0x32C8FF, 0x003264},  // 3 light blue
    {0x00CB88, 0x32FFC8, 0x006432},  // 4 green
    {0x8800CB, 0xC832FF, 0x320064},  // 5 violet
    {0x333333, 0x555555, 0x111111},  // 6 dark grey
}};

constexpr Rgb kDigitCyan = 0x00FFFF;
constexpr Rgb kBarPink = 0xFF9696;
constexpr Rgb kBarRed = 0xFF0000;
constexpr Rgb kBarDarkRed = 0xCB0000;
constexpr Rgb kBarGreen = 0x00FF00;
constexpr Rgb kBarDarkGreen = 0x00CB00;
constexpr Rgb kBallOutline = 0x910091;  // (145, 0, 145)
constexpr Rgb kBallFill = 0x970097;     // (151, 0, 151)
constexpr Rgb kBallPlus = 0x640064;     // (100, 0, 100)

constexpr Rgb kTitleField = 0xCB0088;      // (203, 0, 136)
constexpr Rgb kTitleOuterBand = 0x640032;  // (100, 0, 50)
constexpr Rgb kTitleInnerBand = 0x97005D;  // (151, 0, 93)
constexpr Rgb kTitleGreen = 0x00FF00;      // the brush letters
constexpr Rgb kTitleHighlight = 0xC8FFC8;  // (200, 255, 200)
constexpr Rgb kTitleShadow = 0x640032;     // the letters' shadow, the frame's darkest
constexpr Rgb kTitleLabelPink = 0xFFC8F0;  // (255, 200, 240)
constexpr Rgb kScoreYellow = 0xFFFF00;
constexpr Rgb kScoreShadowBlue = 0x0000FF;

// An in-between shade, half way from `from` to `to`, channel by channel.
constexpr Rgb Between(Rgb from, Rgb to) {
  Rgb mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const Rgb a = (from >> shift) & 0xFF;
    const Rgb b = (to >> shift) & 0xFF;
    mixed |= ((a + b) / 2) << shift;
  }
  return mixed;
}

// The one 256-entry palette of the sprite sheet, the title picture and the
// score label: every colour they use, once, in a fixed order; the entries
// left over are black and unused.
class SharedPalette {
 public:
  SharedPalette() {
    Add(kBackgroundGrey);
    for (const BrickColours& brick : kBricks) {
      Add(brick.face);
      Add(brick.light);
      Add(brick.dark);
      Add(Between(brick.light, brick.face));
      Add(Between(brick.dark, brick.face));
    }
    for (Rgb rgb :
         {kDigitCyan, kBarPink, kBarRed, kBarDarkRed, kBarGreen, kBarDarkGreen, kBallOutline,
          kBallFill, kBallPlus, kTitleField, kTitleOuterBand, kTitleInnerBand, kTitleGreen,
          kTitleHighlight, kTitleShadow, kTitleLabelPink, kScoreYellow, kScoreShadowBlue}) {
      Add(rgb);
    }
    while (colours_.size() < kEntries) {
      colours_.push_back(0x000000);
    }
  }

  // The index of a colour the pictures use.
  std::uint8_t operator()(Rgb rgb) const {
    for (std::size_t i = 0; i < used_; ++i) {
      if (colours_[i] == rgb) {
        return static_cast<std::uint8_t>(i);
      }
    }
    Fail("colour not in the palette");
  }

  QList<QRgb> Table() const {
    QList<QRgb> table;
    for (Rgb rgb : colours_) {
      table.push_back(0xFF000000u | rgb);
    }
    return table;
  }

 private:
  static constexpr std::size_t kEntries = 256;

  void Add(Rgb rgb) {
    if (std::find(colours_.begin(), colours_.end(), rgb) == colours_.end()) {
      colours_.push_back(rgb);
      used_ = colours_.size();
    }
  }

  std::vector<Rgb> colours_;
  std::size_t used_ = 0;
};

const SharedPalette& Ink() {
  static const SharedPalette palette;
  return palette;
}

// ---------------------------------------------------------------------------
// Sprite sheet

constexpr int kSheetWidth = 448;   // pixels
constexpr int kSheetHeight = 90;   // pixels
constexpr int kCellWidth = 64;     // pixels, one field cell
constexpr int kCellHeight = 16;    // pixels
constexpr int kEmptyCellX = 384;   // the empty cell, map code 0
constexpr int kDigitRowY = 16;     // digit d at (16 d, 16)
constexpr int kDigitBoxSize = 16;  // pixels
constexpr int kDigitInkX = 3;      // the digit's ink starts 3 pixels into its box
constexpr int kDigitInkY = 2;
constexpr int kBarBodyX = 8;        // the bar's rectangle is (5, 32) 67 by 16; its body
constexpr int kBarBodyY = 33;       // begins three columns in and one row down
constexpr int kBarBodyWidth = 64;   // pixels
constexpr int kBarBodyHeight = 16;  // rows, the last one (y 48) never copied
constexpr int kBallCellX = 78;
constexpr int kBallCellY = 32;
constexpr int kBallDiscX = 7;  // the disc's bounding square within the ball cell
constexpr int kBallDiscY = 5;

// One brick: the face with its bevel, light above and left, dark below and
// right, mitred at the two far corners with single in-between pixels.
void DrawBrick(IndexedCanvas& sheet, int left, const BrickColours& colours) {
  const std::uint8_t face = Ink()(colours.face);
  const std::uint8_t light = Ink()(colours.light);
  const std::uint8_t dark = Ink()(colours.dark);
  const std::uint8_t half_light = Ink()(Between(colours.light, colours.face));
  const std::uint8_t half_dark = Ink()(Between(colours.dark, colours.face));
  constexpr int kRight = kCellWidth - 1;
  constexpr int kBottom = kCellHeight - 1;
  for (int y = 0; y <= kBottom; ++y) {
    for (int x = 0; x <= kRight; ++x) {
      std::uint8_t ink = face;
      if ((y <= 1 && x <= kRight - 2) || (x <= 1 && y <= kBottom - 2)) {
        ink = light;
      } else if (y >= kBottom - 1 || x >= kRight - 1) {
        ink = dark;
      }
      sheet.Set(left + x, y, ink);
    }
  }
  // The light band's top-left corner is a pixel thicker.
  sheet.Set(left + 2, 2, light);
  // Top right: the light band fades out, the corner pixel keeps the face.
  sheet.Set(left + kRight - 1, 0, half_light);
  sheet.Set(left + kRight, 0, face);
  sheet.Set(left + kRight - 1, 1, half_dark);
  // Bottom left, the same turned round.
  sheet.Set(left, kBottom - 1, half_light);
  sheet.Set(left, kBottom, face);
  sheet.Set(left + 1, kBottom - 1, half_dark);
}

// The digits, hand drawn, 10 by 14 pixels; the 1, the 4 and the 9 reach one
// row further down, out of their boxes.
constexpr int kDigitRows = 15;
constexpr const char* kDigits[10][kDigitRows] = {
    {"...####...", "..##..##..", ".##....##.", ".#......#.", "##......##", "##......##",
     "##......##", "##......##", "##......##", "##......##", ".#......#.", ".##....##.",
     "..##..##..", "...####...", ".........."},
    {"....##....", "...###....", "..#.##....", "....##....", "....##....", "....##....",
     "....##....", "....##....", "....##....", "....##....", "....##....", "....##....",
     "....##....", "....##....", ".....#...."},
    {"..#####...", ".##...##..", "##.....##.", ".......##.", ".......##.", "......##..",
     ".....##...", "....##....", "...##.....", "..##......", ".##.......", "##........",
     "##........", "#########.", ".........."},
    {".######...", "##....##..", "......##..", "......##..", ".....##...", "...###....",
     ".....##...", "......##..", ".......##.", ".......##.", ".......##.", "##....##..",
     ".##..##...", "..####....", ".........."},
    {"......##..", ".....###..", "....#.##..", "....#.##..", "...#..##..", "..#...##..",
     ".#....##..", "#.....##..", "##########", "......##..", "......##..", "......##..",
     "......##..", "......##..", "......#..."},
    {".########.", ".##.......", ".##.......", ".##.......", ".##.###...", ".####.##..",
     ".##....##.", ".......##.", ".......##.", ".......##.", "##.....##.", "##....##..",
     ".##..##...", "..####....", ".........."},
    {"....###...", "...##.....", "..##......", ".##.......", ".##.......", "##.####...",
     "###...##..", "##.....##.", "##.....##.", "##.....##.", "##.....##.", ".##...##..",
     "..##.##...", "...###....", ".........."},
    {"#########.", "#......##.", ".......##.", "......##..", "......##..", ".....##...",
     ".....##...", "....##....", "....##....", "...##.....", "...##.....", "...##.....",
     "..##......", "..##......", ".........."},
    {"..#####...", ".##...##..", "##.....##.", "##.....##.", ".##...##..", "..#####...",
     ".##...##..", "##.....##.", "##.....##.", "##.....##.", "##.....##.", "##.....##.",
     ".##...##..", "..#####...", ".........."},
    {"..#####...", ".##...##..", "##.....##.", "##.....##.", "##.....##.", "##.....##.",
     ".##...###.", "..####.##.", "......##..", "......##..", ".....##...", "....##....",
     "...##.....", "..##......", "..#......."},
};

void DrawDigit(IndexedCanvas& sheet, int digit) {
  const int left = kDigitBoxSize * digit + kDigitInkX;
  const int top = kDigitRowY + kDigitInkY;
  for (int row = 0; row < kDigitRows; ++row) {
    const std::string line = kDigits[digit][row];
    for (int col = 0; col < static_cast<int>(line.size()); ++col) {
      if (line[static_cast<std::size_t>(col)] == '#') {
        sheet.Set(left + col, top + row, Ink()(kDigitCyan));
      }
    }
  }
}

// The purple disc of the ball, 7 by 7: o outline, f fill, p the plus sign.
constexpr int kDiscSize = 7;
constexpr const char* kDisc[kDiscSize] = {
    "..ooo..", ".offfo.", "offpffo", "ofpppfo", "offpffo", ".offfo.", "..ooo..",
};

void DrawDisc(IndexedCanvas& canvas, int left, int top) {
  for (int row = 0; row < kDiscSize; ++row) {
    for (int col = 0; col < kDiscSize; ++col) {
      switch (kDisc[row][col]) {
        case 'o':
          canvas.Set(left + col, top + row, Ink()(kBallOutline));
          break;
        case 'f':
          canvas.Set(left + col, top + row, Ink()(kBallFill));
          break;
        case 'p':
          canvas.Set(left + col, top + row, Ink()(kBallPlus));
          break;
        default:
          break;
      }
    }
  }
}

// The bar's body, 64 by 16: a capsule of three nested outlines around a pink
// inside with a red band through the middle, two green zig-zags across it and
// the ball's disc at the centre.
void DrawBarBody(IndexedCanvas& sheet) {
  constexpr int kW = kBarBodyWidth;
  constexpr int kH = kBarBodyHeight;
  // The capsule: pixel centres within 8 pixels of the line between the two
  // end circles' centres, taken at twice the scale to stay in whole numbers.
  auto inside = [](int x, int y) {
    if (x < 0 || y < 0 || x >= kW || y >= kH) {
      return false;
    }
    const int cx = 2 * x + 1;
    const int cy = 2 * y + 1;
    const int nearest_x = std::clamp(cx, 2 * 8, 2 * (kW - 8));
    const int dx = cx - nearest_x;
    const int dy = cy - kH;
    return dx * dx + dy * dy < (2 * 8) * (2 * 8);
  };
  // Depth of each pixel: 0 on the outermost outline, 1 on the next, and so on,
  // counting steps to the outside across edges, not corners.
  constexpr int kDeep = 99;
  std::array<std::array<int, kW>, kH> depth{};
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      depth[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = inside(x, y) ? kDeep : -1;
    }
  }
  auto depth_at = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kW || y >= kH) {
      return -1;
    }
    return depth[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  };
  for (int layer = 0; layer < 4; ++layer) {
    auto next = depth;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (depth_at(x, y) == kDeep &&
            std::min({depth_at(x - 1, y), depth_at(x + 1, y), depth_at(x, y - 1),
                      depth_at(x, y + 1)}) == layer - 1) {
          next[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = layer;
        }
      }
    }
    depth = next;
  }
  constexpr int kBandTop = 6;  // the red band's rows within the body
  constexpr int kBandBottom = 8;
  constexpr int kZigZagRow = 7;      // the zig-zags swing two rows either side of this
  constexpr int kZigZagPeriod = 16;  // columns, two to each step of a row
  const std::array<Rgb, 3> outlines = {kBarPink, kBarRed, kBarDarkRed};
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int d = depth_at(x, y);
      if (d < 0) {
        continue;
      }
      Rgb rgb = kBarPink;
      if (d < 3) {
        rgb = outlines[static_cast<std::size_t>(d)];
      } else if (y >= kBandTop && y <= kBandBottom) {
        rgb = kBarRed;
      }
      sheet.Set(kBarBodyX + x, kBarBodyY + y, Ink()(rgb));
    }
  }
  DrawDisc(sheet, kBarBodyX + (kW - kDiscSize) / 2, kBarBodyY + kZigZagRow - kDiscSize / 2);
  for (int x = 0; x < kW; ++x) {
    const int phase = (x % kZigZagPeriod) / 2;
    const int swing = phase < 4 ? phase - 2 : 6 - phase;
    for (auto [row, rgb] :
         {std::pair{kZigZagRow - swing, kBarDarkGreen}, std::pair{kZigZagRow + swing, kBarGreen}}) {
      if (depth_at(x, row) >= 3) {
        sheet.Set(kBarBodyX + x, kBarBodyY + row, Ink()(rgb));
      }
    }
  }
}

IndexedCanvas DrawSpriteSheet() {
  IndexedCanvas sheet(kSheetWidth, kSheetHeight, Ink()(kBackgroundGrey));
  for (std::size_t code = 0; code < kBricks.size(); ++code) {
    DrawBrick(sheet, kCellWidth * static_cast<int>(code), kBricks[code]);
  }
  static_assert(kEmptyCellX == 6 * kCellWidth, "the empty cell follows the six bricks");
  for (int digit = 0; digit <= 9; ++digit) {
    DrawDigit(sheet, digit);
  }
  DrawBarBody(sheet);
  DrawDisc(sheet, kBallCellX + kBallDiscX, kBallCellY + kBallDiscY);
  return sheet;
}

// ---------------------------------------------------------------------------
// Title picture

constexpr int kTitleSize = 512;  // pixels, the window's client area

struct Box {
  int left;
  int top;
  int right;  // inclusive
  int bottom;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

constexpr Box kTitleLine1 = {19, 71, 286, 137};
constexpr Box kTitleLine2 = {123, 166, 485, 225};
constexpr Box kVersionBox = {378, 231, 469, 245};
constexpr Box kPromptBox = {144, 354, 360, 369};
constexpr Box kFooterBox = {160, 492, 334, 505};
constexpr double kLine1Brush = 8.5;  // brush radius, pixels
constexpr double kLine2Brush = 8.0;
constexpr int kShadowDrop = 4;  // pixels right and down of the letters
constexpr Pen kLabelPen = {2, 2};

void PlaceBrushLine(IndexedCanvas& title, std::string_view text, Box box, double brush) {
  const IndexedCanvas line = BrushLine(text, box.width(), box.height(), brush);
  const std::uint8_t field = Ink()(kTitleField);
  for (int y = 0; y < line.height(); ++y) {
    for (int x = 0; x < line.width(); ++x) {
      const int sx = box.left + x + kShadowDrop;
      const int sy = box.top + y + kShadowDrop;
      if (line.At(x, y) != kNoInk && title.At(sx, sy) == field) {
        title.Set(sx, sy, Ink()(kTitleShadow));
      }
    }
  }
  for (int y = 0; y < line.height(); ++y) {
    for (int x = 0; x < line.width(); ++x) {
      if (line.At(x, y) == kBodyInk) {
        title.Set(box.left + x, box.top + y, Ink()(kTitleGreen));
      } else if (line.At(x, y) == kHighlightInk) {
        title.Set(box.left + x, box.top + y, Ink()(kTitleHighlight));
      }
    }
  }
}

void PlaceLabel(IndexedCanvas& title, std::string_view text, Box box, int glyph_width) {
  const IndexedCanvas line = CapitalsLine(text, box.width(), box.height(), glyph_width, kLabelPen);
  for (int y = 0; y < line.height(); ++y) {
    for (int x = 0; x < line.width(); ++x) {
      if (line.At(x, y) != kNoInk) {
        title.Set(box.left + x, box.top + y, Ink()(kTitleLabelPink));
      }
    }
  }
}

IndexedCanvas DrawTitle() {
  IndexedCanvas title(kTitleSize, kTitleSize, Ink()(kTitleOuterBand));
  // The frame: an outer band 3 pixels at the top and left, 4 at the right and
  // 1 at the bottom, and within it a band 5 pixels wide all round.
  constexpr int kOuterTop = 3;
  constexpr int kOuterLeft = 3;
  constexpr int kOuterRight = 4;
  constexpr int kOuterBottom = 1;
  constexpr int kInner = 5;
  title.FillRect(kOuterLeft, kOuterTop, kTitleSize - kOuterLeft - kOuterRight,
                 kTitleSize - kOuterTop - kOuterBottom, Ink()(kTitleInnerBand));
  title.FillRect(kOuterLeft + kInner, kOuterTop + kInner,
                 kTitleSize - kOuterLeft - kOuterRight - 2 * kInner,
                 kTitleSize - kOuterTop - kOuterBottom - 2 * kInner, Ink()(kTitleField));
  PlaceBrushLine(title, "KORR", kTitleLine1, kLine1Brush);
  PlaceBrushLine(title, "ANDEL", kTitleLine2, kLine2Brush);
  PlaceLabel(title, "VER 1.0", kVersionBox, 8);
  PlaceLabel(title, "PUSH ENTER KEY", kPromptBox, 9);
  PlaceLabel(title, "(C) 2026 KORRANDEL", kFooterBox, 7);
  return title;
}

// ---------------------------------------------------------------------------
// Score label

constexpr int kScoreWidth = 62;                // pixels
constexpr int kScoreHeight = 20;               // pixels
constexpr Box kScoreLetters = {6, 2, 58, 14};  // the yellow word; its shadow falls
constexpr int kScoreShadowX = -1;              // one pixel left and one down
constexpr int kScoreShadowY = 1;
constexpr Pen kScorePen = {3, 2};

IndexedCanvas DrawScoreLabel() {
  IndexedCanvas label(kScoreWidth, kScoreHeight, Ink()(kBackgroundGrey));
  const IndexedCanvas word =
      CapitalsLine("SCORE", kScoreLetters.width(), kScoreLetters.height(), 9, kScorePen);
  for (auto [dx, dy, rgb] : {std::tuple{kScoreShadowX, kScoreShadowY, kScoreShadowBlue},
                             std::tuple{0, 0, kScoreYellow}}) {
    for (int y = 0; y < word.height(); ++y) {
      for (int x = 0; x < word.width(); ++x) {
        if (word.At(x, y) != kNoInk) {
          label.Set(kScoreLetters.left + x + dx, kScoreLetters.top + y + dy, Ink()(rgb));
        }
      }
    }
  }
  return label;
}

// ---------------------------------------------------------------------------
// Icon

// The standard 16-colour palette; its black is the icon's transparent colour.
constexpr std::array<Rgb, 16> kIconPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr std::uint8_t kIconClear = 0;
constexpr std::uint8_t kIconOlive = 3;
constexpr std::uint8_t kIconLightGrey = 7;
constexpr std::uint8_t kIconRed = 9;
constexpr std::uint8_t kIconGreen = 10;
constexpr std::uint8_t kIconBlue = 12;
constexpr std::uint8_t kIconMagenta = 13;
constexpr std::uint8_t kIconWhite = 15;
constexpr int kIconSize = 32;        // pixels
constexpr int kIconFieldLeft = 5;    // five transparent columns to the left
constexpr int kIconFieldWidth = 21;  // with its white edges; six columns right
constexpr std::array<int, 3> kIconLauncherScales = {2, 4, 8};  // 64, 128, 256 pixels

IndexedCanvas DrawIcon() {
  constexpr int kRight = kIconFieldLeft + kIconFieldWidth - 1;
  constexpr int kBricksLeft = kIconFieldLeft + 3;  // x of the first brick of a row
  constexpr int kBricksTop = 3;                    // y of the first row
  constexpr int kBrickWidth = 3;                   // pixels, a pixel apart
  constexpr int kBrickHeight = 2;                  // pixels, a pixel apart
  constexpr int kBallX = kIconFieldLeft + 12;
  constexpr int kBallY = 20;
  constexpr int kBarX = kIconFieldLeft + 8;
  constexpr int kBarY = 27;
  constexpr int kBarWidth = 4;  // pixels
  static_assert(kIconSize - 1 - kRight == 6, "six transparent columns right of the field");

  IndexedCanvas icon(kIconSize, kIconSize, kIconClear);
  // The playfield, edged in white but for its open top.
  icon.FillRect(kIconFieldLeft, 0, kIconFieldWidth, kIconSize, kIconWhite);
  icon.FillRect(kIconFieldLeft + 1, 0, kIconFieldWidth - 2, kIconSize - 1, kIconOlive);
  const std::array<std::uint8_t, 4> rows = {kIconLightGrey, kIconGreen, kIconBlue, kIconMagenta};
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (int brick = 0; brick < 4; ++brick) {
      icon.FillRect(kBricksLeft + (kBrickWidth + 1) * brick,
                    kBricksTop + (kBrickHeight + 1) * static_cast<int>(row), kBrickWidth,
                    kBrickHeight, rows[row]);
    }
  }
  icon.Set(kBallX, kBallY, kIconWhite);
  icon.FillRect(kBarX, kBarY, kBarWidth, 1, kIconRed);
  return icon;
}

IndexedCanvas ScaleUp(const IndexedCanvas& small, int factor) {
  IndexedCanvas large(small.width() * factor, small.height() * factor, 0);
  for (int y = 0; y < large.height(); ++y) {
    for (int x = 0; x < large.width(); ++x) {
      large.Set(x, y, small.At(x / factor, y / factor));
    }
  }
  return large;
}

// ---------------------------------------------------------------------------
// Files

constexpr int kDotsPerMetre = 3780;  // 96 dots an inch, written into every file

void WritePng(const IndexedCanvas& canvas, const QList<QRgb>& palette, const std::string& path) {
  QImage image(canvas.width(), canvas.height(), QImage::Format_Indexed8);
  image.setColorTable(palette);
  image.setDotsPerMeterX(kDotsPerMetre);
  image.setDotsPerMeterY(kDotsPerMetre);
  for (int y = 0; y < canvas.height(); ++y) {
    std::copy(canvas.Row(y), canvas.Row(y) + canvas.width(), image.scanLine(y));
  }
  QImageWriter writer(QString::fromStdString(path), "png");
  if (!writer.write(image)) {
    Fail("cannot write " + path + ": " + writer.errorString().toStdString());
  }
}

// The sprite sheet once more as C++ source, one character a pixel, for the
// code that has no Qt to decode the PNG with.
void WriteSheetSource(const IndexedCanvas& sheet, const QList<QRgb>& palette,
                      const std::string& path) {
  constexpr std::string_view kSymbols =
      ".abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::array<bool, 256> used{};
  for (int y = 0; y < sheet.height(); ++y) {
    for (int x = 0; x < sheet.width(); ++x) {
      used[sheet.At(x, y)] = true;
    }
  }
  std::array<char, 256> symbol{};
  std::string legend;
  std::size_t next = 0;
  for (std::size_t index = 0; index < used.size(); ++index) {
    if (!used[index]) {
      continue;
    }
    if (next == kSymbols.size()) {
      Fail("the sprite sheet has more colours than symbols");
    }
    symbol[index] = kSymbols[next++];
    char entry[64];
    std::snprintf(entry, sizeof entry, "    {'%c', 0x%08X},\n", symbol[index],
                  static_cast<unsigned>(palette[static_cast<qsizetype>(index)]));
    legend += entry;
  }
  std::ofstream out(path, std::ios::binary);
  out << "// The sprite sheet of sprites.png as plain pixels, for code without Qt.\n"
         "// Written by make_pictures together with sprites.png; do not edit.\n"
         "#include \"assets/sprite_sheet.h\"\n"
         "\n"
         "namespace korrandel {\n"
         "namespace {\n"
         "\n"
         "struct LegendEntry {\n"
         "  char symbol;\n"
         "  std::uint32_t argb;\n"
         "};\n"
         "\n"
         "// clang-format off\n"
         "constexpr LegendEntry kLegend[] = {\n"
      << legend
      << "};\n"
         "\n"
         "// One string a row, one symbol of the legend a pixel.\n"
         "constexpr const char* kRows[90] = {\n";
  for (int y = 0; y < sheet.height(); ++y) {
    out << "    \"";
    for (int x = 0; x < sheet.width(); ++x) {
      out << symbol[sheet.At(x, y)];
    }
    out << "\",\n";
  }
  out << "};\n"
         "// clang-format on\n"
         "\n"
         "struct Sheet {\n"
         "  std::uint32_t pixels[90][448];\n"
         "};\n"
         "\n"
         "constexpr Sheet Expand() {\n"
         "  std::uint32_t colour_of[128] = {};\n"
         "  for (const LegendEntry& entry : kLegend) {\n"
         "    colour_of[static_cast<unsigned char>(entry.symbol)] = entry.argb;\n"
         "  }\n"
         "  Sheet sheet{};\n"
         "  for (int y = 0; y < 90; ++y) {\n"
         "    for (int x = 0; x < 448; ++x) {\n"
         "      sheet.pixels[y][x] = colour_of[static_cast<unsigned char>(kRows[y][x])];\n"
         "    }\n"
         "  }\n"
         "  return sheet;\n"
         "}\n"
         "\n"
         "constinit const Sheet kSheet = Expand();\n"
         "\n"
         "}  // namespace\n"
         "\n"
         "const std::uint32_t (&kSpriteSheetPixels)[90][448] = kSheet.pixels;\n"
         "\n"
         "}  // namespace korrandel\n";
  if (!out) {
    Fail("cannot write " + path);
  }
}

}  // namespace
}  // namespace korrandel::pictures

int main(int argc, char** argv) {
  using namespace korrandel::pictures;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures <folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const QList<QRgb> shared = Ink().Table();
  const IndexedCanvas sheet = DrawSpriteSheet();
  WritePng(sheet, shared, folder + "sprites.png");
  WriteSheetSource(sheet, shared, folder + "sprite_sheet.cpp");
  WritePng(DrawTitle(), shared, folder + "title.png");
  WritePng(DrawScoreLabel(), shared, folder + "score.png");

  QList<QRgb> icon_palette;
  for (Rgb rgb : kIconPalette) {
    icon_palette.push_back(0xFF000000u | rgb);
  }
  icon_palette[kIconClear] = 0x00000000u;
  const IndexedCanvas icon = DrawIcon();
  WritePng(icon, icon_palette, folder + "icon.png");
  for (int factor : kIconLauncherScales) {
    WritePng(ScaleUp(icon, factor), icon_palette,
             folder + "icon-" + std::to_string(kIconSize * factor) + ".png");
  }
  return 0;
}
