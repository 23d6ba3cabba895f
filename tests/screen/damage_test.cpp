// Tests of Damage: whatever a frame draws, the screen's copy brought up to
// date through the damaged rectangles alone equals the backing image, and a
// frame that draws what the previous one drew changes nothing on screen; an
// image that copies only what Blit leaves to write equals one that takes
// every copy; and a table of frames with the parts and rectangles each leaves.
#include "screen/damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "screen/raster.h"
#include "tests/support/case_names.h"

namespace korrandel {

// For comparing and printing rectangles in the checks; found beside Damage.
static bool operator==(const Damage::Rect& a, const Damage::Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

static void PrintTo(const Damage::Rect& rect, std::ostream* out) {
  *out << "{" << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << "}";
}

namespace {

constexpr int kSize = 512;  // pixels, the backing image
constexpr int kSheetWidth = 448;
constexpr int kSheetHeight = 90;

Raster NoisySheet(std::mt19937& random) {
  Raster sheet(kSheetWidth, kSheetHeight, 0);
  for (int y = 0; y < kSheetHeight; ++y) {
    for (int x = 0; x < kSheetWidth; ++x) {
      sheet.Set(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
    }
  }
  return sheet;
}

// A backing image drawn through Damage, and the screen's copy of it.
struct Screen {
  Raster backing{kSize, kSize, PixelFromRgb(1, 2, 3)};
  Raster shown{backing};
  Damage damage{kSize, kSize};

  void Blit(const Raster& sheet, int dx, int dy, int w, int h, int sx, int sy) {
    damage.Blit(dx, dy, w, h, sx, sy);
    backing.Blit(sheet, dx, dy, w, h, sx, sy);
  }
  void Line(int x1, int y1, int x2, int y2, Pixel pixel) {
    damage.Line(x1, y1, x2, y2);
    backing.DrawLine(x1, y1, x2, y2, pixel);
  }
  // Brings `shown` up to date through the damage; the pixels it changed.
  long Present() {
    long changed = 0;
    for (const Damage::Rect& rect : damage) {
      const Damage::Rect pixels = Damage::Changed(backing, shown, rect);
      changed += pixels.Empty() ? 0 : static_cast<long>(pixels.width) * pixels.height;
    }
    damage.Clear();
    return changed;
  }
  bool ShownIsBacking() const {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (backing.At(x, y) != shown.At(x, y)) {
          return false;
        }
      }
    }
    return true;
  }
};

// A frame as the game draws one: the right line, every cell of a grid of
// codes, a digit, the left line, then a ball and a bar.
void DrawFrame(Screen& screen, const Raster& sheet, const int (&codes)[7][33], int ballX, int ballY,
               int barX) {
  const Pixel white = PixelFromRgb(255, 255, 255);
  screen.Line(449, 0, 449, 512, white);
  for (int row = 0; row < 33; ++row) {
    for (int col = 0; col < 7; ++col) {
      if (codes[col][row] < 7) {
        screen.Blit(sheet, 64 * col, 16 * row, 64, 16, 64 * codes[col][row], 0);
      }
    }
  }
  screen.Blit(sheet, 48, 20, 16, 16, 0, 16);
  screen.Line(62, 0, 62, 512, white);
  screen.Blit(sheet, ballX, ballY, 16, 16, 78, 32);
  screen.Blit(sheet, barX, 480, 67, 16, 5, 32);
}

TEST(DamageTest, TheDamagedPartsAloneBringTheScreenUpToDate) {
  std::mt19937 random(7);
  const Raster sheet = NoisySheet(random);
  Screen screen;
  int codes[7][33];
  for (auto& column : codes) {
    for (int& code : column) {
      code = static_cast<int>(random() % 10);
    }
  }
  for (int frame = 0; frame < 300; ++frame) {
    // Now and then a cell changes, as bricks break.
    if (frame % 7 == 0) {
      codes[random() % 7][random() % 33] = static_cast<int>(random() % 10);
    }
    const int ballX = static_cast<int>(random() % 540) - 20;
    const int ballY = static_cast<int>(random() % 540) - 20;
    DrawFrame(screen, sheet, codes, ballX, ballY, static_cast<int>(random() % 400));
    // Sometimes a stray copy or line of any size, also beyond the edges.
    if (frame % 5 == 0) {
      screen.Blit(sheet, static_cast<int>(random() % 600) - 50,
                  static_cast<int>(random() % 600) - 50, static_cast<int>(random() % 100),
                  static_cast<int>(random() % 40), static_cast<int>(random() % 448),
                  static_cast<int>(random() % 90));
      screen.Line(static_cast<int>(random() % 600) - 50, static_cast<int>(random() % 600) - 50,
                  static_cast<int>(random() % 600) - 50, static_cast<int>(random() % 600) - 50,
                  PixelFromRgb(9, 9, 9));
    }
    screen.Present();
    ASSERT_TRUE(screen.ShownIsBacking()) << "after frame " << frame;
  }
}

TEST(DamageTest, AFrameLikeThePreviousOneChangesNoPixel) {
  std::mt19937 random(11);
  const Raster sheet = NoisySheet(random);
  Screen screen;
  int codes[7][33];
  for (auto& column : codes) {
    for (int& code : column) {
      code = static_cast<int>(random() % 7);
    }
  }
  DrawFrame(screen, sheet, codes, 200, 300, 100);
  EXPECT_GT(screen.Present(), 0);
  DrawFrame(screen, sheet, codes, 200, 300, 100);
  EXPECT_EQ(screen.Present(), 0);
  // A ball four pixels on changes at most its old and new squares.
  DrawFrame(screen, sheet, codes, 204, 296, 100);
  EXPECT_LE(screen.Present(), 2 * 16 * 16);
  EXPECT_TRUE(screen.ShownIsBacking());
}

// A backing image that copies only what Damage::Blit says is still to write,
// beside a reference that takes every copy in full.
struct SkippingScreen {
  Raster backing{kSize, kSize, PixelFromRgb(1, 2, 3)};
  Raster reference{backing};
  Damage damage{kSize, kSize};

  // The part the copy still wrote.
  Damage::Rect Blit(const Raster& sheet, int dx, int dy, int w, int h, int sx, int sy) {
    const Damage::Rect stale = damage.Blit(dx, dy, w, h, sx, sy);
    if (!stale.Empty()) {
      backing.Blit(sheet, stale.x, stale.y, stale.width, stale.height, sx + (stale.x - dx),
                   sy + (stale.y - dy));
    }
    reference.Blit(sheet, dx, dy, w, h, sx, sy);
    return stale;
  }
  void Line(int x1, int y1, int x2, int y2, Pixel pixel) {
    damage.Line(x1, y1, x2, y2);
    backing.DrawLine(x1, y1, x2, y2, pixel);
    reference.DrawLine(x1, y1, x2, y2, pixel);
  }
  bool BackingIsReference() const {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (backing.At(x, y) != reference.At(x, y)) {
          return false;
        }
      }
    }
    return true;
  }
};

