// Text of metafile records: the font found through fontconfig by the
// record's face name, weight and slant, at its height, colour and alignment.

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "codecs/metafile/MetafileCanvas.h"

namespace vemlo {

namespace {

// Draws one text record onto the target: TextOut maps its logical position to target pixels, picks
// a font face through FontFace, lays the characters out along a baseline and paints background,
// glyphs and lines in that order. FontFace keeps each face it creates in FFaces, so fontconfig is
// asked once per face name, weight and slant. Font, colours, alignment and current point come from
// the canvas state S. With TA_UPDATECP a call also moves the current point, so the order of
// records matters.
constexpr uint32_t TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24;
constexpr uint32_t ETO_OPAQUE = 2, ETO_CLIPPED = 4, ETO_GLYPH_INDEX = 0x10;

// Surrogates and values past 0x10FFFF become U+FFFD, because cairo puts the whole context into an
// error state on invalid UTF-8. U+20AC, for example, gives E2 82 AC.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | c >> 6), s += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    s += char(0xE0 | c >> 12), s += char(0x80 | (c >> 6 & 0x3F)), s += char(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    s += char(0xF0 | c >> 18), s += char(0x80 | (c >> 12 & 0x3F)),
        s += char(0x80 | (c >> 6 & 0x3F));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += "\xEF\xBF\xBD";
  }
  return s;
}

// Red sits in the lowest byte, so 0x0000FF is pure red; the top byte is ignored.
void SetColor(cairo_t* cr, TColorRef c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0, (c >> 16 & 0xFF) / 255.0);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define VEMLO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEMLO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(VEMLO_ADDRESS_SANITIZER)
// Fontconfig loses a few blocks while it parses its configuration files, once
// per process; LeakSanitizer is told so that builds with it stay quiet.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's own name
extern "C" const char* __lsan_default_suppressions() {
  // The pattern matches any leak with fontconfig in its stack, so a pattern that FontFace forgot
  // to destroy would be hidden too.
  return "leak:libfontconfig.so\n";
}
#endif

// The returned face is borrowed from FFaces, so the caller must not destroy it. Size is not part
// of the key, as TextOut sets it separately.
cairo_font_face_t* TMetafileCanvas::FontFace(const TMetafileFont& font) {
  // The newline keeps a name ending in digits apart from the weight.
  const std::string key = font.Face + '\n' + std::to_string(font.Weight) + (font.Italic ? "i" : "");
  for (const auto& [name, face] : FFaces)
    if (name == key) return face;
  FcPattern* wanted = FcPatternCreate();
  const std::string family = font.Face.empty() ? "sans-serif" : font.Face;
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
  FcPatternAddInteger(wanted, FC_WEIGHT, FcWeightFromOpenType(std::clamp(font.Weight, 1, 1000)));
  FcPatternAddInteger(wanted, FC_SLANT, font.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions must come before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match ? match : wanted);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(wanted);
  FFaces.emplace_back(key, face);
  return face;
}

