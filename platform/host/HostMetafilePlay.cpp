// Playing a metafile: the records become calls on the target context, whose state is saved and
// reset to a fresh context's first; the metafile's frame is mapped onto the rectangle given, and
// the target's clip at the start bounds everything the metafile draws.
#include <cstring>
#include <vector>

#include "HostBlit.h"
#include "HostDeviceContext.h"
#include "HostDrawing.h"
#include "HostFontObjects.h"
#include "HostGdiInternal.h"
#include "HostGdiObjects.h"
#include "HostBitmaps.h"
#include "HostMetafile.h"
#include "HostMetafileInternal.h"
#include "HostMetafileRecords.h"
#include "HostRegions.h"
#include "HostText.h"

namespace {

struct Player {
  HDC dc;
  std::vector<GdiObject*> objects;

  GdiObject* Object(int32_t number) const {
    if (number < 0) return GdiStock(-1 - number);
    return size_t(number) < objects.size() ? objects[size_t(number)] : nullptr;
  }

  void Keep(int32_t number, GdiObject* object) {
    if (number < 0 || number > 0xFFFF) {
      if (object) DeleteObject(object);
      return;
    }
    if (size_t(number) >= objects.size()) objects.resize(size_t(number) + 1, nullptr);
    if (objects[size_t(number)]) DeleteObject(objects[size_t(number)]);
    objects[size_t(number)] = object;
  }
};

// style, colour, hatch, width, height, mono: the brush of a pen or brush record, with its pattern
// in the block.
bool FillBrush(GdiBrush* brush, const int32_t* a, const uint8_t* block, uint32_t blockSize) {
  brush->style = uint32_t(a[0]);
  brush->color = COLORREF(a[1]);
  brush->hatch = a[2] >= HS_HORIZONTAL && a[2] <= HS_DIAGCROSS ? a[2] : HS_HORIZONTAL;
  if (brush->style != BS_PATTERN) return brush->style <= BS_HATCHED;
  int w = a[3], h = a[4];
  if (w <= 0 || h <= 0 || int64_t(w) * h * 4 > blockSize) return false;
  brush->patternWidth = w;
  brush->patternHeight = h;
  brush->patternMono = a[5] != 0;
  brush->pattern.resize(size_t(w) * h);
  std::memcpy(brush->pattern.data(), block, brush->pattern.size() * 4);
  return true;
}

HBRUSH MakeBrush(const int32_t* a, const uint8_t* block, uint32_t blockSize) {
  auto* brush = new GdiBrush;
  if (!FillBrush(brush, a, block, blockSize)) {
    delete brush;
    return nullptr;
  }
  GdiRegisterObject(brush);
  return brush;
}

HPEN MakePen(const int32_t* a, const uint8_t* block, uint32_t blockSize) {
  auto* pen = new GdiPen;
  pen->style = uint32_t(a[0]);
  pen->width = a[1] < 0 ? -a[1] : a[1];
  pen->color = COLORREF(a[2]);
  if (uint32_t(a[3]) == BS_HATCHED || uint32_t(a[3]) == BS_PATTERN) {
    pen->fill = std::make_unique<GdiBrush>();
    if (!FillBrush(pen->fill.get(), a + 3, block, blockSize)) pen->fill.reset();
  }
  GdiRegisterObject(pen);
  return pen;
}

HRGN RegionOf(const uint8_t* block, uint32_t size) { return ExtCreateRegion(nullptr, size, block); }

void Play(Player& p, uint32_t type, const int32_t* a, uint32_t n, const uint8_t* block, uint32_t blockSize) {
  HDC dc = p.dc;
  auto has = [n](uint32_t k) { return n >= k; };
  switch (type) {
    case kRecSetROP2: if (has(1)) SetROP2(dc, a[0]); break;
    case kRecSetBkMode: if (has(1)) SetBkMode(dc, a[0]); break;
    case kRecSetBkColor: if (has(1)) SetBkColor(dc, COLORREF(a[0])); break;
    case kRecSetTextColor: if (has(1)) SetTextColor(dc, COLORREF(a[0])); break;
    case kRecSetTextAlign: if (has(1)) SetTextAlign(dc, uint32_t(a[0])); break;
    case kRecSetPolyFillMode: if (has(1)) SetPolyFillMode(dc, a[0]); break;
    case kRecSetStretchBltMode: if (has(1)) SetStretchBltMode(dc, a[0]); break;
    case kRecSetMapMode: if (has(1)) SetMapMode(dc, a[0]); break;
    case kRecSetGraphicsMode: if (has(1)) SetGraphicsMode(dc, a[0]); break;
    case kRecSetViewportOrg: if (has(2)) SetViewportOrgEx(dc, a[0], a[1], nullptr); break;
    case kRecSetWindowOrg: if (has(2)) SetWindowOrgEx(dc, a[0], a[1], nullptr); break;
    case kRecSetWindowExt: if (has(2)) SetWindowExtEx(dc, a[0], a[1], nullptr); break;
    case kRecSetViewportExt: if (has(2)) SetViewportExtEx(dc, a[0], a[1], nullptr); break;
    case kRecSetBrushOrg: if (has(2)) SetBrushOrgEx(dc, a[0], a[1], nullptr); break;
    case kRecMoveTo: if (has(2)) MoveToEx(dc, a[0], a[1], nullptr); break;
    case kRecSaveDC: SaveDC(dc); break;
    case kRecRestoreDC:
      // Levels below the one the playing saved are not the metafile's to restore.
      if (has(1) && a[0] < 0 && int(dc->saved.size()) + a[0] >= dc->playBase) RestoreDC(dc, a[0]);
      break;
    case kRecSelectClipRgn:
      if (!has(1)) break;
      if (!blockSize) {
        SelectClipRgn(dc, nullptr);
      } else if (HRGN rgn = RegionOf(block, blockSize)) {
        ExtSelectClipRgn(dc, rgn, a[0]);
        DeleteObject(rgn);
      }
      break;
    case kRecIntersectClipRect: if (has(4)) IntersectClipRect(dc, a[0], a[1], a[2], a[3]); break;
    case kRecExcludeClipRect: if (has(4)) ExcludeClipRect(dc, a[0], a[1], a[2], a[3]); break;
    case kRecOffsetClipRgn: if (has(2)) OffsetClipRgn(dc, a[0], a[1]); break;
    case kRecCreatePen: if (has(10)) p.Keep(a[0], MakePen(a + 1, block, blockSize)); break;
    case kRecCreateBrush: if (has(7)) p.Keep(a[0], MakeBrush(a + 1, block, blockSize)); break;
    case kRecCreateFont:
      if (has(1) && blockSize >= sizeof(LOGFONTA)) {
        LOGFONTA lf;
        std::memcpy(&lf, block, sizeof lf);
        p.Keep(a[0], CreateFontIndirectA(&lf));
      }
      break;
    case kRecSelectObject:
      if (has(1)) {
        if (GdiObject* object = p.Object(a[0])) SelectObject(dc, object);
      }
      break;
    case kRecDeleteObject: if (has(1)) p.Keep(a[0], nullptr); break;
    case kRecRectangle: if (has(4)) Rectangle(dc, a[0], a[1], a[2], a[3]); break;
    case kRecEllipse: if (has(4)) Ellipse(dc, a[0], a[1], a[2], a[3]); break;
    case kRecRoundRect: if (has(6)) RoundRect(dc, a[0], a[1], a[2], a[3], a[4], a[5]); break;
    case kRecPolygon:
    case kRecPolyline:
      if (has(1) && a[0] >= 0 && uint64_t(a[0]) * sizeof(POINT) <= blockSize) {
        std::vector<POINT> points(static_cast<size_t>(a[0]));
        std::memcpy(points.data(), block, points.size() * sizeof(POINT));
        if (type == kRecPolygon) Polygon(dc, points.data(), a[0]);
        else Polyline(dc, points.data(), a[0]);
      }
      break;
    case kRecLineTo: if (has(2)) LineTo(dc, a[0], a[1]); break;
    case kRecFillRect:
    case kRecFrameRect:
      if (has(5)) {
        RECT r{a[0], a[1], a[2], a[3]};
        auto* brush = static_cast<HBRUSH>(p.Object(a[4]));
        if (brush && brush->kind == GdiKind::kBrush) {
          if (type == kRecFillRect) FillRect(dc, &r, brush);
          else FrameRect(dc, &r, brush);
        }
      }
      break;
    case kRecInvertRect:
      if (has(4)) {
        RECT r{a[0], a[1], a[2], a[3]};
        InvertRect(dc, &r);
      }
      break;
    case kRecFillRgn:
    case kRecPaintRgn:
    case kRecFrameRgn:
    case kRecInvertRgn: {
      HRGN rgn = RegionOf(block, blockSize);
      if (!rgn) break;
      auto* brush = has(1) ? static_cast<HBRUSH>(p.Object(a[0])) : nullptr;
      bool brushOk = brush && brush->kind == GdiKind::kBrush;
      if (type == kRecFillRgn && brushOk) FillRgn(dc, rgn, brush);
      if (type == kRecFrameRgn && brushOk && has(3)) FrameRgn(dc, rgn, brush, a[1], a[2]);
      if (type == kRecPaintRgn) PaintRgn(dc, rgn);
      if (type == kRecInvertRgn) InvertRgn(dc, rgn);
      DeleteObject(rgn);
      break;
    }
    case kRecSetPixel: if (has(3)) SetPixelV(dc, a[0], a[1], COLORREF(a[2])); break;
    case kRecPatBlt: if (has(5)) PatBlt(dc, a[0], a[1], a[2], a[3], uint32_t(a[4])); break;
    case kRecStretchPixels:
      if (has(7) && a[4] > 0 && a[5] > 0 && uint64_t(a[4]) * a[5] * 4 <= blockSize) {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{40, a[4], -a[5], 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        StretchDIBits(dc, a[0], a[1], a[2], a[3], 0, 0, a[4], a[5], block, &info, DIB_RGB_COLORS, uint32_t(a[6]));
      }
      break;
    case kRecExtTextOut:
      if (has(10) && a[8] >= 0 && uint64_t(a[8]) * (a[9] ? 6 : 2) <= blockSize) {
        RECT r{a[4], a[5], a[6], a[7]};
        std::vector<char16_t> text(static_cast<size_t>(a[8]));
        std::memcpy(text.data(), block, text.size() * 2);
        std::vector<int> advances;
        if (a[9]) {
          advances.resize(size_t(a[8]));
          std::memcpy(advances.data(), block + text.size() * 2, advances.size() * 4);
        }
        ExtTextOutW(dc, a[0], a[1], uint32_t(a[2]), a[3] ? &r : nullptr, text.data(), a[8],
                    a[9] ? advances.data() : nullptr);
      }
      break;
    case kRecBeginPath: BeginPath(dc); break;
    case kRecEndPath: EndPath(dc); break;
    case kRecStrokePath: StrokePath(dc); break;
    case kRecFloodFill: if (has(4)) ExtFloodFill(dc, a[0], a[1], COLORREF(a[2]), uint32_t(a[3])); break;
    case kRecPlayMetafile:
      if (has(4)) {
        if (HENHMETAFILE inner = SetEnhMetaFileBits(blockSize, block)) {
          RECT r{a[0], a[1], a[2], a[3]};
          PlayEnhMetaFile(dc, inner, &r);
          DeleteEnhMetaFile(inner);
        }
      }
      break;
    default: break;  // a record of a later kind: skipped
  }
}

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
  dc->s.mapMode = fresh.mapMode;
  dc->s.viewportOrg = fresh.viewportOrg;
  dc->s.windowOrg = fresh.windowOrg;
  dc->s.viewportExt = fresh.viewportExt;
  dc->s.windowExt = fresh.windowExt;
  dc->s.position = fresh.position;
  dc->s.brushOrg = fresh.brushOrg;
  if (dc->s.clip) cairo_region_destroy(dc->s.clip);
  dc->s.clip = nullptr;
  GdiClipChanged(dc);
}

}  // namespace

bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  if (!GdiIsLiveDC(dc) || !HostIsLiveMetafile(metafile) || !rect) return false;
  if (dc->recorder) {
    std::vector<uint8_t> bits = HostMetafileBits(*metafile);
    return GdiRecord(dc, kRecPlayMetafile, {rect->left, rect->top, rect->right, rect->bottom}, bits.data(), bits.size());
  }
  if (dc->playDepth > 8 || metafile->pixelWidth <= 0 || metafile->pixelHeight <= 0) return false;
  RECT target = GdiMapRect(dc, *rect);
  // The clip at the start bounds the metafile, whatever clip it selects itself.
  cairo_region_t* savedVisible = dc->visible;
  dc->visible = cairo_region_copy(GdiEffectiveClip(dc));
  SaveDC(dc);
  int savedBase = dc->playBase;
  dc->playBase = int(dc->saved.size());
  ++dc->playDepth;
  ResetState(dc);
  dc->s.outer = DCAffine{double(target.right - target.left) / metafile->pixelWidth,
                         double(target.bottom - target.top) / metafile->pixelHeight, double(target.left),
                         double(target.top)};
  GdiClipChanged(dc);
  Player player{dc, {}};
  const std::vector<uint8_t>& records = metafile->records;
  size_t offset = 0;
  while (offset + kRecordHeadSize <= records.size()) {
    HostRecordHead head;
    std::memcpy(&head, records.data() + offset, sizeof head);
    if (head.size < kRecordHeadSize || head.size > records.size() - offset) break;
    std::vector<int32_t> args(head.argumentCount);
    if (kRecordHeadSize + uint64_t(head.argumentCount) * 4 + head.blockSize > head.size) break;
    std::memcpy(args.data(), records.data() + offset + kRecordHeadSize, args.size() * 4);
    const uint8_t* block = records.data() + offset + kRecordHeadSize + args.size() * 4;
    Play(player, head.type, args.data(), head.argumentCount, block, head.blockSize);
    offset += head.size;
  }
  RestoreDC(dc, dc->playBase);
  --dc->playDepth;
  dc->playBase = savedBase;
  cairo_region_destroy(dc->visible);
  dc->visible = savedVisible;
  GdiClipChanged(dc);
  for (GdiObject* object : player.objects)
    if (object) DeleteObject(object);
  return true;
}
