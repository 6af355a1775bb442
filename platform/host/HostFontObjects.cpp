/*
 * Turns a LOGFONTA into Cairo fonts with Windows-style metrics and cached glyph advances. Creating
 * a font only stores the request; GdiPrepareFont later finds a face through fontconfig, measures
 * it, settles the em size and fills the metrics. Glyph lookup, line positions and the
 * unantialiased variant depend on that step and run it themselves when needed. Faces are shared
 * through the host state, while each font owns its scaled fonts.
 */
#include "platform/host/HostFontObjects.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <map>
#include <strings.h>
#include <tuple>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostState.h"

namespace {

struct NameMap {
  const char* name;
  const char* family;
};

// Compared in order, ignoring case; the empty name gives a font without a face name a family too.
constexpr NameMap kFamilies[] = {
    {"Arial", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},   {"Courier", "Liberation Mono"},
    {"MS Sans Serif", "DejaVu Sans"},     {"Tahoma", "DejaVu Sans"},
    {"Geneva", "DejaVu Sans"},            {"Chicago", "DejaVu Sans"},
    {"System", "DejaVu Sans"},            {"", "DejaVu Sans"},
};

constexpr int kDefaultCellHeight = 16;

// The cache keeps the reference to the face, so callers must not destroy it. A null result is
// stored as well, and a failed match is not tried again.
cairo_font_face_t* FaceFor(const std::string& family, bool bold, bool italic) {
  auto& faces = CurrentHostState().started.faces;
  std::tuple<std::string, bool, bool> key{family, bold, italic};
  auto found = faces.find(key);
  if (found != faces.end()) return found->second;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions must precede FcFontMatch: the first applies the configured aliases and
  // rules, the second fills in properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  cairo_font_face_t* face = match ? cairo_ft_font_face_create_for_pattern(match) : nullptr;
  if (match) FcPatternDestroy(match);
  faces[key] = face;
  return face;
}

cairo_scaled_font_t* MakeScaled(cairo_font_face_t* face, int em, bool antialias) {
  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, em, em);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &identity, options);
  cairo_font_options_destroy(options);
  // Cairo reports failure through the object's status, not a null pointer; here it becomes null,
  // which callers test.
  if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(scaled);
    return nullptr;
  }
  return scaled;
}

// Measurements in the face's own design units, descents positive downwards. The initial values
// stand when the face cannot be locked.
struct FaceUnits {
  double upem = 2048, winAscent = 1854, winDescent = 434, lineGap = 0, hheaAscent = 1854, hheaDescent = 434;
  double avgWidth = 0, maxWidth = 0;
  double underlinePosition = -200, underlineThickness = 100, strikePosition = 500;
  bool fixedPitch = false, serif = false;
};

// Design units do not depend on the size of the scaled font, so figures read from a probe hold for
// any em size.
FaceUnits ReadUnits(cairo_scaled_font_t* scaled) {
  FaceUnits u;
  FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
  if (!face) return u;
  u.upem = face->units_per_EM ? face->units_per_EM : 2048;
  u.hheaAscent = face->ascender;
  u.hheaDescent = -face->descender;
  u.winAscent = u.hheaAscent;
  u.winDescent = u.hheaDescent;
  u.maxWidth = double(face->bbox.xMax - face->bbox.xMin);
  u.underlinePosition = face->underline_position;
  u.underlineThickness = face->underline_thickness;
  u.fixedPitch = FT_IS_FIXED_WIDTH(face);
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) u.lineGap = hhea->Line_Gap;
  // FreeType marks an absent OS/2 table with version 0xFFFF; the hhea figures set above then
  // remain.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      u.winAscent = os2->usWinAscent;
      u.winDescent = os2->usWinDescent;
    }
    u.avgWidth = os2->xAvgCharWidth;
    u.strikePosition = os2->yStrikeoutPosition;
    u.serif = (os2->sFamilyClass >> 8) >= 1 && (os2->sFamilyClass >> 8) <= 7;
  }
  cairo_ft_scaled_font_unlock_face(scaled);
  return u;
}

