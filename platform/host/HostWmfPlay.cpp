// Windows metafiles: adopted when every record lies inside the bits, played record by record into
// a context (objects in the table's lowest free slot, as the format numbers them), and turned into
// enhanced metafiles by playing them into a recording whose viewport is the picture's frame.
// Regions in the records are logical, like everything else the metafile draws. Records the layer
// cannot draw (arcs, palettes, escapes, the old device-dependent bitmaps) are skipped.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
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
#include "platform/host/HostState.h"
#include "platform/host/HostText.h"

namespace {

constexpr size_t kWmfHeaderSize = 18;
constexpr size_t kParameters = 6;  // where a record's parameter words start
// Records name a slot with a 16-bit word, so the table stops growing at this many entries, slots 0
// to 0xFFFE.
constexpr size_t kLargestTable = 0xFFFF;

// A handle is checked by looking its address up here, without reading through it, so a handle that
// has been deleted is refused rather than followed.
std::unordered_set<const HostWinMetafile*>& LiveWinMetafiles() { return CurrentHostState().objects.winMetafiles; }

// The bytes of the records up to and including the end record; 0 when they are not well formed.
size_t RecordsLength(const std::vector<uint8_t>& bits) {
  HostBytesIn in(bits.data(), bits.size());
  uint16_t type = in.U16(0), headerWords = in.U16(2), version = in.U16(4);
  if (in.Failed() || (type != 1 && type != 2) || headerWords != kWmfHeaderWords || (version != 0x0100 && version != 0x0300))
    return 0;
  size_t at = kWmfHeaderSize;
  while (at < bits.size()) {
    uint32_t words = in.U32(at);
    uint16_t function = in.U16(at + 4);
    // A size under three words could not cover its own size and function fields, and zero would
    // loop forever. The product is taken in 64 bits: 0x80000001 words would wrap to 2 bytes in 32
    // bits and pass.
    if (in.Failed() || words < 3 || uint64_t(words) * 2 > bits.size() - at) return 0;
    at += size_t(words) * 2;
    if (function == META_EOF) return at;
  }
  // Records that end exactly with the bits are accepted without an end record. Bits shorter than
  // the header leave at on 18, past their size, and are refused.
  return at == bits.size() ? at : 0;
}

// Regions of the format: bands ("scans") of equal rows, each with its runs.
HRGN ReadRegion(HostBytesIn& r, size_t at) {
  // The scan count lies 10 bytes into the region and the first scan 22 bytes in; the fields
  // between are not read.
  uint16_t scans = r.U16(at + 10);
  std::vector<cairo_rectangle_int_t> rects;
  size_t p = at + 22;
  for (uint16_t i = 0; i < scans; ++i) {
    uint16_t count = r.U16(p);
    int16_t top = r.I16(p + 2), bottom = r.I16(p + 4);
    // The count is of x words, two to a run, so an odd one is malformed.
    if (r.Failed() || count % 2) return nullptr;
    for (uint16_t k = 0; k < count; k += 2) {
      int16_t left = r.I16(p + 6 + size_t(k) * 2), right = r.I16(p + 8 + size_t(k) * 2);
      if (right > left && bottom > top) rects.push_back(cairo_rectangle_int_t{left, top, right - left, bottom - top});
    }
    // Eight bytes are the count, top and bottom plus the count repeated after the runs. One run
    // (count 2) makes a scan of 8 + 4 = 12 bytes.
    p += 8 + size_t(count) * 2;
  }
  if (r.Failed()) return nullptr;
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  if (!rgn) return nullptr;
  // The new region object is just a carrier: its empty cairo region is freed before the one built
  // from the runs takes its place, and the object then owns that one.
  cairo_region_destroy(rgn->region);
  rgn->region = rects.empty() ? cairo_region_create() : cairo_region_create_rectangles(rects.data(), int(rects.size()));
  return rgn;
}

// Plays the records of one metafile into a context. It owns the objects the records create, in a
// table indexed by slot number, and deletes those still there when it goes, so the context must
// have let go of them by then.
class WmfPlayer {
 public:
  explicit WmfPlayer(HDC dc) : fDc(dc) {}
  ~WmfPlayer() {
    for (GdiObject* object : fObjects)
      if (object) DeleteObject(object);
  }
  // A copy would delete the same objects a second time.
  WmfPlayer(const WmfPlayer&) = delete;
  WmfPlayer& operator=(const WmfPlayer&) = delete;

  void Play(HostBytesIn& r, uint16_t function, uint32_t words);

