// Recording: a metafile context writes an enhanced metafile's records for what is drawn on it, in
// the logical coordinates the caller gave, and closing it puts the header in front. Objects are
// created in the recording when first used, under the lowest handle numbers from 1; stock objects
// are named by their stock number. A metafile played into the recording is kept whole in a public
// comment, which players draw into its rectangle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostMetafile.h"
#include "platform/host/HostMetafileBytes.h"
#include "platform/host/HostMetafileFormats.h"
#include "platform/host/HostMetafileInternal.h"
#include "platform/host/HostText.h"

namespace {

// Bytes that PutBitmapHeader writes: nine 4-byte fields and two 2-byte ones, 36 + 4. The offsets
// in Pixels rest on this sum, so the two change together.
constexpr uint32_t kBitmapHeaderSize = 40;
constexpr size_t kMostHandles = 512;  // objects a recording keeps made at once

// One record being written: its type and a size patched when it ends.
class Emr {
 public:
  Emr(HostBytesOut& out, uint32_t type) : fOut(out), fStart(out.Size()) {
    out.U32(type);
    out.U32(0);
  }
  // Ending the scope ends the record. Padding comes before the patch so the stored size includes
  // it: a record holding 10 bytes is stored as 12. Because every record ends on a multiple of
  // four, the next one starts on one. A record must go out of scope before another is opened on
  // the same output.
  ~Emr() {
    fOut.PadTo(4);
    fOut.PatchU32(fStart + 4, uint32_t(fOut.Size() - fStart));
  }
  // A copy would pad and patch the same record a second time when it was destroyed.
  Emr(const Emr&) = delete;
  Emr& operator=(const Emr&) = delete;
  uint32_t Offset() const { return uint32_t(fOut.Size() - fStart); }  // from the record's start
  // The field is a byte offset from the record's start, so the first field after type and size is
  // 8.
  void Patch(uint32_t field, uint32_t value) { fOut.PatchU32(fStart + field, value); }

 private:
  HostBytesOut& fOut;
  size_t fStart;
};

void PutRect(HostBytesOut& out, const RECT& r) {
  out.I32(r.left);
  out.I32(r.top);
  out.I32(r.right);
  out.I32(r.bottom);
}

// The colours argument is the number of colour table entries the caller writes straight after the
// header; 0 means the pixels follow at once.
void PutBitmapHeader(HostBytesOut& out, int width, int height, int bitsPixel, uint32_t colors) {
  out.U32(kBitmapHeaderSize);
  out.I32(width);
  out.I32(height);  // positive: rows bottom-up
  out.U16(1);
  out.U16(uint16_t(bitsPixel));
  out.U32(BI_RGB);
  // Rows are rounded up to whole 32-bit words. A one-bit bitmap 10 wide and 3 high has (10 + 31) /
  // 32 = 1 word a row, so 12 bytes in all.
  out.U32(uint32_t(((width * bitsPixel + 31) / 32) * 4 * height));
  out.I32(0);
  out.I32(0);
  out.U32(colors);
  out.U32(0);
}

// 0xAARRGGBB rows, top first, as a bottom-up 32-bit DIB's pixels.
void PutPixels32(HostBytesOut& out, const uint32_t* pixels, int width, int height) {
  // The last row goes out first, and the mask clears the top byte, so 0xFF112233 is stored as
  // 0x00112233.
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) out.U32(pixels[size_t(y) * width + x] & 0x00FFFFFF);
}

