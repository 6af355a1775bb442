/*
 * Keeps the state of device contexts and turns logical coordinates into device pixels. GdiNewDC
 * makes a context, and GdiRetarget binds it to a Cairo surface, either at once or when a bitmap is
 * selected. The public calls test GdiIsLiveDC before they touch a context, then read or change its
 * current DCState; many setters also pass the change to an attached recorder. The current state
 * and those stacked by SaveDC each hold their pen, brush, font and palette and own their clip
 * region. Mapping reads the same state: window to viewport first, then the outer placement.
 */
#include "platform/host/HostDeviceContext.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostBitmaps.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostGdiSlots.h"
#include "platform/host/HostMetafileInternal.h"
#include "platform/host/HostMetafileRecords.h"
#include "platform/host/HostPrinterInternal.h"

namespace {

// One hold for each object the state names. The clip is no counted object: whoever copies a state
// must copy its region separately, as SaveDC does.
void HoldState(const DCState& s) {
  GdiHold(s.pen);
  GdiHold(s.brush);
  GdiHold(s.font);
  GdiHold(s.palette);
}

// The counterpart of HoldState. It reads only the object pointers, so it still works on a copied
// state whose clip region has already been destroyed.
void LetGoState(const DCState& s) {
  GdiLetGo(s.pen);
  GdiLetGo(s.brush);
  GdiLetGo(s.font);
  GdiLetGo(s.palette);
}

// Only sets the pointers; the constructor takes the holds right after.
void DefaultObjects(DCState* s) {
  s->pen = static_cast<HPEN>(GdiStock(BLACK_PEN));
  s->brush = static_cast<HBRUSH>(GdiStock(WHITE_BRUSH));
  s->font = static_cast<HFONT>(GdiStock(SYSTEM_FONT));
  s->palette = static_cast<HPALETTE>(GdiStock(DEFAULT_PALETTE));
}

// Points the context's Cairo context at its current surface.
}  // namespace

// Rebuilds everything that depends on the target. The surface stays the caller's: cairo_create
// takes its own reference, and the old surface is not destroyed here. A new Cairo context starts
// without clip or translation, so the device offset is applied again and GdiClipChanged runs last,
// once the new context is in place.
void GdiRetarget(HDC dc, cairo_surface_t* surface, int width, int height) {
  if (dc->cr) cairo_destroy(dc->cr);
  if (dc->scratchCr) cairo_destroy(dc->scratchCr);
  if (dc->scratch) cairo_surface_destroy(dc->scratch);
  dc->scratch = nullptr;
  dc->scratchCr = nullptr;
  dc->surface = surface;
  dc->width = width;
  dc->height = height;
  dc->cr = cairo_create(surface);
  cairo_set_antialias(dc->cr, CAIRO_ANTIALIAS_NONE);
  cairo_translate(dc->cr, dc->deviceOffset.x, dc->deviceOffset.y);
  GdiClipChanged(dc);
}

namespace {

// A bitmap points back to the context it is selected into, which lets SelectObject refuse it
// elsewhere. The displaced bitmap loses that mark, except the context's own, which keeps it for
// the context's whole life.
void SelectBitmap(HDC dc, HBITMAP bitmap) {
  if (dc->bitmap && dc->bitmap != dc->stockBitmap.get()) dc->bitmap->selectedInto = nullptr;
  dc->bitmap = bitmap;
  bitmap->selectedInto = dc;
  dc->mono = bitmap->Mono();
  GdiRetarget(dc, bitmap->surface, bitmap->width, bitmap->height);
}

// An inch is 25.4 mm: 1920 pixels at 96 per inch give 508.
int ScreenMillimetres(int pixels, int perInch) { return int(std::lround(pixels * 25.4 / perInch)); }

}  // namespace

// Contexts live in slots rather than on the plain heap, so that GdiIsLiveDC can ask the slots
// about a handle.
void* HostDC::operator new(std::size_t size) { return GdiSlotAllocate(size); }