 private:
  // The parameter word at index i, signed. Slots, point counts and flags are cast to uint16_t
  // where they are used, since a value above 32767 comes out negative here.
  int16_t W(HostBytesIn& r, size_t i) { return r.I16(kParameters + i * 2); }
  // The index counts words here too, not longs: L(r, 1) reads bytes 8 to 11 of the record.
  uint32_t L(HostBytesIn& r, size_t i) { return r.U32(kParameters + i * 2); }
  // Puts the object in the lowest free slot. A null object takes a slot as well, because the
  // metafile counts each creation: if a failed brush were left out of slot 1, the font meant for
  // slot 2 would land there and later selections would pick the wrong object.
  void Add(GdiObject* object) {
    for (size_t i = 0; i < fUsed.size(); ++i)
      if (!fUsed[i]) {
        fUsed[i] = true;
        fObjects[i] = object;
        return;
      }
    if (fUsed.size() >= kLargestTable) {
      // No slot will own the object, so it is deleted here instead of leaking.
      if (object) DeleteObject(object);
      return;
    }
    fUsed.push_back(true);
    fObjects.push_back(object);
  }
  // A slot past the table and a slot holding a failed creation both answer null.
  GdiObject* Object(uint16_t slot) const { return slot < fObjects.size() ? fObjects[slot] : nullptr; }
  HBRUSH Brush(uint16_t slot) const {
    GdiObject* o = Object(slot);
    // The slot number comes from the record and may name an object of another kind, so the kind is
    // checked before the cast.
    return o && o->kind == GdiKind::kBrush ? static_cast<HBRUSH>(o) : nullptr;
  }
  HRGN Rgn(uint16_t slot) const {
    GdiObject* o = Object(slot);
    return o && o->kind == GdiKind::kRegion ? static_cast<HRGN>(o) : nullptr;
  }

  std::vector<POINT> Points(HostBytesIn& r, size_t word, uint32_t count);
  void Font(HostBytesIn& r, uint32_t words);
  void OldPatternBrush(HostBytesIn& r);
  void ClipRegion(HRGN rgn);
  void Text(HostBytesIn& r, bool extended, uint32_t words);
  void Bits(HostBytesIn& r, uint16_t function, uint32_t words);

