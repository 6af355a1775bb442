/*
 * Creates pens, brushes, palettes and the shared stock objects, and decides when a drawing object
 * is freed. A new object takes its storage from the slot allocator and counts as a handle only
 * once GdiRegisterObject marks its slot live, so the calls here that take handles test that mark
 * before they read the object. GdiHold and GdiLetGo count the users; DeleteObject frees an unused
 * object at once, or leaves a pending mark that the last GdiLetGo acts on. Stock objects are built
 * on first request and kept in the host state.
 */
#include "platform/host/HostGdiObjects.h"

#include <cstring>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostGdiSlots.h"
#include "platform/host/HostState.h"

namespace {


HBRUSH NewBrush(uint32_t style, COLORREF color, int hatch) {
  auto* brush = new GdiBrush;
  brush->style = style;
  brush->color = color;
  brush->hatch = hatch;
  GdiRegisterObject(brush);
  return brush;
}

HPEN NewPen(uint32_t style, int width, COLORREF color) {
  auto* pen = new GdiPen;
  pen->style = style;
  // The width is stored as a magnitude: -3 becomes 3.
  pen->width = width < 0 ? -width : width;
  pen->color = color;
  GdiRegisterObject(pen);
  return pen;
}

// Takes a snapshot of the bitmap's pixels, so later drawing into the bitmap, or its deletion, does
// not reach the brush. The caller must have checked that the handle is a live bitmap.
void CopyPattern(HBITMAP bitmap, GdiBrush* brush) {
  GdiSyncBitmapFromBits(bitmap);
  // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
  cairo_surface_flush(bitmap->surface);
  brush->style = BS_PATTERN;
  brush->patternWidth = bitmap->width;
  brush->patternHeight = bitmap->height;
  brush->patternMono = bitmap->Mono();
  brush->pattern.resize(size_t(bitmap->width) * bitmap->height);
  const uint8_t* data = cairo_image_surface_get_data(bitmap->surface);
  int stride = cairo_image_surface_get_stride(bitmap->surface);
  // Rows go one at a time because cairo's stride may be wider than width * 4. The copy has no
  // padding: pixel (x, y) sits at y * patternWidth + x.
  for (int y = 0; y < bitmap->height; ++y)
    std::memcpy(&brush->pattern[size_t(y) * bitmap->width], data + size_t(y) * stride, size_t(bitmap->width) * 4);
}

GdiObject* MakeStock(int which) {
  GdiObject* object = nullptr;
  switch (which) {
    case WHITE_BRUSH: object = NewBrush(BS_SOLID, RGB(255, 255, 255), 0); break;
    case LTGRAY_BRUSH: object = NewBrush(BS_SOLID, RGB(192, 192, 192), 0); break;
    case GRAY_BRUSH: object = NewBrush(BS_SOLID, RGB(128, 128, 128), 0); break;
    case DKGRAY_BRUSH: object = NewBrush(BS_SOLID, RGB(64, 64, 64), 0); break;
    case BLACK_BRUSH: object = NewBrush(BS_SOLID, 0, 0); break;
    case NULL_BRUSH: object = NewBrush(BS_NULL, 0, 0); break;
    case WHITE_PEN: object = NewPen(PS_SOLID, 1, RGB(255, 255, 255)); break;
    case BLACK_PEN: object = NewPen(PS_SOLID, 1, 0); break;
    case NULL_PEN: object = NewPen(PS_NULL, 1, 0); break;
    case SYSTEM_FONT: object = HostMakeStockFont("System", 16, FW_BOLD); break;
    case DEFAULT_GUI_FONT: object = HostMakeStockFont("MS Sans Serif", -11, FW_NORMAL); break;
    case DEFAULT_PALETTE: object = CreatePalette(nullptr, 0); break;
    default: return nullptr;
  }
  // The mark makes DeleteObject report success and leave the object alone, since all callers share
  // it.
  if (object) object->stock = true;
  return object;
}

// A handle its owner may still use: made, and not deleted.
bool Live(GdiObject* object) { return GdiSlotLive(object) && !object->pendingDelete; }

}  // namespace

// The serial comes from a running counter, so two objects that occupy the same slot in turn still
// differ in serial.
GdiObject::GdiObject(GdiKind k) : kind(k), serial(CurrentHostState().objects.nextGdiSerial++) {}

void* GdiObject::operator new(std::size_t size) { return GdiSlotAllocate(size); }

void GdiObject::operator delete(void* object, std::size_t size) { GdiSlotRelease(object, size); }