TEST(DamageTest, CopyingWhatBlitLeavesToWriteGivesTheImageOfEveryCopy) {
  std::mt19937 random(23);
  const Raster sheet = NoisySheet(random);
  SkippingScreen screen;
  // Sources of whole cells: the sheet's cells, and places where the copy is
  // cut off by the sheet's edges, so that it leaves part of the cell alone.
  const int sourceX[] = {0, 64, 128, 192, 256, 320, 384, 420, -30, 3};
  const int sourceY[] = {0, 0, 0, 0, 0, 0, 0, 80, -8, 77};
  constexpr int kSources = 10;
  int codes[8][32];
  for (auto& column : codes) {
    for (int& code : column) {
      code = static_cast<int>(random() % (kSources + 3));  // the last three: not drawn
    }
  }
  const Pixel white = PixelFromRgb(255, 255, 255);
  long calls = 0;
  for (int frame = 0; frame < 400; ++frame) {
    if (frame % 3 == 0) {
      codes[random() % 8][random() % 32] = static_cast<int>(random() % (kSources + 3));
    }
    screen.Line(449, 0, 449, 512, white);
    for (int row = 0; row < 32; ++row) {
      for (int col = 0; col < 8; ++col) {
        const int code = codes[col][row];
        if (code < kSources) {
          screen.Blit(sheet, 64 * col, 16 * row, 64, 16, sourceX[code], sourceY[code]);
          ++calls;
        }
      }
    }
    screen.Line(62, 0, 62, 512, white);
    // A ball, a bar, a digit, and now and then a stray copy or line of any
    // size or slope, also beyond the edges, or a cell-sized copy off the grid.
    screen.Blit(sheet, static_cast<int>(random() % 540) - 20, static_cast<int>(random() % 540) - 20,
                16, 16, 78, 32);
    screen.Blit(sheet, static_cast<int>(random() % 400), 480, 67, 16, 5, 32);
    screen.Blit(sheet, 48, 20, 16, 16, 16 * static_cast<int>(random() % 10), 16);
    if (frame % 4 == 0) {
      screen.Blit(sheet, static_cast<int>(random() % 600) - 50,
                  static_cast<int>(random() % 600) - 50, static_cast<int>(random() % 100),
                  static_cast<int>(random() % 40), static_cast<int>(random() % 500) - 20,
                  static_cast<int>(random() % 100) - 5);
      screen.Line(static_cast<int>(random() % 600) - 50, static_cast<int>(random() % 600) - 50,
                  static_cast<int>(random() % 600) - 50, static_cast<int>(random() % 600) - 50,
                  PixelFromRgb(9, 9, 9));
    }
    if (frame % 6 == 0) {
      screen.Blit(sheet, 64 * static_cast<int>(random() % 9) - 32,
                  16 * static_cast<int>(random() % 33) + 8, 64, 16, 64, 0);
    }
    // Presenting forgets the damaged rectangles, not what the cells show.
    screen.damage.Clear();
    ASSERT_TRUE(screen.BackingIsReference()) << "after frame " << frame;
  }
  EXPECT_GT(calls, 0);
}

