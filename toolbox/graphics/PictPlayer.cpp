// The opcode loop of the PICT player, its QuickDraw state, shapes, lines and text. The pixel maps
// are in PictPixels.cpp. Opcodes without drawing are stepped over with the walker's lengths.
#include "toolbox/graphics/PictPlayer.h"

#include "platform/porting/TbPictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostRegions.h"
#include "platform/host/HostText.h"
#include "platform/porting/TbPictures.h"
#include "toolbox/graphics/PictOpcodes.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/streams/VPtrStream.h"

namespace {

enum Verb : int32_t { kFrame = 0, kPaint = 1, kErase = 2, kInvert = 3, kFill = 4 };
enum Kind : int32_t { kRect, kRoundRect, kOval, kPolygon, kRegion };

bool AllSet(const uint8_t p[8]) {
  for (int i = 0; i < 8; ++i)
    if (p[i] != 0xFF) return false;
  return true;
}

bool AllClear(const uint8_t p[8]) {
  for (int i = 0; i < 8; ++i)
    if (p[i] != 0) return false;
  return true;
}

// A brush of a QuickDraw pattern: set bits in the fore colour, clear bits in the back colour (the
// one-bit bitmap is complemented because a pattern brush draws clear bits in the text colour).
HBRUSH PatternBrush(HDC dc, const uint8_t pattern[8], COLORREF fore, COLORREF back) {
  if (AllSet(pattern)) return CreateSolidBrush(fore);
  if (AllClear(pattern)) return CreateSolidBrush(back);
  uint16_t rows[8];
  for (int i = 0; i < 8; ++i) rows[i] = uint16_t(uint8_t(~pattern[i]));
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH brush = CreatePatternBrush(bitmap);
  if (bitmap) DeleteObject(bitmap);
  SetTextColor(dc, fore);
  SetBkColor(dc, back);
  SetBkMode(dc, OPAQUE);
  return brush;
}

// A set bit is black: a pattern or-ed onto white is the device's and of the colours, and so on.
int PenRop(int32_t mode) {
  switch (mode & 0x3F) {
    case kPictModePatOr:
      return R2_MASKPEN;
    case kPictModePatXor:
      return R2_NOTXORPEN;
    case kPictModePatBic:
      return R2_MERGENOTPEN;
    case kPictModeNotPatCopy:
      return R2_NOTCOPYPEN;
    default:
      return R2_COPYPEN;
  }
}

// The faces of the font numbers a picture may name without a font-name opcode; others are Geneva.
const char* FontNameOfNumber(int32_t number) {
  struct Font {
    int32_t number;
    const char* name;
  };
  static const Font kFonts[] = {{0, "Chicago"}, {2, "New York"},   {4, "Monaco"},
                                {20, "Times"},  {21, "Helvetica"}, {22, "Courier"}};
  for (const Font& font : kFonts)
    if (font.number == number) return font.name;
  return "Geneva";
}

// A region of more rectangles than this is not drawn: its data cannot be trusted.
constexpr size_t kLargestRegion = size_t(1) << 20;

HRGN RegionOfRects(const std::vector<RECT>& rects, const RECT& bounds) {
  std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, uint32_t(rects.size()), 0, bounds};
  std::memcpy(data.data(), &header, sizeof(header));
  if (!rects.empty()) std::memcpy(data.data() + sizeof(header), rects.data(), rects.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, uint32_t(data.size()), data.data());
}

// Points far outside any device, kept within the plane the drawing layer draws on.
constexpr int64_t kPlane = int64_t(1) << 27;

int64_t Cross(const POINT& o, const POINT& a, const POINT& b) {
  return (int64_t(a.x) - o.x) * (int64_t(b.y) - o.y) - (int64_t(a.y) - o.y) * (int64_t(b.x) - o.x);
}

// The convex hull of the points, counter-clockwise, without points on its edges.
std::vector<POINT> Hull(std::vector<POINT> points) {
  std::sort(points.begin(), points.end(), [](const POINT& a, const POINT& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }),
               points.end());
  if (points.size() < 3) return points;
  std::vector<POINT> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}