HGDIOBJ::HGDIOBJ(HPEN object) : fObject(object) {}
HGDIOBJ::HGDIOBJ(HBRUSH object) : fObject(object) {}
HGDIOBJ::HGDIOBJ(HFONT object) : fObject(object) {}
HGDIOBJ::HGDIOBJ(HBITMAP object) : fObject(object) {}
HGDIOBJ::HGDIOBJ(HRGN object) : fObject(object) {}
HGDIOBJ::HGDIOBJ(HPALETTE object) : fObject(object) {}
HGDIOBJ::operator HPEN() const { return static_cast<HPEN>(fObject); }
HGDIOBJ::operator HBRUSH() const { return static_cast<HBRUSH>(fObject); }
HGDIOBJ::operator HFONT() const { return static_cast<HFONT>(fObject); }
HGDIOBJ::operator HBITMAP() const { return static_cast<HBITMAP>(fObject); }
HGDIOBJ::operator HRGN() const { return static_cast<HRGN>(fObject); }
HGDIOBJ::operator HPALETTE() const { return static_cast<HPALETTE>(fObject); }

GdiBrush::~GdiBrush() {
  if (cachedPattern) cairo_pattern_destroy(cachedPattern);
}

// A pen draws nothing if its own style is null or if the brush that fills it is. The mask drops
// the cap, join and geometric bits before the comparison.
bool GdiPen::Invisible() const { return (style & PS_STYLE_MASK) == PS_NULL || (fill && fill->style == BS_NULL); }

void GdiRegisterObject(GdiObject* object) { GdiSlotSetLive(object, true); }

bool GdiIsLiveObject(GdiObject* object) { return Live(object); }

GdiObject* GdiStock(int which) {
  GdiObject** stock = CurrentHostState().objects.gdiStock;
  if (which < 0 || which > DEFAULT_GUI_FONT) return nullptr;
  // Numbers in range that name no stock object, such as 9, leave a null entry: they answer null
  // and are tried again on the next call.
  if (!stock[which]) stock[which] = MakeStock(which);
  return stock[which];
}

HGDIOBJ GetStockObject(int which) { return GdiStock(which); }

HPEN CreatePen(uint32_t style, int width, COLORREF color) {
  // Cap, join and type bits are dropped here, and user-style and alternate pens are refused;
  // ExtCreatePen takes those.
  uint32_t kind = style & PS_STYLE_MASK;
  if (kind > PS_INSIDEFRAME) return nullptr;
  return NewPen(kind, width, color);
}

HPEN ExtCreatePen(uint32_t style, uint32_t width, const LOGBRUSH* brush, uint32_t styleCount,
                  const uint32_t* styles) {
  if (!brush) return nullptr;
  uint32_t kind = style & PS_STYLE_MASK;
  // A user style needs 1 to 16 entries and an array. The other styles must come with neither, so a
  // stray count or pointer fails the call.
  if (kind == PS_USERSTYLE ? (styleCount == 0 || styleCount > 16 || !styles) : (styleCount != 0 || styles))
    return nullptr;
  if (kind > PS_ALTERNATE || (kind == PS_ALTERNATE && (style & PS_GEOMETRIC))) return nullptr;
  if (!(style & PS_GEOMETRIC) && width != 1) return nullptr;
  // As a hatched brush: only the six hatches there are (a metafile's pen may name any).
  if (brush->lbStyle == BS_HATCHED && (brush->lbHatch < HS_HORIZONTAL || brush->lbHatch > HS_DIAGCROSS)) return nullptr;
  HPEN pen = NewPen(style, int(width), brush->lbColor);
  if (kind == PS_USERSTYLE) pen->userStyle.assign(styles, styles + styleCount);
  if (brush->lbStyle == BS_NULL) {
    // Only the style bits change: a geometric dashed pen, 0x10001, becomes 0x10005.
    pen->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  } else if (brush->lbStyle == BS_HATCHED || brush->lbStyle == BS_PATTERN) {
    // The pen owns this brush. It is never registered, so it is no live handle and goes away with
    // the pen.
    pen->fill = std::make_unique<GdiBrush>();
    pen->fill->style = brush->lbStyle;
    pen->fill->color = brush->lbColor;
    pen->fill->hatch = int(brush->lbHatch);
    if (brush->lbStyle == BS_PATTERN) {
      auto* bitmap = reinterpret_cast<HBITMAP>(brush->lbHatch);
      if (!Live(bitmap) || bitmap->kind != GdiKind::kBitmap) {
        // The pen is already registered but no context holds it yet, so this frees it at once,
        // together with its fill.
        DeleteObject(pen);
        return nullptr;
      }
      CopyPattern(bitmap, pen->fill.get());
    }
  }
  return pen;
}

