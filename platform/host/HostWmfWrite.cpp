// Writing Windows metafiles: the conversion context turns each drawing call into META_ records in
// its own device pixels, after bringing the metafile's state (objects, colours, modes, clip) up to
// what the context holds at that moment. So the mapping of whatever is played into it is already
// applied and the metafile draws the same in any viewport its window is mapped onto. Objects are
// created when first needed and deleted once replaced, so the object table stays small; patterned
// pens, which the format cannot describe, draw in their colour.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostMetafile.h"
#include "platform/host/HostMetafileBytes.h"
#include "platform/host/HostMetafileFormats.h"
#include "platform/host/HostMetafileInternal.h"
#include "platform/host/HostRegions.h"
#include "platform/host/HostText.h"

namespace {

// These bounds also limit the clip plane in SyncClip, so written regions stay in the range a
// record can hold.
constexpr int32_t kMost = 32767;
constexpr int32_t kLeast = -32768;
// WriteRegion casts the byte count to int16_t without clamping, so this limit has to stay at or
// below 32767.
constexpr size_t kLargestRegionBytes = 32000;  // a region record's size is a 16-bit count

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and
// throw the point to the other side of the drawing.
int16_t Clamp(int64_t v) { return int16_t(std::min<int64_t>(kMost, std::max<int64_t>(kLeast, v))); }

// One record: its size in words is patched when it ends.
class Meta {
 public:
  // Opens the record with a zero size as placeholder. Records share one buffer, so a second Meta
  // must not open before this one is destroyed; otherwise its bytes would be counted in both. That
  // is why callers run Sync, Word and the object writers first, or put the Meta in its own block.
  Meta(HostBytesOut& out, uint16_t function, uint32_t* largest) : fOut(out), fStart(out.Size()), fLargest(largest) {
    out.U32(0);
    out.U16(function);
  }
  ~Meta() {
    // Sizes are counted in 16-bit words, header included: a record with one argument word takes 4
    // + 2 + 2 = 8 bytes, so 4 words. The padding also makes the next record start on a word
    // boundary.
    fOut.PadTo(2);
    uint32_t words = uint32_t((fOut.Size() - fStart) / 2);
    fOut.PatchU32(fStart, words);
    *fLargest = std::max(*fLargest, words);
  }
  Meta(const Meta&) = delete;
  Meta& operator=(const Meta&) = delete;

 private:
  HostBytesOut& fOut;
  size_t fStart;
  uint32_t* fLargest;
};

// What an object was written for: the object and the device sizes or colours it depends on.
struct Written {
  // -1 means nothing has been written yet, so Same fails and the first use creates the object.
  int slot = -1;
  uint32_t serial = 0;
  // The pen keeps its device width in a; a one-bit pattern brush keeps the text and background
  // colours in a and b; the font keeps its device height and width there. Unused values stay 0.
  int32_t a = 0, b = 0, c = 0;
  bool Same(uint32_t s, int32_t x, int32_t y, int32_t z) const { return slot >= 0 && serial == s && a == x && b == y && c == z; }
};

// ASCII and 0xA0 to 0xFF have the same value in both encodings. For the 32 codes between them the
// table is searched backwards, and a character found nowhere becomes '?'.
uint8_t AnsiOf(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u < 0x100)) return uint8_t(u);
  for (int b = 0x80; b < 0xA0; ++b)
    if (HostAnsiToUnicode(uint8_t(b)) == u) return uint8_t(b);
  return '?';
}

// Holds the records written so far next to a copy of the state they leave a player in. A drawing
// call arrives at Record, goes to a helper, which calls Sync to write the differences between that
// copy and the context, and then appends its own record. The copy has to follow what was written
// exactly, or later drawings would use stale state.
class WmfConverter : public HostMetafileRecorder {
 public:
  explicit WmfConverter(const RECT& area);
  ~WmfConverter() override {
    if (fClip) cairo_region_destroy(fClip);
  }

  void Record(HDC dc, HostRecordType type, const int32_t* a, size_t n, GdiObject* object, const uint8_t* block,
              size_t blockSize) override;
  // Selections need no record here: Sync looks at the objects selected in the context when
  // something is drawn, so an object that is selected but not used costs nothing.
  void Select(HDC, GdiObject*) override {}
  // HostCloseWmfConverter casts a recorder that answers false to WmfConverter, so a recorder of
  // another type must not answer false.
  bool KeepsMetafiles() const override { return false; }

  // Appends the end record to the stream, so it is to be called once, after the last drawing.
  std::vector<uint8_t> Close();

 private:
  // What a drawing uses, as bits for Sync: kFont brings the font object up to date, kText the text
  // colour and alignment.
  enum Needs : unsigned { kPen = 1, kBrush = 2, kFont = 4, kText = 8 };

  void Word(uint16_t function, int32_t value);
  void Color(uint16_t function, COLORREF color);
  void Point(uint16_t function, POINT p);
  void Sync(HDC dc, unsigned needs);
  void SyncClip(HDC dc);
  int NewSlot();
  void Delete(int slot);
  void SelectSlot(int slot);
  int WritePen(HDC dc, HPEN pen);
  int WriteBrush(HDC dc, HBRUSH brush);
  int WriteFont(HDC dc, HFONT font);
  int WriteRegion(const cairo_region_t* region);
  void BrushBlit(HDC dc, HBRUSH brush, const RECT& device, uint32_t rop);

  void Rect(HDC dc, uint16_t function, const int32_t* a, int corners);
  void Points(HDC dc, uint16_t function, const std::vector<POINT>& logical);
  void Polygons(HDC dc, const std::vector<std::vector<POINT>>& figures, bool nullPen);
  void Line(HDC dc, const int32_t* a);
  void Region(HDC dc, HostRecordType type, GdiObject* brush, const int32_t* a, const uint8_t* block, size_t size);
  void Text(HDC dc, const int32_t* a, const uint8_t* block, size_t size);
  void Pixels(HDC dc, const int32_t* a, const uint8_t* block, size_t size);
  void PathPoints(HDC dc, HostRecordType type, const int32_t* a, size_t n, const uint8_t* block, size_t size);