  HDC fDc;
  std::vector<GdiObject*> fObjects;
  std::vector<bool> fUsed;
};

std::vector<POINT> WmfPlayer::Points(HostBytesIn& r, size_t word, uint32_t count) {
  size_t at = kParameters + word * 2;
  // The whole array must lie in the record before memory is taken for it, so a huge count in a
  // short record costs nothing. The answer is empty both then and for a count of zero.
  if (!r.Has(at, size_t(count) * 4)) return {};
  std::vector<POINT> points(count);
  for (uint32_t i = 0; i < count; ++i) points[i] = POINT{r.I16(at + i * 4), r.I16(at + i * 4 + 2)};
  return points;
}

void WmfPlayer::Font(HostBytesIn& r, uint32_t words) {
  LOGFONTA lf{};
  lf.lfHeight = W(r, 0);
  lf.lfWidth = W(r, 1);
  lf.lfEscapement = W(r, 2);
  lf.lfOrientation = W(r, 3);
  lf.lfWeight = W(r, 4);
  // Five words come first, then eight single bytes, which puts the face name 18 bytes into the
  // parameters.
  size_t bytesAt = kParameters + 10;
  lf.lfItalic = r.U8(bytesAt);
  lf.lfUnderline = r.U8(bytesAt + 1);
  lf.lfStrikeOut = r.U8(bytesAt + 2);
  lf.lfCharSet = r.U8(bytesAt + 3);
  lf.lfOutPrecision = r.U8(bytesAt + 4);
  lf.lfClipPrecision = r.U8(bytesAt + 5);
  lf.lfQuality = r.U8(bytesAt + 6);
  lf.lfPitchAndFamily = r.U8(bytesAt + 7);
  // The face name may be cut short by the record's end.
  size_t faceAt = bytesAt + 8, end = size_t(words) * 2;
  // At most LF_FACESIZE - 1 characters are copied into the zeroed structure, so the name stays
  // terminated even when the record holds no final zero.
  for (size_t i = 0; i < size_t(LF_FACESIZE - 1) && faceAt + i < end; ++i) {
    uint8_t c = r.U8(faceAt + i);
    if (!c) break;
    lf.lfFaceName[i] = char(c);
  }
  // A record cut short adds null, which keeps the numbering of the slots.
  Add(r.Failed() ? nullptr : CreateFontIndirectA(&lf));
}

// The old pattern brush holds a device bitmap: its one-bit form is read, others fill the slot
// with a black brush so that later numbers stay right.
void WmfPlayer::OldPatternBrush(HostBytesIn& r) {
  int16_t width = W(r, 1), height = W(r, 2), rowBytes = W(r, 3);
  uint8_t planes = r.U8(kParameters + 8), bitsPixel = r.U8(kParameters + 9);
  size_t bitsAt = kParameters + 14 + 18;
  // The record's row length must cover the width, and all its rows must lie in the record, before
  // any are copied.
  if (r.Failed() || planes != 1 || bitsPixel != 1 || width <= 0 || height <= 0 || rowBytes < (width + 7) / 8 ||
      !r.Has(bitsAt, size_t(rowBytes) * height)) {
    Add(CreateSolidBrush(0));
    return;
  }
  // Rows are repacked to whole 16-bit words, whatever row length the record has: a width of 17
  // gives a stride of 4 bytes, of which 3 are copied and the last stays zero.
  int stride = ((width + 15) / 16) * 2;
  std::vector<uint8_t> bits(size_t(stride) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < (width + 7) / 8; ++x) bits[size_t(y) * stride + x] = r.U8(bitsAt + size_t(y) * rowBytes + x);
  HBITMAP bitmap = CreateBitmap(width, height, 1, 1, bits.data());
  Add(bitmap ? CreatePatternBrush(bitmap) : CreateSolidBrush(0));
  // The table gets just the brush; the bitmap was a step on the way and is deleted here.
  if (bitmap) DeleteObject(bitmap);
}

// A logical region made the clip: mapped as the context maps, without the playing's own placement,
// which the clip call adds.
void WmfPlayer::ClipRegion(HRGN rgn) {
  DCAffine outer = fDc->s.outer;
  // Mapping with the outer placement left in would apply it twice, so it is set aside for this one
  // call and must be back before SelectClipRgn runs.
  fDc->s.outer = DCAffine{};
  cairo_region_t* device = GdiMapRegion(fDc, rgn->region);
  fDc->s.outer = outer;
  HRGN mapped = CreateRectRgn(0, 0, 0, 0);
  if (mapped) {
    cairo_region_destroy(mapped->region);
    // The temporary region takes over the mapped one and frees it when deleted; without a
    // temporary region it is destroyed directly below.
    mapped->region = device;
    SelectClipRgn(fDc, mapped);
    DeleteObject(mapped);
  } else {
    cairo_region_destroy(device);
  }
}

// Reads both text records. The extended one has position, count and options before the characters;
// the plain one has the count first and the position after the characters.
void WmfPlayer::Text(HostBytesIn& r, bool extended, uint32_t words) {
  size_t end = size_t(words) * 2;
  int16_t x, y, count;
  uint16_t options = 0;
  RECT rect{};
  size_t textAt;
  if (extended) {
    y = W(r, 0);
    x = W(r, 1);
    count = W(r, 2);
    options = uint16_t(W(r, 3));
    textAt = kParameters + 8;
    // The rectangle is in the record just when one of these options is set; otherwise the
    // characters follow the options at once.
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
      rect = RECT{W(r, 4), W(r, 5), W(r, 6), W(r, 7)};
      textAt += 8;
    }
  } else {
    count = W(r, 0);
    textAt = kParameters + 2;
    // Characters are padded to an even length: five of them start at byte 8 and take 6 bytes, so y
    // is at 14 and x at 16. A negative count is taken as 0 here, since as a size_t it would be
    // enormous, and is turned away below.
    size_t after = textAt + ((size_t(std::max<int16_t>(count, 0)) + 1) & ~size_t(1));
    y = r.I16(after);
    x = r.I16(after + 2);
  }
  if (r.Failed() || count <= 0) return;
  const uint8_t* chars = r.Span(textAt, size_t(count));
  if (!chars || textAt + size_t(count) > end) return;
  std::vector<int> advances;
  size_t advancesAt = textAt + ((size_t(count) + 1) & ~size_t(1));
  // The advances are optional and used only when all of them fit in the record. Three characters
  // at byte 14 are padded to 4 bytes, so their advances need bytes 18 to 23.
  if (extended && advancesAt + size_t(count) * 2 <= end) {
    advances.resize(size_t(count));
    for (int16_t i = 0; i < count; ++i) advances[size_t(i)] = r.I16(advancesAt + size_t(i) * 2);
  }
  // Option bits other than these two are dropped, and the rectangle is passed only when one of
  // them asks for it.
  uint32_t drawn = options & (ETO_OPAQUE | ETO_CLIPPED);
  ExtTextOutA(fDc, x, y, drawn, drawn ? &rect : nullptr, reinterpret_cast<const char*>(chars), count,
              advances.empty() ? nullptr : advances.data());
}