// One draw of a case: a copy from the sheet, or a white line.
struct Draw {
  bool line;
  int a, b, c, d, sx, sy;  // copy: dx, dy, w, h, sx, sy; line: x1, y1, x2, y2
};
Draw Copy(int dx, int dy, int w, int h, int sx, int sy) {
  return {false, dx, dy, w, h, sx, sy};
}
Draw Line(int x1, int y1, int x2, int y2) {
  return {true, x1, y1, x2, y2, 0, 0};
}

// Columns: the case; what was drawn and presented before; what the frame
// draws; the part its last copy must still write; the damaged rectangles the
// frame leaves, in order.
struct DamageCase {
  const char* name;
  std::vector<Draw> before;
  std::vector<Draw> frame;
  Damage::Rect toWrite;
  std::vector<Damage::Rect> damaged;
};

// A failing case is named by its name rather than its bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

const Damage::Rect kNothing{};

class DamageTable : public ::testing::TestWithParam<DamageCase> {};

// The record of the frame, and beside it the pixels: the image that copies
// only what Blit leaves to write equals the one that takes every copy in
// full, and the screen brought up to date through the damage equals both.
TEST_P(DamageTable, KnowsWhatTheFrameChanged) {
  const DamageCase& c = GetParam();
  std::mt19937 random(5);
  const Raster sheet = NoisySheet(random);
  SkippingScreen screen;
  Raster shown(screen.backing);
  screen.damage.Clear();
  const Pixel white = PixelFromRgb(255, 255, 255);
  Damage::Rect lastToWrite;
  const auto draw = [&](const Draw& d) {
    if (d.line) {
      screen.Line(d.a, d.b, d.c, d.d, white);
    } else {
      lastToWrite = screen.Blit(sheet, d.a, d.b, d.c, d.d, d.sx, d.sy);
    }
  };
  const auto present = [&] {
    for (const Damage::Rect& rect : screen.damage) {
      Damage::Changed(screen.backing, shown, rect);
    }
    screen.damage.Clear();
  };
  for (const Draw& d : c.before) {
    draw(d);
  }
  present();
  for (const Draw& d : c.frame) {
    draw(d);
  }
  EXPECT_EQ(lastToWrite, c.toWrite);
  EXPECT_EQ(std::vector<Damage::Rect>(screen.damage.begin(), screen.damage.end()), c.damaged);
  EXPECT_TRUE(screen.BackingIsReference());
  present();
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      ASSERT_EQ(shown.At(x, y), screen.backing.At(x, y)) << "at " << x << "," << y;
    }
  }
}