  // The records without the file header, which Close puts in front because it holds totals known
  // at the end.
  HostBytesOut fOut;
  uint32_t fLargest = 0;
  // True for a slot in use. The vector grows but never shrinks, so its size is the largest number
  // of objects alive at one time, which the header needs.
  std::vector<bool> fSlots;
  Written fPen, fBrush, fFont;
  // The starting values here and below match no ordinary state, so the first Sync that looks at a
  // value writes it.
  COLORREF fTextColor = CLR_INVALID, fBkColor = CLR_INVALID;
  int fBkMode = -1, fRop2 = -1, fFill = -1, fStretch = -1;
  uint32_t fAlign = 0xFFFFFFFF;
  cairo_region_t* fClip = nullptr;  // the clip written; null: none
  // Where the last written META_LINETO ended, in device pixels; the start value makes the first
  // line write its META_MOVETO.
  POINT fPosition{INT32_MIN, INT32_MIN};
  bool fInPath = false;
  std::vector<std::vector<POINT>> fFigures;  // device points of the path
  // Runs parallel to fFigures: both are pushed and cleared together, and kRecStrokePath indexes
  // them with the same i.
  std::vector<bool> fClosed;
};

WmfConverter::WmfConverter(const RECT& area) {
  // The window has to come before the drawings, as it tells the player how to place device pixels:
  // an area from 10 to 110 across gives origin 10 and extent 100.
  Point(META_SETWINDOWORG, POINT{area.left, area.top});
  Point(META_SETWINDOWEXT, POINT{area.right - area.left, area.bottom - area.top});
}

void WmfConverter::Word(uint16_t function, int32_t value) {
  Meta m(fOut, function, &fLargest);
  fOut.U16(uint16_t(value));
}

void WmfConverter::Color(uint16_t function, COLORREF color) {
  Meta m(fOut, function, &fLargest);
  fOut.U32(color);
}

// Points go in the order y, x, as the format keeps arguments last to first.
void WmfConverter::Point(uint16_t function, POINT p) {
  Meta m(fOut, function, &fLargest);
  fOut.I16(Clamp(p.y));
  fOut.I16(Clamp(p.x));
}

// A create record does not name its slot: the player puts a new object into the lowest free entry
// of its table. This search follows the same rule, so NewSlot must be called in the order the
// create records are written. With 0 and 1 in use and 0 then deleted, the next object gets 0
// again.
int WmfConverter::NewSlot() {
  for (size_t i = 0; i < fSlots.size(); ++i)
    if (!fSlots[i]) {
      fSlots[i] = true;
      return int(i);
    }
  fSlots.push_back(true);
  return int(fSlots.size() - 1);
}

void WmfConverter::Delete(int slot) {
  // A negative slot stands for no object, so callers can pass a temporary that was never made.
  if (slot < 0) return;
  // The record and the freed entry belong together: if one were left out, later slots would no
  // longer agree with the player's table.
  Word(META_DELETEOBJECT, slot);
  fSlots[size_t(slot)] = false;
}

void WmfConverter::SelectSlot(int slot) {
  if (slot >= 0) Word(META_SELECTOBJECT, slot);
}

// A pen has one width but the mapping may have two scales, so their average is used: width 3 with
// scales 2 and 1 gives 3 * 1.5 = 4.5, rounded to 5. Sync compares this value to notice that a pen
// must be written again.
int DevicePenWidth(HDC dc, HPEN pen) {
  if (!(pen->style & PS_GEOMETRIC) && pen->width <= 1) return 0;  // one pixel whatever the mapping
  double scale = (std::fabs(GdiScaleX(dc)) + std::fabs(GdiScaleY(dc))) / 2;
  // At least 1, so that a wide pen scaled down still has a width of its own.
  return std::max(1, int(std::lround(pen->width * scale)));
}

int WmfConverter::WritePen(HDC dc, HPEN pen) {
  int slot = NewSlot();
  // The record describes a simple logical pen, so the two styles that exist for extended pens are
  // replaced by the nearest plain ones. The geometric flag is dropped too, while end caps and
  // joins are kept.
  uint32_t kind = pen->style & PS_STYLE_MASK;
  if (kind == PS_ALTERNATE) kind = PS_DOT;
  if (kind == PS_USERSTYLE) kind = PS_DASH;
  Meta m(fOut, META_CREATEPENINDIRECT, &fLargest);
  fOut.U16(uint16_t((pen->style & (PS_ENDCAP_MASK | PS_JOIN_MASK)) | kind));
  fOut.I16(Clamp(DevicePenWidth(dc, pen)));
  // The width is a point in this record; its y is not used.
  fOut.I16(0);
  fOut.U32(pen->color & 0x00FFFFFF);
  return slot;
}

// The height is written positive, which means the bottom row comes first; the callers therefore
// write their rows from height - 1 down to 0.
void PutDibHeader(HostBytesOut& out, int width, int height, int bitsPixel, uint32_t colors) {
  out.U32(40);
  out.I32(width);
  out.I32(height);
  out.U16(1);
  out.U16(uint16_t(bitsPixel));
  out.U32(BI_RGB);
  // Rows are rounded up to 32 bits: a 24-bit row of 5 pixels has 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes. The rows written after the header must come to the same size.
  out.U32(uint32_t(((width * bitsPixel + 31) / 32) * 4 * height));
  out.I32(0);
  out.I32(0);
  out.U32(colors);
  out.U32(0);
}