void HostDC::operator delete(void* dc, std::size_t size) { GdiSlotRelease(dc, size); }

// The default objects are held like selected ones, so the first SelectObject can let go of what it
// displaces without a special case. The context is marked live only once its state is complete.
HostDC::HostDC() {
  DefaultObjects(&s);
  HoldState(s);
  GdiSlotSetLive(this, true);
}

// The live mark goes first, so the handle is refused from here on. Clip regions are destroyed with
// their states, current and saved; the holds on pens, brushes, fonts and palettes are left to
// GdiDeleteDC.
HostDC::~HostDC() {
  GdiSlotSetLive(this, false);
  if (bitmap && bitmap != stockBitmap.get()) bitmap->selectedInto = nullptr;
  if (cr) cairo_destroy(cr);
  if (scratchCr) cairo_destroy(scratchCr);
  if (scratch) cairo_surface_destroy(scratch);
  if (visible) cairo_region_destroy(visible);
  if (effective) cairo_region_destroy(effective);
  if (ownSurface) cairo_surface_destroy(ownSurface);
  if (s.clip) cairo_region_destroy(s.clip);
  for (DCState& state : saved)
    if (state.clip) cairo_region_destroy(state.clip);
}

bool GdiIsLiveDC(HDC dc) { return GdiSlotLive(dc); }

// Without a surface the context has no Cairo context yet; CreateCompatibleDC supplies one by
// selecting a bitmap. The resolution starts as the screen's, whatever the size of the surface.
HDC GdiNewDC(DCKind kind, cairo_surface_t* surface, int width, int height) {
  auto* dc = new HostDC;
  dc->kind = kind;
  dc->horzRes = DisplayGetScreenBounds().right;
  dc->vertRes = DisplayGetScreenBounds().bottom;
  if (surface) GdiRetarget(dc, surface, width, height);
  return dc;
}

// The object pointers are copied out first because the context is gone when they are let go.
// Deleting first also clears the bitmap's back pointer before its hold is given up. The copied
// clip pointers are dangling by then and must not be used.
void GdiDeleteDC(HDC dc) {
  DCState state = dc->s;
  std::vector<DCState> saved = dc->saved;
  HBITMAP bitmap = dc->bitmap;
  delete dc;
  LetGoState(state);
  for (const DCState& s : saved) LetGoState(s);
  GdiLetGo(bitmap);
}

// A null argument means the screen's values; a dead handle is refused. Only resolution figures are
// copied, none of the drawing state or selected objects.
HDC CreateCompatibleDC(HDC like) {
  if (like && !GdiIsLiveDC(like)) return nullptr;
  HDC dc = GdiNewDC(DCKind::kMemory, nullptr, 0, 0);
  if (like) {
    dc->logPixelsX = like->logPixelsX;
    dc->logPixelsY = like->logPixelsY;
    dc->horzRes = like->horzRes;
    dc->vertRes = like->vertRes;
  }
  dc->stockBitmap.reset(static_cast<GdiBitmap*>(CreateBitmap(1, 1, 1, 1, nullptr)));
  if (!dc->stockBitmap) {
    delete dc;
    return nullptr;
  }
  // The context's own bitmap is not a handle callers may delete.
  dc->stockBitmap->stock = true;
  // Goes through SelectBitmap rather than SelectObject, as there is no earlier bitmap to let go
  // of. This also gives the context its first surface.
  SelectBitmap(dc, dc->stockBitmap.get());
  return dc;
}

bool DeleteDC(HDC dc) {
  if (!GdiIsLiveDC(dc) || dc->kind == DCKind::kWindow || dc->kind == DCKind::kScreen) return false;
  // Taken out of the context before deletion, since GdiDeleteDC still passes the selected bitmap
  // to GdiLetGo after the context is destroyed, and that may be this one.
  GdiBitmap* own = dc->stockBitmap.release();
  GdiDeleteDC(dc);
  if (own) {
    // Its own bitmap goes with it, also when another was selected last (which left this one marked).
    own->stock = false;
    // Both marks are cleared before DeleteObject, so that it is treated as an ordinary, unselected
    // bitmap.
    own->selectedInto = nullptr;
    DeleteObject(own);
  }
  return true;
}