// The outline of a pen of width x height pixels swept from a to b, both ends included. A pixel
// belongs to a filled shape when its centre lies inside, so the one-pixel line is a parallelogram
// one pixel thick across its main direction, from the corner of one end to the far corner of the
// other: it holds exactly one pixel in each column (or row) it crosses. The pen then widens it by
// its size less one, which is the hull of the parallelogram moved to the pen's corners.
std::vector<POINT> SweptPen(POINT a, POINT b, int64_t width, int64_t height) {
  int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
  bool alongX = std::llabs(dx) >= std::llabs(dy);
  if ((alongX && dx < 0) || (!alongX && dy < 0)) std::swap(a, b);
  int64_t line[4][2];
  if (alongX) {
    const int64_t corners[4][2] = {{a.x, a.y}, {int64_t(b.x) + 1, b.y}, {int64_t(b.x) + 1, int64_t(b.y) + 1},
                                   {a.x, int64_t(a.y) + 1}};
    std::memcpy(line, corners, sizeof(line));
  } else {
    const int64_t corners[4][2] = {{a.x, a.y}, {int64_t(a.x) + 1, a.y}, {int64_t(b.x) + 1, int64_t(b.y) + 1},
                                   {b.x, int64_t(b.y) + 1}};
    std::memcpy(line, corners, sizeof(line));
  }
  auto plane = [](int64_t v) { return int32_t(std::clamp(v, -kPlane, kPlane)); };
  std::vector<POINT> corners;
  for (const auto& c : line)
    for (int64_t ox : {int64_t(0), width - 1})
      for (int64_t oy : {int64_t(0), height - 1}) corners.push_back(POINT{plane(c[0] + ox), plane(c[1] + oy)});
  return Hull(std::move(corners));
}

}  // namespace

PictPlayer::PictPlayer(HDC dc, const RECT& destination) : fDC(dc), fDestination(destination) {}

PictPlayer::~PictPlayer() {
  if (fFont) {
    SelectObject(fDC, fDisplacedFont);
    DeleteObject(fFont);
  }
}

int32_t PictPlayer::U8() {
  if (!Has(1)) {
    fPos = fSize + 1;
    return 0;
  }
  return fBytes[fPos++];
}

int32_t PictPlayer::U16() {
  int32_t high = U8();
  return (high << 8) | U8();
}

int32_t PictPlayer::S16() { return int16_t(uint16_t(U16())); }

int32_t PictPlayer::S32() { return int32_t((uint32_t(U16()) << 16) | uint32_t(U16())); }

void PictPlayer::Skip(int32_t count) { fPos = count < 0 || !Has(count) ? fSize + 1 : fPos + count; }

bool PictPlayer::ReadRect(RECT* r) {
  r->top = S16();
  r->left = S16();
  r->bottom = S16();
  r->right = S16();
  return fPos <= fSize;
}

POINT PictPlayer::ReadPoint() {
  int32_t v = S16();
  int32_t h = S16();
  return POINT{h, v};
}

void PictPlayer::SkipToEven() {
  if (fPos & 1) ++fPos;
}

double PictPlayer::ScaleX() const {
  int32_t w = fFrame.right - fFrame.left;
  return w > 0 ? double(fDestination.right - fDestination.left) / w : 1.0;
}

double PictPlayer::ScaleY() const {
  int32_t h = fFrame.bottom - fFrame.top;
  return h > 0 ? double(fDestination.bottom - fDestination.top) / h : 1.0;
}

int32_t PictPlayer::MapX(int32_t x) const {
  int64_t w = fFrame.right - fFrame.left;
  if (w <= 0) return fDestination.left + x - fFrame.left;
  return fDestination.left + int32_t(int64_t(x - fFrame.left) * (fDestination.right - fDestination.left) / w);
}

int32_t PictPlayer::MapY(int32_t y) const {
  int64_t h = fFrame.bottom - fFrame.top;
  if (h <= 0) return fDestination.top + y - fFrame.top;
  return fDestination.top + int32_t(int64_t(y - fFrame.top) * (fDestination.bottom - fDestination.top) / h);
}

RECT PictPlayer::MapRect(const RECT& r) const { return RECT{MapX(r.left), MapY(r.top), MapX(r.right), MapY(r.bottom)}; }

