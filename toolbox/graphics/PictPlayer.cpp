// The opcode loop of the PICT player, its QuickDraw state, shapes, lines and text. The pixel maps
// are in PictPixels.cpp. Opcodes without drawing are stepped over with the walker's lengths.
#include "toolbox/graphics/PictPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostRegions.h"
#include "platform/host/HostText.h"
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
  while (fPos < fSize) {
    SkipToEven();
    if (!Has(2)) break;
    auto opcode = uint16_t(U16());
    if (opcode == kPictOpEnd || !PlayOpcode(opcode) || fPos > fSize) break;
  }
  if (fFont) {
    SelectObject(fDC, fDisplacedFont);
    DeleteObject(fFont);
    fFont = nullptr;
  }
  RestoreDC(fDC, fSavedState);
  return true;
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

void PictPlayer::DrawLine(POINT from, POINT to) {
  std::vector<POINT> line{from, to};
  DrawShape(kPolygon, -1, RECT{}, &line, nullptr);
  fPen = to;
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
// y, the x coordinates where the inside changes, and 0x7FFF; a final 0x7FFF ends the data.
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
  *region = CreateRectRgn(0, 0, 0, 0);
  std::vector<int32_t> inside;  // sorted x where the current rows change state
  int32_t y = bounds.top;
  while (fPos + 2 <= end) {
    int32_t lineY = S16();
    if (lineY == 0x7FFF) break;
    for (size_t i = 0; i + 1 < inside.size(); i += 2) {
      HRGN band = CreateRectRgn(MapX(inside[i]), MapY(y), MapX(inside[i + 1]), MapY(lineY));
      CombineRgn(*region, *region, band, RGN_OR);
      DeleteObject(band);
    }
    y = lineY;
    while (fPos + 2 <= end) {
      int32_t x = S16();
      if (x == 0x7FFF) break;
      auto at = std::lower_bound(inside.begin(), inside.end(), x);
      if (at != inside.end() && *at == x)
        inside.erase(at);
      else
        inside.insert(at, x);
    }
  }
  fPos = end;
  return true;
}

void PictPlayer::DrawShape(int32_t kind, int32_t verb, const RECT& r, const std::vector<POINT>* polygon, HRGN region) {
  RECT m = MapRect(r);
  std::vector<POINT> points;
  if (polygon)
    for (const POINT& p : *polygon) points.push_back(POINT{MapX(p.x), MapY(p.y)});
  int32_t ow = int32_t(fOvalSize.x * ScaleX());
  int32_t oh = int32_t(fOvalSize.y * ScaleY());
  int penWidth = std::max(1, int(fPenSize.x * ScaleX()));
  if (verb == -1) {
    // A line: drawn with a square pen of the pen size, below and right of the pen location.
    if (points.size() < 2 || fPenSize.x <= 0 || fPenSize.y <= 0) return;
    HBRUSH brush = PatternBrush(fDC, fPenPattern, fFore, fBack);
    int rop = SetROP2(fDC, PenRop(fPenMode));
    int penHeight = std::max(1, int(fPenSize.y * ScaleY()));
    POINT a = points[0];
    POINT b = points[1];
    // The steps in 64 bits: the distances times the step overflow an int over a long line.
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    const int64_t steps = std::max(std::abs(dx), std::abs(dy));
    for (int64_t i = 0; i <= steps; ++i) {
      int x = steps ? int(a.x + dx * i / steps) : a.x;
      int y = steps ? int(a.y + dy * i / steps) : a.y;
      RECT dot{x, y, x + penWidth, y + penHeight};
      HRGN cell = CreateRectRgnIndirect(&dot);
      FillRgn(fDC, cell, brush);
      DeleteObject(cell);
    }
    SetROP2(fDC, rop);
    DeleteObject(brush);
    return;
  }
  HRGN shape = region;
  bool ownShape = false;
  if (!shape) {
    ownShape = true;
    switch (kind) {
      case kRect:
        shape = CreateRectRgn(m.left, m.top, m.right, m.bottom);
        break;
      case kRoundRect:
        shape = CreateRoundRectRgn(m.left, m.top, m.right, m.bottom, ow, oh);
        break;
      case kOval:
        shape = CreateEllipticRgn(m.left, m.top, m.right, m.bottom);
        break;
      default:
        shape = points.size() >= 3 ? CreatePolygonRgn(points.data(), int(points.size()), ALTERNATE) : nullptr;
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