// Swaps the object in the current state and answers the one displaced. Bitmaps and regions return
// from inside the switch, so only pens, brushes, fonts and palettes reach the recording and the
// holds at the end.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
  GdiObject* object = handle.get();
  if (!GdiIsLiveDC(dc) || !GdiIsLiveObject(object) || !GetObjectType(object)) return nullptr;
  GdiObject* previous = nullptr;
  switch (object->kind) {
    case GdiKind::kPen:
      previous = dc->s.pen;
      dc->s.pen = static_cast<HPEN>(object);
      break;
    case GdiKind::kBrush:
      previous = dc->s.brush;
      dc->s.brush = static_cast<HBRUSH>(object);
      break;
    case GdiKind::kFont:
      previous = dc->s.font;
      dc->s.font = static_cast<HFONT>(object);
      break;
    case GdiKind::kPalette:
      previous = dc->s.palette;
      dc->s.palette = static_cast<HPALETTE>(object);
      break;
    case GdiKind::kBitmap: {
      auto* bitmap = static_cast<HBITMAP>(object);
      if (dc->kind != DCKind::kMemory) return nullptr;
      // A bitmap can be in one context at a time; selecting it again into the same one is allowed.
      // The next test refuses stock bitmaps except this context's own, which callers select to put
      // things back.
      if (bitmap->selectedInto && bitmap->selectedInto != dc) return nullptr;
      if (bitmap->stock && bitmap != dc->stockBitmap.get()) return nullptr;
      previous = dc->bitmap;
      SelectBitmap(dc, bitmap);
      // Reselecting the current bitmap displaces nothing, so nothing is let go.
      if (previous != bitmap) GdiLetGo(previous);
      return previous;
    }
    case GdiKind::kRegion:
      // There is no earlier region to answer, so success is shown by the given handle itself.
      return SelectClipRgn(dc, static_cast<HRGN>(object)) == RGN_ERROR ? nullptr : object;
  }
  if (dc->recorder) GdiRecordSelect(dc, object);
  // Held before the previous one is let go: when both are the same object, its count never drops
  // in between.
  GdiHold(object);
  GdiLetGo(previous);
  return previous;
}

// The answer carries no extra hold; it is the context's own pointer.
HGDIOBJ GetCurrentObject(HDC dc, uint32_t type) {
  if (!GdiIsLiveDC(dc)) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->s.pen;
    case OBJ_BRUSH: return dc->s.brush;
    case OBJ_FONT: return dc->s.font;
    case OBJ_PAL: return dc->s.palette;
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
  }
}

// The copy gets its own clip region and its own holds, so the current state can change freely.
// Levels count from 1. The selected bitmap is not part of the state and is neither saved nor
// restored.
int SaveDC(HDC dc) {
  if (!GdiIsLiveDC(dc)) return 0;
  if (dc->recorder) GdiRecord(dc, kRecSaveDC, {});
  DCState copy = dc->s;
  if (copy.clip) copy.clip = cairo_region_copy(copy.clip);
  HoldState(copy);
  dc->saved.push_back(copy);
  return int(dc->saved.size());
}

bool RestoreDC(HDC dc, int level) {
  if (!GdiIsLiveDC(dc)) return false;
  int count = int(dc->saved.size());
  // With three states saved, -1 gives 3 + -1 + 1 = 3, the latest, and -3 gives 1, the first. Level
  // 0 gives 0 and is refused.
  int target = level < 0 ? count + level + 1 : level;
  if (target < 1 || target > count) return false;
  if (dc->recorder) GdiRecord(dc, kRecRestoreDC, {level});
  // The states above the one restored are dropped; the current one gives way to it.
  std::vector<DCState> dropped{dc->s};
  while (int(dc->saved.size()) > target) {
    dropped.push_back(dc->saved.back());
    dc->saved.pop_back();
  }
  // The saved state moves into place with its clip and holds, so nothing is copied or held anew.
  // Restoring level 1 of 3 leaves the stack empty.
  dc->s = dc->saved.back();
  dc->saved.pop_back();
  GdiClipChanged(dc);
  // The old regions are destroyed only after the current state and the clip derived from it have
  // been replaced.
  for (const DCState& state : dropped) {
    if (state.clip) cairo_region_destroy(state.clip);
    LetGoState(state);
  }
  return true;
}