bool PictPlayer::Play(const uint8_t* bytes, int32_t size) {
  if (!bytes || size < kPictHeaderSize + 4) return false;
  int16_t header[5];
  std::memcpy(header, bytes, sizeof(header));
  fFrame = RECT{header[2], header[1], header[4], header[3]};
  fBytes = bytes;
  fSize = size;
  fPos = kPictHeaderSize;
  if (U16() != kPictOpVersion || U16() != kPictVersion2) return false;
  fSavedState = SaveDC(fDC);
  IntersectClipRect(fDC, fDestination.left, fDestination.top, fDestination.right, fDestination.bottom);
  // The toolbox answers failures as codes: memory that runs out ends the picture, and the context
  // is put back as for any other end.
  try {
    while (fPos < fSize) {
      SkipToEven();
      if (!Has(2)) break;
      auto opcode = uint16_t(U16());
      if (opcode == kPictOpEnd || !PlayOpcode(opcode) || fPos > fSize) break;
    }
  } catch (const std::bad_alloc&) {
    fOutOfMemory = true;
  }
  if (fFont) {
    SelectObject(fDC, fDisplacedFont);
    DeleteObject(fFont);
    fFont = nullptr;
  }
  RestoreDC(fDC, fSavedState);
  return !fOutOfMemory;
}

bool PictPlayer::PlayOpcode(uint16_t opcode) {
  switch (opcode) {
    case kPictOpClipRegion: {
      HRGN region = nullptr;
      if (!ReadRegion(&region)) return false;
      RestoreDC(fDC, fSavedState);
      fSavedState = SaveDC(fDC);
      IntersectClipRect(fDC, fDestination.left, fDestination.top, fDestination.right, fDestination.bottom);
      if (region) {
        ExtSelectClipRgn(fDC, region, RGN_AND);
        DeleteObject(region);
      }
      fFontDirty = true;
      return true;
    }
    case kPictOpBackPattern:
      for (uint8_t& row : fBackPattern) row = uint8_t(U8());
      return true;
    case kPictOpTextFont:
      fFontNumber = S16();
      fFontDirty = true;
      return true;
    case kPictOpTextFace:
      fFontFace = U8();
      Skip(1);
      fFontDirty = true;
      return true;
    case kPictOpPenSize:
      fPenSize.y = S16();
      fPenSize.x = S16();
      return true;
    case kPictOpPenMode:
      fPenMode = S16();
      return true;
    case kPictOpPenPattern:
      for (uint8_t& row : fPenPattern) row = uint8_t(U8());
      return true;
    case kPictOpFillPattern:
      for (uint8_t& row : fFillPattern) row = uint8_t(U8());
      return true;
    case kPictOpOvalSize:
      fOvalSize = ReadPoint();
      return true;
    case kPictOpTextSize:
      fFontSize = S16();
      fFontDirty = true;
      return true;
    case kPictOpForeColor:
    case kPictOpBackColor: {
      int32_t r = U16() >> 8;
      int32_t g = U16() >> 8;
      int32_t b = U16() >> 8;
      (opcode == kPictOpForeColor ? fFore : fBack) = RGB(uint8_t(r), uint8_t(g), uint8_t(b));
      return true;
    }
    case kPictOpLine: {
      POINT from = ReadPoint();
      POINT to = ReadPoint();
      DrawLine(from, to);
      return true;
    }
    case kPictOpLineFrom: {
      POINT to = ReadPoint();
      DrawLine(fPen, to);
      return true;
    }
    case kPictOpShortLine:
    case kPictOpShortLineFrom: {
      if (opcode == kPictOpShortLine) fPen = ReadPoint();
      auto dh = int8_t(U8());
      auto dv = int8_t(U8());
      POINT to{fPen.x + dh, fPen.y + dv};
      DrawLine(fPen, to);
      return true;
    }
    case kPictOpLongText:
    case kPictOpHorizontalText:
    case kPictOpVerticalText:
    case kPictOpDiagonalText:
    case kPictOpFontName:
      return Text(opcode);
    case kPictOpBitsRect:
    case kPictOpBitsRegion:
    case kPictOpPackBitsRect:
    case kPictOpPackBitsRegion:
    case kPictOpDirectBitsRect:
    case kPictOpDirectBitsRegion:
      return Pixels(opcode);
    case kPictOpHeader:
      if (!Has(24)) return false;
      std::memcpy(fHeaderOpcode, fBytes + fPos, 24);
      Skip(24);
      return true;
    case kPictOpQuickTimeCompressed:
    case kPictOpQuickTimeUncompressed:
      if (TbGetQuickTimeDrawProc()) return QuickTimeImage(opcode);
      break;
    default:
      break;
  }
  if ((opcode >= kPictOpFrameRect && opcode <= kPictOpLastOvalShape) ||
      (opcode >= kPictOpFramePolygon && opcode <= kPictOpLastPolygonShape) ||
      (opcode >= kPictOpFrameRegion && opcode <= kPictOpFillRegion)) {
    if ((opcode & 7) <= 4) return Shape(opcode);
  }
  VPtrStream stream(fBytes, fSize);
  stream.OpenReading();
  stream.SetByteOrder(kSetBigEndian, kSetLittleEndian);
  stream.SetPos(fPos);
  int32_t length = PictOpcodeDataLength(stream, opcode);
  int32_t position = stream.GetPos();
  if (length < 0 || position < 0) return false;
  fPos = position;
  Skip(length);
  return fPos <= fSize;
}