int Scaled(double units, int em, double upem) { return int(std::lround(units * em / upem)); }

void FillMetrics(GdiFont* font, const FaceUnits& u) {
  TEXTMETRICA& tm = font->metrics;
  int em = font->pixelSize;
  tm = TEXTMETRICA{};
  tm.tmHeight = Scaled(u.winAscent + u.winDescent, em, u.upem);
  tm.tmAscent = Scaled(u.winAscent, em, u.upem);
  // Taken as the remainder so that ascent and descent add up to the height after rounding. With
  // 1854 and 434 units of 2048 at em 16, the height is 18 and the ascent 14, leaving 4, where
  // rounding 434 alone would give 3.
  tm.tmDescent = tm.tmHeight - tm.tmAscent;
  tm.tmInternalLeading = tm.tmHeight - em;
  double gap = u.hheaAscent + u.hheaDescent + u.lineGap - (u.winAscent + u.winDescent);
  tm.tmExternalLeading = gap > 0 ? Scaled(gap, em, u.upem) : 0;
  int x;
  // Needs font->scaled to be set already; otherwise the call would go back into GdiPrepareFont.
  GdiGlyphOf(font, 'x', &x);
  tm.tmAveCharWidth = u.avgWidth > 0 ? Scaled(u.avgWidth, em, u.upem) : x;
  tm.tmMaxCharWidth = Scaled(u.maxWidth, em, u.upem);
  tm.tmWeight = font->logFont.lfWeight ? font->logFont.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 32;
  tm.tmLastChar = 255;
  tm.tmDefaultChar = 31;
  tm.tmBreakChar = 32;
  tm.tmItalic = font->logFont.lfItalic;
  tm.tmUnderlined = font->logFont.lfUnderline;
  tm.tmStruckOut = font->logFont.lfStrikeOut;
  // As on Windows, the "fixed pitch" bit is set for fonts that are not fixed pitch.
  tm.tmPitchAndFamily = uint8_t(TMPF_TRUETYPE | TMPF_VECTOR | (u.fixedPitch ? 0 : TMPF_FIXED_PITCH) |
                                (u.fixedPitch ? FF_MODERN : u.serif ? FF_ROMAN : FF_SWISS));
  tm.tmCharSet = ANSI_CHARSET;
}

// Only two weights are asked for: 500 gives the regular face, 600 and 700 the bold one.
cairo_font_face_t* FaceOfFont(const GdiFont* font) {
  return FaceFor(HostFontFamilyFor(font->logFont.lfFaceName), font->logFont.lfWeight >= 600,
                 font->logFont.lfItalic != 0);
}

}  // namespace

std::string HostFontFamilyFor(const char* faceName) {
  // The length is bounded because a name may fill all LF_FACESIZE bytes without a terminator.
  std::string name = faceName ? std::string(faceName, strnlen(faceName, LF_FACESIZE)) : "";
  for (const NameMap& m : kFamilies)
    if (strcasecmp(m.name, name.c_str()) == 0) return m.family;
  return name;
}

GdiFont::~GdiFont() {
  if (scaled) cairo_scaled_font_destroy(scaled);
  if (scaledMono) cairo_scaled_font_destroy(scaledMono);
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (!logFont) return nullptr;
  auto* font = new GdiFont;
  font->logFont = *logFont;
  font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  GdiRegisterObject(font);
  return font;
}

HFONT HostMakeStockFont(const char* faceName, int height, int weight) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