// Makes a setter and getter pair for an int field. The value is stored unchecked, and 0 is
// answered for a dead context.
#define Q9_STATE_SETTER(Name, field, record)                 \
  int Set##Name(HDC dc, int value) {                         \
    if (!GdiIsLiveDC(dc)) return 0;                          \
    int previous = dc->s.field;                              \
    dc->s.field = value;                                     \
    if (dc->recorder) GdiRecord(dc, record, {value});        \
    return previous;                                         \
  }                                                          \
  int Get##Name(HDC dc) { return GdiIsLiveDC(dc) ? dc->s.field : 0; }

// Written out because the mode is range-checked; a refused mode leaves the state as it was.
int SetROP2(HDC dc, int mode) {
  if (!GdiIsLiveDC(dc) || mode < R2_BLACK || mode > R2_WHITE) return 0;
  int previous = dc->s.rop2;
  dc->s.rop2 = mode;
  if (dc->recorder) GdiRecord(dc, kRecSetROP2, {mode});
  return previous;
}

int GetROP2(HDC dc) { return GdiIsLiveDC(dc) ? dc->s.rop2 : 0; }

Q9_STATE_SETTER(BkMode, bkMode, kRecSetBkMode)
Q9_STATE_SETTER(PolyFillMode, polyFillMode, kRecSetPolyFillMode)
Q9_STATE_SETTER(StretchBltMode, stretchMode, kRecSetStretchBltMode)

#undef Q9_STATE_SETTER

int SetGraphicsMode(HDC dc, int mode) {
  // The mode is only kept and answered; the mapping below does not read it.
  if (!GdiIsLiveDC(dc) || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
  int previous = dc->s.graphicsMode;
  // Enhanced metafiles keep no graphics mode: it is not recorded.
  dc->s.graphicsMode = mode;
  return previous;
}

// The extents are kept when the mode changes, and MM_TEXT ignores them while it is set.
int SetMapMode(HDC dc, int mode) {
  if (!GdiIsLiveDC(dc) || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)) return 0;
  int previous = dc->s.mapMode;
  dc->s.mapMode = mode;
  if (dc->recorder) GdiRecord(dc, kRecSetMapMode, {mode});
  return previous;
}

int GetMapMode(HDC dc) { return GdiIsLiveDC(dc) ? dc->s.mapMode : 0; }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  // Black is 0, so failure needs a value that is no colour.
  if (!GdiIsLiveDC(dc)) return CLR_INVALID;
  COLORREF previous = dc->s.bkColor;
  dc->s.bkColor = color;
  if (dc->recorder) GdiRecord(dc, kRecSetBkColor, {int32_t(color)});
  return previous;
}

COLORREF GetBkColor(HDC dc) { return GdiIsLiveDC(dc) ? dc->s.bkColor : CLR_INVALID; }

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (!GdiIsLiveDC(dc)) return CLR_INVALID;
  COLORREF previous = dc->s.textColor;
  dc->s.textColor = color;
  if (dc->recorder) GdiRecord(dc, kRecSetTextColor, {int32_t(color)});
  return previous;
}

COLORREF GetTextColor(HDC dc) { return GdiIsLiveDC(dc) ? dc->s.textColor : CLR_INVALID; }

uint32_t SetTextAlign(HDC dc, uint32_t align) {
  // 0 is a valid alignment (left and top), so failure is all ones.
  if (!GdiIsLiveDC(dc)) return 0xFFFFFFFF;
  uint32_t previous = dc->s.textAlign;
  dc->s.textAlign = align;
  if (dc->recorder) GdiRecord(dc, kRecSetTextAlign, {int32_t(align)});
  return previous;
}

