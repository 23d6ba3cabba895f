// The lettering of the pictures, drawn from strokes defined in code so that no
// font of the build machine takes part: the title's brush letters and the
// small stroke capitals of the title's labels and of the score label.
#pragma once

#include <cstdint>
#include <string_view>

#include "indexed_canvas.h"

namespace korrandel::pictures {

// Ink values of the masks returned below.
inline constexpr std::uint8_t kNoInk = 0;
inline constexpr std::uint8_t kBodyInk = 1;
inline constexpr std::uint8_t kHighlightInk = 2;

// Paints `text` (capitals A to Z) in slanted round-brush letters, each stroke
// with a highlight streak along its upper left side. The ink exactly fills the
// returned width by height mask. `brush_radius` is in pixels.
IndexedCanvas BrushLine(std::string_view text, int width, int height, double brush_radius);

// The pen of the stroke capitals: a rectangle of pen_width by pen_height
// pixels dragged along each stroke.
struct Pen {
  int width;
  int height;
};

// Writes `text` (capitals, digits, space, '.', '(' and ')') in stroke capitals
// with a body of `glyph_width` pixels for a full-width letter; the gaps are
// spread evenly so that the ink exactly fills the returned width by height
// mask.
IndexedCanvas CapitalsLine(std::string_view text, int width, int height, int glyph_width, Pen pen);

}  // namespace korrandel::pictures
