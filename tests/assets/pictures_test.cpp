// Tests of the built-in pictures: the committed files against the layout the
// game copies from and the colours it shows, the Qt resources and the plain
// pixel sprite sheet against the files, and make_pictures reproducing them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/pictures.h"
#include "assets/sprite_sheet.h"

namespace {

using Rgb = std::uint32_t;  // 0xRRGGBB

// These hold no alpha byte, to match what At returns: an opaque grey pixel reads 0xFFC1C1C1 from
// Qt and compares here as 0xC1C1C1.
constexpr Rgb kGrey = 0xC1C1C1;
constexpr Rgb kCyan = 0x00FFFF;
constexpr Rgb kBarPink = 0xFF9696;
constexpr Rgb kBarRed = 0xFF0000;
constexpr Rgb kBarDarkRed = 0xCB0000;
constexpr Rgb kBarGreen = 0x00FF00;
constexpr Rgb kBarDarkGreen = 0x00CB00;
constexpr Rgb kBallOutline = 0x910091;
constexpr Rgb kBallFill = 0x970097;
constexpr Rgb kBallPlus = 0x640064;

// The directory macro must expand to a string literal: it is joined with the slash at compile
// time, inside QStringLiteral.
QString AssetPath(const QString& name) {
  return QStringLiteral(KORRANDEL_ASSETS_DIR "/") + name;
}

// A file that fails to load marks the test as failed but does not stop it, since gtest's ASSERT
// macros cannot be used in a function that returns a value. The caller then gets a null image,
// which is why several tests assert the size before they read pixels.
QImage LoadAsset(const QString& name) {
  QImage image(AssetPath(name));
  EXPECT_FALSE(image.isNull()) << name.toStdString();
  return image;
}

// Loaded on first use and then shared by the tests in this process, so it is handed out as const.
const QImage& Sheet() {
  static const QImage sheet = LoadAsset("sprites.png");
  return sheet;
}

// Drops the alpha byte, so a transparent black pixel and an opaque black one look the same here. A
// check on transparency has to use image.pixel itself. The point must lie within the image.
Rgb At(const QImage& image, int x, int y) {
  return image.pixel(x, y) & 0xFFFFFFu;
}

// Covers x up to but not including x + w, and likewise for y: {5, 32, 67, 16} holds columns 5 to
// 71 and rows 32 to 47.
struct Rect {
  int x;
  int y;
  int w;
  int h;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool operator==(const Rect&) const = default;
};

// gtest finds this by argument-dependent lookup when a comparison of two Rects fails, so it has to
// stay in the namespace of Rect.
void PrintTo(const Rect& r, std::ostream* out) {
  *out << r.w << " by " << r.h << " at (" << r.x << ", " << r.y << ")";
}

// The smallest rectangle around the pixels of `image` within `area` whose
// colour passes `pick`; empty (w = 0) when there are none.
template <typename Pick>
Rect Extent(const QImage& image, Rect area, Pick pick) {
  // The start values are beyond the area on the opposite sides, so the first picked pixel replaces
  // all four. As areas begin at 0 or more, a right of -1 can still mean that nothing was found.
  int left = area.x + area.w, top = area.y + area.h, right = -1, bottom = -1;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (pick(At(image, x, y))) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
  }
  // Both ends are inclusive here, hence the 1 added: columns 8 to 71 give a width of 64.
  return right < 0 ? Rect{0, 0, 0, 0} : Rect{left, top, right - left + 1, bottom - top + 1};
}

// Tests compare this set for equality, which catches a missing colour as well as a stray one.
std::set<Rgb> ColoursIn(const QImage& image, Rect area) {
  std::set<Rgb> colours;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      colours.insert(At(image, x, y));
    }
  }
  return colours;
}

int Count(const QImage& image, Rect area, Rgb colour) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      count += At(image, x, y) == colour ? 1 : 0;
    }
  }
  return count;
}

// An area of no pixels passes, 0 being equal to 0.
bool AllOf(const QImage& image, Rect area, Rgb colour) {
  return Count(image, area, colour) == area.w * area.h;
}

// ---------------------------------------------------------------------------
// Sizes and palettes