// Colour table entries are stored blue, green, red and a zero byte, so the alpha of the argument
// is dropped.
void PutQuad(HostBytesOut& out, uint32_t argb) {
  out.U8(uint8_t(argb));
  out.U8(uint8_t(argb >> 8));
  out.U8(uint8_t(argb >> 16));
  out.U8(0);
}

// 0xAARRGGBB rows, top first, as a bottom-up 24-bit DIB.
void PutPixels24(HostBytesOut& out, const uint32_t* pixels, int width, int height) {
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[size_t(y) * width + x];
      out.U8(uint8_t(p));
      out.U8(uint8_t(p >> 8));
      out.U8(uint8_t(p >> 16));
    }
    // Five pixels take 15 bytes and get 1 more. The outer remainder is for rows that already fit:
    // 4 pixels take 12 bytes, and without it they would get 4 bytes too many.
    out.Zeros(size_t((4 - width * 3 % 4) % 4));  // rows padded to 32 bits
  }
}

// Returns the slot of the new brush without selecting it. Callers select it, or name it in a
// region record, and delete it when done.
int WmfConverter::WriteBrush(HDC dc, HBRUSH brush) {
  int slot = NewSlot();
  if (brush->style != BS_PATTERN) {
    Meta m(fOut, META_CREATEBRUSHINDIRECT, &fLargest);
    fOut.U16(uint16_t(brush->style));
    fOut.U32(brush->color & 0x00FFFFFF);
    // The hatch field has a meaning for hatched brushes alone, so other styles write 0.
    fOut.U16(uint16_t(brush->style == BS_HATCHED ? brush->hatch : 0));
    return slot;
  }
  // A one-bit pattern takes the colours it would be drawn with now.
  int w = brush->patternWidth, h = brush->patternHeight;
  Meta m(fOut, META_DIBCREATEPATTERNBRUSH, &fLargest);
  fOut.U16(BS_DIBPATTERN);
  fOut.U16(DIB_RGB_COLORS);
  if (brush->patternMono) {
    PutDibHeader(fOut, w, h, 1, 2);
    // Entry 0 is the text colour and entry 1 the background, so the set bits below show the
    // background colour. Since both are fixed in the record, Sync writes the brush again when
    // either one changes.
    PutQuad(fOut, GdiArgb(dc->s.textColor));
    PutQuad(fOut, GdiArgb(dc->s.bkColor));
    int stride = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
      size_t row = fOut.Size();
      fOut.Zeros(size_t(stride));
      // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of the row.
      // The row starts as zeros, so just the set bits need storing, and it is addressed by offset
      // because the buffer may move as it grows.
      for (int x = 0; x < w; ++x)
        if (brush->pattern[size_t(y) * w + x] & 0x00FFFFFF) fOut.Vector()[row + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
  } else {
    PutDibHeader(fOut, w, h, 24, 0);
    PutPixels24(fOut, brush->pattern.data(), w, h);
  }
  return slot;
}

int WmfConverter::WriteFont(HDC dc, HFONT font) {
  int slot = NewSlot();
  const LOGFONTA& lf = font->logFont;
  Meta m(fOut, META_CREATEFONTINDIRECT, &fLargest);
  // Taking the scale without its sign keeps the sign of the height, which tells character height
  // from cell height: -12 at scale 2 becomes -24. A zero height or width stays 0 and so still asks
  // for the default.
  fOut.I16(Clamp(std::lround(lf.lfHeight * std::fabs(GdiScaleY(dc)))));
  fOut.I16(Clamp(std::lround(lf.lfWidth * std::fabs(GdiScaleX(dc)))));
  // Angles are written as they are; lengths alone depend on the scale.
  fOut.I16(Clamp(lf.lfEscapement));
  fOut.I16(Clamp(lf.lfOrientation));
  fOut.I16(Clamp(lf.lfWeight));
  for (uint8_t b : {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision, lf.lfClipPrecision,
                    lf.lfQuality, lf.lfPitchAndFamily})
    fOut.U8(b);
  char face[LF_FACESIZE] = {};
  // At most LF_FACESIZE - 1 characters are copied into the zeroed field, so the name ends in a
  // zero even when the source fills its array.
  std::memcpy(face, lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE - 1));
  fOut.Bytes(face, LF_FACESIZE);
  return slot;
}

// The region as the format keeps it: bands of equal rows ("scans"), each with its runs.
int WmfConverter::WriteRegion(const cairo_region_t* region) {
  struct Scan {
    int32_t top, bottom;
    std::vector<std::pair<int32_t, int32_t>> runs;
  };
  std::vector<Scan> scans;
  int n = cairo_region_num_rectangles(region);
  // Cairo lists rectangles band by band, left to right, so comparing with the last scan is enough.
  // Rectangles 0 to 10 and 20 to 30 across, both from row 0 to 5, become one scan with two runs.
  // An empty region gives no scans and a zero box.
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    if (scans.empty() || scans.back().top != r.y || scans.back().bottom != r.y + r.height)
      scans.push_back(Scan{r.y, r.y + r.height, {}});
    scans.back().runs.emplace_back(r.x, r.x + r.width);
  }
  cairo_rectangle_int_t e{0, 0, 0, 0};
  cairo_region_get_extents(region, &e);
  // The fixed fields below take 22 bytes, a scan takes 8 (its count twice, top and bottom) and a
  // run takes 4. The two-run example above comes to 22 + 8 + 8 = 38. Keep these numbers in step
  // with what is written.
  size_t bytes = 22;
  for (const Scan& s : scans) bytes += 8 + s.runs.size() * 4;
  if (bytes > kLargestRegionBytes) {
    // Too many bands for the format: the region's bounds stand for it.
    scans.assign(1, Scan{e.y, e.y + e.height, {{e.x, e.x + e.width}}});
    bytes = 22 + 8 + 4;
  }
  // Counted in x values, two for a run, like the counts around the runs.
  size_t widest = 0;
  for (const Scan& s : scans) widest = std::max(widest, s.runs.size() * 2);
  int slot = NewSlot();
  Meta m(fOut, META_CREATEREGION, &fLargest);
  fOut.U16(0);
  fOut.U16(kWmfRegionObject);
  fOut.U32(0);
  // These plain casts rely on the size limit checked above, which also bounds the number of scans
  // and runs.
  fOut.I16(int16_t(bytes));
  fOut.I16(int16_t(scans.size()));
  fOut.I16(int16_t(widest));
  fOut.I16(Clamp(e.x));
  fOut.I16(Clamp(e.y));
  fOut.I16(Clamp(int64_t(e.x) + e.width));
  fOut.I16(Clamp(int64_t(e.y) + e.height));
  for (const Scan& s : scans) {
    fOut.U16(uint16_t(s.runs.size() * 2));
    fOut.I16(Clamp(s.top));
    fOut.I16(Clamp(s.bottom));
    for (const auto& run : s.runs) {
      fOut.I16(Clamp(run.first));
      fOut.I16(Clamp(run.second));
    }
    // The count stands on both sides of the runs, so a scan can be read from either end.
    fOut.U16(uint16_t(s.runs.size() * 2));
  }
  return slot;
}