// The bitmap copies with a device-independent bitmap; without one the DIB forms are of the brush.
void WmfPlayer::Bits(HostBytesIn& r, uint16_t function, uint32_t words) {
  size_t end = size_t(words) * 2;
  // The function's high byte gives the parameter words, and three more hold size and function:
  // 0x0940 for META_DIBBITBLT makes 9 + 3 = 12 words.
  bool bare = words == uint32_t(function >> 8) + 3;
  uint32_t rop = L(r, 0);
  if (function == META_DIBBITBLT && bare) {
    PatBlt(fDc, W(r, 7), W(r, 6), W(r, 5), W(r, 4), rop);
    return;
  }
  if (function == META_DIBSTRETCHBLT && bare) {
    PatBlt(fDc, W(r, 9), W(r, 8), W(r, 7), W(r, 6), rop);
    return;
  }
  // The number of parameter words before the bitmap, which differs with the record.
  size_t dibWord = function == META_DIBBITBLT ? 8 : function == META_DIBSTRETCHBLT ? 10 : function == META_STRETCHDIB ? 11 : 9;
  size_t dibAt = kParameters + dibWord * 2;
  if (dibAt >= end) return;
  // Only this record may carry a band of the bitmap's rows, so it alone passes a row count to the
  // reader.
  uint32_t rows = function == META_SETDIBTODEV ? uint32_t(uint16_t(W(r, 1))) : 0;
  HostRecordDib dib;
  if (!HostReadPackedDib(r, uint32_t(dibAt), uint32_t(end - dibAt), rows, &dib)) return;
  int height = dib.Height();
  switch (function) {
    case META_DIBBITBLT: {
      int w = W(r, 5), h = W(r, 4), sx = W(r, 3), sy = W(r, 2);
      // The record counts the source row from the top, while StretchDIBits counts from the bottom
      // of a bottom-up bitmap (positive height). With 100 rows, a 20-row source at 10 becomes 100
      // - 10 - 20 = 70.
      if (dib.Info()->bmiHeader.biHeight > 0) sy = height - sy - h;
      StretchDIBits(fDc, W(r, 7), W(r, 6), w, h, sx, sy, w, h, dib.bits, dib.Info(), DIB_RGB_COLORS, rop);
      break;
    }
    case META_DIBSTRETCHBLT: {
      int sh = W(r, 2), sw = W(r, 3), sy = W(r, 4), sx = W(r, 5);
      if (dib.Info()->bmiHeader.biHeight > 0) sy = height - sy - sh;
      StretchDIBits(fDc, W(r, 9), W(r, 8), W(r, 7), W(r, 6), sx, sy, sw, sh, dib.bits, dib.Info(), DIB_RGB_COLORS,
                    rop);
      break;
    }
    case META_STRETCHDIB:
      // This record was made from a StretchDIBits call, so its source row already follows that
      // call's convention and is not turned over.
      StretchDIBits(fDc, W(r, 10), W(r, 9), W(r, 8), W(r, 7), W(r, 6), W(r, 5), W(r, 4), W(r, 3), dib.bits,
                    dib.Info(), DIB_RGB_COLORS, rop);
      break;
    case META_SETDIBTODEV:
      SetDIBitsToDevice(fDc, W(r, 8), W(r, 7), uint32_t(uint16_t(W(r, 6))), uint32_t(uint16_t(W(r, 5))), W(r, 4),
                        W(r, 3), uint32_t(uint16_t(W(r, 2))), rows, dib.bits, dib.Info(), DIB_RGB_COLORS);
      break;
    default: break;
  }
}