HBRUSH CreateSolidBrush(COLORREF color) { return NewBrush(BS_SOLID, color, 0); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  return NewBrush(BS_HATCHED, color, hatch);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  // Live comes first because it reads only the slot's mark; the kind can be trusted only after
  // that.
  if (!Live(bitmap) || bitmap->kind != GdiKind::kBitmap) return nullptr;
  HBRUSH brush = NewBrush(BS_PATTERN, 0, 0);
  CopyPattern(bitmap, brush);
  return brush;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // Answers the shared stock brush rather than a new one; a caller may still pass it to
    // DeleteObject, which leaves it in place.
    case BS_NULL: return static_cast<HBRUSH>(GdiStock(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(int(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: return nullptr;
  }
}

// A bitmap is in use while selectedInto is set; other kinds are in use while their count is above
// zero.
bool GdiObjectInUse(GdiObject* object) {
  if (object->kind == GdiKind::kBitmap) return static_cast<GdiBitmap*>(object)->selectedInto != nullptr;
  return object->uses > 0;
}

void GdiHold(GdiObject* object) {
  if (object && object->kind != GdiKind::kBitmap) ++object->uses;
}

// Drops one use and finishes a delayed deletion. For a brush held twice, DeleteObject sets
// pendingDelete, the first call here takes uses from 2 to 1, and the second reaches 0 and frees
// it. A bitmap has no count, so its selectedInto must be cleared before this call or it stays.
void GdiLetGo(GdiObject* object) {
  if (!object) return;
  if (object->kind != GdiKind::kBitmap && object->uses > 0) --object->uses;
  if (object->pendingDelete && !GdiObjectInUse(object)) delete object;
}

bool DeleteObject(HGDIOBJ handle) {
  GdiObject* object = handle.get();
  // An object already waiting for deletion is no longer live, so deleting it a second time answers
  // false.
  if (!Live(object)) return false;
  if (object->stock) return true;
  if (GdiObjectInUse(object)) {
    object->pendingDelete = true;
    return true;
  }
  delete object;
  return true;
}

uint32_t GetObjectType(HGDIOBJ handle) {
  GdiObject* object = handle.get();
  if (!Live(object)) return 0;
  switch (object->kind) {
    case GdiKind::kPen: return OBJ_PEN;
    case GdiKind::kBrush: return OBJ_BRUSH;
    case GdiKind::kFont: return OBJ_FONT;
    case GdiKind::kBitmap: return OBJ_BITMAP;
    case GdiKind::kRegion: return OBJ_REGION;
    case GdiKind::kPalette: return OBJ_PAL;
  }
  return 0;
}

int GetObjectA(HGDIOBJ handle, int size, void* buffer) {
  GdiObject* object = handle.get();
  // A type of 0 covers null, freed and pending handles, so the object is not read past this point
  // unless it is live.
  if (!GetObjectType(object)) return 0;
  // A null buffer gets the size needed; a buffer that is too small gets 0 and is left untouched.
  auto answer = [&](const void* data, int bytes) {
    if (!buffer) return bytes;
    if (size < bytes) return 0;
    std::memcpy(buffer, data, size_t(bytes));
    return bytes;
  };
  switch (object->kind) {
    case GdiKind::kBitmap: {
      auto* b = static_cast<HBITMAP>(object);
      BITMAP info{0, b->width, b->height, 0, 1, uint16_t(b->bitsPixel), nullptr};
      // Without a DIB, rows are padded to 16 bits: 17 pixels at 1 bit give (17 + 15) / 16 * 2 = 4
      // bytes.
      info.bmWidthBytes = b->dib ? b->dibStride : ((b->width * b->bitsPixel + 15) / 16) * 2;
      info.bmBits = b->dib ? b->bits : nullptr;
      return answer(&info, sizeof info);
    }
    case GdiKind::kPalette: {
      uint16_t count = uint16_t(static_cast<HPALETTE>(object)->entries.size());
      return answer(&count, sizeof count);
    }
    case GdiKind::kFont: return answer(&static_cast<HFONT>(object)->logFont, sizeof(LOGFONTA));
    case GdiKind::kPen: {
      auto* p = static_cast<HPEN>(object);
      // For a pen, the third field carries the width instead of a hatch.
      LOGBRUSH d{p->style, p->color, uintptr_t(p->width)};
      return answer(&d, sizeof d);
    }
    case GdiKind::kBrush: {
      auto* b = static_cast<HBRUSH>(object);
      LOGBRUSH d{b->style, b->color, uintptr_t(b->hatch)};
      return answer(&d, sizeof d);
    }
    case GdiKind::kRegion: return 0;
  }
  return 0;
}

HPALETTE CreatePalette(const PALETTEENTRY* entries, int count) {
  // An empty palette may come without an array, which is how the default stock palette is made.
  if (count < 0 || (count > 0 && !entries)) return nullptr;
  auto* palette = new GdiPalette;
  palette->entries.assign(entries, entries + count);
  GdiRegisterObject(palette);
  return palette;
}

uint32_t GetPaletteEntries(HPALETTE palette, uint32_t start, uint32_t count, PALETTEENTRY* entries) {
  if (!Live(palette) || palette->kind != GdiKind::kPalette) return 0;
  uint32_t size = uint32_t(palette->entries.size());
  if (!entries) return size;
  if (start >= size) return 0;
  // Since start is below size, the subtraction cannot wrap. With 10 entries, start 8 and count 5,
  // two are copied.
  uint32_t n = std::min(count, size - start);
  std::memcpy(entries, palette->entries.data() + start, n * sizeof(PALETTEENTRY));
  return n;
}