void WmfConverter::SyncClip(HDC dc) {
  const cairo_region_t* want = GdiEffectiveClip(dc);
  cairo_rectangle_int_t plane{kLeast, kLeast, kMost - kLeast, kMost - kLeast};
  // A clip that covers the whole 16-bit plane cuts nothing that can be written, so it is treated
  // as no clip.
  bool none = cairo_region_contains_rectangle(want, &plane) == CAIRO_REGION_OVERLAP_IN;
  if (none ? !fClip : (fClip && cairo_region_equal(fClip, want))) return;
  if (fClip) cairo_region_destroy(fClip);
  // Keeps its own copy, freed on the next change or by the destructor, because the context's clip
  // may have changed by the next comparison.
  fClip = none ? nullptr : cairo_region_copy(want);
  // With no clip the whole plane is selected, which undoes a clip written earlier. Otherwise the
  // clip is cut to the plane, so its edges fit the record.
  cairo_region_t* clamped = cairo_region_create_rectangle(&plane);
  if (fClip) cairo_region_intersect(clamped, fClip);
  int slot = WriteRegion(clamped);
  cairo_region_destroy(clamped);
  Word(META_SELECTCLIPREGION, slot);
  // Selecting a clip region copies it, so the object can go at once and its slot is free for the
  // next one.
  Delete(slot);
}

// Writes records itself, so it must run before the drawing's own Meta is opened. After it, fPen,
// fBrush and fFont name the selected slots for the kinds asked for; the other kinds may lag behind
// the context until a drawing needs them.
void WmfConverter::Sync(HDC dc, unsigned needs) {
  SyncClip(dc);
  const DCState& s = dc->s;
  if (s.rop2 != fRop2) Word(META_SETROP2, fRop2 = s.rop2);
  if (s.bkMode != fBkMode) Word(META_SETBKMODE, fBkMode = s.bkMode);
  if (s.bkColor != fBkColor) Color(META_SETBKCOLOR, fBkColor = s.bkColor);
  if (s.polyFillMode != fFill) Word(META_SETPOLYFILLMODE, fFill = s.polyFillMode);
  if (s.stretchMode != fStretch) Word(META_SETSTRETCHBLTMODE, fStretch = s.stretchMode);
  // Left alone when neither text nor a brush is involved, so a run of lines does not write text
  // colours.
  if ((needs & (kText | kBrush)) && s.textColor != fTextColor) Color(META_SETTEXTCOLOR, fTextColor = s.textColor);
  if (needs & kText) {
    uint32_t align = s.textAlign & ~TA_UPDATECP;  // the reference point is always written
    if (align != fAlign) Word(META_SETTEXTALIGN, int32_t(fAlign = align));
  }
  // The new object is already created when this runs, as the slot is an argument, so it cannot
  // share a slot with the old one. It is selected before the old one is deleted, because a
  // selected object must not be deleted. If pens are the only objects, they alternate between
  // slots 0 and 1.
  auto replace = [this](Written* w, uint32_t serial, int32_t a, int32_t b, int32_t c, int slot) {
    SelectSlot(slot);
    Delete(w->slot);
    *w = Written{slot, serial, a, b, c};
  };
  if ((needs & kPen) && s.pen) {
    // The width is part of the key: a geometric pen of width 2 is written again when the scale
    // goes from 1 to 3, as it is then 6 pixels wide.
    int32_t width = DevicePenWidth(dc, s.pen);
    if (!fPen.Same(s.pen->serial, width, 0, 0)) replace(&fPen, s.pen->serial, width, 0, 0, WritePen(dc, s.pen));
  }
  if ((needs & kBrush) && s.brush) {
    bool mono = s.brush->style == BS_PATTERN && s.brush->patternMono;
    // Other brushes do not depend on these colours, so 0 keeps them from being written again at a
    // colour change.
    int32_t fore = mono ? int32_t(s.textColor) : 0, back = mono ? int32_t(s.bkColor) : 0;
    if (!fBrush.Same(s.brush->serial, fore, back, 0))
      replace(&fBrush, s.brush->serial, fore, back, 0, WriteBrush(dc, s.brush));
  }
  if ((needs & kFont) && s.font) {
    // The same calculation as in WriteFont; if the two differed, a change of size could go
    // unnoticed.
    int32_t h = int32_t(std::lround(s.font->logFont.lfHeight * std::fabs(GdiScaleY(dc))));
    int32_t w = int32_t(std::lround(s.font->logFont.lfWidth * std::fabs(GdiScaleX(dc))));
    if (!fFont.Same(s.font->serial, h, w, 0)) replace(&fFont, s.font->serial, h, w, 0, WriteFont(dc, s.font));
  }
}