uint32_t GetTextAlign(HDC dc) { return GdiIsLiveDC(dc) ? dc->s.textAlign : 0xFFFFFFFF; }

bool SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
  if (!GdiIsLiveDC(dc)) return false;
  if (previous) *previous = dc->s.brushOrg;
  dc->s.brushOrg = POINT{x, y};
  if (dc->recorder) GdiRecord(dc, kRecSetBrushOrg, {x, y});
  return true;
}

// Mapping.

namespace {

// Logical units to device pixels before the playing's placement: the extents' ratio in the
// anisotropic mode; in the isotropic mode the smaller of the two ratios on both axes (each keeping
// its sign), as Windows shrinks the viewport so that a unit is as wide as it is high.
void InnerScale(const DCState& s, double* sx, double* sy) {
  *sx = *sy = 1.0;
  // Unset extents count as a scale of 1, which also avoids dividing by zero.
  if ((s.mapMode != MM_ANISOTROPIC && s.mapMode != MM_ISOTROPIC) || !s.windowExt.cx || !s.windowExt.cy) return;
  *sx = double(s.viewportExt.cx) / s.windowExt.cx;
  *sy = double(s.viewportExt.cy) / s.windowExt.cy;
  if (s.mapMode == MM_ISOTROPIC) {
    // Window 100 x 100 on viewport 300 x -200 gives 3 and -2, which become 2 and -2: equal units,
    // with the vertical axis still flipped.
    double unit = std::min(std::fabs(*sx), std::fabs(*sy));
    *sx = std::copysign(unit, *sx);
    *sy = std::copysign(unit, *sy);
  }
}

}  // namespace

double GdiScaleX(HDC dc) {
  double sx, sy;
  InnerScale(dc->s, &sx, &sy);
  return sx * dc->s.outer.sx;
}

double GdiScaleY(HDC dc) {
  double sx, sy;
  InnerScale(dc->s, &sx, &sy);
  return sy * dc->s.outer.sy;
}

// Tests the scale alone; the origins may still shift coordinates.
bool GdiMappingIsIdentityScale(HDC dc) { return GdiScaleX(dc) == 1.0 && GdiScaleY(dc) == 1.0; }