void TMetafileCanvas::TextOut(double x, double y, const std::u32string& text, uint32_t options,
                              const std::optional<std::array<double, 4>>& rect,
                              const std::vector<double>& dx) {
  if (FInPath || !MappingUsable()) return;
  const cairo_matrix_t m = LogicalToTarget();
  // Lengths of the mapped unit vectors, without sign: a mapping that flips y still gives a
  // positive font height.
  const double scaleX = std::hypot(m.xx, m.yx), scaleY = std::hypot(m.xy, m.yy);
  if (S.TextAlign & TA_UPDATECP) x = S.Current.X, y = S.Current.Y;

  cairo_save(FCr);
  cairo_identity_matrix(FCr);
  if (rect && (options & ETO_OPAQUE)) {
    cairo_new_path(FCr);
    BoxPath((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3], TPass::Fill);
    SetColor(FCr, S.BkColor);
    cairo_fill(FCr);
  }
  if (rect && (options & ETO_CLIPPED)) {
    cairo_new_path(FCr);
    BoxPath((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3], TPass::Fill);
    // This clip lasts until cairo_restore, so it also cuts the text background, underline and
    // strikeout.
    cairo_clip(FCr);
  }

  // The font at the record's height: negative is the character height,
  // positive the cell height (ascent and descent).
  cairo_set_font_face(FCr, FontFace(S.Font));
  cairo_font_options_t* fontOptions = cairo_font_options_create();
  cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(FCr, fontOptions);
  cairo_font_options_destroy(fontOptions);
  // Glyphs taller than the target cannot show more; FreeType would render
  // them at any size asked.
  const double tallest = 2.0 * std::max(FTarget.Width(), FTarget.Height());
  const double height =
      std::clamp((S.Font.Height == 0 ? 16 : std::abs(S.Font.Height)) * scaleY, 1.0, tallest);
  cairo_set_font_size(FCr, height);
  cairo_font_extents_t fe;
  cairo_font_extents(FCr, &fe);
  if (S.Font.Height > 0 && fe.ascent + fe.descent > 0) {
    // Scales the size so that ascent plus descent equals height: at height 20 with extents summing
    // to 24, the size becomes 400 / 24 = 16.7.
    cairo_set_font_size(FCr, height * height / (fe.ascent + fe.descent));
    cairo_font_extents(FCr, &fe);
  }

  // Each character's place along the baseline, in target pixels.
  const bool glyphs = options & ETO_GLYPH_INDEX;
  std::vector<double> advance(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Given spacing is logical and needs scaling; characters past the end of dx use the font's own
    // advance, already in pixels.
    if (i < dx.size()) {
      advance[i] = dx[i] * scaleX;
    } else if (glyphs) {
      cairo_glyph_t g{text[i], 0, 0};
      cairo_text_extents_t te;
      cairo_glyph_extents(FCr, &g, 1, &te);
      advance[i] = te.x_advance;
    } else {
      cairo_text_extents_t te;
      cairo_text_extents(FCr, Utf8(text[i]).c_str(), &te);
      advance[i] = te.x_advance;
    }
  }
  double width = 0;
  for (double a : advance) width += a;

  const TMetafilePoint origin = ToTarget(x, y);
  cairo_translate(FCr, origin.X, origin.Y);
  // Escapement is in tenths of a degree, counter-clockwise, while cairo turns clockwise with y
  // down: 900 makes the text run upward.
  cairo_rotate(FCr, -S.Font.Escapement / 10 * std::numbers::pi / 180);
  // TA_CENTER contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so the masked values
  // are compared whole.
  const uint32_t horizontal = S.TextAlign & TA_CENTER, vertical = S.TextAlign & TA_BASELINE;
  const double left = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
  const double baseline = vertical == TA_BASELINE ? 0
                          : vertical == TA_BOTTOM ? -fe.descent
                                                  : fe.ascent;

  if (S.BkMode == 2 && !(options & ETO_OPAQUE)) {
    cairo_new_path(FCr);
    cairo_rectangle(FCr, left, baseline - fe.ascent, width, fe.ascent + fe.descent);
    SetColor(FCr, S.BkColor);
    cairo_fill(FCr);
  }
  SetColor(FCr, S.TextColor);
  double pen = left;
  for (size_t i = 0; i < text.size(); ++i) {
    if (glyphs) {
      cairo_glyph_t g{text[i], pen, baseline};
      cairo_show_glyphs(FCr, &g, 1);
    } else {
      // Placed anew each time, since cairo_show_text moves on by the font's advance, not by dx.
      cairo_move_to(FCr, pen, baseline);
      cairo_show_text(FCr, Utf8(text[i]).c_str());
    }
    pen += advance[i];
  }
  const double thickness = std::max(1.0, std::round(fe.height / 16));
  if (S.Font.Underline) {
    cairo_rectangle(FCr, left, baseline + std::round(fe.descent / 2), width, thickness);
    cairo_fill(FCr);
  }
  if (S.Font.StrikeOut) {
    cairo_rectangle(FCr, left, baseline - std::round(fe.ascent / 3), width, thickness);
    cairo_fill(FCr);
  }
  // cairo_restore does not bring back the path, so the point left by the text is cleared here.
  cairo_new_path(FCr);
  cairo_restore(FCr);
  // Back to logical units: 50 pixels at a scale of 2 move the point by 25.
  if ((S.TextAlign & TA_UPDATECP) && scaleX > 0) S.Current.X += width / scaleX;
}

}  // namespace vemlo
