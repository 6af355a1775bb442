// Playing an enhanced metafile: its records become calls on the target context, whose state is
// saved and reset to a fresh context's first; the metafile's frame (in its reference device's
// pixels) is mapped onto the rectangle given, and the target's clip at the start bounds everything
// the metafile draws. Every field is read inside its record: a record too short for its kind, an
// object number out of range or a bitmap that does not fit is skipped. Kinds the layer cannot draw
// (world transforms, arcs, palettes) are skipped as well.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostBlit.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostMetafile.h"
#include "platform/host/HostMetafileBytes.h"
#include "platform/host/HostMetafileDibs.h"
#include "platform/host/HostMetafileFormats.h"
#include "platform/host/HostMetafileInternal.h"
#include "platform/host/HostRegions.h"
#include "platform/host/HostText.h"

namespace {

constexpr uint32_t kLargestHandle = 0xFFFF;
constexpr int kBezierSteps = 16;
constexpr uint32_t kTextGlyphIndices = 0x0010;  // ETO_GLYPH_INDEX: the string holds glyph numbers
constexpr uint32_t kTextVertical = 0x2000;      // ETO_PDY: advances come in x, y pairs
constexpr int32_t kLargestAdvance = 1 << 16;

// A signed field cut to the plane, so a wild coordinate stays within 27 bits and a sign.
int32_t Field(HostBytesIn& r, size_t at) { return std::clamp(r.I32(at), -kMetafilePlane, kMetafilePlane - 1); }

RECT RectAt(HostBytesIn& r, size_t at) { return RECT{Field(r, at), Field(r, at + 4), Field(r, at + 8), Field(r, at + 12)}; }

// Cubic curves after a first point, three points each, as the points of a polyline.
std::vector<POINT> Flatten(POINT start, const std::vector<POINT>& controls) {
  std::vector<POINT> out{start};
  POINT p0 = start;
  // Points left over after the last full three are ignored: 7 controls make two curves, so 33
  // points with the first.
  for (size_t i = 0; i + 2 < controls.size(); i += 3) {
    POINT p1 = controls[i], p2 = controls[i + 1], p3 = controls[i + 2];
    for (int s = 1; s <= kBezierSteps; ++s) {
      // At the last step t is 1 and the sum is p3 itself, so the next curve starts exactly where
      // this one ended.
      double t = double(s) / kBezierSteps, u = 1 - t;
      double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
      double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
      out.push_back(POINT{int32_t(std::lround(x)), int32_t(std::lround(y))});
    }
    p0 = p3;
  }
  return out;
}

// Carries out the records of one metafile on a context and owns the objects they create, held
// under the numbers the metafile gives them. It must end after the context has let go of those
// objects, which PlayEnhMetaFile sees to by restoring the context first.
class Player {
 public:
  Player(HDC dc, uint32_t handles) : fDc(dc), fHandles(std::min(std::max(handles, 1u), kLargestHandle)) {}
  // Deletes what the metafile created and did not delete itself.
  ~Player() {
    for (GdiObject* object : fObjects)
      if (object) DeleteObject(object);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void Play(HostBytesIn& r, uint32_t type);

 private:
  // The stock flag in the number selects one of the system's objects; other numbers index the
  // table, and an unused one answers null.
  GdiObject* Object(uint32_t index) const {
    if (index & kEmfStockObject) return GdiStock(int(index & ~kEmfStockObject));
    return index < fObjects.size() ? fObjects[index] : nullptr;
  }
  // The kind is checked before the cast, because a record can name a pen or a font where a brush
  // is due.
  HBRUSH Brush(uint32_t index) const {
    GdiObject* object = Object(index);
    return object && object->kind == GdiKind::kBrush ? static_cast<HBRUSH>(object) : nullptr;
  }
  // Takes ownership of the object. Number 0 stands for the metafile itself, so it is refused like
  // a number beyond the header's count, and the object is deleted at once. A number used again
  // deletes its former object; a null object just empties the place.
  void Keep(uint32_t index, GdiObject* object) {
    if (index == 0 || index >= fHandles) {
      if (object) DeleteObject(object);
      return;
    }
    // The table grows to the highest number used, not to the count the header claims.
    if (index >= fObjects.size()) fObjects.resize(size_t(index) + 1, nullptr);
    if (fObjects[index]) DeleteObject(fObjects[index]);
    fObjects[index] = object;
  }

  std::vector<POINT> Points(HostBytesIn& r, size_t at, uint32_t count, bool small);
  void Poly(HostBytesIn& r, uint32_t type, bool small);
  void PolyPoly(HostBytesIn& r, bool polygons, bool small);
  void Pen(HostBytesIn& r);
  void ExtPen(HostBytesIn& r);
  void PatternBrush(HostBytesIn& r, bool mono);
  void Font(HostBytesIn& r);
  void Region(HostBytesIn& r, uint32_t type);
  void Blit(HostBytesIn& r, bool stretch);
  void StretchBits(HostBytesIn& r);
  void SetBits(HostBytesIn& r);
  void Text(HostBytesIn& r, bool wide);
  void Comment(HostBytesIn& r);

  HDC fDc;
  uint32_t fHandles;
  std::vector<GdiObject*> fObjects;
};

std::vector<POINT> Player::Points(HostBytesIn& r, size_t at, uint32_t count, bool small) {
  size_t step = small ? 4 : 8;
  // The claimed count is checked against the record before memory is taken for it, so a small
  // record cannot ask for a huge array.
  if (!r.Has(at, size_t(count) * step)) return {};
  std::vector<POINT> points(count);
  for (uint32_t i = 0; i < count; ++i) {
    size_t p = at + i * step;
    points[i] = small ? POINT{r.I16(p), r.I16(p + 2)} : POINT{Field(r, p), Field(r, p + 4)};
  }
  return points;
}

// The count lies at 24, after the bounds, which are not used, and the points start at 28. The
// 16-bit kinds arrive here under the type of their 32-bit counterparts.
void Player::Poly(HostBytesIn& r, uint32_t type, bool small) {
  std::vector<POINT> points = Points(r, 28, r.U32(24), small);
  // Covers a count of zero as well as points that do not fit; the cases below rely on at least one
  // point.
  if (points.empty()) return;
  switch (type) {
    case EMR_POLYGON: Polygon(fDc, points.data(), int(points.size())); break;
    case EMR_POLYLINE: Polyline(fDc, points.data(), int(points.size())); break;
    case EMR_POLYBEZIER: {
      std::vector<POINT> line = Flatten(points[0], std::vector<POINT>(points.begin() + 1, points.end()));
      Polyline(fDc, line.data(), int(line.size()));
      break;
    }
    case EMR_POLYLINETO:
    case EMR_POLYBEZIERTO: {
      // These two kinds start from the current position, which the record does not hold. Flatten
      // puts it first by itself; for the plain polyline it is inserted.
      POINT from;
      GetCurrentPositionEx(fDc, &from);
      std::vector<POINT> line = type == EMR_POLYBEZIERTO ? Flatten(from, points) : points;
      if (type == EMR_POLYLINETO) line.insert(line.begin(), from);
      // Inside a path the lines continue the open figure one by one, from index 1 since index 0 is
      // where the position already is. Outside, one Polyline draws them as a single stroke, and
      // the position has to be moved to the end by hand.
      if (fDc->inPath) {
        for (size_t i = 1; i < line.size(); ++i) LineTo(fDc, line[i].x, line[i].y);
      } else {
        Polyline(fDc, line.data(), int(line.size()));
        MoveToEx(fDc, line.back().x, line.back().y, nullptr);
      }
      break;
    }
    default: break;
  }
}

void Player::PolyPoly(HostBytesIn& r, bool polygons, bool small) {
  uint32_t figures = r.U32(24), total = r.U32(28);
  if (!figures || !r.Has(32, size_t(figures) * 4)) return;
  std::vector<int> counts(figures);
  // Summed in 64 bits, so counts cannot wrap round to a matching total: two of 0x80000000 would
  // make 0 in 32 bits.
  uint64_t sum = 0;
  for (uint32_t i = 0; i < figures; ++i) {
    counts[i] = int(r.U32(32 + size_t(i) * 4));
    sum += uint32_t(counts[i]);
  }
  if (sum != total) return;
  // The points follow the table of counts. Since the sum equals the total, and the total is
  // checked against the record here, the figures cannot run past the array.
  std::vector<POINT> points = Points(r, 32 + size_t(figures) * 4, total, small);
  if (points.empty()) return;
  // The polygons go in one call so that the fill mode works across them, as a ring with a hole
  // needs.
  if (polygons) {
    PolyPolygon(fDc, points.data(), counts.data(), int(figures));
    return;
  }
  size_t at = 0;
  for (int count : counts) {
    Polyline(fDc, points.data() + at, count);
    at += size_t(count);
  }
}

void Player::Pen(HostBytesIn& r) {
  uint32_t index = r.U32(8);
  if (r.Failed()) return;
  // The width is stored as a point; its y part at 20 is not used.
  Keep(index, CreatePen(r.U32(12), Field(r, 16), r.U32(24)));
}

void Player::ExtPen(HostBytesIn& r) {
  uint32_t index = r.U32(8);
  uint32_t style = r.U32(28), width = r.U32(32), brushStyle = r.U32(36), color = r.U32(40), hatch = r.U32(44);
  uint32_t entries = r.U32(48);
  // The dash entries are limited and checked against the record before they are read.
  if (r.Failed() || entries > 16 || !r.Has(52, size_t(entries) * 4)) return;
  std::vector<uint32_t> styles(entries);
  for (uint32_t i = 0; i < entries; ++i) styles[i] = r.U32(52 + size_t(i) * 4);
  bool patterned = brushStyle == BS_PATTERN || brushStyle == BS_DIBPATTERN || brushStyle == BS_DIBPATTERNPT;
  // A patterned pen is first created solid, and its fill is replaced below once the bitmap has
  // been read.
  LOGBRUSH lb{patterned ? BS_SOLID : brushStyle, color, hatch};
  HPEN pen = ExtCreatePen(style, width, &lb, entries, entries ? styles.data() : nullptr);
  if (pen && patterned) {
    // The pattern comes with the record as a bitmap: the pen's fill is made from its pixels.
    HostRecordDib dib;
    HBRUSH pattern = nullptr;
    if (HostReadDib(r, r.U32(12), r.U32(16), r.U32(20), r.U32(24), 0, &dib))
      pattern = HostPatternBrushFromDib(dib, brushStyle == BS_PATTERN && dib.Info()->bmiHeader.biBitCount == 1);
    // Without a readable pattern no pen is kept, and the number stays as it was.
    if (!pattern) {
      DeleteObject(pen);
      return;
    }
    // The pen gets a brush of its own with a copy of the pixels, so the pattern brush made on the
    // way can be deleted.
    pen->fill = std::make_unique<GdiBrush>();
    pen->fill->style = BS_PATTERN;
    pen->fill->color = color;
    pen->fill->patternWidth = pattern->patternWidth;
    pen->fill->patternHeight = pattern->patternHeight;
    pen->fill->patternMono = pattern->patternMono;
    pen->fill->pattern = pattern->pattern;
    DeleteObject(pattern);
  }
  Keep(index, pen);
}

void Player::PatternBrush(HostBytesIn& r, bool mono) {
  uint32_t index = r.U32(8);
  HostRecordDib dib;
  // Rows 0 asks for the full height, as HostPatternBrushFromDib needs.
  if (r.Failed() || !HostReadDib(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28), 0, &dib)) return;
  Keep(index, HostPatternBrushFromDib(dib, mono));
}

void Player::Font(HostBytesIn& r) {
  uint32_t index = r.U32(8);
  LOGFONTA lf{};
  lf.lfHeight = Field(r, 12);
  lf.lfWidth = Field(r, 16);
  lf.lfEscapement = Field(r, 20);
  lf.lfOrientation = Field(r, 24);
  lf.lfWeight = Field(r, 28);
  lf.lfItalic = r.U8(32);
  lf.lfUnderline = r.U8(33);
  lf.lfStrikeOut = r.U8(34);
  lf.lfCharSet = r.U8(35);
  lf.lfOutPrecision = r.U8(36);
  lf.lfClipPrecision = r.U8(37);
  lf.lfQuality = r.U8(38);
  lf.lfPitchAndFamily = r.U8(39);
  // One place fewer than the array holds, so the zero from the initialisation still ends a name
  // that fills the field. Units outside one byte become '?'.
  for (int i = 0; i < LF_FACESIZE - 1; ++i) {
    uint16_t c = r.U16(40 + size_t(i) * 2);
    if (!c) break;
    lf.lfFaceName[i] = c < 256 ? char(c) : '?';
  }
  if (r.Failed()) return;
  Keep(index, CreateFontIndirectA(&lf));
}

void Player::Region(HostBytesIn& r, uint32_t type) {
  // The region follows the fields of its kind: after the bounds and the size at 28, after a brush
  // number too at 32, and after the frame's width and height as well at 40.
  size_t dataAt = type == EMR_FRAMERGN ? 40 : type == EMR_FILLRGN ? 32 : 28;
  uint32_t size = r.U32(24);
  const uint8_t* data = r.Span(dataAt, size);
  if (!data) return;
  HRGN rgn = ExtCreateRegion(nullptr, size, data);
  if (!rgn) return;
  switch (type) {
    case EMR_FILLRGN:
      // A number that is not a brush draws nothing, but the region is still deleted below.
      if (HBRUSH brush = Brush(r.U32(28))) FillRgn(fDc, rgn, brush);
      break;
    case EMR_FRAMERGN:
      if (HBRUSH brush = Brush(r.U32(28))) FrameRgn(fDc, rgn, brush, Field(r, 32), Field(r, 36));
      break;
    case EMR_PAINTRGN: PaintRgn(fDc, rgn); break;
    case EMR_INVERTRGN: InvertRgn(fDc, rgn); break;
    default: break;
  }
  DeleteObject(rgn);
}

// A block transfer: without a bitmap it is one of the brush (PatBlt); with one, the bitmap is the
// source, seen through the source transform's scale and offset.
void Player::Blit(HostBytesIn& r, bool stretch) {
  int32_t x = Field(r, 24), y = Field(r, 28), w = Field(r, 32), h = Field(r, 36);
  uint32_t rop = r.U32(40);
  if (r.Failed()) return;
  // Read after the Failed test on purpose: a record that ends before this field reads as zero here
  // and is drawn as a transfer without a bitmap.
  uint32_t bitsSize = r.U32(96);
  if (!bitsSize) {
    PatBlt(fDc, x, y, w, h, rop);
    return;
  }
  HostRecordDib dib;
  if (!HostReadDib(r, r.U32(84), r.U32(88), r.U32(92), bitsSize, 0, &dib)) return;
  float m11 = r.F32(52), m22 = r.F32(64), dx = r.F32(68), dy = r.F32(72);
  // A scale of zero would reduce the source to nothing, so it counts as 1.
  if (m11 == 0) m11 = 1;
  if (m22 == 0) m22 = 1;
  // The plain transfer has no source size in its record; source and destination are equally large
  // before the scale.
  int32_t sw = stretch ? Field(r, 100) : w, sh = stretch ? Field(r, 104) : h;
  // A source x of 10 with scale 2 and offset 5 becomes 25 in the bitmap's pixels.
  int32_t sx = int32_t(std::lround(Field(r, 44) * m11 + dx)), sy = int32_t(std::lround(Field(r, 48) * m22 + dy));
  // The sizes are scaled before the rows are turned round below, as that needs sh in bitmap rows:
  // with 100 rows, sy 10 and sh 20, the source starts at row 70 from the bottom.
  sw = int32_t(std::lround(sw * m11));
  sh = int32_t(std::lround(sh * m22));
  // The layer counts the rows of a bottom-up bitmap from its bottom.
  if (dib.Info()->bmiHeader.biHeight > 0) sy = dib.Height() - sy - sh;
  StretchDIBits(fDc, x, y, w, h, sx, sy, sw, sh, dib.bits, dib.Info(), DIB_RGB_COLORS, rop);
}

void Player::StretchBits(HostBytesIn& r) {
  HostRecordDib dib;
  if (!HostReadDib(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60), 0, &dib)) return;
  // The record stores the destination's size at 72, after the source rectangle and the raster
  // operation, so the offsets do not rise in the order of the arguments.
  StretchDIBits(fDc, Field(r, 24), Field(r, 28), Field(r, 72), Field(r, 76), Field(r, 32), Field(r, 36), Field(r, 40), Field(r, 44),
                dib.bits, dib.Info(), DIB_RGB_COLORS, r.U32(68));
}