bool GdiPrepareFont(GdiFont* font) {
  if (font->ready) return font->scaled != nullptr;
  // Set before the work, so a failure is remembered: later calls return false without another
  // attempt.
  font->ready = true;
  cairo_font_face_t* face = FaceOfFont(font);
  if (!face) return false;
  cairo_scaled_font_t* probe = MakeScaled(face, kDefaultCellHeight, true);
  if (!probe) return false;
  FaceUnits units = ReadUnits(probe);
  int height = font->logFont.lfHeight;
  // A negative height is the em size itself; a positive one is a cell height, converted by the
  // ratio of em to ascent plus descent. With 2048 units per em and a sum of 2288, height 16 gives
  // em 14, while -16 gives em 16 and keeps the probe.
  int em = height < 0 ? -height
                      : int(std::lround((height ? height : kDefaultCellHeight) * units.upem /
                                        (units.winAscent + units.winDescent)));
  em = std::max(em, 1);
  font->pixelSize = em;
  if (em == kDefaultCellHeight) {
    font->scaled = probe;
  } else {
    cairo_scaled_font_destroy(probe);
    font->scaled = MakeScaled(face, em, true);
  }
  if (!font->scaled) return false;
  FillMetrics(font, units);
  return true;
}

cairo_scaled_font_t* GdiScaledFont(GdiFont* font, bool antialias) {
  if (!GdiPrepareFont(font)) return nullptr;
  if (antialias) return font->scaled;
  // Made at the em size already settled, so both variants share one set of metrics.
  if (!font->scaledMono) font->scaledMono = MakeScaled(FaceOfFont(font), font->pixelSize, false);
  return font->scaledMono;
}

uint32_t GdiGlyphOf(GdiFont* font, uint32_t codePoint, int* advance) {
  *advance = 0;
  if (!font->scaled && !GdiPrepareFont(font)) return 0;
  bool cached = codePoint < 0x10000;
  int page = int(codePoint >> 8), slot = int(codePoint & 0xFF);
  // Pages cover code points below 0x10000: 0x20AC is page 0x20, slot 0xAC. Higher ones would index
  // past the 256 pages, so they are looked up each time.
  if (cached && font->advancePages[page] && font->advancePages[page][slot] >= 0) {
    *advance = font->advancePages[page][slot];
    return font->glyphPages[page][slot];
  }
  uint32_t glyph = 0;
  if (FT_Face face = cairo_ft_scaled_font_lock_face(font->scaled)) {
    glyph = FT_Get_Char_Index(face, codePoint);
    cairo_ft_scaled_font_unlock_face(font->scaled);
  }
  cairo_glyph_t g{glyph, 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(font->scaled, &g, 1, &extents);
  int width = int(std::lround(extents.x_advance));
  if (cached) {
    if (!font->advancePages[page]) {
      font->advancePages[page].reset(new int16_t[256]);
      // Zero is a valid advance, so -1 marks a slot not yet measured.
      std::fill_n(font->advancePages[page].get(), 256, int16_t(-1));
      font->glyphPages[page].reset(new uint32_t[256]());
    }
    font->advancePages[page][slot] = int16_t(std::min(width, 32767));
    font->glyphPages[page][slot] = glyph;
  }
  *advance = width;
  return glyph;
}

GdiFontLines GdiFontLinesOf(GdiFont* font) {
  // These fallbacks equal what the default FaceUnits give at em 16: -200, 100 and 500 units round
  // to 2 below the baseline, 1 thick and 4 above.
  GdiFontLines lines{2, 1, -4};
  if (!GdiPrepareFont(font)) return lines;
  FaceUnits u = ReadUnits(font->scaled);
  int em = font->pixelSize;
  lines.underlineThickness = std::max(1, Scaled(u.underlineThickness, em, u.upem));
  // Font units count upwards and the result downwards, hence the sign change; the minimum of 1
  // keeps the underline off the baseline at small sizes.
  lines.underlinePosition = std::max(1, -Scaled(u.underlinePosition, em, u.upem));
  lines.strikePosition = -std::max(1, Scaled(u.strikePosition, em, u.upem));
  return lines;
}
