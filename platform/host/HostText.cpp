/*
 * Lays out strings as glyphs, then draws them through cairo, writes them to a metafile recorder or
 * measures them. The 8-bit forms widen their text and hand it to the UTF-16 forms, so one path
 * does the work. Layout leaves the advances, in device pixels, and the glyphs in buffers of the
 * current host state. Recording, drawing and measuring read those buffers afterwards, so no other
 * layout may run in between. Results given to callers are divided by the context's scale to become
 * logical units.
 */
#include "platform/host/HostText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostMetafileRecords.h"
#include "platform/host/HostRaster.h"
#include "platform/host/HostState.h"

namespace {

// Indexed by the byte minus 0x80. Bytes to which the code page gives no character, such as 0x81,
// keep their own value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Buffers reused from call to call: drawing text allocates nothing once they have grown.
std::vector<char16_t>& WideBuffer() { return CurrentHostState().run.wideBuffer; }

std::vector<cairo_glyph_t>& GlyphBuffer() { return CurrentHostState().run.glyphBuffer; }

// Only grows, so its size is not the length of the last text; entries past that text's count are
// left from earlier calls.
std::vector<int>& AdvanceBuffer() { return CurrentHostState().run.advanceBuffer; }

// The result points into the shared buffer and holds only until the next call. It has no
// terminator, so the count must travel with it.
const char16_t* Widen(const char* text, int count) {
  std::vector<char16_t>& wide = WideBuffer();
  if (int(wide.size()) < count) wide.resize(size_t(count));
  for (int i = 0; i < count; ++i) wide[i] = HostAnsiToUnicode(uint8_t(text[i]));
  return wide.data();
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

// Glyphs along the baseline from x 0, and the advance of every code unit (device pixels).
int Layout(HDC dc, GdiFont* font, const char16_t* text, int count, const int* logicalAdvances, bool glyphs) {
  std::vector<int>& advances = AdvanceBuffer();
  if (int(advances.size()) < count) advances.resize(size_t(count));
  std::vector<cairo_glyph_t>& out = GlyphBuffer();
  if (glyphs) out.clear();
  // The magnitude alone is used, so a mirrored mapping still gives advances that run forward.
  double sx = std::fabs(GdiScaleX(dc));
  int pen = 0;
  for (int i = 0; i < count; ++i) {
    uint32_t cp = text[i];
    // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    // A surrogate without its partner is looked up by its own value.
    bool pair = IsHigh(text[i]) && i + 1 < count && IsLow(text[i + 1]);
    if (pair) cp = 0x10000 + ((uint32_t(text[i]) - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
    int advance = 0;
    uint32_t glyph = GdiGlyphOf(font, cp, &advance);
    if (logicalAdvances) {
      // Each advance is rounded by itself to keep the pen on whole pixels: 5 logical units at
      // scale 1.5 are 7.5, so 8 pixels. The one glyph of a pair takes the advances of both units.
      advance = int(std::lround(logicalAdvances[i] * sx));
      if (pair) advance += int(std::lround(logicalAdvances[i + 1] * sx));
    }
    if (glyphs) out.push_back(cairo_glyph_t{glyph, double(pen), 0});
    advances[i] = advance;
    pen += advance;
    // The low half gets 0, so there is still one entry per code unit and the entries still add up
    // to the pen.
    if (pair) advances[++i] = 0;
  }
  return pen;
}

GdiFont* FontOf(HDC dc) {
  GdiFont* font = dc->s.font;
  return font && GdiPrepareFont(font) ? font : nullptr;
}

void FillBox(cairo_t* cr, double x, double y, double w, double h) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// Monochrome devices hold black and white only.
void Threshold(HDC dc, int x0, int y0, int x1, int y1) {
  GdiPixels px;
  if (!GdiGetPixels(dc, &px)) return;
  x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(px.width, x1), y1 = std::min(px.height, y1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint32_t p = px.Row(y)[x];
      // The weights add up to 100, so a grey of 128 gives 12800 and turns white, while 127 gives
      // 12700 and turns black.
      int l = int((p >> 16) & 0xFF) * 30 + int((p >> 8) & 0xFF) * 59 + int(p & 0xFF) * 11;
      px.Row(y)[x] = l >= 12800 ? 0xFFFFFFFFu : 0xFF000000u;
    }
}

// The advances are always recorded (the laid-out ones when the caller gave none), so that the
// text keeps its place wherever the metafile is played.
bool RecordText(HDC dc, int x, int y, uint32_t options, const RECT* rect, const char16_t* text, int count,
                const int* advances) {
  // Six bytes per code unit: all the text first, then the 4-byte advances. For 3 units the
  // advances start at byte 6, which is not aligned for an int, hence the memcpy.
  std::vector<uint8_t> block(size_t(count) * 6);
  if (count > 0) std::memcpy(block.data(), text, size_t(count) * 2);  // an empty text may come without one
  double sx = std::fabs(GdiScaleX(dc));
  const std::vector<int>& laidOut = AdvanceBuffer();
  for (int i = 0; i < count; ++i) {
    // The caller's advances are already logical; those laid out are device pixels and are scaled
    // back.
    int32_t advance = advances ? advances[i] : int32_t(std::lround(laidOut[size_t(i)] / sx));
    std::memcpy(block.data() + size_t(count) * 2 + size_t(i) * 4, &advance, 4);
  }
  RECT r = rect ? *rect : RECT{0, 0, 0, 0};
  return GdiRecord(dc, kRecExtTextOut,
                   {x, y, int32_t(options), rect ? 1 : 0, r.left, r.top, r.right, r.bottom, count},
                   block.data(), block.size());
}

void DrawRun(HDC dc, GdiFont* font, int32_t ox, int32_t oy, double angle, int offsetX, int baseline, int width,
             uint32_t options, const RECT* rect) {
  cairo_t* cr = dc->cr;
  GdiApplyClip(dc, cr, &dc->crClipGeneration);
  // Most texts neither clip to their box nor turn: they shift their glyphs by the origin and leave the
  // context as it was (every drawing sets its own source and font), without a save and restore each.
  const bool clipped = rect && (options & ETO_CLIPPED);
  const bool scoped = clipped || angle != 0;
  double dx = offsetX, dy = baseline;
  if (scoped) {
    cairo_save(cr);
  } else {
    dx += ox;
    dy += oy;
  }
  // The box is filled and clipped in device coordinates, so this must come before the translation
  // and rotation; the box does not turn with the text.
  if (rect && (options & ETO_OPAQUE)) {
    RECT d = GdiMapRect(dc, *rect);
    GdiSetColorSource(dc, cr, dc->s.bkColor);
    FillBox(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
  }
  if (clipped) {
    RECT d = GdiMapRect(dc, *rect);
    cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
    cairo_clip(cr);
  }
  if (scoped) {
    cairo_translate(cr, ox, oy);
    // Escapement runs counter-clockwise, while cairo's positive angles run clockwise with y
    // pointing down, hence the minus.
    if (angle != 0) cairo_rotate(cr, -angle);
  }
  const TEXTMETRICA& tm = font->metrics;
  if (dc->s.bkMode == OPAQUE) {
    GdiSetColorSource(dc, cr, dc->s.bkColor);
    FillBox(cr, dx, dy - tm.tmAscent, width, tm.tmHeight);
  }
  std::vector<cairo_glyph_t>& glyphs = GlyphBuffer();
  // Moves the shared glyphs in place, so a layout serves one drawing only.
  for (cairo_glyph_t& g : glyphs) {
    g.x += dx;
    g.y = dy;
  }
  GdiSetColorSource(dc, cr, dc->s.textColor);
  cairo_set_scaled_font(cr, GdiScaledFont(font, !dc->mono));
  cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
  if (font->logFont.lfUnderline || font->logFont.lfStrikeOut) {
    GdiFontLines lines = GdiFontLinesOf(font);
    if (font->logFont.lfUnderline) FillBox(cr, dx, dy + lines.underlinePosition, width, lines.underlineThickness);
    if (font->logFont.lfStrikeOut) FillBox(cr, dx, dy + lines.strikePosition, width, lines.underlineThickness);
  }
  if (scoped) cairo_restore(cr);
  if (dc->mono) {
    // The text may turn about the origin in any direction, so the square reaches the cell's width
    // plus height each way: 113 pixels for a cell of 100 by 13.
    int reach = width + tm.tmHeight;
    Threshold(dc, ox - reach, oy - reach, ox + reach, oy + reach);
  }
}

}  // namespace

char16_t HostAnsiToUnicode(uint8_t c) { return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char16_t(c); }

bool ExtTextOutW(HDC dc, int x, int y, uint32_t options, const RECT* rect, const char16_t* text, int count,
                 const int* advances) {
  if (!GdiIsLiveDC(dc) || count < 0 || (count && !text)) return false;
  GdiFont* font = FontOf(dc);
  if (!font) return false;
  uint32_t align = dc->s.textAlign;
  if (align & TA_UPDATECP) x = dc->s.position.x, y = dc->s.position.y;
  // A recorder needs the advances but no glyphs. With neither recorder nor cairo context the text
  // is still laid out, so the current position can move.
  bool draw = !dc->recorder && dc->cr;
  int width = Layout(dc, font, text, count, advances, draw);
  if (dc->recorder) {
    RecordText(dc, x, y, options, rect, text, count, advances);
  } else if (draw) {
    int32_t ox, oy;
    GdiMapPoint(dc, x, y, &ox, &oy);
    // TA_CENTER covers both horizontal bits and TA_RIGHT is one of them, so the field is masked
    // and compared whole; testing single bits would take centred text for right-aligned.
    // TA_BASELINE masks the vertical field likewise.
    uint32_t horizontal = align & TA_CENTER;
    int offsetX = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
    uint32_t vertical = align & TA_BASELINE;
    int baseline = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -font->metrics.tmDescent : font->metrics.tmAscent;
    // Escapement counts tenths of a degree: 900 is 90 degrees, or pi / 2.
    double angle = font->logFont.lfEscapement / 10.0 * M_PI / 180.0;
    GdiBeginPixels(dc);
    DrawRun(dc, font, ox, oy, angle, offsetX, baseline, width, options, rect);
    GdiEndPixels(dc);
  }
  // Left-aligned text moves the position forward and right-aligned text back; centred text leaves
  // it. A width of 30 pixels at scale 1.5 moves it by 20.
  if (align & TA_UPDATECP) {
    double logical = width / std::fabs(GdiScaleX(dc));
    uint32_t horizontal = align & TA_CENTER;
    if (horizontal == TA_LEFT) dc->s.position.x = x + int(std::lround(logical));
    else if (horizontal == TA_RIGHT) dc->s.position.x = x - int(std::lround(logical));
  }
  return true;
}

bool ExtTextOutA(HDC dc, int x, int y, uint32_t options, const RECT* rect, const char* text, int count,
                 const int* advances) {
  // Checked here as well because Widen reads the text before the UTF-16 form can refuse it.
  if (count < 0 || (count && !text)) return false;
  return ExtTextOutW(dc, x, y, options, rect, Widen(text, count), count, advances);
}

bool TextOutW(HDC dc, int x, int y, const char16_t* text, int count) {
  return ExtTextOutW(dc, x, y, 0, nullptr, text, count, nullptr);
}

bool TextOutA(HDC dc, int x, int y, const char* text, int count) {
  return ExtTextOutA(dc, x, y, 0, nullptr, text, count, nullptr);
}

bool GetTextExtentExPointW(HDC dc, const char16_t* text, int count, int maxExtent, int* fit, int* extents,
                           SIZE* size) {
  if (!GdiIsLiveDC(dc) || count < 0 || (count && !text)) return false;
  GdiFont* font = FontOf(dc);
  if (!font) return false;
  int width = Layout(dc, font, text, count, nullptr, false);
  const std::vector<int>& advances = AdvanceBuffer();
  double sx = std::fabs(GdiScaleX(dc)), sy = std::fabs(GdiScaleY(dc));
  int sum = 0, fitting = 0;
  for (int i = 0; i < count; ++i) {
    sum += advances[i];
    // Rounding the running sum keeps errors from piling up: advances 7 and 7 at scale 2 give 4 and
    // 7, not 4 and 8.
    int logical = int(std::lround(sum / sx));
    if (extents) extents[i] = logical;
    // Counts only while every earlier unit fitted. Both halves of a pair have the same prefix
    // width, so they fit or fail together.
    if (logical <= maxExtent && fitting == i) fitting = i + 1;
  }
  if (fit) *fit = fitting;
  if (size) *size = SIZE{int(std::lround(width / sx)), int(std::lround(font->metrics.tmHeight / sy))};
  return true;
}

bool GetTextExtentExPointA(HDC dc, const char* text, int count, int maxExtent, int* fit, int* extents,
                           SIZE* size) {
  if (count < 0 || (count && !text)) return false;
  return GetTextExtentExPointW(dc, Widen(text, count), count, maxExtent, fit, extents, size);
}

bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* size) {
  return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

bool GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size) {
  return GetTextExtentExPointA(dc, text, count, 0, nullptr, nullptr, size);
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  if (!GdiIsLiveDC(dc) || !metrics) return false;
  GdiFont* font = FontOf(dc);
  if (!font) return false;
  *metrics = font->metrics;
  double sy = std::fabs(GdiScaleY(dc));
  if (sy != 1.0) {
    auto scale = [sy](int32_t v) { return int32_t(std::lround(v / sy)); };
    metrics->tmHeight = scale(metrics->tmHeight);
    metrics->tmAscent = scale(metrics->tmAscent);
    // Taken as the difference so that ascent and descent still add up to the height: 14 and 11 at
    // scale 2 become 7 and 6, leaving 1, where rounding a descent of 3 would give 2.
    metrics->tmDescent = metrics->tmHeight - metrics->tmAscent;
    metrics->tmInternalLeading = scale(metrics->tmInternalLeading);
    metrics->tmExternalLeading = scale(metrics->tmExternalLeading);
  }
  return true;
}

// Without a buffer the answer counts the terminator, with one it does not: "Tahoma" gives 7, then
// 6. A count of 4 stores "Tah" and answers 3. The name is the one in the font's LOGFONT.
int GetTextFaceA(HDC dc, int count, char* name) {
  if (!GdiIsLiveDC(dc) || !dc->s.font) return 0;
  const char* face = dc->s.font->logFont.lfFaceName;
  int length = int(strnlen(face, LF_FACESIZE));
  if (!name) return length + 1;
  if (count <= 0) return 0;
  int n = std::min(length, count - 1);
  std::memcpy(name, face, size_t(n));
  name[n] = 0;
  return n;
}