// The sheet is 448 by 90: a copy from (420, 80) is cut off after 28 columns
// and 10 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTable,
    ::testing::Values(DamageCase{"a cell copied for the first time",
                                 {},
                                 {Copy(128, 32, 64, 16, 192, 0)},
                                 {128, 32, 64, 16},
                                 {{128, 32, 64, 16}}},
                      DamageCase{"a cell copied again as it was",
                                 {Copy(128, 32, 64, 16, 192, 0)},
                                 {Copy(128, 32, 64, 16, 192, 0)},
                                 kNothing,
                                 {}},
                      DamageCase{"a cell copied again after a line over it",
                                 {Copy(128, 32, 64, 16, 192, 0), Line(130, 0, 130, 511)},
                                 {Copy(128, 32, 64, 16, 192, 0)},
                                 {130, 32, 1, 16},
                                 {{130, 32, 1, 16}}},
                      DamageCase{"a cell copied from another x",
                                 {Copy(128, 32, 64, 16, 192, 0)},
                                 {Copy(128, 32, 64, 16, 256, 0)},
                                 {128, 32, 64, 16},
                                 {{128, 32, 64, 16}}},
                      DamageCase{"a cell copied from the same x and another y",
                                 {Copy(128, 32, 64, 16, 192, 0)},
                                 {Copy(128, 32, 64, 16, 192, 16)},
                                 {128, 32, 64, 16},
                                 {{128, 32, 64, 16}}},
                      DamageCase{"a cell from a source cut off by the sheet, a ball over it since",
                                 {Copy(128, 32, 64, 16, 420, 80), Copy(150, 40, 16, 16, 78, 32)},
                                 {Copy(128, 32, 64, 16, 420, 80)},
                                 {150, 40, 16, 8},
                                 {{150, 40, 16, 8}}},
                      DamageCase{"a copy that hangs over the image's edge",
                                 {},
                                 {Copy(500, -8, 64, 16, 0, 0)},
                                 {500, 0, 12, 8},
                                 {{500, 0, 12, 8}}},
                      DamageCase{"two cells far apart stay apart",
                                 {},
                                 {Copy(0, 0, 64, 16, 0, 0), Copy(384, 480, 64, 16, 0, 0)},
                                 {384, 480, 64, 16},
                                 {{0, 0, 64, 16}, {384, 480, 64, 16}}},
                      DamageCase{"a ball and the bar stay apart",
                                 {},
                                 {Copy(200, 100, 16, 16, 78, 32), Copy(300, 480, 67, 16, 5, 32)},
                                 {300, 480, 67, 16},
                                 {{200, 100, 16, 16}, {300, 480, 67, 16}}}),
    CaseName());

TEST(DamageTest, StartsWithTheWholeImage) {
  Damage damage(kSize, kSize);
  ASSERT_EQ(damage.end() - damage.begin(), 1);
  EXPECT_EQ(damage.begin()->width, kSize);
  EXPECT_EQ(damage.begin()->height, kSize);
  damage.Clear();
  EXPECT_TRUE(damage.Empty());
}

}  // namespace
}  // namespace korrandel