RECT DeviceRect(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b) { return GdiMapRect(dc, RECT{l, t, r, b}); }

// Written last to first, as in Point. The optional rectangle in Text is a stored rectangle, not
// arguments, and goes left to right.
void PutBox(HostBytesOut& out, const RECT& d) {
  out.I16(Clamp(d.bottom));
  out.I16(Clamp(d.right));
  out.I16(Clamp(d.top));
  out.I16(Clamp(d.left));
}

void WmfConverter::Rect(HDC dc, uint16_t function, const int32_t* a, int corners) {
  Sync(dc, kPen | kBrush);
  RECT d = DeviceRect(dc, a[0], a[1], a[2], a[3]);
  Meta m(fOut, function, &fLargest);
  if (corners) {
    // The corner ellipse goes height first. Its size is made positive because a mapping may flip
    // an axis.
    fOut.I16(Clamp(std::lround(std::fabs(a[5] * GdiScaleY(dc)))));
    fOut.I16(Clamp(std::lround(std::fabs(a[4] * GdiScaleX(dc)))));
  }
  PutBox(fOut, d);
}

std::vector<POINT> Mapped(HDC dc, const std::vector<POINT>& logical) {
  std::vector<POINT> device(logical.size());
  for (size_t i = 0; i < logical.size(); ++i) GdiMapPoint(dc, logical[i].x, logical[i].y, &device[i].x, &device[i].y);
  return device;
}

// Takes 8 bytes for a point, x then y. The block must hold count points: callers pass size / 8 or
// check the length first.
std::vector<POINT> PointsOf(const uint8_t* block, size_t count) {
  HostBytesIn in(block, count * 8);
  std::vector<POINT> points(count);
  for (size_t i = 0; i < count; ++i) points[i] = POINT{in.I32(i * 8), in.I32(i * 8 + 4)};
  return points;
}

void WmfConverter::Points(HDC dc, uint16_t function, const std::vector<POINT>& logical) {
  // Nothing is written for a single point or for more than 8000, a limit that keeps the count well
  // inside its 16-bit field.
  if (logical.size() < 2 || logical.size() > 8000) return;
  Sync(dc, function == META_POLYGON ? kPen | kBrush : kPen);
  Meta m(fOut, function, &fLargest);
  fOut.I16(int16_t(logical.size()));
  // Points in an array go x first, unlike the arguments in Point.
  for (const POINT& p : Mapped(dc, logical)) {
    fOut.I16(Clamp(p.x));
    fOut.I16(Clamp(p.y));
  }
}

// Figures in device points, filled as one shape; with nullPen, without their outline.
void WmfConverter::Polygons(HDC dc, const std::vector<std::vector<POINT>>& figures, bool nullPen) {
  size_t total = 0;
  for (const auto& f : figures) total += f.size();
  if (figures.empty() || total > 8000) return;
  // The pen is brought up to date even when it will not draw, so that fPen.slot is the right one
  // to go back to below.
  Sync(dc, kPen | kBrush);
  int nullSlot = -1;
  if (nullPen) {
    // A null pen takes the place of the selected one for this shape, since the record would
    // otherwise outline it with that pen.
    nullSlot = NewSlot();
    {
      Meta m(fOut, META_CREATEPENINDIRECT, &fLargest);
      fOut.U16(PS_NULL);
      fOut.I16(0);
      fOut.I16(0);
      fOut.U32(0);
    }
    SelectSlot(nullSlot);
  }
  {
    Meta m(fOut, META_POLYPOLYGON, &fLargest);
    fOut.U16(uint16_t(figures.size()));
    // All the counts come first, then the points of all figures in the same order.
    for (const auto& f : figures) fOut.U16(uint16_t(f.size()));
    for (const auto& f : figures)
      for (const POINT& p : f) {
        fOut.I16(Clamp(p.x));
        fOut.I16(Clamp(p.y));
      }
  }
  if (nullPen) {
    // Without this the player would be left with the null pen while fPen still says its own pen is
    // selected, and later lines would vanish.
    SelectSlot(fPen.slot);
    Delete(nullSlot);
  }
}

void WmfConverter::Line(HDC dc, const int32_t* a) {
  Sync(dc, kPen);
  POINT from, to;
  GdiMapPoint(dc, a[2], a[3], &from.x, &from.y);
  GdiMapPoint(dc, a[0], a[1], &to.x, &to.y);
  // Joined lines need one move: three lines that each start where the last one ended give one
  // META_MOVETO and three META_LINETO.
  if (from.x != fPosition.x || from.y != fPosition.y) Point(META_MOVETO, from);
  Point(META_LINETO, to);
  fPosition = to;
}

// A null brush means the one selected in the context. Another brush is written just for this call.
// Empty or reversed rectangles draw nothing, which the frame strips in Record depend on.
void WmfConverter::BrushBlit(HDC dc, HBRUSH brush, const RECT& d, uint32_t rop) {
  if (d.right <= d.left || d.bottom <= d.top) return;
  Sync(dc, kBrush);
  int temporary = -1;
  if (brush && brush != dc->s.brush) {
    temporary = WriteBrush(dc, brush);
    SelectSlot(temporary);
  }
  {
    Meta m(fOut, META_PATBLT, &fLargest);
    fOut.U32(rop);
    fOut.I16(Clamp(d.bottom - d.top));
    fOut.I16(Clamp(d.right - d.left));
    fOut.I16(Clamp(d.top));
    fOut.I16(Clamp(d.left));
  }
  if (temporary >= 0) {
    // Puts back the brush that fBrush describes before the temporary is deleted, so the next Sync
    // compares with what is really selected.
    SelectSlot(fBrush.slot);
    Delete(temporary);
  }
}