// Draws or applies one record. The parameters mostly stand in reverse order of the call's
// arguments, which is why y is read from word 0 and x from word 1, and rectangles run bottom,
// right, top, left.
void WmfPlayer::Play(HostBytesIn& r, uint16_t function, uint32_t words) {
  HDC dc = fDc;
  switch (function) {
    case META_SETBKCOLOR: SetBkColor(dc, L(r, 0)); break;
    case META_SETTEXTCOLOR: SetTextColor(dc, L(r, 0)); break;
    case META_SETBKMODE: SetBkMode(dc, W(r, 0)); break;
    case META_SETMAPMODE: SetMapMode(dc, W(r, 0)); break;
    case META_SETROP2: SetROP2(dc, W(r, 0)); break;
    case META_SETPOLYFILLMODE: SetPolyFillMode(dc, W(r, 0)); break;
    case META_SETSTRETCHBLTMODE: SetStretchBltMode(dc, W(r, 0)); break;
    case META_SETTEXTALIGN: SetTextAlign(dc, uint16_t(W(r, 0))); break;
    case META_SETWINDOWORG: SetWindowOrgEx(dc, W(r, 1), W(r, 0), nullptr); break;
    case META_SETWINDOWEXT: SetWindowExtEx(dc, W(r, 1), W(r, 0), nullptr); break;
    case META_SETVIEWPORTORG: SetViewportOrgEx(dc, W(r, 1), W(r, 0), nullptr); break;
    case META_SETVIEWPORTEXT: SetViewportExtEx(dc, W(r, 1), W(r, 0), nullptr); break;
    case META_OFFSETWINDOWORG:
      SetWindowOrgEx(dc, dc->s.windowOrg.x + W(r, 1), dc->s.windowOrg.y + W(r, 0), nullptr);
      break;
    case META_OFFSETVIEWPORTORG: OffsetViewportOrgEx(dc, W(r, 1), W(r, 0), nullptr); break;
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
      int yd = W(r, 0), yn = W(r, 1), xd = W(r, 2), xn = W(r, 3);
      // A zero divisor leaves the extents as they are.
      if (!xd || !yd) break;
      SIZE e = function == META_SCALEWINDOWEXT ? dc->s.windowExt : dc->s.viewportExt;
      // The product is taken in 64 bits because extent times numerator can exceed 32. An extent of
      // 1000 scaled by 3 over 2 becomes 1500; fractions are cut towards zero.
      int cx = int(int64_t(e.cx) * xn / xd), cy = int(int64_t(e.cy) * yn / yd);
      if (function == META_SCALEWINDOWEXT) SetWindowExtEx(dc, cx, cy, nullptr);
      else SetViewportExtEx(dc, cx, cy, nullptr);
      break;
    }
    case META_MOVETO: MoveToEx(dc, W(r, 1), W(r, 0), nullptr); break;
    case META_LINETO: LineTo(dc, W(r, 1), W(r, 0)); break;
    case META_EXCLUDECLIPRECT: ExcludeClipRect(dc, W(r, 3), W(r, 2), W(r, 1), W(r, 0)); break;
    case META_INTERSECTCLIPRECT: IntersectClipRect(dc, W(r, 3), W(r, 2), W(r, 1), W(r, 0)); break;
    case META_OFFSETCLIPRGN: OffsetClipRgn(dc, W(r, 1), W(r, 0)); break;
    case META_RECTANGLE: Rectangle(dc, W(r, 3), W(r, 2), W(r, 1), W(r, 0)); break;
    case META_ELLIPSE: Ellipse(dc, W(r, 3), W(r, 2), W(r, 1), W(r, 0)); break;
    case META_ROUNDRECT: RoundRect(dc, W(r, 5), W(r, 4), W(r, 3), W(r, 2), W(r, 1), W(r, 0)); break;
    case META_PATBLT: PatBlt(dc, W(r, 5), W(r, 4), W(r, 3), W(r, 2), L(r, 0)); break;
    case META_SETPIXEL: SetPixelV(dc, W(r, 3), W(r, 2), L(r, 0)); break;
    case META_FLOODFILL: ExtFloodFill(dc, W(r, 3), W(r, 2), L(r, 0), FLOODFILLBORDER); break;
    // The fill type comes first here, which moves the colour to words 1 and 2 and the point to 3
    // and 4.
    case META_EXTFLOODFILL: ExtFloodFill(dc, W(r, 4), W(r, 3), L(r, 1), uint16_t(W(r, 0))); break;
    case META_SAVEDC: SaveDC(dc); break;
    case META_RESTOREDC: {
      // Levels below the one the playing saved are not the metafile's to restore.
      int level = W(r, 0);
      // Only relative levels are honoured. With playBase 1 and two states saved, -1 gives 1 and is
      // restored, while -2 gives 0, the caller's own state, and is ignored.
      if (level < 0 && int(dc->saved.size()) + level >= dc->playBase) RestoreDC(dc, level);
      break;
    }
    case META_POLYGON:
    case META_POLYLINE: {
      std::vector<POINT> points = Points(r, 1, uint16_t(W(r, 0)));
      if (points.empty()) break;
      if (function == META_POLYGON) Polygon(dc, points.data(), int(points.size()));
      else Polyline(dc, points.data(), int(points.size()));
      break;
    }
    case META_POLYPOLYGON: {
      uint16_t figures = uint16_t(W(r, 0));
      std::vector<int> counts(figures);
      uint32_t total = 0;
      // The sum cannot overflow: 65535 figures of 65535 points make 4294836225, which still fits
      // in 32 bits. The points follow the counts, so they start at word 1 + figures.
      for (uint16_t i = 0; i < figures; ++i) total += uint32_t(counts[i] = uint16_t(W(r, 1 + i)));
      std::vector<POINT> points = Points(r, 1 + size_t(figures), total);
      if (figures && !points.empty()) PolyPolygon(dc, points.data(), counts.data(), figures);
      break;
    }
    case META_TEXTOUT: Text(r, false, words); break;
    case META_EXTTEXTOUT: Text(r, true, words); break;
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
    case META_SETDIBTODEV: Bits(r, function, words); break;
    // The width is stored as a point whose y, word 2, is not used, so the colour starts at word 3.
    case META_CREATEPENINDIRECT: Add(CreatePen(uint16_t(W(r, 0)), W(r, 1), L(r, 3))); break;
    case META_CREATEBRUSHINDIRECT: {
      LOGBRUSH lb{uint16_t(W(r, 0)), L(r, 1), uintptr_t(uint16_t(W(r, 3)))};
      // A pattern style has no bitmap in this record, so the slot is filled with null.
      Add(lb.lbStyle == BS_PATTERN ? nullptr : CreateBrushIndirect(&lb));
      break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
      size_t at = kParameters + 4, end = size_t(words) * 2;
      HostRecordDib dib;
      bool read = at < end && HostReadPackedDib(r, uint32_t(at), uint32_t(end - at), 0, &dib);
      // The brush counts as monochrome only if the record says BS_PATTERN and the bitmap really
      // has one bit per pixel.
      bool mono = read && uint16_t(W(r, 0)) == BS_PATTERN && dib.Info()->bmiHeader.biBitCount == 1;
      Add(read ? HostPatternBrushFromDib(dib, mono) : nullptr);
      break;
    }
    case META_CREATEPATTERNBRUSH: OldPatternBrush(r); break;
    case META_CREATEFONTINDIRECT: Font(r, words); break;
    case META_CREATEREGION: Add(ReadRegion(r, kParameters)); break;
    // Palettes are created just to hold their slot; selecting one does nothing.
    case META_CREATEPALETTE: Add(CreatePalette(nullptr, 0)); break;
    case META_SELECTOBJECT: {
      GdiObject* object = Object(uint16_t(W(r, 0)));
      // Selecting a region sets the clip, so it goes the same way as META_SELECTCLIPREGION.
      if (object && object->kind == GdiKind::kRegion) ClipRegion(static_cast<HRGN>(object));
      else if (object && object->kind != GdiKind::kPalette) SelectObject(dc, object);
      break;
    }
    case META_SELECTCLIPREGION:
      if (HRGN rgn = Rgn(uint16_t(W(r, 0)))) ClipRegion(rgn);
      break;
    case META_DELETEOBJECT: {
      uint16_t slot = uint16_t(W(r, 0));
      // A slot holding null is released too, since the metafile will reuse its number like any
      // other.
      if (slot < fUsed.size() && fUsed[slot]) {
        if (fObjects[slot]) DeleteObject(fObjects[slot]);
        fObjects[slot] = nullptr;
        fUsed[slot] = false;
      }
      break;
    }
    case META_FILLREGION:
      if (HRGN rgn = Rgn(uint16_t(W(r, 0))))
        if (HBRUSH brush = Brush(uint16_t(W(r, 1)))) FillRgn(dc, rgn, brush);
      break;
    case META_FRAMEREGION:
      if (HRGN rgn = Rgn(uint16_t(W(r, 0))))
        if (HBRUSH brush = Brush(uint16_t(W(r, 1)))) FrameRgn(dc, rgn, brush, W(r, 3), W(r, 2));
      break;
    case META_PAINTREGION:
      if (HRGN rgn = Rgn(uint16_t(W(r, 0)))) PaintRgn(dc, rgn);
      break;
    case META_INVERTREGION:
      if (HRGN rgn = Rgn(uint16_t(W(r, 0)))) InvertRgn(dc, rgn);
      break;
    default: break;  // a record the layer does not draw
  }
}

}  // namespace