namespace {

struct PlayerDataReader {
  TbPictDataReader reader;
  const uint8_t* bytes;
};

bool ReadPlayerData(TbPictDataReader* r, void* buffer, int32_t count) {
  auto* self = reinterpret_cast<PlayerDataReader*>(r);
  if (count < 0 || count > r->remaining) return false;
  std::memcpy(buffer, self->bytes, size_t(count));
  self->bytes += count;
  r->remaining -= count;
  return true;
}

}  // namespace

// The image is the QuickTime routine's to draw; the player only hands it the bytes behind the
// opcode and steps over what the routine read.
bool PictPlayer::QuickTimeImage(uint16_t opcode) {
  PlayerDataReader data{{ReadPlayerData, nullptr, fSize - fPos}, fBytes + fPos};
  TbRect frame{int16_t(fFrame.top), int16_t(fFrame.left), int16_t(fFrame.bottom), int16_t(fFrame.right)};
  TbGetQuickTimeDrawProc()(fDC, &data.reader, frame, fHeaderOpcode, fDestination, opcode);
  fPos = fSize - data.reader.remaining;
  fFontDirty = true;
  return true;
}

// A line is the pen's rectangle, below and right of each point, swept from one end to the other:
// one polygon, whatever the line's length.
void PictPlayer::DrawLine(POINT from, POINT to) {
  fPen = to;
  if (fPenSize.x <= 0 || fPenSize.y <= 0) return;
  int64_t width = std::max(1, int(fPenSize.x * ScaleX()));
  int64_t height = std::max(1, int(fPenSize.y * ScaleY()));
  std::vector<POINT> outline =
      SweptPen(POINT{MapX(from.x), MapY(from.y)}, POINT{MapX(to.x), MapY(to.y)}, width, height);
  HBRUSH brush = PatternBrush(fDC, fPenPattern, fFore, fBack);
  int rop = SetROP2(fDC, PenRop(fPenMode));
  HGDIOBJ displacedBrush = SelectObject(fDC, brush);
  HGDIOBJ displacedPen = SelectObject(fDC, GetStockObject(NULL_PEN));
  Polygon(fDC, outline.data(), int(outline.size()));
  SelectObject(fDC, displacedPen);
  SelectObject(fDC, displacedBrush);
  SetROP2(fDC, rop);
  DeleteObject(brush);
}

bool PictPlayer::Shape(uint16_t opcode) {
  auto verb = int32_t(opcode & 7);
  bool same = (opcode & 8) != 0;
  auto group = uint16_t(opcode & 0xFFF0);
  RECT r = fLastRect;
  switch (group) {
    case kPictOpFrameRect:
    case kPictOpFrameRoundRect:
    case kPictOpFrameOval:
      if (!same) {
        if (!ReadRect(&r)) return false;
        fLastRect = r;
      }
      DrawShape(group == kPictOpFrameRect        ? kRect
                : group == kPictOpFrameRoundRect ? kRoundRect
                                                 : kOval,
                verb, r, nullptr, nullptr);
      return true;
    case kPictOpFramePolygon: {
      if (!same) {
        RECT bounds;
        if (!ReadPolygon(&fLastPolygon, &bounds)) return false;
      }
      DrawShape(kPolygon, verb, r, &fLastPolygon, nullptr);
      return true;
    }
    default: {
      HRGN region = nullptr;
      if (!ReadRegion(&region)) return false;
      if (region) {
        DrawShape(kRegion, verb, r, nullptr, region);
        DeleteObject(region);
      }
      return true;
    }
  }
}

bool PictPlayer::ReadPolygon(std::vector<POINT>* points, RECT* bounds) {
  int32_t size = U16();
  if (size < 10 || !Has(size - 2)) return false;
  ReadRect(bounds);
  int32_t count = (size - 10) / 4;
  points->clear();
  for (int32_t i = 0; i < count; ++i) points->push_back(ReadPoint());
  Skip((size - 10) % 4);
  return fPos <= fSize;
}

