/*
 * Places and draws one line of white text on a translucent black band, using cairo for the drawing
 * and fontconfig for the font. Place measures the text and returns the band's rectangle in a
 * corner of an area; Draw then paints a band and its text into a bitmap's pixels. Both derive the
 * padding and font size from textHeight, so a caller must pass the same height to each. They share
 * one font, looked up on first use and kept.
 */
#include "app/TextBand.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

namespace vemlo {
namespace {

// One deleter with an overload for each cairo type; the pointer held picks the right one.
struct TCairoFree {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
  void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
  void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};
struct TFcFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

template <class T, class D>
using TOwned = std::unique_ptr<T, D>;

// Around the text, in parts of its height.
constexpr double Padding = 0.45;
// Lies outside the band, between it and the area's edges, where Padding lies inside it.
constexpr double Margin = 0.5;
// How much of the picture shows through the band.
constexpr double BandOpacity = 0.6;

}  // namespace

struct TTextBand::TFont {
  TOwned<cairo_font_face_t, TCairoFree> Face;
  TOwned<cairo_font_options_t, TCairoFree> Options{cairo_font_options_create()};
};

TTextBand::TTextBand() = default;

// Defaulted here, where TFont is a complete type and can be destroyed.
TTextBand::~TTextBand() = default;

// Found when first needed: a show without text never asks fontconfig.
TTextBand::TFont& TTextBand::Font() {
  if (FFont) return *FFont;
  FFont = std::make_unique<TFont>();
  const TOwned<FcPattern, TFcFree> wanted(FcPatternCreate());
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, FC_WEIGHT_MEDIUM);
  // Both substitutions must come before the match: they fill in the user's font rules and the
  // defaults that FcFontMatch relies on.
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result;
  const TOwned<FcPattern, TFcFree> match(FcFontMatch(nullptr, wanted.get(), &result));
  // Without a match the unresolved pattern is passed on, and cairo looks for a font itself.
  FFont->Face.reset(cairo_ft_font_face_create_for_pattern(match ? match.get() : wanted.get()));
  cairo_font_options_set_antialias(FFont->Options.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(FFont->Options.get(), CAIRO_HINT_STYLE_SLIGHT);
  return *FFont;
}

int TTextBand::TextHeightFor(int screenHeight) {
  // A height of 1080 gives 27; below 520 the minimum of 12 holds.
  return std::max(12, screenHeight / 40);
}

TRect TTextBand::Place(const std::string& text, int textHeight, const TRect& area,
                       TBandCorner corner) {
  if (text.empty() || IsRectEmpty(area)) return {};
  // Measured on a surface of no size: only the font's metrics are needed.
  const TOwned<cairo_surface_t, TCairoFree> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  const TOwned<cairo_t, TCairoFree> cr(cairo_create(surface.get()));
  cairo_set_font_face(cr.get(), Font().Face.get());
  cairo_set_font_options(cr.get(), Font().Options.get());
  cairo_set_font_size(cr.get(), textHeight);
  cairo_text_extents_t extents;
  cairo_text_extents(cr.get(), text.c_str(), &extents);
  // With a textHeight of 27, pad is 12, margin 14 and height 35 + 24 = 59, so in an area ending at
  // 1080 a lower band's top is 1007.
  const int pad = int(std::lround(Padding * textHeight));
  const int margin = int(std::lround(Margin * textHeight));
  const int width = int(std::ceil(extents.x_advance)) + 2 * pad;
  const int height = int(std::lround(1.3 * textHeight)) + 2 * pad;
  const int left = area.Left + margin;
  const int top =
      corner == TBandCorner::LowerLeft ? area.Bottom - margin - height : area.Top + margin;
  TRect band{left, top, left + width, top + height};
  TRect shown;
  // Text too long for the area is cut at its right edge, not wrapped or shrunk.
  IntersectRect(shown, band, area);
  return shown;
}

// Works directly on target's pixels and blends with what they hold, so the picture beneath must
// already be in target.
void TTextBand::Draw(TBitmap& target, const TRect& band, const std::string& text, int textHeight) {
  TRect area;
  if (!IntersectRect(area, band, target.BoundsRect())) return;
  // cairo's RGB24 is the bitmap's pixel layout: 0x00RRGGBB in 32 bits.
  const TOwned<cairo_surface_t, TCairoFree> surface(cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(target.Pixels()), CAIRO_FORMAT_RGB24, target.Width(),
      target.Height(), target.Width() * int(sizeof(TPixel))));
  const TOwned<cairo_t, TCairoFree> cr(cairo_create(surface.get()));
  cairo_rectangle(cr.get(), area.Left, area.Top, area.Width(), area.Height());
  // The clip holds for the text as well as the darkening, so long text cannot run out of the band.
  cairo_clip(cr.get());
  cairo_set_source_rgba(cr.get(), 0, 0, 0, BandOpacity);
  // Black at 0.6 leaves 40% of each channel: 200 becomes 80.
  cairo_paint(cr.get());

  cairo_set_font_face(cr.get(), Font().Face.get());
  cairo_set_font_options(cr.get(), Font().Options.get());
  cairo_set_font_size(cr.get(), textHeight);
  // The font's ascent and descent, not this text's own shape, set the baseline, so it does not
  // shift between texts. In a band 59 high, 25 and 6 put it 14 + 25 = 39 below the top.
  cairo_font_extents_t font;
  cairo_font_extents(cr.get(), &font);
  const double pad = std::lround(Padding * textHeight);
  // The line's ascent and descent centred in the band.
  const double baseline =
      band.Top + (band.Height() - (font.ascent + font.descent)) / 2 + font.ascent;
  cairo_move_to(cr.get(), band.Left + pad, std::round(baseline));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_show_text(cr.get(), text.c_str());
  // Ensures cairo's drawing has reached target's pixels before other code reads them.
  cairo_surface_flush(surface.get());
}

}  // namespace vemlo