namespace {

// With window origin 10, scale 2, viewport origin 5 and no outer placement, 30 becomes (30 - 10) *
// 2 + 5 = 45.
double MapX(HDC dc, double x) {
  const DCState& s = dc->s;
  double sx, sy;
  InnerScale(s, &sx, &sy);
  return ((x - s.windowOrg.x) * sx + s.viewportOrg.x) * s.outer.sx + s.outer.dx;
}

double MapY(HDC dc, double y) {
  const DCState& s = dc->s;
  double sx, sy;
  InnerScale(s, &sx, &sy);
  return ((y - s.windowOrg.y) * sy + s.viewportOrg.y) * s.outer.sy + s.outer.dy;
}

// Device coordinates past the 32-bit range stay at its ends.
int32_t Round(double v) { return int32_t(std::clamp(std::round(v), double(INT32_MIN), double(INT32_MAX))); }

// The counterpart of Round for sums already done in 64-bit integers.
int32_t Saturated(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// Without scaling, the sum is done in 64-bit integers, so it cannot wrap before it is limited. The
// inputs are passed by value, so the results may overwrite the same point.
void GdiMapPoint(HDC dc, int32_t x, int32_t y, int32_t* dx, int32_t* dy) {
  const DCState& s = dc->s;
  if (s.mapMode == MM_TEXT && s.outer.sx == 1 && s.outer.sy == 1) {
    *dx = Saturated(int64_t(x) - s.windowOrg.x + s.viewportOrg.x + int64_t(s.outer.dx));
    *dy = Saturated(int64_t(y) - s.windowOrg.y + s.viewportOrg.y + int64_t(s.outer.dy));
    return;
  }
  *dx = Round(MapX(dc, x));
  *dy = Round(MapY(dc, y));
}

RECT GdiMapRect(HDC dc, const RECT& logical) {
  RECT r;
  GdiMapPoint(dc, logical.left, logical.top, &r.left, &r.top);
  GdiMapPoint(dc, logical.right, logical.bottom, &r.right, &r.bottom);
  // A negative scale mirrors the rectangle; swapping keeps left <= right and top <= bottom for
  // callers.
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  return r;
}

// Answers a new region that the caller must destroy. With a scale of 1 on both axes the whole
// region is just moved by where 0, 0 lands.
cairo_region_t* GdiMapRegion(HDC dc, const cairo_region_t* logical) {
  int32_t ox, oy;
  GdiMapPoint(dc, 0, 0, &ox, &oy);
  if (GdiMappingIsIdentityScale(dc)) {
    cairo_region_t* copy = cairo_region_copy(logical);
    cairo_region_translate(copy, ox, oy);
    return copy;
  }
  int n = cairo_region_num_rectangles(logical);
  std::vector<cairo_rectangle_int_t> rects;
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(logical, i, &c);
    // Both corners are mapped, not a corner and a size, so neighbours keep a shared edge: at scale
    // 1.5, 0..1 and 1..2 become 0..2 and 2..3. Rectangles that round to nothing are dropped, such
    // as 4..5 at scale 0.25.
    RECT r = GdiMapRect(dc, RECT{c.x, c.y, c.x + c.width, c.y + c.height});
    if (r.right > r.left && r.bottom > r.top)
      rects.push_back(cairo_rectangle_int_t{r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  return rects.empty() ? cairo_region_create() : cairo_region_create_rectangles(rects.data(), int(rects.size()));
}

bool LPtoDP(HDC dc, POINT* points, int count) {
  if (!GdiIsLiveDC(dc) || (!points && count)) return false;
  for (int i = 0; i < count; ++i) GdiMapPoint(dc, points[i].x, points[i].y, &points[i].x, &points[i].y);
  return true;
}

bool DPtoLP(HDC dc, POINT* points, int count) {
  if (!GdiIsLiveDC(dc) || (!points && count)) return false;
  double sx = GdiScaleX(dc), sy = GdiScaleY(dc);
  // The device position of logical 0 gathers all origins and offsets into one number. In the
  // example at MapX it is -15, and (45 + 15) / 2 gives back 30.
  double ox = MapX(dc, 0), oy = MapY(dc, 0);
  for (int i = 0; i < count; ++i) {
    points[i].x = Round((points[i].x - ox) / sx);
    points[i].y = Round((points[i].y - oy) / sy);
  }
  return true;
}

namespace {

bool SetPointField(HDC dc, POINT* field, int x, int y, POINT* previous, HostRecordType record) {
  if (!GdiIsLiveDC(dc)) return false;
  if (previous) *previous = *field;
  *field = POINT{x, y};
  if (dc->recorder) GdiRecord(dc, record, {x, y});
  return true;
}

bool SetSizeField(HDC dc, SIZE* field, int x, int y, SIZE* previous, HostRecordType record) {
  // Zero extents are refused because the window's is divided by in InnerScale, and a zero viewport
  // extent would give a scale that DPtoLP divides by.
  if (!GdiIsLiveDC(dc) || x == 0 || y == 0) return false;
  if (previous) *previous = *field;
  *field = SIZE{x, y};
  if (dc->recorder) GdiRecord(dc, record, {x, y});
  return true;
}

}  // namespace

bool SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  // The live test comes first here so that the field's address is not formed from a dead handle.
  return GdiIsLiveDC(dc) && SetPointField(dc, &dc->s.viewportOrg, x, y, previous, kRecSetViewportOrg);
}

bool GetViewportOrgEx(HDC dc, POINT* origin) {
  if (!GdiIsLiveDC(dc) || !origin) return false;
  *origin = dc->s.viewportOrg;
  return true;
}

bool OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) {
  if (!GdiIsLiveDC(dc)) return false;
  POINT o = dc->s.viewportOrg;
  // Recorded as the resulting absolute origin, because it goes through SetViewportOrgEx.
  return SetViewportOrgEx(dc, o.x + dx, o.y + dy, previous);
}

bool SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  return GdiIsLiveDC(dc) && SetPointField(dc, &dc->s.windowOrg, x, y, previous, kRecSetWindowOrg);
}

bool GetWindowOrgEx(HDC dc, POINT* origin) {
  if (!GdiIsLiveDC(dc) || !origin) return false;
  *origin = dc->s.windowOrg;
  return true;
}

bool SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
  return GdiIsLiveDC(dc) && SetSizeField(dc, &dc->s.windowExt, x, y, previous, kRecSetWindowExt);
}