// A one-bit pattern (black: a clear bit, drawn in the text colour) as bottom-up DIB rows.
void PutPixels1(HostBytesOut& out, const uint32_t* pixels, int width, int height) {
  // Must agree with the rounding in PutBitmapHeader: 33 pixels need two words, so 8 bytes a row.
  int stride = ((width + 31) / 32) * 4;
  for (int y = height - 1; y >= 0; --y) {
    // Taken before the zeros are appended, so it is the index of the row's first byte. The bits
    // are then set in place by index, with padding bits left clear.
    size_t rowStart = out.Size();
    out.Zeros(size_t(stride));
    // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with mask 0x80 >> 2 = 0x20.
    // Any colour but black sets its bit.
    for (int x = 0; x < width; ++x)
      if (pixels[size_t(y) * width + x] & 0x00FFFFFF) out.Vector()[rowStart + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
  }
}

// The DIB of a pattern brush inside a record whose offsets (bitmap info, its size, bits, their
// size) lie at the fields given.
void PutPatternDib(Emr& record, HostBytesOut& out, const GdiBrush& brush, uint32_t offsetsField) {
  // The caller has already written four zero fields at offsetsField, and the bitmap is appended at
  // the current end of the record. For an 8 by 8 mono brush from WriteBrush the info starts at 32
  // and takes 40 + 8 = 48 bytes, the bits start at 80 and take 8 rows of 4 bytes, so the fields
  // from 16 on become 32, 48, 80 and 32.
  int w = brush.patternWidth, h = brush.patternHeight;
  uint32_t bmi = record.Offset();
  // Two colour table entries, black for a clear bit and white for a set one, matching what
  // PutPixels1 writes.
  if (brush.patternMono) {
    PutBitmapHeader(out, w, h, 1, 2);
    out.U32(0x00000000);
    out.U32(0x00FFFFFF);
  } else {
    PutBitmapHeader(out, w, h, 32, 0);
  }
  uint32_t bits = record.Offset();
  if (brush.patternMono) PutPixels1(out, brush.pattern.data(), w, h);
  else PutPixels32(out, brush.pattern.data(), w, h);
  record.Patch(offsetsField, bmi);
  record.Patch(offsetsField + 4, bits - bmi);
  record.Patch(offsetsField + 8, bits);
  record.Patch(offsetsField + 12, record.Offset() - bits);
}

// Finds the stock number by comparing pointers in turn, so the lowest number wins if two name the
// same object. Index turns the -1 for no match into the white brush.
int32_t StockIndex(GdiObject* object) {
  for (int which = 0; which <= DEFAULT_GUI_FONT; ++which)
    if (GdiStock(which) == object) return which;
  return -1;
}

// With inclusive edges a right of -1 against a left of 0 means a width of zero, whereas 0, 0, 0, 0
// would cover one pixel.
RECT EmptyBounds() { return RECT{0, 0, -1, -1}; }

// Device bounds of logical points, inclusive, as the records carry them.
RECT DeviceBounds(HDC dc, const POINT* points, size_t count) {
  if (!count) return EmptyBounds();
  // Starts inside out so that the first mapped point sets all four edges. The empty case has
  // returned above, so these extremes never reach a record.
  RECT b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (size_t i = 0; i < count; ++i) {
    int32_t x, y;
    // Uses the mapping the context has at this moment. Minimum and maximum are taken after
    // mapping, so an axis that runs the other way still gives an ordered box.
    GdiMapPoint(dc, points[i].x, points[i].y, &x, &y);
    b.left = std::min(b.left, x);
    b.top = std::min(b.top, y);
    b.right = std::max(b.right, x);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

// Takes an exclusive right and bottom and returns inclusive ones: where logical units equal
// pixels, 10, 10, 20, 20 becomes 10, 10, 19, 19. The maximum keeps an empty box from turning
// inside out, so 10 to 10 stays 10 to 10.
RECT BoxBounds(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b) {
  POINT corners[2] = {{l, t}, {r, b}};
  RECT d = DeviceBounds(dc, corners, 2);
  return RECT{d.left, d.top, std::max(d.left, d.right - 1), std::max(d.top, d.bottom - 1)};
}

// Each point is eight bytes, x before y, and the block has to hold count of them.
std::vector<POINT> PointsOf(const uint8_t* block, size_t count) {
  std::vector<POINT> points(count);
  HostBytesIn in(block, count * 8);
  for (size_t i = 0; i < count; ++i) points[i] = POINT{in.I32(i * 8), in.I32(i * 8 + 4)};
  return points;
}

// Appends finished records to fOut as drawing calls arrive through Record and Select, and leaves
// the header to Close, since its sizes and counts are not known earlier. Every method that opens a
// record also adds one to fCount; a new one has to do the same or the header's record count will
// be wrong.
class EmfRecorder : public HostMetafileRecorder {
 public:
  // In hundredths of a millimetre, as the default set in CreateEnhMetaFileA shows.
  RECT frame{};
  // The reference device's size in pixels and in millimetres; together they give Close the scale
  // from frame to pixels.
  SIZE device{}, millimetres{};
  // Holds its own terminating zeros, as built by Description; empty when no description was given.
  std::u16string description;
  // Empty when the metafile is to live in memory alone.
  std::string fileName;

  void Record(HDC dc, HostRecordType type, const int32_t* a, size_t n, GdiObject* object, const uint8_t* block,
              size_t blockSize) override;
  void Select(HDC dc, GdiObject* object) override;
  // CloseEnhMetaFile takes a true answer to mean that the recorder is this class and casts on the
  // strength of it.
  bool KeepsMetafiles() const override { return true; }

  std::vector<uint8_t> Close();

 private:
  uint32_t Index(HDC dc, GdiObject* object);
  void Evict(HDC dc);
  void WritePen(uint32_t index, const GdiPen& pen);
  void WriteBrush(uint32_t index, const GdiBrush& brush);
  void WriteFont(uint32_t index, const GdiFont& font);
  void One(uint32_t type, int32_t value);
  void Two(uint32_t type, int32_t a, int32_t b);
  void Box(uint32_t type, const int32_t* a);
  void Poly(HDC dc, uint32_t type, const uint8_t* block, size_t count);
  void PolyPolygon(HDC dc, int32_t figures, const uint8_t* block, size_t blockSize);
  void BlitWithoutSource(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop);
  void Region(HDC dc, uint32_t type, uint32_t brush, const int32_t* stroke, const uint8_t* block, size_t blockSize);
  void Pixels(HDC dc, const int32_t* a, const uint8_t* block, size_t blockSize);
  void Text(HDC dc, const int32_t* a, const uint8_t* block, size_t blockSize);
  void Nested(const int32_t* a, const uint8_t* block, size_t blockSize);
  void BrushRect(HDC dc, const int32_t* a, GdiObject* brush, bool frameOnly);

  HostBytesOut fOut;
  uint32_t fCount = 0;
  // Keyed by serial rather than by address, since an address can be handed to a later object once
  // the first is freed.
  std::unordered_map<uint32_t, uint32_t> fHandles;  // object serial -> handle number
  // Never goes down, even when numbers are freed, so at the end it is the highest number used plus
  // one, which is the handle count the header wants with number 0 included.
  uint32_t fNextHandle = 1;                          // 0 is the metafile's own
  std::vector<uint32_t> fFree;                       // numbers of deleted objects
};

// The value is worked out before the record opens. That lets callers pass Index(...) as the
// argument: any create or delete records it writes come whole before this one instead of landing
// inside it.
void EmfRecorder::One(uint32_t type, int32_t value) {
  Emr r(fOut, type);
  fOut.I32(value);
  ++fCount;
}

void EmfRecorder::Two(uint32_t type, int32_t a, int32_t b) {
  Emr r(fOut, type);
  fOut.I32(a);
  fOut.I32(b);
  ++fCount;
}

void EmfRecorder::Box(uint32_t type, const int32_t* a) {
  Emr r(fOut, type);
  PutRect(fOut, RECT{a[0], a[1], a[2], a[3]});
  ++fCount;
}

// Returns the number that names the object in the recording, writing its create record first if it
// has none yet. Call it before opening a record, because it may write several of its own.
uint32_t EmfRecorder::Index(HDC dc, GdiObject* object) {
  if (!object) return kEmfStockObject | uint32_t(WHITE_BRUSH);
  if (object->stock) {
    int32_t which = StockIndex(object);
    return which < 0 ? kEmfStockObject | uint32_t(WHITE_BRUSH) : kEmfStockObject | uint32_t(which);
  }
  auto found = fHandles.find(object->serial);
  if (found != fHandles.end()) return found->second;
  // Done before a number is chosen, so the new object can take one just freed. Objects still held
  // are kept, so the map can grow past the limit when more than that are in use.
  if (fHandles.size() >= kMostHandles) Evict(dc);
  // A freed number goes before a fresh one: with 1 to 3 given out and 2 deleted, the next object
  // becomes 2 and not 4.
  uint32_t index = fFree.empty() ? fNextHandle++ : fFree.back();
  if (!fFree.empty()) fFree.pop_back();
  switch (object->kind) {
    case GdiKind::kPen: WritePen(index, *static_cast<GdiPen*>(object)); break;
    case GdiKind::kBrush: WriteBrush(index, *static_cast<GdiBrush*>(object)); break;
    case GdiKind::kFont: WriteFont(index, *static_cast<GdiFont*>(object)); break;
    default: break;
  }
  fHandles[object->serial] = index;
  return index;
}

// The objects the context does not hold (nor any state it saved) are deleted from the recording,
// their numbers used again; one used later is made again.
void EmfRecorder::Evict(HDC dc) {
  // Saved states count as well as the current one, because a restore record brings back their pen,
  // brush and font with no new select record. Deleting one of those would leave the restored state
  // naming a number that is gone or reused.
  std::unordered_set<uint32_t> held;
  auto hold = [&held](const DCState& state) {
    for (GdiObject* o : {static_cast<GdiObject*>(state.pen), static_cast<GdiObject*>(state.brush),
                         static_cast<GdiObject*>(state.font)})
      if (o) held.insert(o->serial);
  };
  hold(dc->s);
  for (const DCState& state : dc->saved) hold(state);
  for (auto it = fHandles.begin(); it != fHandles.end();) {
    if (held.count(it->first)) {
      ++it;
      continue;
    }
    One(EMR_DELETEOBJECT, int32_t(it->second));
    fFree.push_back(it->second);
    it = fHandles.erase(it);
  }
}

// Chooses between the simple pen record and the extended one. A fill brush, any bit outside the
// style mask (such as PS_GEOMETRIC or an end cap), a user dash list or PS_ALTERNATE needs the
// extended form; a solid pen of width 3 with none of these takes the simple one.
void EmfRecorder::WritePen(uint32_t index, const GdiPen& pen) {
  bool extended = pen.fill || (pen.style & ~PS_STYLE_MASK) || !pen.userStyle.empty() ||
                  (pen.style & PS_STYLE_MASK) == PS_ALTERNATE;
  ++fCount;
  if (!extended) {
    Emr r(fOut, EMR_CREATEPEN);
    fOut.U32(index);
    fOut.U32(pen.style);
    fOut.I32(pen.width);
    // The simple record stores the width as a point, and this is its unused y.
    fOut.I32(0);
    fOut.U32(pen.color);
    return;
  }
  Emr r(fOut, EMR_EXTCREATEPEN);
  fOut.U32(index);
  fOut.Zeros(16);  // bitmap offsets, patched below for a pattern
  fOut.U32(pen.style);
  fOut.U32(uint32_t(pen.width));
  // A pen without a fill brush is written as solid. Pattern fills are told apart by their bitmap:
  // one-bit ones are BS_PATTERN, coloured ones BS_DIBPATTERNPT.
  uint32_t brushStyle = BS_SOLID;
  if (pen.fill) brushStyle = pen.fill->style == BS_PATTERN ? (pen.fill->patternMono ? BS_PATTERN : BS_DIBPATTERNPT)
                                                           : pen.fill->style;
  fOut.U32(brushStyle);
  fOut.U32(pen.color);
  fOut.U32(pen.fill && pen.fill->style == BS_HATCHED ? uint32_t(pen.fill->hatch) : 0);
  fOut.U32(uint32_t(pen.userStyle.size()));
  for (uint32_t entry : pen.userStyle) fOut.U32(entry);
  // Has to come last, since the bitmap goes after the dash entries. The offsets start at 12,
  // behind type, size and index; the brush records have a usage field there as well, so theirs
  // start at 16.
  if (pen.fill && pen.fill->style == BS_PATTERN) PutPatternDib(r, fOut, *pen.fill, 12);
}

void EmfRecorder::WriteBrush(uint32_t index, const GdiBrush& brush) {
  ++fCount;
  if (brush.style != BS_PATTERN) {
    Emr r(fOut, EMR_CREATEBRUSHINDIRECT);
    fOut.U32(index);
    fOut.U32(brush.style);
    fOut.U32(brush.color);
    fOut.U32(brush.style == BS_HATCHED ? uint32_t(brush.hatch) : 0);
    return;
  }
  // The mono record lets a player draw the pattern in its current text and background colours,
  // while the other carries the colours themselves.
  Emr r(fOut, brush.patternMono ? EMR_CREATEMONOBRUSH : EMR_CREATEDIBPATTERNBRUSHPT);
  fOut.U32(index);
  fOut.U32(DIB_RGB_COLORS);
  fOut.Zeros(16);
  PutPatternDib(r, fOut, brush, 16);
}

void EmfRecorder::WriteFont(uint32_t index, const GdiFont& font) {
  const LOGFONTA& lf = font.logFont;
  ++fCount;
  Emr r(fOut, EMR_EXTCREATEFONTINDIRECTW);
  fOut.U32(index);
  fOut.I32(lf.lfHeight);
  fOut.I32(lf.lfWidth);
  fOut.I32(lf.lfEscapement);
  fOut.I32(lf.lfOrientation);
  fOut.I32(lf.lfWeight);
  for (uint8_t b : {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision, lf.lfClipPrecision,
                    lf.lfQuality, lf.lfPitchAndFamily})
    fOut.U8(b);
  // At most 31 characters are taken, so there is always a terminating zero in the 32 units
  // written. "Arial" gives 5 units and 27 zeros.
  size_t length = strnlen(lf.lfFaceName, LF_FACESIZE - 1);
  for (size_t i = 0; i < size_t(LF_FACESIZE); ++i)
    fOut.U16(i < length ? uint16_t(HostAnsiToUnicode(uint8_t(lf.lfFaceName[i]))) : 0);
}

// Bitmaps and regions leave no select record here; clip regions reach the recording through Record
// instead.
void EmfRecorder::Select(HDC dc, GdiObject* object) {
  if (object->kind != GdiKind::kPen && object->kind != GdiKind::kBrush && object->kind != GdiKind::kFont) return;
  One(EMR_SELECTOBJECT, int32_t(Index(dc, object)));
}

// The bounds are in device units while the points stay logical, so the same points are mapped for
// the one and copied for the other.
void EmfRecorder::Poly(HDC dc, uint32_t type, const uint8_t* block, size_t count) {
  std::vector<POINT> points = PointsOf(block, count);
  Emr r(fOut, type);
  PutRect(fOut, DeviceBounds(dc, points.data(), points.size()));
  fOut.U32(uint32_t(count));
  for (const POINT& p : points) {
    fOut.I32(p.x);
    fOut.I32(p.y);
  }
  ++fCount;
}

// The block holds one 32-bit point count per figure, then the points of all figures in a row. With
// 2 figures of 3 and 4 points, total is 7 and the points begin at byte 8.
void EmfRecorder::PolyPolygon(HDC dc, int32_t figures, const uint8_t* block, size_t blockSize) {
  HostBytesIn in(block, blockSize);
  size_t total = 0;
  for (int32_t i = 0; i < figures; ++i) total += in.U32(size_t(i) * 4);
  std::vector<POINT> points = PointsOf(block + size_t(figures) * 4, total);
  Emr r(fOut, EMR_POLYPOLYGON);
  PutRect(fOut, DeviceBounds(dc, points.data(), points.size()));
  fOut.U32(uint32_t(figures));
  fOut.U32(uint32_t(total));
  fOut.Bytes(block, size_t(figures) * 4);
  for (const POINT& p : points) {
    fOut.I32(p.x);
    fOut.I32(p.y);
  }
  ++fCount;
}

// For raster operations that use just the brush and the destination. PATCOPY paints with whatever
// brush the recording has selected, so BrushRect selects it beforehand.
void EmfRecorder::BlitWithoutSource(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
  Emr r(fOut, EMR_BITBLT);
  PutRect(fOut, BoxBounds(dc, x, y, x + w, y + h));
  fOut.I32(x);
  fOut.I32(y);
  fOut.I32(w);
  fOut.I32(h);
  fOut.U32(rop);
  fOut.I32(0);
  fOut.I32(0);
  // The source transform, the identity, as six floats.
  for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) {
    uint32_t bits;
    // Copies the float's bit pattern, so 1.0f is written as 0x3F800000 and not converted to the
    // integer 1.
    std::memcpy(&bits, &f, 4);
    fOut.U32(bits);
  }
  fOut.Zeros(24);  // source background colour, usage, bitmap offsets and sizes: no source
  ++fCount;
}

// A rectangle filled or framed with a brush, as user code does it: the brush selected for
// pattern blocks, and the current brush selected back.
void EmfRecorder::BrushRect(HDC dc, const int32_t* a, GdiObject* brush, bool frameOnly) {
  // Corners may come in either order. Once sorted, a rectangle with no width or height writes
  // nothing, not even the select.
  int32_t l = std::min(a[0], a[2]), t = std::min(a[1], a[3]);
  int32_t r = std::max(a[0], a[2]), b = std::max(a[1], a[3]);
  if (r <= l || b <= t) return;
  One(EMR_SELECTOBJECT, int32_t(Index(dc, brush)));
  if (!frameOnly) {
    BlitWithoutSource(dc, l, t, r - l, b - t, PATCOPY);
  } else {
    // The frame is one logical unit thick and its strips never overlap. A 10 by 5 box at the
    // origin gives a top of 10 by 1 at y 0, a bottom at y 4, and sides 3 high from y 1 at x 0 and
    // x 9. The tests drop strips a thin box has no room for: height 1 gets the top alone, height 2
    // no sides.
    BlitWithoutSource(dc, l, t, r - l, 1, PATCOPY);
    if (b - t > 1) BlitWithoutSource(dc, l, b - 1, r - l, 1, PATCOPY);
    if (b - t > 2) {
      BlitWithoutSource(dc, l, t + 1, 1, b - t - 2, PATCOPY);
      if (r - l > 1) BlitWithoutSource(dc, r - 1, t + 1, 1, b - t - 2, PATCOPY);
    }
  }
  // Puts the recording back in step with the context, whose own brush never changed; otherwise
  // later shapes would be filled with the brush used here.
  One(EMR_SELECTOBJECT, int32_t(Index(dc, dc->s.brush)));
}

void EmfRecorder::Region(HDC dc, uint32_t type, uint32_t brush, const int32_t* stroke, const uint8_t* block,
                         size_t blockSize) {
  HostBytesIn in(block, blockSize);
  // The block is region data, whose header has four 32-bit fields and then the bounding box, hence
  // offset 16. A box with no width is recorded with empty bounds.
  RECT box{in.I32(16), in.I32(20), in.I32(24), in.I32(28)};
  Emr r(fOut, type);
  PutRect(fOut, box.right > box.left ? BoxBounds(dc, box.left, box.top, box.right, box.bottom) : EmptyBounds());
  fOut.U32(uint32_t(blockSize));
  // Paint and invert records have no brush field, so the 0 passed for them is not written.
  if (type == EMR_FILLRGN || type == EMR_FRAMERGN) fOut.U32(brush);
  if (stroke) {
    fOut.I32(stroke[0]);
    fOut.I32(stroke[1]);
  }
  fOut.Bytes(block, blockSize);
  ++fCount;
}

// The values are the destination x, y, width and height, then the source width and height, then
// the raster operation. The block is 32-bit pixels, top row first.
void EmfRecorder::Pixels(HDC dc, const int32_t* a, const uint8_t* block, size_t blockSize) {
  int32_t pw = a[4], ph = a[5];
  // Multiplied in 64 bits, since 70000 by 70000 pixels would already overflow 32. Returning here,
  // before the record opens, leaves both the output and the count untouched.
  if (pw <= 0 || ph <= 0 || uint64_t(pw) * uint64_t(ph) * 4 > blockSize) return;
  std::vector<uint32_t> pixels(size_t(pw) * ph);
  HostBytesIn in(block, blockSize);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = in.U32(i * 4);
  Emr r(fOut, EMR_STRETCHDIBITS);
  PutRect(fOut, BoxBounds(dc, a[0], a[1], a[0] + a[2], a[1] + a[3]));
  fOut.I32(a[0]);
  fOut.I32(a[1]);
  fOut.I32(0);
  fOut.I32(0);
  fOut.I32(pw);
  fOut.I32(ph);
  // The fixed part is 80 bytes: type and size 8, bounds 16, six position and size fields 24, four
  // offsets 16, usage and operation 8, destination size 8. With no colour table, the pixels start
  // right after the header at 120.
  uint32_t bmi = 80, bits = bmi + kBitmapHeaderSize;
  fOut.U32(bmi);
  fOut.U32(kBitmapHeaderSize);
  fOut.U32(bits);
  fOut.U32(uint32_t(pixels.size() * 4));
  fOut.U32(DIB_RGB_COLORS);
  fOut.U32(uint32_t(a[6]));
  fOut.I32(a[2]);
  fOut.I32(a[3]);
  PutBitmapHeader(fOut, pw, ph, 32, 0);
  PutPixels32(fOut, pixels.data(), pw, ph);
  ++fCount;
}

// The values are x, y, the options, a flag for the rectangle, its four edges and the character
// count. The block holds the 16-bit characters and then one 32-bit advance for each, so six bytes
// a character.
void EmfRecorder::Text(HDC dc, const int32_t* a, const uint8_t* block, size_t blockSize) {
  int32_t count = a[8];
  if (count < 0 || uint64_t(count) * 6 > blockSize) return;
  HostBytesIn in(block, blockSize);
  int32_t advance = 0;
  // In the block the advances follow the characters without padding, so for 3 characters they
  // start at byte 6.
  for (int32_t i = 0; i < count; ++i) advance += in.I32(size_t(count) * 2 + size_t(i) * 4);
  int height = dc->s.font && dc->s.font->ready ? dc->s.font->metrics.tmHeight : 0;
  Emr r(fOut, EMR_EXTTEXTOUTW);
  // At least one unit each way, so text with no advance, or with a font that is not ready, still
  // has bounds.
  PutRect(fOut, BoxBounds(dc, a[0], a[1], a[0] + std::max(1, advance), a[1] + std::max(1, height)));
  fOut.U32(uint32_t(dc->s.graphicsMode));
  fOut.U32(0);  // the scales of the compatible graphics mode: not used
  fOut.U32(0);
  fOut.I32(a[0]);
  fOut.I32(a[1]);
  fOut.U32(uint32_t(count));
  // The string follows the fixed fields: 8 for type and size, 16 bounds, 12 mode and scales, 8
  // position, 8 count and string offset, 20 options and rectangle, 4 advances offset.
  uint32_t stringAt = 76;
  fOut.U32(stringAt);
  fOut.U32(uint32_t(a[2]));
  PutRect(fOut, a[3] ? RECT{a[4], a[5], a[6], a[7]} : RECT{0, 0, 0, 0});
  // Here the advances are aligned, unlike in the block: 3 characters take 6 bytes, rounded to 8,
  // so they start at 84. The PadTo below has to produce the same gap.
  uint32_t advancesAt = stringAt + ((uint32_t(count) * 2 + 3) & ~3u);
  fOut.U32(advancesAt);
  fOut.Bytes(block, size_t(count) * 2);
  fOut.PadTo(4);
  fOut.Bytes(block + size_t(count) * 2, size_t(count) * 4);
  ++fCount;
}

void EmfRecorder::Nested(const int32_t* a, const uint8_t* block, size_t blockSize) {
  Emr r(fOut, EMR_GDICOMMENT);
  // Bytes before the embedded metafile. The comment's data begins at 12, after type, size and data
  // length, so lengths and offsets inside it use 56 - 12 = 44. A 10-byte metafile gives a data
  // length of 44 + 12 = 56 and a record of 68.
  constexpr uint32_t kFixed = 56;
  fOut.U32(uint32_t(kFixed - 12 + ((blockSize + 3) & ~size_t(3))));
  fOut.U32(kEmfCommentIdentifier);
  fOut.U32(kEmfCommentMultiformats);
  PutRect(fOut, RECT{a[0], a[1], a[2], a[3]});
  // One format entry follows: signature, version, size and offset.
  fOut.U32(1);
  fOut.U32(kEmfSignature);
  fOut.U32(kEmfVersion);
  fOut.U32(uint32_t(blockSize));
  fOut.U32(kFixed - 12);  // from the comment's identifier
  fOut.Bytes(block, blockSize);
  ++fCount;
}

void EmfRecorder::Record(HDC dc, HostRecordType type, const int32_t* a, size_t n, GdiObject* object,
                         const uint8_t* block, size_t blockSize) {
  // A call with fewer values than its record needs writes nothing, which also keeps the reads of
  // a[] in range.
  auto has = [n](size_t k) { return n >= k; };
  switch (type) {
    case kRecSetROP2: if (has(1)) One(EMR_SETROP2, a[0]); break;
    case kRecSetBkMode: if (has(1)) One(EMR_SETBKMODE, a[0]); break;
    case kRecSetBkColor: if (has(1)) One(EMR_SETBKCOLOR, a[0]); break;
    case kRecSetTextColor: if (has(1)) One(EMR_SETTEXTCOLOR, a[0]); break;
    case kRecSetTextAlign: if (has(1)) One(EMR_SETTEXTALIGN, a[0]); break;
    case kRecSetPolyFillMode: if (has(1)) One(EMR_SETPOLYFILLMODE, a[0]); break;
    case kRecSetStretchBltMode: if (has(1)) One(EMR_SETSTRETCHBLTMODE, a[0]); break;
    case kRecSetMapMode: if (has(1)) One(EMR_SETMAPMODE, a[0]); break;
    case kRecSetViewportOrg: if (has(2)) Two(EMR_SETVIEWPORTORGEX, a[0], a[1]); break;
    case kRecSetWindowOrg: if (has(2)) Two(EMR_SETWINDOWORGEX, a[0], a[1]); break;
    case kRecSetWindowExt: if (has(2)) Two(EMR_SETWINDOWEXTEX, a[0], a[1]); break;
    case kRecSetViewportExt: if (has(2)) Two(EMR_SETVIEWPORTEXTEX, a[0], a[1]); break;
    case kRecSetBrushOrg: if (has(2)) Two(EMR_SETBRUSHORGEX, a[0], a[1]); break;
    case kRecMoveTo: if (has(2)) Two(EMR_MOVETOEX, a[0], a[1]); break;
    case kRecLineTo: if (has(2)) Two(EMR_LINETO, a[0], a[1]); break;
    case kRecOffsetClipRgn: if (has(2)) Two(EMR_OFFSETCLIPRGN, a[0], a[1]); break;
    // The braces end the record's life before the break; the record is just its type and size.
    case kRecSaveDC: {
      Emr r(fOut, EMR_SAVEDC);
      ++fCount;
      break;
    }
    // A negative level is already relative. A positive one counts saves from 1: with three states
    // saved, restoring level 3 becomes 3 - 3 - 1 = -1 and level 1 becomes -3. This works while
    // dc->saved still holds the states, so the call must be recorded before they are popped.
    case kRecRestoreDC:
      // The record names the level relative to the current one, as the format wants.
      if (has(1)) One(EMR_RESTOREDC, a[0] < 0 ? a[0] : a[0] - int32_t(dc->saved.size()) - 1);
      break;
    case kRecSelectClipRgn:
      if (has(1)) {
        Emr r(fOut, EMR_EXTSELECTCLIPRGN);
        fOut.U32(uint32_t(blockSize));
        fOut.I32(a[0]);
        // An empty block leaves a size of 0 and the combine mode alone in the record.
        fOut.Bytes(block, blockSize);
        ++fCount;
      }
      break;
    case kRecIntersectClipRect: if (has(4)) Box(EMR_INTERSECTCLIPRECT, a); break;
    case kRecExcludeClipRect: if (has(4)) Box(EMR_EXCLUDECLIPRECT, a); break;
    case kRecRectangle: if (has(4)) Box(EMR_RECTANGLE, a); break;
    case kRecEllipse: if (has(4)) Box(EMR_ELLIPSE, a); break;
    case kRecRoundRect:
      if (has(6)) {
        Emr r(fOut, EMR_ROUNDRECT);
        PutRect(fOut, RECT{a[0], a[1], a[2], a[3]});
        fOut.I32(a[4]);
        fOut.I32(a[5]);
        ++fCount;
      }
      break;
    // Eight bytes a point; a remainder too short for a point is dropped.
    case kRecPolygon: Poly(dc, EMR_POLYGON, block, blockSize / 8); break;
    case kRecPolyline: Poly(dc, EMR_POLYLINE, block, blockSize / 8); break;
    case kRecPolyPolygon: if (has(1)) PolyPolygon(dc, a[0], block, blockSize); break;
    case kRecFillRect: if (has(4)) BrushRect(dc, a, object, false); break;
    case kRecFrameRect: if (has(4)) BrushRect(dc, a, object, true); break;
    // The values are edges, so width and height are differences, while kRecPatBlt below passes
    // them directly. Inverting uses no brush, so none is selected.
    case kRecInvertRect: if (has(4)) BlitWithoutSource(dc, a[0], a[1], a[2] - a[0], a[3] - a[1], DSTINVERT); break;
    case kRecPatBlt: if (has(5)) BlitWithoutSource(dc, a[0], a[1], a[2], a[3], uint32_t(a[4])); break;
    // Index runs while the arguments are evaluated, so a brush's create record is complete before
    // Region opens its own.
    case kRecFillRgn: Region(dc, EMR_FILLRGN, Index(dc, object), nullptr, block, blockSize); break;
    case kRecFrameRgn: if (has(2)) Region(dc, EMR_FRAMERGN, Index(dc, object), a, block, blockSize); break;
    case kRecPaintRgn: Region(dc, EMR_PAINTRGN, 0, nullptr, block, blockSize); break;
    case kRecInvertRgn: Region(dc, EMR_INVERTRGN, 0, nullptr, block, blockSize); break;
    case kRecSetPixel:
      if (has(3)) {
        Emr r(fOut, EMR_SETPIXELV);
        fOut.I32(a[0]);
        fOut.I32(a[1]);
        fOut.I32(a[2]);
        ++fCount;
      }
      break;
    case kRecFloodFill:
      if (has(4)) {
        Emr r(fOut, EMR_EXTFLOODFILL);
        for (int i = 0; i < 4; ++i) fOut.I32(a[i]);
        ++fCount;
      }
      break;
    case kRecStretchPixels: if (has(7)) Pixels(dc, a, block, blockSize); break;
    case kRecExtTextOut: if (has(9)) Text(dc, a, block, blockSize); break;
    case kRecBeginPath:
    case kRecEndPath: {
      Emr r(fOut, type == kRecBeginPath ? EMR_BEGINPATH : EMR_ENDPATH);
      ++fCount;
      break;
    }
    // The path's extent is not tracked here, so the bounds are written as empty.
    case kRecStrokePath:
    case kRecFillPath: {
      Emr r(fOut, type == kRecStrokePath ? EMR_STROKEPATH : EMR_FILLPATH);
      PutRect(fOut, EmptyBounds());
      ++fCount;
      break;
    }
    case kRecPlayMetafile: if (has(4)) Nested(a, block, blockSize); break;
  }
}

// Builds the whole metafile: header, description, the records gathered so far and the end record.
// The sizes are computed first because the header states the total.
std::vector<uint8_t> EmfRecorder::Close() {
  RECT pixels{};
  ENHMETAHEADER h{};
  h.rclFrame = frame;
  h.szlDevice = device;
  h.szlMillimeters = millimetres;
  // Reads the three header fields set just above, so they have to be filled in first.
  pixels = HostFrameInPixels(h);
  // Must match the PadTo after the text: 5 units are 10 bytes, rounded to 12, which puts the first
  // record at kEmfHeaderSize + 12.
  uint32_t descriptionBytes = uint32_t((description.size() * 2 + 3) & ~size_t(3));
  uint32_t headerSize = kEmfHeaderSize + descriptionBytes;
  uint32_t total = headerSize + uint32_t(fOut.Size()) + kEmfEofSize;
  HostBytesOut out;
  out.U32(EMR_HEADER);
  out.U32(headerSize);
  // The bounds come from the frame and not from what was drawn, with the right and bottom made
  // inclusive.
  PutRect(out, RECT{pixels.left, pixels.top, std::max(pixels.left, pixels.right - 1),
                    std::max(pixels.top, pixels.bottom - 1)});
  PutRect(out, frame);
  out.U32(kEmfSignature);
  out.U32(kEmfVersion);
  out.U32(total);
  out.U32(fCount + 2);  // the header and the end record too
  // Handle count with number 0 included, held to what the 16-bit field can store.
  out.U16(uint16_t(std::min<uint32_t>(fNextHandle, 0xFFFF)));
  out.U16(0);
  out.U32(uint32_t(description.size()));
  out.U32(description.empty() ? 0 : kEmfHeaderSize);
  out.U32(0);  // palette entries
  out.I32(device.cx);
  out.I32(device.cy);
  out.I32(millimetres.cx);
  out.I32(millimetres.cy);
  out.Zeros(12);  // no pixel format, no OpenGL
  // The device size again, in micrometres: 320 millimetres is written as 320000.
  out.I32(millimetres.cx * 1000);
  out.I32(millimetres.cy * 1000);
  for (char16_t c : description) out.U16(uint16_t(c));
  out.PadTo(4);
  out.Bytes(fOut.Vector().data(), fOut.Size());
  out.U32(EMR_EOF);
  out.U32(kEmfEofSize);
  out.U32(0);   // palette entries
  out.U32(16);  // where they would start
  // The end record repeats its size as its last field, so a reader can find its start from the end
  // of the file.
  out.U32(kEmfEofSize);
  return std::move(out.Vector());
}

// Turns "App\0Pic\0" into 3 + 1 + 3 + 1 + 1 = 9 units, every zero counted. Null gives an empty
// string, which Close writes as no description at all.
std::u16string Description(const char* text) {
  std::u16string out;
  if (!text) return out;
  // Two zero-terminated parts, then the final zero.
  const char* p = text;
  for (int part = 0; part < 2; ++part) {
    size_t n = std::strlen(p);
    for (size_t i = 0; i < n; ++i) out.push_back(HostAnsiToUnicode(uint8_t(p[i])));
    out.push_back(0);
    p += n + 1;
    // An empty first part ends the text, so the bytes after its zero are not read; the caller need
    // not supply a second part. The result is then two zeros.
    if (part == 0 && n == 0) break;
  }
  out.push_back(0);
  return out;
}

}  // namespace

// True means that the context has a recorder, not that a record was written, since Record may drop
// the call. The values live just for the duration of the call.
bool GdiRecordWith(HDC dc, HostRecordType type, GdiObject* object, std::initializer_list<int32_t> values,
                   const void* block, size_t blockSize) {
  if (!dc || !dc->recorder) return false;
  dc->recorder->Record(dc, type, values.begin(), values.size(), object, static_cast<const uint8_t*>(block),
                       blockSize);
  return true;
}

bool GdiRecord(HDC dc, HostRecordType type, std::initializer_list<int32_t> values, const void* block,
               size_t blockSize) {
  return GdiRecordWith(dc, type, nullptr, values, block, blockSize);
}

void GdiRecordSelect(HDC dc, GdiObject* object) {
  if (dc && dc->recorder && object) dc->recorder->Select(dc, object);
}

bool GdiRecordKeepsMetafiles(HDC dc) { return dc && dc->recorder && dc->recorder->KeepsMetafiles(); }

HDC CreateEnhMetaFileA(HDC reference, const char* fileName, const RECT* frame, const char* description) {
  // Null is allowed and means the screen, but a handle that is no longer live is refused before
  // anything is created.
  if (reference && !GdiIsLiveDC(reference)) return nullptr;
  HDC screen = reference ? nullptr : GetDC(nullptr);
  HDC ref = reference ? reference : screen;
  HDC dc = GdiNewDC(DCKind::kMetafile, nullptr, 0, 0);
  // The new context has no surface of its own, so it takes the reference's resolution figures.
  dc->logPixelsX = ref->logPixelsX;
  dc->logPixelsY = ref->logPixelsY;
  dc->horzRes = ref->horzRes;
  dc->vertRes = ref->vertRes;
  auto recorder = std::make_unique<EmfRecorder>();
  recorder->device = SIZE{GetDeviceCaps(ref, HORZRES), GetDeviceCaps(ref, VERTRES)};
  recorder->millimetres = SIZE{GetDeviceCaps(ref, HORZSIZE), GetDeviceCaps(ref, VERTSIZE)};
  // Without a frame the picture covers the whole reference device: 320 millimetres become 32000
  // hundredths.
  recorder->frame = frame ? *frame : RECT{0, 0, recorder->millimetres.cx * 100, recorder->millimetres.cy * 100};
  recorder->description = Description(description);
  if (fileName) recorder->fileName = fileName;
  dc->recorder = std::move(recorder);
  // Released after the last use of ref, which is the same handle when no reference was given.
  if (screen) ReleaseDC(nullptr, screen);
  return dc;
}

HENHMETAFILE CloseEnhMetaFile(HDC dc) {
  if (!GdiIsLiveDC(dc) || !dc->recorder || !dc->recorder->KeepsMetafiles()) return nullptr;
  // Taken out of the context first, so that deleting the context does not destroy the recorder and
  // its records along with it.
  std::unique_ptr<HostMetafileRecorder> owned = std::move(dc->recorder);
  GdiDeleteDC(dc);
  auto* recorder = static_cast<EmfRecorder*>(owned.get());
  std::vector<uint8_t> bits = recorder->Close();
  if (!recorder->fileName.empty()) {
    std::ofstream file(recorder->fileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bits.data()), std::streamsize(bits.size()));
  }
  // The bytes are moved from here, so the file has to be written before this point. The returned
  // handle works from memory whether or not a file was named.
  return HostAdoptMetafile(std::move(bits));
}