void WmfConverter::Region(HDC dc, HostRecordType type, GdiObject* object, const int32_t* a, const uint8_t* block,
                          size_t size) {
  // The block is region data in logical units. If it does not form a region, nothing is written,
  // not even state.
  HRGN rgn = ExtCreateRegion(nullptr, uint32_t(size), block);
  if (!rgn) return;
  cairo_region_t* device = GdiMapRegion(dc, rgn->region);
  DeleteObject(rgn);
  auto* brush = static_cast<HBRUSH>(object);
  Sync(dc, kBrush);
  int temporary = -1;
  // The brush needs no selecting, because the fill and frame records name it by slot. It is
  // written before the region, and the slots are taken in that order.
  if (brush && brush != dc->s.brush) temporary = WriteBrush(dc, brush);
  int brushSlot = temporary >= 0 ? temporary : fBrush.slot;
  int slot = WriteRegion(device);
  cairo_region_destroy(device);
  {
    uint16_t function = type == kRecFillRgn    ? META_FILLREGION
                        : type == kRecFrameRgn ? META_FRAMEREGION
                        : type == kRecPaintRgn ? META_PAINTREGION
                                               : META_INVERTREGION;
    Meta m(fOut, function, &fLargest);
    fOut.U16(uint16_t(slot));
    // Paint and invert name the region alone; paint uses the brush that Sync has selected.
    if (type == kRecFillRgn || type == kRecFrameRgn) fOut.U16(uint16_t(brushSlot));
    if (type == kRecFrameRgn) {
      fOut.I16(Clamp(std::lround(std::fabs(a[1] * GdiScaleY(dc)))));
      fOut.I16(Clamp(std::lround(std::fabs(a[0] * GdiScaleX(dc)))));
    }
  }
  // Reached after the record's block has closed, so the delete records follow the drawing that
  // uses the objects. For temporary, -1 is skipped.
  Delete(slot);
  Delete(temporary);
}

// In a, 0 and 1 are the reference point, 2 the options, 3 whether there is a rectangle, 4 to 7 its
// edges and 8 the count. The block holds count UTF-16 units followed by count 32-bit advances, so
// 6 bytes for a unit.
void WmfConverter::Text(HDC dc, const int32_t* a, const uint8_t* block, size_t size) {
  int32_t count = a[8];
  if (count <= 0 || uint64_t(count) * 6 > size || count > 8000) return;
  Sync(dc, kFont | kText);
  HostBytesIn in(block, size);
  // One byte per character; a surrogate pair becomes one '?' with both advances.
  std::vector<uint8_t> chars;
  std::vector<int32_t> logical;
  for (int32_t i = 0; i < count; ++i) {
    char16_t u = char16_t(in.U16(size_t(i) * 2));
    int32_t advance = in.I32(size_t(count) * 2 + size_t(i) * 4);
    bool high = u >= 0xD800 && u < 0xDC00;
    // Advances of 7 and 0 for a pair give one '?' of 7. From here on there may be fewer characters
    // than count, so the record takes its length from chars.
    if (high && i + 1 < count) {
      advance += in.I32(size_t(count) * 2 + size_t(i + 1) * 4);
      ++i;
    }
    chars.push_back(high ? uint8_t('?') : AnsiOf(u));
    logical.push_back(advance);
  }
  double sx = std::fabs(GdiScaleX(dc));
  POINT at;
  GdiMapPoint(dc, a[0], a[1], &at.x, &at.y);
  uint32_t options = uint32_t(a[2]) & (ETO_OPAQUE | ETO_CLIPPED);
  // The record has room for a rectangle just when one of these two flags is set, so flags and
  // rectangle are written together or not at all.
  bool withRect = a[3] && options;
  Meta m(fOut, META_EXTTEXTOUT, &fLargest);
  fOut.I16(Clamp(at.y));
  fOut.I16(Clamp(at.x));
  fOut.I16(int16_t(chars.size()));
  fOut.U16(uint16_t(withRect ? options : 0));
  if (withRect) {
    RECT d = DeviceRect(dc, a[4], a[5], a[6], a[7]);
    fOut.I16(Clamp(d.left));
    fOut.I16(Clamp(d.top));
    fOut.I16(Clamp(d.right));
    fOut.I16(Clamp(d.bottom));
  }
  fOut.Bytes(chars.data(), chars.size());
  // An odd number of characters would put the advances off a word boundary.
  fOut.PadTo(2);
  // Advances in device pixels, rounded along the run so that they do not drift.
  int64_t sum = 0, placed = 0;
  for (int32_t advance : logical) {
    sum += advance;
    // Rounds the running total and writes the difference: advances 5, 5, 5 at scale 0.5 have edges
    // 3, 5, 8 and give 3, 2, 3. Rounded one by one they would give 3, 3, 3 and end a pixel too
    // far.
    int64_t edge = std::llround(double(sum) * sx);
    fOut.I16(Clamp(edge - placed));
    placed = edge;
  }
}