// A QuickDraw region: its size and bounds, then for a non-rectangular one the scan lines, each a
// y and the x coordinates where the inside changes from the line above, ended by 0x7FFF; a final
// 0x7FFF ends the data. Each change of the inside closes a band of rectangles; the region is made
// from all of them at once.
bool PictPlayer::ReadRegion(HRGN* region) {
  *region = nullptr;
  int32_t start = fPos;
  int32_t size = U16();
  RECT bounds;
  if (size < 10 || !Has(size - 2) || !ReadRect(&bounds)) return false;
  int32_t end = start + size;
  RECT mapped = MapRect(bounds);
  if (size == 10) {
    *region = CreateRectRgn(mapped.left, mapped.top, mapped.right, mapped.bottom);
    return true;
  }
  std::vector<RECT> rects;
  std::vector<int32_t> inside;  // sorted x where the rows of the current band change state
  std::vector<int32_t> changes;
  std::vector<int32_t> next;
  int32_t y = bounds.top;
  auto closeBand = [&](int32_t bottom) {
    for (size_t i = 0; i + 1 < inside.size(); i += 2)
      rects.push_back(RECT{MapX(inside[i]), MapY(y), MapX(inside[i + 1]), MapY(bottom)});
    y = bottom;
    return rects.size() <= kLargestRegion;
  };
  int32_t last = y;  // the last scan line's y
  while (fPos + 2 <= end) {
    int32_t lineY = S16();
    if (lineY == kPictRegionEnd) break;
    last = lineY;
    ReadInversionPoints(end, &changes);
    if (changes.empty()) continue;
    if (!closeBand(lineY)) return false;
    next.clear();
    std::set_symmetric_difference(inside.begin(), inside.end(), changes.begin(), changes.end(),
                                  std::back_inserter(next));
    inside.swap(next);
  }
  // Rows still inside after the last change reach down to the last scan line.
  if (last != y && !closeBand(last)) return false;
  fPos = end;
  *region = RegionOfRects(rects, mapped);
  return true;
}

// The x coordinates of a scan line up to its end word, sorted; a point named twice changes
// nothing and is dropped.
void PictPlayer::ReadInversionPoints(int32_t end, std::vector<int32_t>* points) {
  points->clear();
  while (fPos + 2 <= end) {
    int32_t x = S16();
    if (x == kPictRegionEnd) break;
    points->push_back(x);
  }
  std::sort(points->begin(), points->end());
  size_t kept = 0;
  for (size_t i = 0; i < points->size(); ++i) {
    if (i + 1 < points->size() && (*points)[i] == (*points)[i + 1]) {
      ++i;
      continue;
    }
    (*points)[kept++] = (*points)[i];
  }
  points->resize(kept);
}

void PictPlayer::DrawShape(int32_t kind, int32_t verb, const RECT& r, const std::vector<POINT>* polygon, HRGN region) {
  RECT m = MapRect(r);
  std::vector<POINT> points;
  if (polygon)
    for (const POINT& p : *polygon) points.push_back(POINT{MapX(p.x), MapY(p.y)});
  int32_t ow = int32_t(fOvalSize.x * ScaleX());
  int32_t oh = int32_t(fOvalSize.y * ScaleY());
  int penWidth = std::max(1, int(fPenSize.x * ScaleX()));
  HRGN shape = region;
  bool ownShape = false;
  if (!shape) {
    ownShape = true;
    // Only the destination's rows can show (the context is clipped to it), and a frame's pen height
    // beyond them: a shape scaled up to millions of rows is made only there. Its cut edges lie
    // outside the destination, so no frame drawn along them shows.
    const int64_t margin = std::max<int64_t>(1, int64_t(fPenSize.y * ScaleY())) + 1;
    const auto firstRow = int32_t(std::max<int64_t>(INT32_MIN, int64_t(fDestination.top) - margin));
    const auto endRow = int32_t(std::min<int64_t>(INT32_MAX, int64_t(fDestination.bottom) + margin));
    switch (kind) {
      case kRect:
        shape = CreateRectRgn(m.left, m.top, m.right, m.bottom);
        break;
      case kRoundRect:
        shape = CreateRoundRectRgnInRows(m.left, m.top, m.right, m.bottom, ow, oh, firstRow, endRow);
        break;
      case kOval:
        shape = CreateEllipticRgnInRows(m.left, m.top, m.right, m.bottom, firstRow, endRow);
        break;
      default:
        shape = points.size() >= 3
                    ? CreatePolygonRgnInRows(points.data(), int(points.size()), ALTERNATE, firstRow, endRow)
                    : nullptr;
        break;
    }
  }
  if (!shape) return;
  switch (verb) {
    case kFrame: {
      HBRUSH brush = PatternBrush(fDC, fPenPattern, fFore, fBack);
      int rop = SetROP2(fDC, PenRop(fPenMode));
      FrameRgn(fDC, shape, brush, penWidth, std::max(1, int(fPenSize.y * ScaleY())));
      SetROP2(fDC, rop);
      DeleteObject(brush);
      break;
    }
    case kPaint: {
      HBRUSH brush = PatternBrush(fDC, fPenPattern, fFore, fBack);
      int rop = SetROP2(fDC, PenRop(fPenMode));
      FillRgn(fDC, shape, brush);
      SetROP2(fDC, rop);
      DeleteObject(brush);
      break;
    }
    case kErase: {
      HBRUSH brush = PatternBrush(fDC, fBackPattern, fBack, fBack);
      FillRgn(fDC, shape, brush);
      DeleteObject(brush);
      break;
    }
    case kInvert:
      InvertRgn(fDC, shape);
      break;
    default: {
      HBRUSH brush = PatternBrush(fDC, fFillPattern, fFore, fBack);
      FillRgn(fDC, shape, brush);
      DeleteObject(brush);
      break;
    }
  }
  if (ownShape) DeleteObject(shape);
}

