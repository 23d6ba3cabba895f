// Rectangle copies and lines on Rasters: what lands where, and what is clipped.
#include "screen/raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace korrandel {
namespace {

// Every pixel from PositionSource has blue 7, so none can equal paper or ink, and a pixel copied
// by mistake can't pass for an untouched one.
constexpr Pixel kPaper = PixelFromRgb(193, 193, 193);
constexpr Pixel kInk = PixelFromRgb(255, 255, 255);

// A source whose every pixel tells its own position: red = x, green = y.
Raster PositionSource(int width, int height) {
  Raster source(width, height, 0);
  for (int y = 0; y < height; ++y) {
    // Positions stay distinct only up to 256 each way because of the 8-bit casts; the sources here
    // are at most 20 by 10.
    for (int x = 0; x < width; ++x) {
      source.Set(x, y, PixelFromRgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7));
    }
  }
  return source;
}

// The pixels of a small raster as rows of characters: '.' paper, '#' ink.
std::vector<std::string> Picture(const Raster& raster) {
  std::vector<std::string> rows;
  for (int y = 0; y < raster.Height(); ++y) {
    std::string row;
    for (int x = 0; x < raster.Width(); ++x) {
      // Any colour other than the two becomes '?', so a wrong pixel value fails the comparison
      // instead of reading as paper or ink.
      row += raster.At(x, y) == kPaper ? '.' : raster.At(x, y) == kInk ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(PixelFromRgbTest, PacksOpaqueRedGreenBlue) {
  EXPECT_EQ(PixelFromRgb(0x12, 0x34, 0x56), 0xFF123456u);
  EXPECT_EQ(PixelFromRgb(0, 0, 0), 0xFF000000u);
}

TEST(RasterTest, StartsFilledAndRowsFollowEachOther) {
  Raster raster(5, 3, kPaper);
  // Five pixels of four bytes each, with no padding between rows; the index 2 * 5 + 1 below relies
  // on the same layout.
  EXPECT_EQ(raster.BytesPerLine(), 20u);
  raster.Set(1, 2, kInk);
  EXPECT_EQ(raster.Data()[2 * 5 + 1], kInk);
  // Without a bounds check this would land at index 5, the first pixel of row 1, which the picture
  // below shows as still paper.
  raster.Set(5, 0, kInk);   // outside: nothing happens
  raster.Set(-1, 0, kInk);  // outside: nothing happens
  EXPECT_EQ(Picture(raster), (std::vector<std::string>{".....", ".....", ".#..."}));
}

// A changed rectangle of zero width and height means that the whole target must stay paper.
struct BlitCase {
  const char* name;
  int dx, dy, w, h, sx, sy;
  // The rectangle of the destination that must have changed, and the source
  // position that lands on its top-left pixel.
  int changedX, changedY, changedW, changedH, fromX, fromY;
};

class BlitTest : public ::testing::TestWithParam<BlitCase> {};

TEST_P(BlitTest, CopiesExactlyTheClippedRectangle) {
  const BlitCase& c = GetParam();
  const Raster source = PositionSource(20, 10);
  // The clipped numbers in the table depend on this 16 by 12 target and the 20 by 10 source, so
  // changing either size means reworking the cases.
  Raster target(16, 12, kPaper);
  target.Blit(source, c.dx, c.dy, c.w, c.h, c.sx, c.sy);
  for (int y = 0; y < target.Height(); ++y) {
    for (int x = 0; x < target.Width(); ++x) {
      // The bounds are half-open, so a zero size matches no pixel. In the case off the target's
      // left and top, target (1, 1) must hold source (5 + 1, 3 + 1) = (6, 4).
      const bool changed = x >= c.changedX && x < c.changedX + c.changedW && y >= c.changedY &&
                           y < c.changedY + c.changedH;
      const Pixel expected =
          changed ? source.At(c.fromX + x - c.changedX, c.fromY + y - c.changedY) : kPaper;
      ASSERT_EQ(target.At(x, y), expected) << c.name << " at (" << x << ", " << y << ")";
    }
  }
}

// Cutting columns or rows off one side moves the start on the other side by as much. In "off both
// at once" the target cuts one column and the source two; the larger cut covers the smaller, so 6
// - 2 = 4 columns remain, from target x = 1. In "16-bit extremes" the right edge is -32768 + 32767
// = -1, still left of the target.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlitTest,
    ::testing::Values(
        BlitCase{"inside both", 2, 3, 4, 2, 5, 1, 2, 3, 4, 2, 5, 1},
        BlitCase{"off the target's left and top", -2, -1, 5, 4, 3, 2, 0, 0, 3, 3, 5, 3},
        BlitCase{"off the target's right and bottom", 13, 10, 6, 6, 0, 0, 13, 10, 3, 2, 0, 0},
        BlitCase{"off the source's left and top", 4, 4, 5, 5, -3, -2, 7, 6, 2, 3, 0, 0},
        BlitCase{"off the source's right and bottom", 0, 0, 8, 8, 17, 6, 0, 0, 3, 4, 17, 6},
        BlitCase{"off both at once", -1, 2, 6, 3, -2, 0, 1, 2, 4, 3, 0, 0},
        BlitCase{"wholly outside the target", 16, 0, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0},
        BlitCase{"wholly outside the source", 0, 0, 4, 4, 0, 10, 0, 0, 0, 0, 0, 0},
        BlitCase{"zero width", 1, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0},
        BlitCase{"negative height", 1, 1, 4, -3, 0, 0, 0, 0, 0, 0, 0, 0},
        BlitCase{"16-bit extremes", -32768, -32768, 32767, 32767, 0, 0, 0, 0, 0, 0, 0, 0},
        BlitCase{"the field's row 32, below the window", 3, 11, 8, 4, 0, 0, 3, 11, 8, 1, 0, 0}),
    CaseName());

TEST(RasterTest, BlitWithinOneRasterHandlesOverlap) {
  Raster raster = PositionSource(6, 6);
  // The raster is both source and target, so the expected pixels must be kept before the copy
  // overwrites them.
  const Raster before = raster;
  // A plain copy from the top left down would read pixels it had already written: (2, 2) would get
  // the old (0, 0) instead of the old (1, 1).
  raster.Blit(raster, 1, 1, 4, 4, 0, 0);  // one down and right, over itself
  for (int y = 1; y < 5; ++y) {
    for (int x = 1; x < 5; ++x) {
      EXPECT_EQ(raster.At(x, y), before.At(x - 1, y - 1));
    }
  }
}

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  // Rows from top to bottom as Picture returns them, four strings of five characters to match the
  // raster in the test.
  std::vector<std::string> picture;
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, DrawsOnePixelWideWithBothEnds) {
  const LineCase& c = GetParam();
  Raster raster(5, 4, kPaper);
  raster.DrawLine(c.x1, c.y1, c.x2, c.y2, kInk);
  EXPECT_EQ(Picture(raster), c.picture) << c.name;
}

// In "shallow" the line passes halfway between rows at x = 1 and x = 3, and the expected picture
// takes the lower row on screen both times. Reversed ends must give the same horizontal line, and
// a start at x = -2 must still leave the pixels from 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTest,
    ::testing::Values(
        LineCase{"vertical, clipped below", 2, 0, 2, 512, {"..#..", "..#..", "..#..", "..#.."}},
        LineCase{"horizontal", 1, 1, 3, 1, {".....", ".###.", ".....", "....."}},
        LineCase{"backwards", 3, 1, 1, 1, {".....", ".###.", ".....", "....."}},
        LineCase{"diagonal", 0, 0, 3, 3, {"#....", ".#...", "..#..", "...#."}},
        LineCase{"shallow", 0, 0, 4, 2, {"#....", ".##..", "...##", "....."}},
        LineCase{"one point", 4, 3, 4, 3, {".....", ".....", ".....", "....#"}},
        LineCase{"starting outside", -2, 1, 2, 1, {".....", "###..", ".....", "....."}},
        LineCase{"wholly outside", 6, 0, 6, 3, {".....", ".....", ".....", "....."}}),
    CaseName());

}  // namespace
}  // namespace korrandel