// Columns: file, width and height in pixels, palette entries, whether its
// palette is the one shared with the sprite sheet, and for the icon's
// launcher sizes the scale of the 32 by 32 icon they must be (0 otherwise).
struct FileCase {
  const char* file;
  int width;
  int height;
  int palette_entries;
  bool shared_palette;
  int icon_scale;
};

// The test that runs make_pictures goes through this table too, so a picture added here is also
// checked against a fresh drawing.
const FileCase kFiles[] = {
    {"sprites.png", 448, 90, 256, true, 0},   {"title.png", 512, 512, 256, true, 0},
    {"score.png", 62, 20, 256, true, 0},      {"icon.png", 32, 32, 16, false, 1},
    {"icon-64.png", 64, 64, 16, false, 2},    {"icon-128.png", 128, 128, 16, false, 4},
    {"icon-256.png", 256, 256, 16, false, 8},
};

TEST(PictureFiles, HaveTheirSizesAndPalettes) {
  const QImage icon = LoadAsset("icon.png");
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.file);
    const QImage image = LoadAsset(c.file);
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    EXPECT_EQ(image.colorCount(), c.palette_entries);
    if (c.shared_palette) {
      // Equal tables, order included, mean that an index stands for the same colour in these
      // pictures.
      EXPECT_EQ(image.colorTable(), Sheet().colorTable());
    } else {
      EXPECT_EQ(image.colorTable(), icon.colorTable());
    }
    if (c.icon_scale > 0) {
      // One flag for the whole picture gives a single failure message instead of one for each
      // wrong pixel.
      bool scaled = true;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          // Each icon pixel must have become a square block: at scale 4, pixel (37, 5) must repeat
          // the icon's (9, 1). Comparing indices is enough because the colour tables were compared
          // above.
          scaled = scaled &&
                   image.pixelIndex(x, y) == icon.pixelIndex(x / c.icon_scale, y / c.icon_scale);
        }
      }
      EXPECT_TRUE(scaled) << "not the icon scaled by " << c.icon_scale;
    }
  }
  // Every palette colour is opaque but the icon's one transparent entry.
  for (QRgb entry : Sheet().colorTable()) {
    EXPECT_EQ(qAlpha(entry), 255);
  }
  // Counts entries with alpha 0; partly transparent ones are not counted.
  int clear = 0;
  for (QRgb entry : icon.colorTable()) {
    clear += qAlpha(entry) == 0 ? 1 : 0;
  }
  EXPECT_EQ(clear, 1);
}

// ---------------------------------------------------------------------------
// Sprite sheet rectangles

enum class Content { kBrick, kBackground, kDigit, kBar, kBall };

// Columns: what, top-left x and y, width, height, what it holds, and for a
// brick its face, light band and dark band colours, for a digit its value.
struct SheetCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  Rect rect;
  Content content;
  // The defaults let the rows for the empty cell, the bar and the ball leave out the fields that
  // their checks do not read.
  Rgb face = 0;
  Rgb light = 0;
  Rgb dark = 0;
  int digit = 0;
};

void PrintTo(const SheetCase& c, std::ostream* out) {
  *out << c.what;
  // Writing the separator returns the stream, whose address goes on to the Rect's own PrintTo. The
  // first brick prints as "brick1_blue, 64 by 16 at (0, 0)".
  PrintTo(c.rect, &(*out << ", "));
}

std::vector<SheetCase> SheetCases() {
  std::vector<SheetCase> cases = {
      {"brick1_blue", {0, 0, 64, 16}, Content::kBrick, 0x0000CB, 0x9696FF, 0x000064},
      {"brick2_red", {64, 0, 64, 16}, Content::kBrick, 0xCB0000, 0xFF9696, 0x640000},
      {"brick3_light_blue", {128, 0, 64, 16}, Content::kBrick, 0x0088CB, 0x32C8FF, 0x003264},
      {"brick4_green", {192, 0, 64, 16}, Content::kBrick, 0x00CB88, 0x32FFC8, 0x006432},
      {"brick5_violet", {256, 0, 64, 16}, Content::kBrick, 0x8800CB, 0xC832FF, 0x320064},
      {"brick6_dark_grey", {320, 0, 64, 16}, Content::kBrick, 0x333333, 0x555555, 0x111111},
      {"empty_cell", {384, 0, 64, 16}, Content::kBackground},
      {"bar", {5, 32, 67, 16}, Content::kBar},
      {"ball", {78, 32, 16, 16}, Content::kBall},
  };
  // The ten digits lie side by side under the bricks, in cells 16 pixels wide: digit 7 starts at x
  // 112 and fills rows 16 to 31.
  for (int d = 0; d <= 9; ++d) {
    SheetCase digit{"digit", {16 * d, 16, 16, 16}, Content::kDigit};
    digit.digit = d;
    cases.push_back(digit);
  }
  return cases;
}