bool PictPlayer::Text(uint16_t opcode) {
  switch (opcode) {
    case kPictOpLongText:
      fPen = ReadPoint();
      break;
    case kPictOpHorizontalText:
      fPen.x += U8();
      break;
    case kPictOpVerticalText:
      fPen.y += U8();
      break;
    case kPictOpDiagonalText:
      fPen.x += U8();
      fPen.y += U8();
      break;
    default: {
      int32_t length = U16();
      int32_t end = fPos + length;
      int32_t id = S16();
      int32_t count = U8();
      std::string name;
      for (int32_t i = 0; i < count && fPos < end; ++i) name.push_back(char(U8()));
      if (id == fFontNumber) fFontName = name;
      fFontDirty = true;
      fPos = end;
      return fPos <= fSize;
    }
  }
  int32_t count = U8();
  if (!Has(count)) return false;
  std::string text(reinterpret_cast<const char*>(fBytes + fPos), size_t(count));
  fPos += count;
  DrawText(text);
  return true;
}

void PictPlayer::SelectTextFont() {
  if (!fFontDirty) return;
  LOGFONTA font{};
  font.lfHeight = -std::max(1, int(fFontSize * ScaleY() + 0.5));
  font.lfWeight = (fFontFace & 1) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = (fFontFace & 2) ? 1 : 0;
  font.lfUnderline = (fFontFace & 4) ? 1 : 0;
  std::string name = fFontName.empty() ? FontNameOfNumber(fFontNumber) : fFontName;
  std::strncpy(font.lfFaceName, name.c_str(), sizeof(font.lfFaceName) - 1);
  HFONT made = CreateFontIndirectA(&font);
  if (!made) return;
  HGDIOBJ displaced = SelectObject(fDC, made);
  if (fFont)
    DeleteObject(fFont);
  else
    fDisplacedFont = displaced;
  fFont = made;
  fFontDirty = false;
}

void PictPlayer::DrawText(const std::string& macText) {
  SelectTextFont();
  std::vector<char16_t> uni(macText.size() * 2 + 1);
  const auto* source = reinterpret_cast<const uint8_t*>(macText.data());
  char16_t* cursor = uni.data();
  if (gCurrentIntlMgr) {
    gCurrentIntlMgr->MacToUni(&source, &cursor, uni.data() + uni.size(), int32_t(macText.size()));
  } else {
    for (char c : macText) *cursor++ = char16_t(uint8_t(c));
  }
  uint32_t alignment = SetTextAlign(fDC, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  int mode = SetBkMode(fDC, TRANSPARENT);
  COLORREF color = SetTextColor(fDC, fFore);
  TextOutW(fDC, MapX(fPen.x), MapY(fPen.y), uni.data(), int(cursor - uni.data()));
  SetTextColor(fDC, color);
  SetBkMode(fDC, mode);
  SetTextAlign(fDC, alignment);
}