void Player::SetBits(HostBytesIn& r) {
  uint32_t start = r.U32(68), scans = r.U32(72);
  HostRecordDib dib;
  // The bits hold a band of scans rows, not the whole height. Zero has to be refused first,
  // because HostReadDib takes 0 as the header's height.
  if (!scans || !HostReadDib(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60), scans, &dib)) return;
  SetDIBitsToDevice(fDc, Field(r, 24), Field(r, 28), r.U32(40), r.U32(44), Field(r, 32), Field(r, 36), start, scans, dib.bits,
                    dib.Info(), DIB_RGB_COLORS);
}

void Player::Text(HostBytesIn& r, bool wide) {
  int32_t x = Field(r, 36), y = Field(r, 40);
  uint32_t count = r.U32(44), stringAt = r.U32(48), options = r.U32(52);
  bool noRect = options & kEmfTextNoRect;
  RECT rect = noRect ? RECT{0, 0, 0, 0} : RectAt(r, 56);
  // Without a rectangle the four fields at 56 are absent and the offset of the advances moves up
  // into their place.
  uint32_t advancesAt = r.U32(noRect ? 56 : 72);
  // Glyph numbers belong to one particular font and cannot be drawn as characters, so such text is
  // skipped.
  if (r.Failed() || (options & kTextGlyphIndices) || count > (1u << 20)) return;
  const uint8_t* chars = r.Span(stringAt, size_t(count) * (wide ? 2 : 1));
  if (!chars) return;
  std::vector<int> advances;
  // With pairs, each character takes 8 bytes, and the loop below reads the x part alone. Character
  // 3 then has its advance 24 bytes in.
  size_t step = options & kTextVertical ? 8 : 4;
  // Advances that are absent or do not fit leave the list empty; the text is then drawn with a
  // null advance array instead of being dropped.
  if (advancesAt && r.Has(advancesAt, count * step)) {
    advances.resize(count);
    // An advance beyond any device is cut, so that a run's sum stays in range.
    for (uint32_t i = 0; i < count; ++i) advances[i] = std::clamp(Field(r, advancesAt + i * step), -kLargestAdvance, kLargestAdvance);
  }
  // Of the options, filling and clipping to the rectangle are passed on; the others describe the
  // record's layout or are not used.
  uint32_t drawn = options & (ETO_OPAQUE | ETO_CLIPPED);
  const RECT* box = noRect ? nullptr : &rect;
  const int* dx = advances.empty() ? nullptr : advances.data();
  if (wide) {
    std::vector<char16_t> text(count);
    // Put together from bytes, because the string's offset need not be aligned for 16-bit reads.
    for (uint32_t i = 0; i < count; ++i) text[i] = char16_t(chars[i * 2] | (chars[i * 2 + 1] << 8));
    ExtTextOutW(fDc, x, y, drawn, box, text.data(), int(count), dx);
  } else {
    ExtTextOutA(fDc, x, y, drawn, box, reinterpret_cast<const char*>(chars), int(count), dx);
  }
}

