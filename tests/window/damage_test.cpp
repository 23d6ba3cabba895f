// Tests of Damage: whatever a frame draws, the screen's copy brought up to
// date through the damaged rectangles alone equals the backing image, and a
// frame that draws what the previous one drew changes nothing on screen.
#include "window/damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "window/raster.h"

namespace korrandel {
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
  EXPECT_LE(screen.Present(), 20 * 20);
  EXPECT_TRUE(screen.ShownIsBacking());
}

// A backing image that copies only what Damage::Blit says is still to write,
// beside a reference that takes every copy in full.
struct SkippingScreen {
  Raster backing{kSize, kSize, PixelFromRgb(1, 2, 3)};
  Raster reference{backing};
  Damage damage{kSize, kSize};

  void Blit(const Raster& sheet, int dx, int dy, int w, int h, int sx, int sy) {
    const Damage::Rect stale = damage.Blit(dx, dy, w, h, sx, sy);
    if (!stale.Empty()) {
      backing.Blit(sheet, stale.x, stale.y, stale.width, stale.height, sx + (stale.x - dx),
                   sy + (stale.y - dy));
    }
    reference.Blit(sheet, dx, dy, w, h, sx, sy);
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

TEST(DamageTest, ACellDrawnAgainAsItWasLeavesNothingToWrite) {
  Damage damage(kSize, kSize);
  const Damage::Rect first = damage.Blit(128, 32, 64, 16, 192, 0);
  EXPECT_EQ(first.width, 64);
  EXPECT_EQ(first.height, 16);
  EXPECT_TRUE(damage.Blit(128, 32, 64, 16, 192, 0).Empty());
  damage.Line(130, 0, 130, 511);
  const Damage::Rect stain = damage.Blit(128, 32, 64, 16, 192, 0);
  EXPECT_EQ(stain.x, 130);
  EXPECT_EQ(stain.y, 32);
  EXPECT_EQ(stain.width, 1);
  EXPECT_EQ(stain.height, 16);
  EXPECT_EQ(damage.Blit(128, 32, 64, 16, 256, 0).width, 64);
}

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
