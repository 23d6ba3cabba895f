// The title's brush letters and the small stroke capitals. Everything is
// computed with additions, multiplications, divisions and square roots only,
// which every IEEE machine rounds alike, so the pictures come out the same on
// every build machine.
#include "lettering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace korrandel::pictures {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "make_pictures: %s\n", what.c_str());
  std::exit(1);
}

// ---------------------------------------------------------------------------
// Brush letters

struct Point {
  double x;
  double y;
};

// One brush letter in design units: the letter is 100 units high, y downward,
// and `width` units wide before slanting. Each stroke is the control polygon of
// a smooth curve that starts at its first point and ends at its last; a point
// given twice makes a sharper turn.
struct BrushGlyph {
  char letter;
  double width;
  std::vector<std::vector<Point>> strokes;
};

const std::vector<BrushGlyph>& BrushGlyphs() {
  static const std::vector<BrushGlyph> glyphs = {
      {'K',
       78,
       {{{14, 2}, {12, 50}, {10, 100}},
        {{80, 0}, {52, 24}, {18, 58}},
        {{34, 44}, {56, 70}, {66, 86}, {84, 100}}}},
      {'O',
       82,
       {{{52, 2}, {18, 4}, {0, 40}, {6, 86}, {40, 102}, {76, 90}, {84, 46}, {70, 4}, {40, 0}}}},
      {'R',
       74,
       {{{12, 4}, {11, 52}, {10, 100}},
        {{6, 8}, {40, -2}, {74, 6}, {74, 40}, {44, 54}, {16, 50}},
        {{36, 52}, {56, 72}, {64, 86}, {80, 100}}}},
      {'A',
       84,
       {{{46, 0}, {30, 40}, {14, 80}, {2, 100}},
        {{46, 0}, {62, 40}, {74, 76}, {86, 100}},
        {{18, 66}, {46, 60}, {74, 62}}}},
      {'N',
       80,
       {{{8, 100}, {8, 50}, {10, 2}},
        {{10, 2}, {44, 50}, {78, 98}},
        {{78, 100}, {80, 50}, {84, 0}}}},
      {'D',
       80,
       {{{12, 4}, {11, 52}, {10, 100}},
        {{6, 6}, {40, -2}, {84, 14}, {90, 56}, {72, 92}, {40, 102}, {6, 98}}}},
      {'E',
       70,
       {{{12, 4}, {11, 52}, {10, 100}},
        {{6, 6}, {38, 0}, {76, 2}},
        {{12, 50}, {38, 47}, {62, 50}},
        {{6, 98}, {40, 101}, {78, 96}}}},
      {'L', 66, {{{12, 2}, {11, 50}, {10, 98}}, {{6, 98}, {38, 101}, {72, 94}}}},
  };
  return glyphs;
}

constexpr double kBrushSlant = 0.22;       // units of x per unit of height above the baseline
constexpr double kBrushSpacing = 16.0;     // design units between two letters
constexpr double kSamplesPerSegment = 96;  // brush stamps per curve segment

const BrushGlyph& FindBrushGlyph(char letter) {
  for (const BrushGlyph& glyph : BrushGlyphs()) {
    if (glyph.letter == letter) {
      return glyph;
    }
  }
  Fail(std::string("no brush letter for '") + letter + "'");
}

// The brush's pressure along a stroke, as a share of the full radius, by the
// share of the stroke already painted: pressed down at the start, easing off a
// little, lifted towards the end.
double Pressure(double s) {
  if (s < 0.1) {
    return 0.62 + 3.8 * s;
  }
  if (s < 0.7) {
    return 1.0 - 0.12 * (s - 0.1) / 0.6;
  }
  return 0.88 - 0.52 * (s - 0.7) / 0.3;
}

// The highlight streak's radius, as a share of the brush radius there.
double HighlightShare(double s) {
  constexpr double kFrom = 0.12;
  constexpr double kTo = 0.66;
  constexpr double kRamp = 0.12;
  if (s <= kFrom || s >= kTo) {
    return 0.0;
  }
  return 0.24 * std::min({1.0, (s - kFrom) / kRamp, (kTo - s) / kRamp});
}

void StampDisc(IndexedCanvas& canvas, Point centre, double radius, std::uint8_t ink) {
  const int x0 = static_cast<int>(std::floor(centre.x - radius));
  const int x1 = static_cast<int>(std::ceil(centre.x + radius));
  const int y0 = static_cast<int>(std::floor(centre.y - radius));
  const int y1 = static_cast<int>(std::ceil(centre.y + radius));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double dx = x + 0.5 - centre.x;
      const double dy = y + 0.5 - centre.y;
      if (dx * dx + dy * dy <= radius * radius) {
        canvas.Set(x, y, ink);
      }
    }
  }
}