// A public comment holding the picture in other formats: the first enhanced metafile among them
// is played into the comment's rectangle.
void Player::Comment(HostBytesIn& r) {
  if (r.U32(12) != kEmfCommentIdentifier || r.U32(16) != kEmfCommentMultiformats) return;
  RECT place = RectAt(r, 20);
  uint32_t formats = r.U32(36);
  for (uint32_t i = 0; i < formats && i < 16; ++i) {
    // Entries of 16 bytes start at 40: signature, version, size and offset. The second one is at
    // 56.
    size_t f = 40 + size_t(i) * 16;
    if (r.U32(f) != kEmfSignature) continue;
    uint32_t size = r.U32(f + 8), offset = r.U32(f + 12);
    // The offset counts from byte 12, where the comment's data begins, not from the record: 100
    // means byte 112. The reader still bounds it by the record.
    const uint8_t* data = r.Span(12 + size_t(offset), size);
    if (!data) return;
    // The inner bits pass the same checks as a metafile from elsewhere. It plays on the same
    // context, so playDepth counts it and ends a nesting that goes too deep.
    if (HENHMETAFILE inner = SetEnhMetaFileBits(size, data)) {
      PlayEnhMetaFile(fDc, inner, &place);
      DeleteEnhMetaFile(inner);
    }
    return;
  }
}