bool HostIsLiveWinMetafile(const HostWinMetafile* metafile) { return metafile && LiveWinMetafiles().count(metafile); }

// Takes the bytes over, cuts off whatever follows the end record and registers the result. The
// caller owns the handle and gives it to DeleteMetaFile; malformed bits give null.
HMETAFILE HostAdoptWinMetafile(std::vector<uint8_t> bits) {
  size_t length = RecordsLength(bits);
  if (!length) return nullptr;
  bits.resize(length);
  auto* m = new HostWinMetafile;
  m->bits = std::move(bits);
  LiveWinMetafiles().insert(m);
  return m;
}

HMETAFILE SetMetaFileBitsEx(uint32_t size, const uint8_t* data) {
  if (!data || size < kWmfHeaderSize) return nullptr;
  return HostAdoptWinMetafile(std::vector<uint8_t>(data, data + size));
}

// Null data asks for the size. A buffer that is too small gets nothing written and the answer 0.
uint32_t GetMetaFileBitsEx(HMETAFILE metafile, uint32_t size, void* data) {
  if (!HostIsLiveWinMetafile(metafile)) return 0;
  const std::vector<uint8_t>& bits = metafile->bits;
  if (!data) return uint32_t(bits.size());
  if (size < bits.size()) return 0;
  std::memcpy(data, bits.data(), bits.size());
  return uint32_t(bits.size());
}