// The points of a stroke's curve: a quadratic B-spline through the midpoints
// of the control polygon, clamped to its first and last point.
std::vector<Point> SampleCurve(const std::vector<Point>& control) {
  std::vector<Point> q;
  q.push_back(control.front());
  q.insert(q.end(), control.begin(), control.end());
  q.push_back(control.back());
  std::vector<Point> samples;
  for (std::size_t i = 0; i + 2 < q.size(); ++i) {
    for (int k = 0; k < static_cast<int>(kSamplesPerSegment); ++k) {
      const double t = k / kSamplesPerSegment;
      const double a = 0.5 * (1 - t) * (1 - t);
      const double b = 0.5 + t - t * t;
      const double c = 0.5 * t * t;
      samples.push_back({a * q[i].x + b * q[i + 1].x + c * q[i + 2].x,
                         a * q[i].y + b * q[i + 1].y + c * q[i + 2].y});
    }
  }
  samples.push_back(control.back());
  return samples;
}

struct BrushLayout {
  double scale_x;  // pixels per design unit across
  double scale_y;  // pixels per design unit down
  double radius;   // full brush radius in pixels
};

// Paints the whole line onto a canvas with a generous margin and returns it.
IndexedCanvas PaintBrushLine(std::string_view text, BrushLayout layout, int margin, int width,
                             int height) {
  IndexedCanvas canvas(width + 2 * margin, height + 2 * margin, kNoInk);
  double pen_x = 0;
  for (char letter : text) {
    const BrushGlyph& glyph = FindBrushGlyph(letter);
    for (const std::vector<Point>& stroke : glyph.strokes) {
      std::vector<Point> points = SampleCurve(stroke);
      for (Point& p : points) {
        p = {margin + (pen_x + p.x + kBrushSlant * (100 - p.y)) * layout.scale_x,
             margin + p.y * layout.scale_y};
      }
      std::vector<double> along(points.size(), 0.0);
      for (std::size_t i = 1; i < points.size(); ++i) {
        const double dx = points[i].x - points[i - 1].x;
        const double dy = points[i].y - points[i - 1].y;
        along[i] = along[i - 1] + std::sqrt(dx * dx + dy * dy);
      }
      const double length = along.back();
      for (std::size_t i = 0; i < points.size(); ++i) {
        StampDisc(canvas, points[i], layout.radius * Pressure(along[i] / length), kBodyInk);
      }
      for (std::size_t i = 0; i < points.size(); ++i) {
        const double s = along[i] / length;
        const double r = layout.radius * Pressure(s);
        const double share = HighlightShare(s);
        if (share > 0) {
          StampDisc(canvas, {points[i].x - 0.42 * r, points[i].y - 0.42 * r}, share * r,
                    kHighlightInk);
        }
      }
    }
    pen_x += glyph.width + kBrushSpacing;
  }
  return canvas;
}

struct Extent {
  int left;
  int top;
  int right;
  int bottom;
};

Extent InkExtent(const IndexedCanvas& canvas) {
  Extent e{canvas.width(), canvas.height(), -1, -1};
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.At(x, y) != kNoInk) {
        e = {std::min(e.left, x), std::min(e.top, y), std::max(e.right, x), std::max(e.bottom, y)};
      }
    }
  }
  return e;
}

// Finds by bisection the largest scale whose ink is no more than `target`
// pixels across (or down), `measure` giving the ink's size for a scale.
template <typename Measure>
double FitScale(int target, Measure measure) {
  double lo = 0.01;
  double hi = 10.0;
  for (int step = 0; step < 60; ++step) {
    const double mid = 0.5 * (lo + hi);
    (measure(mid) > target ? hi : lo) = mid;
  }
  if (measure(lo) != target) {
    Fail("brush lettering cannot be fitted to " + std::to_string(target) + " pixels");
  }
  return lo;
}

// ---------------------------------------------------------------------------
// Stroke capitals

// A capital on a grid `units` wide (4 for a full letter) and 6 high, y
// downward. Each stroke is a run of grid points, two digits "xy" a point,
// strokes parted by spaces; the pen is dragged from point to point.
struct CapitalGlyph {
  char letter;
  int units;
  const char* strokes;
};

constexpr CapitalGlyph kCapitals[] = {
    {' ', 4, ""},
    {'.', 0, "06"},
    {'(', 1, "10010516"},
    {')', 1, "00111506"},
    {'-', 4, "0343"},
    {'0', 4, "103041453616050110"},
    {'1', 2, "011016 0626"},
    {'2', 4, "01103041420646"},
    {'3', 4, "01103041423313 334445361605"},
    {'4', 4, "36300444"},
    {'5', 4, "4000033344453606"},
    {'6', 4, "4130100105163645443303"},
    {'7', 4, "00404116"},
    {'8', 4, "13020110304142331304051636454433"},
    {'9', 4, "4313020110304145361605"},
    {'A', 4, "060110304146 0343"},
    {'B', 4, "06003041423303 3344453606"},
    {'C', 4, "4130100105163645"},
    {'D', 4, "00304145360600"},
    {'E', 4, "40000646 0333"},
    {'G', 4, "41301001051636454323"},
    {'H', 4, "0006 4046 0343"},
    {'I', 2, "0020 1016 0626"},
    {'K', 4, "0006 031340 1346"},
    {'L', 4, "000646"},
    {'M', 4, "0600234046"},
    {'N', 4, "06004640"},
    {'O', 4, "103041453616050110"},
    {'P', 4, "06003041423303"},
    {'R', 4, "06003041423303 2346"},
    {'S', 4, "413010010213334445361605"},
    {'T', 4, "0040 2026"},
    {'U', 4, "000516364540"},
    {'V', 4, "002640"},
    {'W', 4, "0016233640"},
    {'X', 4, "0046 4006"},
    {'Y', 4, "002340 2326"},
};