void WmfConverter::Pixels(HDC dc, const int32_t* a, const uint8_t* block, size_t size) {
  int32_t pw = a[4], ph = a[5];
  // The product is taken in 64 bits so that large sizes cannot wrap and pass the check.
  if (pw <= 0 || ph <= 0 || uint64_t(pw) * uint64_t(ph) * 4 > size) return;
  // The raster operation in a[6] may combine the pixels with the brush, so the brush must be
  // current.
  Sync(dc, kBrush);
  std::vector<uint32_t> pixels(size_t(pw) * ph);
  HostBytesIn in(block, size);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = in.U32(i * 4);
  // a[2] and a[3] are a size, so the far corner is found in logical units before mapping.
  RECT d = DeviceRect(dc, a[0], a[1], a[0] + a[2], a[1] + a[3]);
  Meta m(fOut, META_STRETCHDIB, &fLargest);
  fOut.U32(uint32_t(a[6]));
  fOut.U16(DIB_RGB_COLORS);
  // Source height and width, source origin 0, 0, then the target's height, width, top and left:
  // the whole image is stretched onto the target.
  fOut.I16(Clamp(ph));
  fOut.I16(Clamp(pw));
  fOut.I16(0);
  fOut.I16(0);
  fOut.I16(Clamp(d.bottom - d.top));
  fOut.I16(Clamp(d.right - d.left));
  fOut.I16(Clamp(d.top));
  fOut.I16(Clamp(d.left));
  PutDibHeader(fOut, pw, ph, 24, 0);
  PutPixels24(fOut, pixels.data(), pw, ph);
}

// Between BeginPath and EndPath the lines are kept as the path's figures, in device points.
void WmfConverter::PathPoints(HDC dc, HostRecordType type, const int32_t* a, size_t n, const uint8_t* block,
                              size_t size) {
  // Opens a figure. Its points are mapped when they arrive, so changing the mapping later in the
  // path does not move them.
  auto start = [this](std::vector<POINT> points, bool closed) {
    fFigures.push_back(std::move(points));
    fClosed.push_back(closed);
  };
  switch (type) {
    case kRecMoveTo:
      if (n >= 2) start(Mapped(dc, {POINT{a[0], a[1]}}), false);
      break;
    case kRecLineTo:
      if (n < 4) break;
      // A path may begin with a line and no move before it; the line's own start, in a[2] and
      // a[3], then opens the figure.
      if (fFigures.empty()) start(Mapped(dc, {POINT{a[2], a[3]}}), false);
      fFigures.back().push_back(Mapped(dc, {POINT{a[0], a[1]}})[0]);
      break;
    case kRecPolyline:
    case kRecPolygon:
      start(Mapped(dc, PointsOf(block, size / 8)), type == kRecPolygon);
      break;
    default: break;
  }
}

// The meaning of a and block depends on the type. Cases that read a check n first, and a record
// that is too short is dropped.
void WmfConverter::Record(HDC dc, HostRecordType type, const int32_t* a, size_t n, GdiObject* object,
                          const uint8_t* block, size_t blockSize) {
  if (fInPath && (type == kRecMoveTo || type == kRecLineTo || type == kRecPolyline || type == kRecPolygon)) {
    PathPoints(dc, type, a, n, block, blockSize);
    return;
  }
  switch (type) {
    case kRecRectangle: if (n >= 4) Rect(dc, META_RECTANGLE, a, 0); break;
    case kRecEllipse: if (n >= 4) Rect(dc, META_ELLIPSE, a, 0); break;
    case kRecRoundRect: if (n >= 6) Rect(dc, META_ROUNDRECT, a, 1); break;
    case kRecPolygon: Points(dc, META_POLYGON, PointsOf(block, blockSize / 8)); break;
    case kRecPolyline: Points(dc, META_POLYLINE, PointsOf(block, blockSize / 8)); break;
    case kRecPolyPolygon: {
      if (n < 1 || a[0] <= 0) break;
      HostBytesIn in(block, blockSize);
      std::vector<std::vector<POINT>> figures;
      // The counts come first, 4 bytes each, then the points. For two figures of 3 and 4 points,
      // the points start at 8 and the second figure at 8 + 3 * 8 = 32.
      size_t at = size_t(a[0]) * 4;
      for (int32_t i = 0; i < a[0]; ++i) {
        uint32_t count = in.U32(size_t(i) * 4);
        // One figure that runs past the block drops the whole record before anything is written.
        if (in.Failed() || !in.Has(at, size_t(count) * 8)) return;
        figures.push_back(Mapped(dc, PointsOf(block + at, count)));
        at += size_t(count) * 8;
      }
      Polygons(dc, figures, false);
      break;
    }
    case kRecLineTo: if (n >= 4) Line(dc, a); break;
    case kRecFillRect:
      if (n >= 4) BrushBlit(dc, static_cast<HBRUSH>(object), DeviceRect(dc, a[0], a[1], a[2], a[3]), PATCOPY);
      break;
    case kRecFrameRect:
      if (n >= 4) {
        // The frame is built from four strips in device pixels, so it is one pixel thick at any
        // scale. For rows 10 to 20 the strips are row 10, row 19 and the sides from 11 to 19. The
        // max calls are for thin frames: with rows 10 to 11 the lower strip runs from 11 to 11 and
        // is skipped, so no pixel is drawn twice.
        RECT d = DeviceRect(dc, a[0], a[1], a[2], a[3]);
        auto* brush = static_cast<HBRUSH>(object);
        BrushBlit(dc, brush, RECT{d.left, d.top, d.right, d.top + 1}, PATCOPY);
        BrushBlit(dc, brush, RECT{d.left, std::max(d.top + 1, d.bottom - 1), d.right, d.bottom}, PATCOPY);
        BrushBlit(dc, brush, RECT{d.left, d.top + 1, d.left + 1, d.bottom - 1}, PATCOPY);
        BrushBlit(dc, brush, RECT{std::max(d.left + 1, d.right - 1), d.top + 1, d.right, d.bottom - 1}, PATCOPY);
      }
      break;
    case kRecInvertRect: if (n >= 4) BrushBlit(dc, nullptr, DeviceRect(dc, a[0], a[1], a[2], a[3]), DSTINVERT); break;
    case kRecPatBlt:
      if (n >= 5) BrushBlit(dc, nullptr, DeviceRect(dc, a[0], a[1], a[0] + a[2], a[1] + a[3]), uint32_t(a[4]));
      break;
    case kRecFillRgn:
    case kRecPaintRgn:
    case kRecInvertRgn: Region(dc, type, object, a, block, blockSize); break;
    case kRecFrameRgn: if (n >= 2) Region(dc, type, object, a, block, blockSize); break;
    case kRecSetPixel:
      if (n >= 3) {
        // A pixel carries its own colour, so just the clip and the modes are brought up to date.
        Sync(dc, 0);
        POINT p;
        GdiMapPoint(dc, a[0], a[1], &p.x, &p.y);
        Meta m(fOut, META_SETPIXEL, &fLargest);
        fOut.U32(uint32_t(a[2]) & 0x00FFFFFF);
        fOut.I16(Clamp(p.y));
        fOut.I16(Clamp(p.x));
      }
      break;
    case kRecFloodFill:
      if (n >= 4) {
        Sync(dc, kBrush);
        POINT p;
        GdiMapPoint(dc, a[0], a[1], &p.x, &p.y);
        Meta m(fOut, META_EXTFLOODFILL, &fLargest);
        fOut.U16(uint16_t(a[3]));
        fOut.U32(uint32_t(a[2]) & 0x00FFFFFF);
        fOut.I16(Clamp(p.y));
        fOut.I16(Clamp(p.x));
      }
      break;
    case kRecStretchPixels: if (n >= 7) Pixels(dc, a, block, blockSize); break;
    case kRecExtTextOut: if (n >= 9) Text(dc, a, block, blockSize); break;
    case kRecBeginPath:
      fInPath = true;
      fFigures.clear();
      fClosed.clear();
      break;
    // Stops the collecting but keeps the figures, which wait for a stroke or fill; either one uses
    // them up.
    case kRecEndPath: fInPath = false; break;
    case kRecStrokePath:
      for (size_t i = 0; i < fFigures.size(); ++i) {
        std::vector<POINT> f = fFigures[i];
        // A polyline does not close itself, so the first point is repeated: a triangle is written
        // with 4 points.
        if (fClosed[i] && !f.empty()) f.push_back(f.front());
        if (f.size() < 2) continue;
        Sync(dc, kPen);
        Meta m(fOut, META_POLYLINE, &fLargest);
        fOut.I16(int16_t(f.size()));
        for (const POINT& p : f) {
          fOut.I16(Clamp(p.x));
          fOut.I16(Clamp(p.y));
        }
      }
      fFigures.clear();
      fClosed.clear();
      break;
    case kRecFillPath:
      Polygons(dc, fFigures, true);
      fFigures.clear();
      fClosed.clear();
      break;
    default: break;  // state: written when a drawing needs it
  }
}