bool SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
  return GdiIsLiveDC(dc) && SetSizeField(dc, &dc->s.viewportExt, x, y, previous, kRecSetViewportExt);
}

bool MoveToEx(HDC dc, int x, int y, POINT* previous) {
  if (!GdiIsLiveDC(dc)) return false;
  if (previous) *previous = dc->s.position;
  dc->s.position = POINT{x, y};
  if (dc->recorder) GdiRecord(dc, kRecMoveTo, {x, y});
  // The position stays logical, but a path takes device pixels, fixed by the mapping in force now.
  // pathPoints and pathMoves grow together, one mark for each point.
  if (dc->inPath) {
    int32_t px, py;
    GdiMapPoint(dc, x, y, &px, &py);
    dc->pathPoints.push_back(POINT{px, py});
    dc->pathMoves.push_back(1);
  }
  return true;
}

bool GetCurrentPositionEx(HDC dc, POINT* position) {
  if (!GdiIsLiveDC(dc) || !position) return false;
  *position = dc->s.position;
  return true;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!GdiIsLiveDC(dc)) return 0;
  // A printer's information context answers as the printer does.
  bool printer = dc->kind == DCKind::kPrinter || dc->kind == DCKind::kInfo;
  switch (index) {
    case TECHNOLOGY: return printer ? DT_RASPRINTER : dc->kind == DCKind::kMetafile ? DT_METAFILE : DT_RASDISPLAY;
    case HORZRES: return dc->horzRes;
    case VERTRES: return dc->vertRes;
    // Derived from resolution and density, so a context made compatible with another reports the
    // same size.
    case HORZSIZE: return ScreenMillimetres(dc->horzRes, dc->logPixelsX);
    case VERTSIZE: return ScreenMillimetres(dc->vertRes, dc->logPixelsY);
    case LOGPIXELSX: return dc->logPixelsX;
    case LOGPIXELSY: return dc->logPixelsY;
    // Only a memory context with a monochrome bitmap selected reports 1 bit; the answer changes
    // with the selection.
    case BITSPIXEL: return dc->kind == DCKind::kMemory && dc->mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case PHYSICALWIDTH: return printer ? dc->physicalWidth : 0;
    case PHYSICALHEIGHT: return printer ? dc->physicalHeight : 0;
    case PHYSICALOFFSETX: return printer ? dc->physicalOffsetX : 0;
    case PHYSICALOFFSETY: return printer ? dc->physicalOffsetY : 0;
    default: return 0;
  }
}

// The third argument is ignored. As in SelectObject, the new palette is held before the old one is
// let go, in case they are the same.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool) {
  if (!GdiIsLiveDC(dc) || !GdiIsLiveObject(palette) || palette->kind != GdiKind::kPalette) return nullptr;
  HPALETTE previous = dc->s.palette;
  dc->s.palette = palette;
  GdiHold(palette);
  GdiLetGo(previous);
  return previous;
}

// No palette entries are ever remapped, so a live context answers 0.
uint32_t RealizePalette(HDC dc) { return GdiIsLiveDC(dc) ? 0 : 0xFFFFFFFF; }

bool UnrealizeObject(HGDIOBJ object) { return GdiIsLiveObject(object.get()); }