bool DeleteMetaFile(HMETAFILE metafile) {
  if (!HostIsLiveWinMetafile(metafile)) return false;
  LiveWinMetafiles().erase(metafile);
  delete metafile;
  return true;
}

bool PlayMetaFile(HDC dc, HMETAFILE metafile) {
  if (!GdiIsLiveDC(dc) || !HostIsLiveWinMetafile(metafile) || dc->playDepth > 8) return false;
  cairo_region_t* savedVisible = dc->visible;
  // The clip in force at the start becomes the visible region for the whole play, copied before a
  // record can change it. The old region is kept aside, not freed, and put back at the end.
  dc->visible = cairo_region_copy(GdiEffectiveClip(dc));
  SaveDC(dc);
  int savedBase = dc->playBase;
  // Taken after the SaveDC above, so that META_RESTOREDC can return to states the records saved
  // but not to the one saved here. The previous base is kept for a play within a play.
  dc->playBase = int(dc->saved.size());
  ++dc->playDepth;
  {
    WmfPlayer player(dc);
    const std::vector<uint8_t>& bits = metafile->bits;
    size_t at = kWmfHeaderSize;
    while (at + kParameters <= bits.size()) {
      HostBytesIn head(bits.data() + at, bits.size() - at);
      uint32_t words = head.U32(0);
      uint16_t function = head.U16(4);
      if (words < 3 || uint64_t(words) * 2 > bits.size() - at || function == META_EOF) break;
      // The reader spans this record alone, so a parameter missing from a short record is not
      // taken from the next one.
      HostBytesIn record(bits.data() + at, size_t(words) * 2);
      player.Play(record, function, words);
      at += size_t(words) * 2;
    }
    // The context goes back to its earlier objects while the player still lives; the player's
    // destructor then deletes the metafile's objects when none is selected.
    RestoreDC(dc, dc->playBase);
  }
  --dc->playDepth;
  dc->playBase = savedBase;
  cairo_region_destroy(dc->visible);
  dc->visible = savedVisible;
  // The visible region was swapped after RestoreDC, so the clip has to be worked out anew.
  GdiClipChanged(dc);
  return true;
}