// Rows are plain numbers because the bricks in the table lie at y 0; a brick placed lower on the
// sheet would need them offset by its y.
void CheckBrick(const SheetCase& c) {
  const QImage& s = Sheet();
  const int x0 = c.rect.x;
  // Bands two pixels wide, away from their mitred ends.
  for (int x = x0 + 4; x < x0 + 60; ++x) {
    // The third pixel must already be the face colour, which pins the band to exactly two pixels
    // rather than at least two.
    EXPECT_TRUE(At(s, x, 0) == c.light && At(s, x, 1) == c.light && At(s, x, 2) == c.face)
        << "top band at x " << x;
    EXPECT_TRUE(At(s, x, 15) == c.dark && At(s, x, 14) == c.dark && At(s, x, 13) == c.face)
        << "bottom band at x " << x;
  }
  for (int y = 4; y < 12; ++y) {
    EXPECT_TRUE(At(s, x0, y) == c.light && At(s, x0 + 1, y) == c.light &&
                At(s, x0 + 2, y) == c.face)
        << "left band at y " << y;
    EXPECT_TRUE(At(s, x0 + 63, y) == c.dark && At(s, x0 + 62, y) == c.dark &&
                At(s, x0 + 61, y) == c.face)
        << "right band at y " << y;
  }
  // Starts one pixel inside the rows and columns just probed: columns 3 to 60 and rows 3 to 12 of
  // the brick.
  EXPECT_TRUE(AllOf(s, {x0 + 3, 3, 58, 10}, c.face)) << "face";
  // In these two corners a light band meets a dark one, and the corner pixel itself belongs to
  // neither.
  EXPECT_EQ(At(s, x0 + 63, 0), c.face) << "top-right corner";
  EXPECT_EQ(At(s, x0, 15), c.face) << "bottom-left corner";
  // Besides the three named colours, at most two in-between shades, each
  // lying between the face and a band channel by channel.
  std::set<Rgb> shades = ColoursIn(s, c.rect);
  // What is left after the three named colours are taken out are the in-between shades.
  shades.erase(c.face);
  shades.erase(c.light);
  shades.erase(c.dark);
  EXPECT_LE(shades.size(), 2u);
  for (Rgb shade : shades) {
    for (int shift = 0; shift <= 16; shift += 8) {
      // Shift 0 picks blue, 8 green and 16 red. For the blue brick, a shade's blue must lie within
      // 0x64 to 0xFF and its red within 0x00 to 0x96.
      const auto channel = [shift](Rgb rgb) { return (rgb >> shift) & 0xFF; };
      EXPECT_GE(channel(shade), std::min({channel(c.face), channel(c.light), channel(c.dark)}));
      EXPECT_LE(channel(shade), std::max({channel(c.face), channel(c.light), channel(c.dark)}));
    }
  }
}

void CheckDigit(const SheetCase& c) {
  const QImage& s = Sheet();
  EXPECT_EQ(ColoursIn(s, c.rect), (std::set<Rgb>{kGrey, kCyan}));
  const Rect ink = Extent(s, c.rect, [](Rgb rgb) { return rgb == kCyan; });
  // The ink keeps to columns 3 to 12 of the cell, the same ten columns that the tails below the
  // digits are looked for in.
  EXPECT_GE(ink.x, c.rect.x + 3);
  EXPECT_LE(ink.x + ink.w, c.rect.x + 13);
  // With two free rows on top and the search ending at the cell's last row, the ink can be 12 to
  // 14 rows high. A tail in the row below is outside this search.
  EXPECT_GE(ink.y, c.rect.y + 2);
  EXPECT_GE(ink.h, 12) << "a digit is drawn the height of its box";
}