const CapitalGlyph& FindCapital(char letter) {
  for (const CapitalGlyph& glyph : kCapitals) {
    if (glyph.letter == letter) {
      return glyph;
    }
  }
  Fail(std::string("no capital for '") + letter + "'");
}

// Rounds numerator / denominator (both non-negative) to the nearest integer.
int RoundedRatio(int numerator, int denominator) {
  return (2 * numerator + denominator) / (2 * denominator);
}

int CapitalWidth(const CapitalGlyph& glyph, int glyph_width, Pen pen) {
  return RoundedRatio(glyph.units * (glyph_width - pen.width), 4) + pen.width;
}

void StampPen(IndexedCanvas& canvas, int x, int y, Pen pen) {
  canvas.FillRect(x, y, pen.width, pen.height, kBodyInk);
}

// Drags the pen along a straight line between two pixel positions.
void DragPen(IndexedCanvas& canvas, int x0, int y0, int x1, int y1, Pen pen) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int step_x = x0 < x1 ? 1 : -1;
  const int step_y = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    StampPen(canvas, x0, y0, pen);
    if (x0 == x1 && y0 == y1) {
      return;
    }
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y0 += step_y;
    }
  }
}

void DrawCapital(IndexedCanvas& canvas, const CapitalGlyph& glyph, int left, int height,
                 int glyph_width, Pen pen) {
  const int span_x = CapitalWidth(glyph, glyph_width, pen) - pen.width;
  const int span_y = height - pen.height;
  const std::string strokes = glyph.strokes;
  std::size_t i = 0;
  while (i < strokes.size()) {
    if (strokes[i] == ' ') {
      ++i;
      continue;
    }
    int last_x = 0;
    int last_y = 0;
    bool first = true;
    for (; i + 1 < strokes.size() && strokes[i] != ' '; i += 2) {
      const int gx = strokes[i] - '0';
      const int gy = strokes[i + 1] - '0';
      const int x = left + (glyph.units == 0 ? 0 : RoundedRatio(gx * span_x, glyph.units));
      const int y = RoundedRatio(gy * span_y, 6);
      if (first) {
        StampPen(canvas, x, y, pen);
      } else {
        DragPen(canvas, last_x, last_y, x, y, pen);
      }
      last_x = x;
      last_y = y;
      first = false;
    }
  }
}

}  // namespace

IndexedCanvas BrushLine(std::string_view text, int width, int height, double brush_radius) {
  constexpr int kMargin = 64;  // pixels of room around the line while fitting
  BrushLayout layout{1.0, 1.0, brush_radius};
  layout.scale_y = FitScale(height, [&](double scale) {
    const Extent e =
        InkExtent(PaintBrushLine(text, {1.0, scale, brush_radius}, kMargin, width, height));
    return e.bottom - e.top + 1;
  });
  layout.scale_x = FitScale(width, [&](double scale) {
    const Extent e = InkExtent(
        PaintBrushLine(text, {scale, layout.scale_y, brush_radius}, kMargin, width, height));
    return e.right - e.left + 1;
  });
  const IndexedCanvas painted = PaintBrushLine(text, layout, kMargin, width, height);
  const Extent e = InkExtent(painted);
  IndexedCanvas line(width, height, kNoInk);
  line.Overlay(painted, -e.left, -e.top, kNoInk);
  return line;
}

IndexedCanvas CapitalsLine(std::string_view text, int width, int height, int glyph_width, Pen pen) {
  int inked = 0;
  for (char letter : text) {
    inked += CapitalWidth(FindCapital(letter), glyph_width, pen);
  }
  const int gaps = static_cast<int>(text.size()) - 1;
  const int spare = width - inked;
  if (gaps <= 0 || spare < 0) {
    Fail("capitals \"" + std::string(text) + "\" do not fit " + std::to_string(width) + " pixels");
  }
  IndexedCanvas line(width, height, kNoInk);
  int left = 0;
  for (int i = 0; i <= gaps; ++i) {
    const CapitalGlyph& glyph = FindCapital(text[static_cast<std::size_t>(i)]);
    DrawCapital(line, glyph, left, height, glyph_width, pen);
    // The spare pixels are shared out over the gaps as evenly as whole
    // pixels allow.
    left += CapitalWidth(glyph, glyph_width, pen) + spare * (i + 1) / gaps - spare * i / gaps;
  }
  return line;
}

}  // namespace korrandel::pictures