// Turns one record into calls. The first 8 bytes are its type and size, so its own fields start at
// 8.
void Player::Play(HostBytesIn& r, uint32_t type) {
  HDC dc = fDc;
  switch (type) {
    case EMR_SETROP2: SetROP2(dc, Field(r, 8)); break;
    case EMR_SETBKMODE: SetBkMode(dc, Field(r, 8)); break;
    case EMR_SETBKCOLOR: SetBkColor(dc, r.U32(8)); break;
    case EMR_SETTEXTCOLOR: SetTextColor(dc, r.U32(8)); break;
    case EMR_SETTEXTALIGN: SetTextAlign(dc, r.U32(8)); break;
    case EMR_SETPOLYFILLMODE: SetPolyFillMode(dc, Field(r, 8)); break;
    case EMR_SETSTRETCHBLTMODE: SetStretchBltMode(dc, Field(r, 8)); break;
    case EMR_SETMAPMODE: SetMapMode(dc, Field(r, 8)); break;
    case EMR_SETVIEWPORTORGEX: SetViewportOrgEx(dc, Field(r, 8), Field(r, 12), nullptr); break;
    case EMR_SETWINDOWORGEX: SetWindowOrgEx(dc, Field(r, 8), Field(r, 12), nullptr); break;
    case EMR_SETWINDOWEXTEX: SetWindowExtEx(dc, Field(r, 8), Field(r, 12), nullptr); break;
    case EMR_SETVIEWPORTEXTEX: SetViewportExtEx(dc, Field(r, 8), Field(r, 12), nullptr); break;
    case EMR_SCALEWINDOWEXTEX:
    case EMR_SCALEVIEWPORTEXTEX: {
      int32_t xn = Field(r, 8), xd = Field(r, 12), yn = Field(r, 16), yd = Field(r, 20);
      if (!xd || !yd) break;
      SIZE& e = type == EMR_SCALEWINDOWEXTEX ? dc->s.windowExt : dc->s.viewportExt;
      // The product needs 64 bits, as both factors can be near the plane's edge. An extent of 200
      // scaled by 3 / 2 becomes 300.
      int32_t cx = int32_t(int64_t(e.cx) * xn / xd), cy = int32_t(int64_t(e.cy) * yn / yd);
      if (type == EMR_SCALEWINDOWEXTEX) SetWindowExtEx(dc, cx, cy, nullptr);
      else SetViewportExtEx(dc, cx, cy, nullptr);
      break;
    }
    case EMR_SETBRUSHORGEX: SetBrushOrgEx(dc, Field(r, 8), Field(r, 12), nullptr); break;
    case EMR_MOVETOEX: MoveToEx(dc, Field(r, 8), Field(r, 12), nullptr); break;
    case EMR_LINETO: LineTo(dc, Field(r, 8), Field(r, 12)); break;
    case EMR_SAVEDC: SaveDC(dc); break;
    case EMR_RESTOREDC: {
      // Levels below the one the playing saved are not the metafile's to restore.
      int32_t level = Field(r, 8);
      // With 5 states saved and playBase 3, -2 leads back to 3 and is allowed, while -3 would
      // reach 2 and is ignored. Levels that are not negative are ignored too.
      if (level < 0 && int(dc->saved.size()) + level >= dc->playBase) RestoreDC(dc, level);
      break;
    }
    case EMR_EXTSELECTCLIPRGN: {
      uint32_t size = r.U32(8);
      int32_t mode = Field(r, 12);
      // An empty region with the copy mode removes the metafile's own clip; the bound set at the
      // start lies in dc->visible and stays.
      if (!size) {
        if (mode == RGN_COPY) SelectClipRgn(dc, nullptr);
        break;
      }
      const uint8_t* data = r.Span(16, size);
      if (HRGN rgn = data ? ExtCreateRegion(nullptr, size, data) : nullptr) {
        ExtSelectClipRgn(dc, rgn, mode);
        DeleteObject(rgn);
      }
      break;
    }
    case EMR_INTERSECTCLIPRECT: IntersectClipRect(dc, Field(r, 8), Field(r, 12), Field(r, 16), Field(r, 20)); break;
    case EMR_EXCLUDECLIPRECT: ExcludeClipRect(dc, Field(r, 8), Field(r, 12), Field(r, 16), Field(r, 20)); break;
    case EMR_OFFSETCLIPRGN: OffsetClipRgn(dc, Field(r, 8), Field(r, 12)); break;
    case EMR_CREATEPEN: Pen(r); break;
    case EMR_EXTCREATEPEN: ExtPen(r); break;
    case EMR_CREATEBRUSHINDIRECT: {
      LOGBRUSH lb{r.U32(12), r.U32(16), r.U32(20)};
      // A BS_PATTERN brush would need a bitmap handle in its last field, and a handle stored in a
      // record means nothing here.
      if (!r.Failed() && lb.lbStyle != BS_PATTERN) Keep(r.U32(8), CreateBrushIndirect(&lb));
      break;
    }
    case EMR_CREATEMONOBRUSH: PatternBrush(r, true); break;
    case EMR_CREATEDIBPATTERNBRUSHPT: PatternBrush(r, false); break;
    case EMR_EXTCREATEFONTINDIRECTW: Font(r); break;
    // An empty palette occupies the number, so later records that select or delete it find an
    // object.
    case EMR_CREATEPALETTE: Keep(r.U32(8), CreatePalette(nullptr, 0)); break;
    case EMR_SELECTOBJECT:
      if (GdiObject* object = Object(r.U32(8))) SelectObject(dc, object);
      break;
    case EMR_DELETEOBJECT:
      // A stock object is not the metafile's to delete. For others, a null object makes Keep
      // delete and empty the place.
      if (!(r.U32(8) & kEmfStockObject)) Keep(r.U32(8), nullptr);
      break;
    case EMR_RECTANGLE: Rectangle(dc, Field(r, 8), Field(r, 12), Field(r, 16), Field(r, 20)); break;
    case EMR_ELLIPSE: Ellipse(dc, Field(r, 8), Field(r, 12), Field(r, 16), Field(r, 20)); break;
    case EMR_ROUNDRECT: RoundRect(dc, Field(r, 8), Field(r, 12), Field(r, 16), Field(r, 20), Field(r, 24), Field(r, 28)); break;
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIER:
    case EMR_POLYLINETO:
    case EMR_POLYBEZIERTO: Poly(r, type, false); break;
    case EMR_POLYGON16: Poly(r, EMR_POLYGON, true); break;
    case EMR_POLYLINE16: Poly(r, EMR_POLYLINE, true); break;
    case EMR_POLYBEZIER16: Poly(r, EMR_POLYBEZIER, true); break;
    case EMR_POLYLINETO16: Poly(r, EMR_POLYLINETO, true); break;
    case EMR_POLYBEZIERTO16: Poly(r, EMR_POLYBEZIERTO, true); break;
    case EMR_POLYPOLYGON: PolyPoly(r, true, false); break;
    case EMR_POLYPOLYLINE: PolyPoly(r, false, false); break;
    case EMR_POLYPOLYGON16: PolyPoly(r, true, true); break;
    case EMR_POLYPOLYLINE16: PolyPoly(r, false, true); break;
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_PAINTRGN:
    case EMR_INVERTRGN: Region(r, type); break;
    case EMR_SETPIXELV: SetPixelV(dc, Field(r, 8), Field(r, 12), r.U32(16)); break;
    case EMR_EXTFLOODFILL: ExtFloodFill(dc, Field(r, 8), Field(r, 12), r.U32(16), r.U32(20)); break;
    case EMR_BITBLT: Blit(r, false); break;
    case EMR_STRETCHBLT: Blit(r, true); break;
    case EMR_STRETCHDIBITS: StretchBits(r); break;
    case EMR_SETDIBITSTODEVICE: SetBits(r); break;
    case EMR_EXTTEXTOUTW: Text(r, true); break;
    case EMR_EXTTEXTOUTA: Text(r, false); break;
    case EMR_BEGINPATH: BeginPath(dc); break;
    case EMR_ENDPATH: EndPath(dc); break;
    case EMR_ABORTPATH:
      EndPath(dc);
      // Ending the path would leave its points ready to be drawn; clearing them is what abandons
      // it.
      dc->pathPoints.clear();
      dc->pathMoves.clear();
      break;
    case EMR_STROKEPATH: StrokePath(dc); break;
    case EMR_FILLPATH: FillPath(dc); break;
    case EMR_STROKEANDFILLPATH: {
      // The path is set aside and put back between the two calls, so StrokePath finds the whole
      // outline whatever FillPath leaves of it. The fill comes first, so that it does not cover
      // the line.
      std::vector<POINT> points = dc->pathPoints;
      std::vector<uint8_t> moves = dc->pathMoves;
      FillPath(dc);
      dc->pathPoints = std::move(points);
      dc->pathMoves = std::move(moves);
      StrokePath(dc);
      break;
    }
    case EMR_GDICOMMENT: Comment(r); break;
    default: break;  // a kind the layer does not draw
  }
}