namespace {

// The first window origin and extent the records set, when they set one.
bool OwnWindow(const HostWinMetafile& m, RECT* window) {
  HostBytesIn in(m.bits.data(), m.bits.size());
  POINT origin{0, 0};
  size_t at = kWmfHeaderSize;
  while (at + kParameters <= m.bits.size()) {
    uint32_t words = in.U32(at);
    uint16_t function = in.U16(at + 4);
    if (words < 3 || function == META_EOF) break;
    if (function == META_SETWINDOWORG) origin = POINT{in.I16(at + 8), in.I16(at + 6)};
    if (function == META_SETWINDOWEXT) {
      int16_t cy = in.I16(at + 6), cx = in.I16(at + 8);
      // A zero extent is passed over and the search goes on. Negative ones are kept, giving a
      // rectangle whose right is below its left, and hence a mirrored picture.
      if (cx && cy) {
        *window = RECT{origin.x, origin.y, origin.x + cx, origin.y + cy};
        return true;
      }
    }
    // The sizes need no check against the end here, as adoption has already walked these records.
    at += size_t(words) * 2;
  }
  return false;
}

// The Windows metafile recorded into an enhanced metafile: framed by the extents (hundredths of
// a millimetre) when given, else by the window (the placeable header's, the metafile's own, or
// the whole reference device) in the reference device's pixels.
HENHMETAFILE Convert(HMETAFILE wmf, HDC reference, int mapMode, int32_t xExt, int32_t yExt, const RECT* window) {
  // Without a reference the screen's context stands in; it is borrowed just until the recording
  // exists.
  HDC screen = reference ? nullptr : GetDC(nullptr);
  HDC ref = reference ? reference : screen;
  int hr = GetDeviceCaps(ref, HORZRES), vr = GetDeviceCaps(ref, VERTRES);
  // HORZSIZE and VERTSIZE are in millimetres, so times 100 gives the frame's unit. A 960-pixel
  // window on a device 1920 pixels and 508 mm wide gives 960 * 50800 / 1920 = 25400.
  int hs = GetDeviceCaps(ref, HORZSIZE) * 100, vs = GetDeviceCaps(ref, VERTSIZE) * 100;
  RECT own{0, 0, hr, vr};
  bool hasWindow = window || OwnWindow(*wmf, &own);
  if (window) own = *window;
  RECT frame = xExt > 0 && yExt > 0 ? RECT{0, 0, xExt, yExt}
                                    : RECT{0, 0, int32_t(std::lround(double(std::abs(own.right - own.left)) * hs / hr)),
                                           int32_t(std::lround(double(std::abs(own.bottom - own.top)) * vs / vr))};
  HDC recording = CreateEnhMetaFileA(ref, nullptr, &frame, nullptr);
  if (screen) ReleaseDC(nullptr, screen);
  if (!recording) return nullptr;
  if (mapMode == MM_ANISOTROPIC) {
    // The frame turned back into device pixels: 25400 * 1920 / 50800 = 960. A tiny frame may round
    // to 0, so the extents below are at least 1.
    int pw = int(std::lround(double(frame.right) * hr / hs)), ph = int(std::lround(double(frame.bottom) * vr / vs));
    // The mode comes first because GDI ignores extents set under a fixed mode such as MM_TEXT.
    // Window and viewport then map the picture's window onto the whole frame.
    SetMapMode(recording, MM_ANISOTROPIC);
    SetViewportOrgEx(recording, 0, 0, nullptr);
    SetViewportExtEx(recording, std::max(1, pw), std::max(1, ph), nullptr);
    SetWindowOrgEx(recording, own.left, own.top, nullptr);
    if (hasWindow) SetWindowExtEx(recording, own.right - own.left, own.bottom - own.top, nullptr);
    else SetWindowExtEx(recording, std::max(1, pw), std::max(1, ph), nullptr);
  }
  PlayMetaFile(recording, wmf);
  return CloseEnhMetaFile(recording);
}

}  // namespace

HENHMETAFILE SetWinMetaFileBits(uint32_t size, const uint8_t* data, HDC reference, const METAFILEPICT* picture) {
  if (reference && !GdiIsLiveDC(reference)) return nullptr;
  if (picture && picture->mm != MM_ANISOTROPIC && picture->mm != MM_TEXT) return nullptr;
  HMETAFILE wmf = SetMetaFileBitsEx(size, data);
  if (!wmf) return nullptr;
  int mapMode = picture ? picture->mm : MM_ANISOTROPIC;
  // Without a picture the extents are 0, which makes Convert take the frame from the metafile's
  // own window.
  HENHMETAFILE result = Convert(wmf, reference, mapMode, picture ? picture->xExt : 0, picture ? picture->yExt : 0, nullptr);
  DeleteMetaFile(wmf);
  return result;
}

HENHMETAFILE HostEnhMetaFileFromWmfFile(uint32_t size, const uint8_t* data) {
  if (!data) return nullptr;
  HostBytesIn in(data, size);
  // Without the placeable key the data is treated as a bare metafile.
  if (in.U32(0) != kWmfPlaceableKey) return SetWinMetaFileBits(size, data, nullptr, nullptr);
  RECT box{in.I16(6), in.I16(8), in.I16(10), in.I16(12)};
  uint16_t inch = in.U16(14);
  // A zero inch or an empty box would leave no size to compute. A box with its edges swapped
  // passes, since the sizes below are absolute.
  if (in.Failed() || size <= kWmfPlaceableSize || inch == 0 || box.right == box.left || box.bottom == box.top)
    return nullptr;
  HMETAFILE wmf = SetMetaFileBitsEx(size - kWmfPlaceableSize, data + kWmfPlaceableSize);
  if (!wmf) return nullptr;
  // The box is in metafile units, inch of them to the inch.
  int32_t xExt = int32_t(std::lround(std::abs(box.right - box.left) * 2540.0 / inch));
  // An inch is 2540 hundredths of a millimetre: a box 720 units high at 1440 to the inch gives
  // 1270.
  int32_t yExt = int32_t(std::lround(std::abs(box.bottom - box.top) * 2540.0 / inch));
  HENHMETAFILE result = Convert(wmf, nullptr, MM_ANISOTROPIC, xExt, yExt, &box);
  DeleteMetaFile(wmf);
  return result;
}