// Positions are written out for the one bar on the sheet, so moving its row in SheetCases means
// changing them here as well.
void CheckBar(const SheetCase& c) {
  const QImage& s = Sheet();
  EXPECT_TRUE(AllOf(s, {5, 32, 3, 16}, kGrey)) << "three background columns";
  // The top row is background but for the tail of the digit 1 above it.
  EXPECT_EQ(Count(s, {5, 32, 67, 1}, kGrey), 66);
  // Both searches must find the same pixel: the whole top row of the bar, and just the ten columns
  // from 16 * 1 + 3 = 19 where the 1 may have its tail.
  EXPECT_EQ(Extent(s, {5, 32, 67, 1}, [](Rgb rgb) { return rgb == kCyan; }),
            Extent(s, {19, 32, 10, 1}, [](Rgb rgb) { return rgb == kCyan; }));
  // The body, its hidden bottom outline row included, is 64 by 16.
  const Rect body = {8, 33, 64, 16};
  // The search is wider than the body, so paint beside it would be noticed, and it stops at column
  // 77 because the ball's cell begins at 78.
  EXPECT_EQ(Extent(s, {0, 33, 78, 16}, [](Rgb rgb) { return rgb != kGrey; }), body);
  // Grey is among them because the ends of the outline rows are not filled, and the ball's three
  // colours occur within the bar too.
  EXPECT_EQ(ColoursIn(s, body), (std::set<Rgb>{kGrey, kBarPink, kBarRed, kBarDarkRed, kBarGreen,
                                               kBarDarkGreen, kBallOutline, kBallFill, kBallPlus}));
  // Three nested outlines, pink outside, red, dark red, seen from every side.
  const Rgb outlines[] = {kBarPink, kBarRed, kBarDarkRed};
  // Walks inwards from the four sides at column 28 and row 40: the top outlines are rows 33, 34
  // and 35, the bottom ones rows 48, 47 and 46.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(At(s, 28, 33 + i), outlines[i]) << "top, outline " << i;
    EXPECT_EQ(At(s, 28, 48 - i), outlines[i]) << "bottom, outline " << i;
    EXPECT_EQ(At(s, 8 + i, 40), outlines[i]) << "left, outline " << i;
    EXPECT_EQ(At(s, 71 - i, 40), outlines[i]) << "right, outline " << i;
  }
  // A red band three rows high through the pink inside.
  const Rect band = Extent(s, {12, 36, 56, 10}, [](Rgb rgb) { return rgb == kBarRed; });
  // The search began inside the outlines, at row 36, so their red does not count. The band found
  // is rows 39 to 41.
  EXPECT_EQ(band.y, 39);
  EXPECT_EQ(band.h, 3);
  // Pink has to show both above the band, in rows 36 to 38, and below it, in rows 42 to 45.
  EXPECT_GT(Count(s, {12, 36, 56, 3}, kBarPink), 0);
  EXPECT_GT(Count(s, {12, 42, 56, 4}, kBarPink), 0);
  (void)c;
}

void CheckBall(const SheetCase& c) {
  const QImage& s = Sheet();
  // The disc's bounding square spans x 7 to 13 and y 5 to 11 of the cell.
  EXPECT_EQ(Extent(s, c.rect, [](Rgb rgb) { return rgb != kGrey; }),
            (Rect{c.rect.x + 7, c.rect.y + 5, 7, 7}));
  EXPECT_EQ(ColoursIn(s, c.rect), (std::set<Rgb>{kGrey, kBallOutline, kBallFill, kBallPlus}));
  // The middle of the seven-pixel square: 7 + 3 across and 5 + 3 down, which is (88, 40) on the
  // sheet.
  const int cx = c.rect.x + 10;
  const int cy = c.rect.y + 8;
  // Together with the five positions checked next, this leaves no pixel of the plus's colour
  // elsewhere in the cell.
  EXPECT_EQ(Count(s, c.rect, kBallPlus), 5);
  // The first pair names its type because the list's element type is deduced from it; the bare
  // braces after it could not supply one.
  for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
    EXPECT_EQ(At(s, cx + dx, cy + dy), kBallPlus) << "plus at " << dx << ", " << dy;
  }
  // Three pixels from the centre are the outermost points of the disc, one on each side.
  for (auto [dx, dy] : {std::pair{0, -3}, {0, 3}, {-3, 0}, {3, 0}}) {
    EXPECT_EQ(At(s, cx + dx, cy + dy), kBallOutline) << "outline at " << dx << ", " << dy;
  }
  // A diagonal neighbour of the centre is fill, so the middle is a plus and not a solid square.
  EXPECT_EQ(At(s, cx - 1, cy - 1), kBallFill);
}