// Gives the context the settings of a new one, taken from a default DCState. It runs after SaveDC,
// so that the caller's settings can come back, and after the caller's rectangle and clip have been
// read, since it wipes the mapping and the clip they depend on.
void ResetState(HDC dc) {
  DCState fresh;
  SelectObject(dc, GdiStock(BLACK_PEN));
  SelectObject(dc, GdiStock(WHITE_BRUSH));
  SelectObject(dc, GdiStock(SYSTEM_FONT));
  dc->s.rop2 = fresh.rop2;
  dc->s.bkMode = fresh.bkMode;
  dc->s.bkColor = fresh.bkColor;
  dc->s.textColor = fresh.textColor;
  dc->s.textAlign = fresh.textAlign;
  dc->s.polyFillMode = fresh.polyFillMode;
  dc->s.stretchMode = fresh.stretchMode;
  dc->s.graphicsMode = fresh.graphicsMode;
  dc->s.mapMode = fresh.mapMode;
  dc->s.viewportOrg = fresh.viewportOrg;
  dc->s.windowOrg = fresh.windowOrg;
  dc->s.viewportExt = fresh.viewportExt;
  dc->s.windowExt = fresh.windowExt;
  dc->s.position = fresh.position;
  dc->s.brushOrg = fresh.brushOrg;
  // The region belongs to the state and must be destroyed before the pointer is dropped; null then
  // means that no clip is selected.
  if (dc->s.clip) cairo_region_destroy(dc->s.clip);
  dc->s.clip = nullptr;
  GdiClipChanged(dc);
}

}  // namespace