std::vector<uint8_t> WmfConverter::Close() {
  {
    // The block ends the record before the header is built, so its size is patched and it counts
    // in the totals below.
    Meta end(fOut, META_EOF, &fLargest);
  }
  HostBytesOut out;
  out.U16(kWmfMemory);
  out.U16(kWmfHeaderWords);
  out.U16(kWmfVersion);
  // 18 bytes of header plus the records, in words.
  out.U32(uint32_t((18 + fOut.Size()) / 2));
  out.U16(uint16_t(std::min<size_t>(fSlots.size(), 0xFFFF)));
  out.U32(fLargest);
  out.U16(0);
  out.Bytes(fOut.Vector().data(), fOut.Size());
  return std::move(out.Vector());
}

}  // namespace

// The context owns the converter. Resolution and size are taken from a live reference; without one
// the values set by GdiNewDC stay. The caller ends it with HostCloseWmfConverter.
HDC HostCreateWmfConverter(HDC reference, const RECT& area) {
  HDC dc = GdiNewDC(DCKind::kMetafile, nullptr, 0, 0);
  if (reference && GdiIsLiveDC(reference)) {
    dc->logPixelsX = reference->logPixelsX;
    dc->logPixelsY = reference->logPixelsY;
    dc->horzRes = reference->horzRes;
    dc->vertRes = reference->vertRes;
  }
  dc->recorder = std::make_unique<WmfConverter>(area);
  return dc;
}

std::vector<uint8_t> HostCloseWmfConverter(HDC dc) {
  if (!GdiIsLiveDC(dc) || !dc->recorder || dc->recorder->KeepsMetafiles()) return {};
  // The converter is taken out first so that it outlives the context, which is gone after the next
  // line. When the check above returns an empty result, the context is left as it was.
  std::unique_ptr<HostMetafileRecorder> owned = std::move(dc->recorder);
  GdiDeleteDC(dc);
  return static_cast<WmfConverter*>(owned.get())->Close();
}

uint32_t GetWinMetaFileBits(HENHMETAFILE metafile, uint32_t size, uint8_t* data, int mapMode, HDC reference) {
  if (!HostIsLiveMetafile(metafile) || mapMode != MM_ANISOTROPIC) return 0;
  if (reference && !GdiIsLiveDC(reference)) return 0;
  // The same rectangle is the converter's window and the target of the playback, so the picture
  // fills the window exactly.
  RECT frame = metafile->frameDevice;
  HDC converter = HostCreateWmfConverter(reference, frame);
  PlayEnhMetaFile(converter, metafile, &frame);
  std::vector<uint8_t> bits = HostCloseWmfConverter(converter);
  // Without a buffer the result is the size needed. The conversion has run in full by then, and it
  // runs again in the call that fetches the bytes.
  if (!data) return uint32_t(bits.size());
  // A buffer that is too small gets nothing, not a cut-off metafile.
  if (size < bits.size()) return 0;
  std::memcpy(data, bits.data(), bits.size());
  return uint32_t(bits.size());
}