// Empty, but TEST_P needs a fixture class that carries the parameter's type.
class SheetRectangle : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetRectangle, HoldsItsPicture) {
  const SheetCase& c = GetParam();
  // Stops the test on a wrong size, since the checks below read fixed positions that might then be
  // outside the image.
  ASSERT_EQ(Sheet().size(), QSize(448, 90));
  switch (c.content) {
    case Content::kBrick:
      CheckBrick(c);
      break;
    case Content::kBackground:
      EXPECT_TRUE(AllOf(Sheet(), c.rect, kGrey));
      break;
    case Content::kDigit:
      CheckDigit(c);
      break;
    case Content::kBar:
      CheckBar(c);
      break;
    case Content::kBall:
      CheckBall(c);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(SpriteSheet, SheetRectangle, testing::ValuesIn(SheetCases()),
                         [](const testing::TestParamInfo<SheetCase>& param) {
                           std::string name = param.param.what;
                           // gtest wants distinct names within a suite, and the ten digit cases
                           // share the text "digit"; the value makes them digit0 to digit9.
                           if (param.param.content == Content::kDigit) {
                             name += std::to_string(param.param.digit);
                           }
                           return name;
                         });

// Outside the copied rectangles the sheet holds only background, the bar's
// bottom outline row and the one-pixel tails of the digits 1, 4 and 9.
TEST(SpriteSheet, IsBackgroundOutsideTheCopiedRectangles) {
  const QImage& s = Sheet();
  // Collects what may hold something other than background: the copied rectangles first, then the
  // exceptions just below them.
  std::vector<Rect> known;
  for (const SheetCase& c : SheetCases()) {
    known.push_back(c.rect);
  }
  // The bar's rectangle ends at row 47 while its body reaches row 48, so this row has to be
  // allowed separately.
  const Rect outline_row = {8, 48, 64, 1};
  known.push_back(outline_row);
  // Columns: digit, the row below its box it may reach into.
  for (int d : {1, 4, 9}) {
    // Digit cells end at row 31, so the tail is in row 32. For the 4 this is columns 67 to 76.
    const Rect tail = {16 * d + 3, 32, 10, 1};
    known.push_back(tail);
    EXPECT_EQ(Count(s, tail, kCyan), 1) << "tail of digit " << d;
    // One cyan and nine grey pixels make up the ten, which leaves no room for a third colour.
    EXPECT_EQ(Count(s, tail, kCyan) + Count(s, tail, kGrey), 10) << "tail of digit " << d;
  }
  // The ten columns under the 4 overlap the bar's rectangle, which ends at column 71. The tail
  // must start beyond it, or it would be copied along with the bar.
  const Rect tail4 = Extent(s, {67, 32, 10, 1}, [](Rgb rgb) { return rgb == kCyan; });
  EXPECT_GE(tail4.x, 72) << "the 4's tail lies between the bar and the ball";
  // In row 32, the columns left of the bar and those from the ball's cell (ending at 93) to the
  // cell of the 9 (starting at 144).
  EXPECT_TRUE(AllOf(s, {0, 32, 5, 1}, kGrey) && AllOf(s, {94, 32, 50, 1}, kGrey));
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      const bool inside =
          std::any_of(known.begin(), known.end(), [&](const Rect& r) { return r.Contains(x, y); });
      if (!inside) {
        // Ends the test at the first stray pixel, where a misplaced picture could otherwise report
        // thousands.
        ASSERT_EQ(At(s, x, y), kGrey) << "at " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(ColoursIn(s, outline_row), (std::set<Rgb>{kGrey, kBarPink}));
  // Columns 16 to 63 are pink without a gap, so any grey in the outline row lies within eight
  // pixels of its ends.
  EXPECT_TRUE(AllOf(s, {16, 48, 48, 1}, kBarPink));
  // Rows 49 to 89, down to the bottom of the sheet.
  EXPECT_TRUE(AllOf(s, {0, 49, 448, 41}, kGrey));
}

// ---------------------------------------------------------------------------
// Title picture

constexpr Rgb kTitleField = 0xCB0088;
// Also the colour of the letters' shadow, which is why it is expected again inside the field.
constexpr Rgb kOuterBand = 0x640032;
constexpr Rgb kInnerBand = 0x97005D;
constexpr Rgb kTitleGreen = 0x00FF00;
constexpr Rgb kTitleHighlight = 0xC8FFC8;
constexpr Rgb kLabelPink = 0xFFC8F0;

// Columns: what, the area, its one colour.
struct BandCase {
  const char* what;
  Rect rect;
  Rgb colour;
};

// The bands join without a gap around the field: the outer ones leave columns 3 to 507 and rows 3
// to 510, and five pixels of inner band on each side leave columns 8 to 502 and rows 8 to 505.
// Bands that share a corner have the same colour there.
const BandCase kFrame[] = {
    {"outer top", {0, 0, 512, 3}, kOuterBand},     {"outer left", {0, 0, 3, 512}, kOuterBand},
    {"outer right", {508, 0, 4, 512}, kOuterBand}, {"outer bottom", {0, 511, 512, 1}, kOuterBand},
    {"inner top", {3, 3, 505, 5}, kInnerBand},     {"inner left", {3, 3, 5, 508}, kInnerBand},
    {"inner right", {503, 3, 5, 508}, kInnerBand}, {"inner bottom", {3, 506, 505, 5}, kInnerBand},
};

// Columns: what, the box its ink fills exactly (x, y, width, height), and
// whether it is brush lettering (green with highlights) or pink capitals.
struct LetteringCase {
  const char* what;
  Rect box;
  bool brush;
};

// The boxes must not overlap, because the pixel counts of the boxes are added up and compared with
// the count for the whole field.
const LetteringCase kLettering[] = {
    {"title line 1", {19, 71, 268, 67}, true},    {"title line 2", {123, 166, 363, 60}, true},
    {"version label", {378, 231, 92, 15}, false}, {"PUSH ENTER KEY", {144, 354, 217, 16}, false},
    {"bottom line", {160, 492, 175, 14}, false},
};

TEST(TitlePicture, HasItsFrameAndLettering) {
  const QImage title = LoadAsset("title.png");
  ASSERT_EQ(title.size(), QSize(512, 512));
  for (const BandCase& band : kFrame) {
    EXPECT_TRUE(AllOf(title, band.rect, band.colour)) << band.what;
  }
  // What the inner bands enclose: 8 + 495 = 503 and 8 + 498 = 506 are where the right and bottom
  // ones begin.
  const Rect field = {8, 8, 495, 498};
  const auto is_brush = [](Rgb rgb) { return rgb == kTitleGreen || rgb == kTitleHighlight; };
  const auto is_pink = [](Rgb rgb) { return rgb == kLabelPink; };
  int brush_pixels = 0;
  int pink_pixels = 0;
  for (const LetteringCase& c : kLettering) {
    SCOPED_TRACE(c.what);
    if (c.brush) {
      // The search is limited to the box, so a match says that the ink touches its four sides. Ink
      // that spills outside does not show here; the totals after the loop catch it.
      EXPECT_EQ(Extent(title, c.box, is_brush), c.box);
      EXPECT_GT(Count(title, c.box, kTitleHighlight), 0);
      brush_pixels += Count(title, c.box, kTitleGreen) + Count(title, c.box, kTitleHighlight);
    } else {
      // The same exact fit for the capitals, whose pixels go into a total of their own.
      EXPECT_EQ(Extent(title, c.box, is_pink), c.box);
      pink_pixels += Count(title, c.box, kLabelPink);
    }
  }
  // No lettering outside its boxes, and within the frame only the field, the
  // letters and the letters' dark shadow.
  EXPECT_EQ(Count(title, field, kTitleGreen) + Count(title, field, kTitleHighlight), brush_pixels);
  EXPECT_EQ(Count(title, field, kLabelPink), pink_pixels);
  // The shadow shares the outer band's colour, so that constant stands for it here.
  EXPECT_EQ(ColoursIn(title, field),
            (std::set<Rgb>{kTitleField, kTitleGreen, kTitleHighlight, kLabelPink, kOuterBand}));
  // 495 * 498 * 3 / 4 is 184882 in whole numbers, so the plain field must cover more than three
  // quarters of the area.
  EXPECT_GT(Count(title, field, kTitleField), 495 * 498 * 3 / 4);
}

// ---------------------------------------------------------------------------
// Score label and icon

TEST(ScoreLabel, IsYellowWithABlueShadowTowardsTheLowerLeft) {
  const QImage label = LoadAsset("score.png");
  ASSERT_EQ(label.size(), QSize(62, 20));
  const Rect whole = {0, 0, 62, 20};
  EXPECT_EQ(ColoursIn(label, whole), (std::set<Rgb>{kGrey, 0xFFFF00, 0x0000FF}));
  // Letters and shadow together span columns 5 to 58 and rows 2 to 15.
  EXPECT_EQ(Extent(label, whole, [](Rgb rgb) { return rgb != kGrey; }), (Rect{5, 2, 54, 14}));
  const Rect yellow = Extent(label, whole, [](Rgb rgb) { return rgb == 0xFFFF00; });
  const Rect blue = Extent(label, whole, [](Rgb rgb) { return rgb == 0x0000FF; });
  // The shadow shows as an offset of the two extents: the blue begins further left than the yellow
  // and ends lower.
  EXPECT_LT(blue.x, yellow.x);
  EXPECT_GT(blue.y + blue.h, yellow.y + yellow.h);
}

TEST(Icon, ShowsTheGameInMiniature) {
  const QImage icon = LoadAsset("icon.png");
  ASSERT_EQ(icon.size(), QSize(32, 32));
  // The standard 16-colour palette, its black the transparent colour.
  std::set<Rgb> palette;
  // A set keeps one of each colour, and the alpha is masked off, so the transparent entry is
  // counted as black.
  for (QRgb entry : icon.colorTable()) {
    palette.insert(entry & 0xFFFFFFu);
  }
  EXPECT_EQ(palette, (std::set<Rgb>{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF}));
  // Both column numbers are inclusive, unlike the edges of a Rect.
  const auto clear_columns = [&](int from, int to) {
    for (int y = 0; y < 32; ++y) {
      for (int x = from; x <= to; ++x) {
        // Asks Qt for the pixel directly, because At removes the alpha that matters here.
        if (qAlpha(icon.pixel(x, y)) != 0) {
          return false;
        }
      }
    }
    return true;
  };
  EXPECT_TRUE(clear_columns(0, 4)) << "five clear columns left";
  EXPECT_TRUE(clear_columns(26, 31)) << "six clear columns right";
  const Rgb white = 0xFFFFFF;
  // The bottom edge runs from column 5 to 25, corners included: 5 + 21 = 26 is the first clear
  // column.
  EXPECT_TRUE(AllOf(icon, {5, 0, 1, 32}, white) && AllOf(icon, {25, 0, 1, 32}, white) &&
              AllOf(icon, {5, 31, 21, 1}, white))
      << "white edges left, right and below";
  EXPECT_TRUE(AllOf(icon, {6, 0, 19, 1}, 0x808000)) << "open at the top";
  // Between the white edges and above the bottom one, so the white found in here can only be the
  // ball.
  const Rect inside = {6, 0, 19, 31};
  EXPECT_EQ(ColoursIn(icon, inside),
            (std::set<Rgb>{0x808000, 0xC0C0C0, 0x00FF00, 0x0000FF, 0xFF00FF, 0xFFFFFF, 0xFF0000}));
  EXPECT_EQ(Count(icon, inside, white), 1) << "one white ball";
  const Rect bar = Extent(icon, inside, [](Rgb rgb) { return rgb == 0xFF0000; });
  EXPECT_EQ(bar.w, 4);
  // As many red pixels as the enclosing rectangle has room for, so the bar is solid and there is
  // no red elsewhere inside.
  EXPECT_EQ(Count(icon, inside, 0xFF0000), 4 * bar.h);
  EXPECT_GT(bar.y, 24) << "the bar near the bottom";
}

// ---------------------------------------------------------------------------
// The pictures as the program gets them

TEST(BuiltInPictures, AreTheCommittedFiles) {
  // Columns: resource path as the window names it, the committed file.
  const std::pair<const char*, const char*> resources[] = {
      {korrandel::kSpriteSheetResource, "sprites.png"},
      {korrandel::kTitlePictureResource, "title.png"},
      {korrandel::kScoreLabelResource, "score.png"},
      {korrandel::kIconResource, "icon.png"},
      {korrandel::kIconLauncherResources[0], "icon-64.png"},
      {korrandel::kIconLauncherResources[1], "icon-128.png"},
      {korrandel::kIconLauncherResources[2], "icon-256.png"},
  };
  for (auto [path, file] : resources) {
    SCOPED_TRACE(path);
    // Ties the constants used by the program to the file names: the resource path is the prefix
    // followed by the name of the committed file.
    EXPECT_EQ(QString(path), QStringLiteral(":/korrandel/") + file);
    const QImage resource(path);
    // Two null images compare equal, so a resource that did not load has to be ruled out before
    // the comparison.
    ASSERT_FALSE(resource.isNull());
    EXPECT_EQ(resource, LoadAsset(file));
  }
  const QImage& s = Sheet();
  bool same = true;
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 448; ++x) {
      // The array is indexed row first, while pixel takes x first. The values are compared
      // unmasked, so the alpha byte must agree as well.
      same = same && korrandel::kSpriteSheetPixels[y][x] == s.pixel(x, y);
    }
  }
  EXPECT_TRUE(same) << "kSpriteSheetPixels differs from sprites.png";
}

TEST(BuiltInPictures, AreWhatMakePicturesDraws) {
  // Gives make_pictures an empty folder to write to, which is removed with its contents when this
  // object goes out of scope.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Both paths are in quotation marks so that a space in either does not split it into two
  // arguments.
  const std::string command =
      "\"" KORRANDEL_MAKE_PICTURES "\" \"" + folder.path().toStdString() + "\"";
  // Without a successful run there are no files to compare, so the test ends here.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.file);
    const QImage fresh(folder.filePath(c.file));
    const QImage committed = LoadAsset(c.file);
    // Different palettes can yield the same visible pixels, so the tables are compared on their
    // own.
    EXPECT_EQ(fresh.colorTable(), committed.colorTable());
    EXPECT_EQ(fresh, committed);
    QFile a(folder.filePath(c.file));
    QFile b(AssetPath(c.file));
    const bool identical =
        a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
    // Another zlib may pack the same pixels differently; the decoded picture
    // is what counts, the bytes are only reported.
    RecordProperty(std::string(c.file) + "_bytes_identical", identical ? "yes" : "no");
    std::printf("%s: %s\n", c.file, identical ? "byte-identical" : "same pixels, other bytes");
  }
  // Unlike the pictures, the generated source has no compression that could vary, so its bytes
  // must match exactly.
  QFile fresh_source(folder.filePath("sprite_sheet.cpp"));
  QFile committed_source(AssetPath("sprite_sheet.cpp"));
  ASSERT_TRUE(fresh_source.open(QIODevice::ReadOnly) && committed_source.open(QIODevice::ReadOnly));
  // Compared inside EXPECT_TRUE so that a mismatch gives the short message below and not the
  // contents of both files.
  EXPECT_TRUE(fresh_source.readAll() == committed_source.readAll())
      << "sprite_sheet.cpp is not what make_pictures writes";
}

}  // namespace