// Bounds and saves the context, maps the frame onto the rectangle, hands the records to a Player
// one by one and puts the context back. Returns true once the records have been gone through, even
// if some of them were skipped.
bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  if (!GdiIsLiveDC(dc) || !HostIsLiveMetafile(metafile) || !rect) return false;
  // A recording context that can hold metafiles takes this one whole, as a single record with its
  // bits, instead of the drawing it would produce.
  if (GdiRecordKeepsMetafiles(dc)) {
    const std::vector<uint8_t>& bits = metafile->bits;
    return GdiRecord(dc, kRecPlayMetafile, {rect->left, rect->top, rect->right, rect->bottom}, bits.data(),
                     bits.size());
  }
  const RECT& frame = metafile->frameDevice;
  int64_t frameWidth = int64_t(frame.right) - frame.left, frameHeight = int64_t(frame.bottom) - frame.top;
  // Depths 0 to 8 may play, so nine levels at most; this stops metafiles nested in comments. An
  // empty frame would make the scale divide by zero.
  if (dc->playDepth > 8 || frameWidth <= 0 || frameHeight <= 0) return false;
  // The rectangle is in the caller's logical units, so it is mapped before ResetState replaces the
  // mapping.
  RECT target = GdiMapRect(dc, *rect);
  // The clip at the start bounds the metafile, whatever clip it selects itself.
  cairo_region_t* savedVisible = dc->visible;
  // A copy of the clip in force, taken while the caller's own clip is still selected.
  dc->visible = cairo_region_copy(GdiEffectiveClip(dc));
  SaveDC(dc);
  int savedBase = dc->playBase;
  // Taken after SaveDC, so it is the number of the level just saved: the floor for the metafile's
  // restores and the level to return to at the end.
  dc->playBase = int(dc->saved.size());
  ++dc->playDepth;
  ResetState(dc);
  // A frame from 200 to 1000 on a target from 100 to 500 gives a scale of 0.5 and an offset of 100
  // - 200 * 0.5 = 0: pixel 200 lands on 100 and pixel 1000 on 500.
  double sx = (double(target.right) - target.left) / double(frameWidth);
  double sy = (double(target.bottom) - target.top) / double(frameHeight);
  dc->s.outer = DCAffine{sx, sy, target.left - frame.left * sx, target.top - frame.top * sy};
  GdiClipChanged(dc);
  {
    Player player(dc, metafile->header.nHandles);
    const std::vector<uint8_t>& bits = metafile->bits;
    // The header is a record too, but it draws nothing, so playing starts behind it.
    size_t at = metafile->header.nSize;
    while (at + 8 <= bits.size()) {
      HostBytesIn head(bits.data() + at, bits.size() - at);
      uint32_t type = head.U32(0), size = head.U32(4);
      if (size < 8 || size > bits.size() - at || type == EMR_EOF) break;
      // A new reader bounded by this record alone, so a field cannot reach into the next record
      // and a failure does not carry over to it.
      HostBytesIn record(bits.data() + at, size);
      player.Play(record, type);
      at += size;
    }
    // Inside the block, so that the caller's pen, brush and font are selected again before the
    // Player's end deletes the metafile's objects. Naming the level also drops states the metafile
    // saved and did not restore.
    RestoreDC(dc, dc->playBase);
  }
  --dc->playDepth;
  dc->playBase = savedBase;
  // The copy made at the start is freed and the caller's region put back; GdiClipChanged follows
  // because the clip in force has changed again.
  cairo_region_destroy(dc->visible);
  dc->visible = savedVisible;
  GdiClipChanged(dc);
  return true;
}
