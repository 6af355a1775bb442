// The painter's drawing of plane shapes with its four verbs (erase, fill, frame, paint) and
// inversion, its lines and its single pixels. Each verb is a select and a restore of drawing
// objects around one call of the device context.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostRegions.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPolygon.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"

namespace {

// The rectangle and round-rectangle switches reach kPaint through their default label, while
// PolygonVerb names all four verbs and keeps its default for inversion. A new verb therefore needs
// its own case in each switch, or it is painted by two of them and inverted by the third.
enum Verb : int32_t { kErase, kFill, kFrame, kPaint };

// A null pen leaves out the right and bottom edge, so erasing and filling rectangles given by
// position and size reach one pixel further to cover them.
RECT Grown(RECT r) {
  // With left 10 and right 20, a null-pen Rectangle given 21 fills columns 10 to 19, the same ten
  // that FillRect covers. The rectangle comes in by value, so the caller's copy keeps its size.
  ++r.right;
  ++r.bottom;
  return r;
}

// On these two system kinds DrawLineDevice lengthens even thin lines, as it does elsewhere only
// for lines wider than one unit.
bool CannotPatternPens() { return SystemKind == kOSWindows95Major3 || SystemKind == kOSWindows95; }

// The remainder keeps the sign of v in C++, so -3 % 8 is -3; adding 8 and reducing again gives 5.
// Negative coordinates thus still find one of the eight pattern rows.
int32_t Mod8(int32_t v) { return ((v % 8) + 8) % 8; }

}  // namespace

// The drawing call comes in as a callable so that it runs strictly between selecting and restoring
// the objects. Without a device context it does not run at all, which lets the shape methods work
// out their bounds first and leave that test to the wrapper.
template <typename Draw>
void VPainter::Erase(Draw draw) {
  if (!fCurrentDC) return;
  SelectEraseBrush();
  draw();
  RestoreErase();
}

template <typename Draw>
void VPainter::Fill(Draw draw) {
  if (!fCurrentDC) return;
  // The same flag goes to the select and to its restore: true here and for the pen in Frame, false
  // for both objects in Paint.
  SelectBrush(true);
  draw();
  RestoreBrush(true);
}

template <typename Draw>
void VPainter::Frame(Draw draw) {
  if (!fCurrentDC) return;
  SelectPen(true);
  draw();
  RestorePen(true);
}

template <typename Draw>
void VPainter::Paint(Draw draw) {
  if (!fCurrentDC) return;
  SelectBrush(false);
  SelectPen(false);
  draw();
  // Undone in the reverse order of selection, the pen before the brush.
  RestorePen(false);
  RestoreBrush(false);
}

// A rectangle filled with a null pen in copy mode covers the pixels FillRect covers with the same
// brush, which the drawing layer does in one block; other modes combine through Rectangle.
void VPainter::RectangleVerb(int32_t verb, int32_t left, int32_t top, int32_t width, int32_t height) {
  // Worked out once, before any object is selected. The lambdas below hold it by reference, which
  // is valid because they run before this method returns.
  RECT r = DrawingRect(left, top, width, height);
  HDC dc = fCurrentDC;
  // Must run inside Erase or Fill: FillRect takes whatever brush it finds in the context, and that
  // is the verb's brush only between the select and the restore.
  auto fillInterior = [&](bool copyMode) {
    if (copyMode) {
      ::FillRect(dc, &r, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
      return;
    }
    RECT grown = Grown(r);
    Rectangle(dc, grown.left, grown.top, grown.right, grown.bottom);
  };
  switch (verb) {
    case kErase:
      // Erasing replaces the pixels whatever fDrawMode says, hence the constant true.
      Erase([&] { fillInterior(true); });
      break;
    case kFill:
      // FillRect ignores the raster operation set in the context, so only mode 0 may take that
      // route.
      Fill([&] { fillInterior(fDrawMode == 0); });
      break;
    case kFrame:
      // Not grown: with a real pen, Rectangle ends its outline at right - 1 and bottom - 1, so a
      // one-pixel frame stays inside the bounds.
      Frame([&] { Rectangle(dc, r.left, r.top, r.right, r.bottom); });
      break;
    default:
      Paint([&] { Rectangle(dc, r.left, r.top, r.right, r.bottom); });
      break;
  }
}

void VPainter::EraseRectCoords(int32_t l, int32_t t, int32_t w, int32_t h) { RectangleVerb(kErase, l, t, w, h); }

void VPainter::FillRectCoords(int32_t l, int32_t t, int32_t w, int32_t h) { RectangleVerb(kFill, l, t, w, h); }

void VPainter::FrameRectCoords(int32_t l, int32_t t, int32_t w, int32_t h) { RectangleVerb(kFrame, l, t, w, h); }

void VPainter::PaintRectCoords(int32_t l, int32_t t, int32_t w, int32_t h) { RectangleVerb(kPaint, l, t, w, h); }

void VPainter::EraseRect(const VShape& r) { EraseRectCoords(r.GetLeft(), r.GetTop(), r.GetWidth(), r.GetHeight()); }

void VPainter::FillRect(const VShape& r) { FillRectCoords(r.GetLeft(), r.GetTop(), r.GetWidth(), r.GetHeight()); }

void VPainter::FrameRect(const VShape& r) { FrameRectCoords(r.GetLeft(), r.GetTop(), r.GetWidth(), r.GetHeight()); }

void VPainter::PaintRect(const VShape& r) { PaintRectCoords(r.GetLeft(), r.GetTop(), r.GetWidth(), r.GetHeight()); }

void VPainter::InvertRectCoords(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!fCurrentDC) return;
  // Only the origin is added here, with no scale or zoom factor. A second call with the same
  // values and origin brings the old pixels back.
  RECT r{left + fOriginX, top + fOriginY, left + width + fOriginX, top + height + fOriginY};
  ::InvertRect(fCurrentDC, &r);
}

void VPainter::InvertRect(const VShape& r) { InvertRectCoords(r.GetLeft(), r.GetTop(), r.GetWidth(), r.GetHeight()); }

void VPainter::FrameRectXor(int32_t left, int32_t top, int32_t width, int32_t height) {
  // SetDrawMode answers the mode it replaces; setting that back afterwards keeps the caller's own
  // mode.
  int16_t previous = SetDrawMode(2);
  FrameRectCoords(left, top, width, height);
  SetDrawMode(previous);
}

void VPainter::FillOvalCoords(int32_t left, int32_t top, int32_t width, int32_t height) {
  RECT r = DrawingRect(left, top, width, height);
  Fill([&] { Ellipse(fCurrentDC, r.left, r.top, r.right, r.bottom); });
}

void VPainter::FrameOvalCoords(int32_t left, int32_t top, int32_t width, int32_t height) {
  RECT r = DrawingRect(left, top, width, height);
  Frame([&] { Ellipse(fCurrentDC, r.left, r.top, r.right, r.bottom); });
}

void VPainter::EraseOval(const VOval& oval) {
  RECT r = DrawingRect(oval.GetLeft(), oval.GetTop(), oval.GetWidth(), oval.GetHeight());
  Erase([&] { Ellipse(fCurrentDC, r.left, r.top, r.right, r.bottom); });
}

void VPainter::FillOval(const VOval& o) { FillOvalCoords(o.GetLeft(), o.GetTop(), o.GetWidth(), o.GetHeight()); }

void VPainter::FrameOval(const VOval& o) { FrameOvalCoords(o.GetLeft(), o.GetTop(), o.GetWidth(), o.GetHeight()); }

void VPainter::PaintOval(const VOval& oval) {
  RECT r = DrawingRect(oval.GetLeft(), oval.GetTop(), oval.GetWidth(), oval.GetHeight());
  // With brush and pen both selected, one Ellipse call fills the inside and draws the outline.
  Paint([&] { Ellipse(fCurrentDC, r.left, r.top, r.right, r.bottom); });
}

void VPainter::RoundRectVerb(int32_t verb, const VRoundRect& rect) {
  RECT r = DrawingRect(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
  int32_t cw = rect.GetCornerWidth();
  int32_t ch = rect.GetCornerHeight();
  // The corners need the factors applied here because RoundRect takes them as plain sizes. The
  // product is cut to an integer once, at the end: corner 5, scale 1.5 and zoom 3 give 22.5,
  // stored as 22, where cutting after the scale would give 21.
  if (fScaleActive || fZoomActive) {
    cw = int32_t((fZoomActive ? fZoomX : 1.0) * ((fScaleActive ? fScaleX : 1.0) * cw));
    ch = int32_t((fZoomActive ? fZoomY : 1.0) * ((fScaleActive ? fScaleY : 1.0) * ch));
  }
  auto draw = [&] { RoundRect(fCurrentDC, r.left, r.top, r.right, r.bottom, cw, ch); };
  switch (verb) {
    case kErase:
      Erase(draw);
      break;
    case kFill:
      Fill(draw);
      break;
    case kFrame:
      Frame(draw);
      break;
    default:
      Paint(draw);
      break;
  }
}

void VPainter::EraseRoundRect(const VRoundRect& rect) { RoundRectVerb(kErase, rect); }

void VPainter::FillRoundRect(const VRoundRect& rect) { RoundRectVerb(kFill, rect); }

void VPainter::FrameRoundRect(const VRoundRect& rect) { RoundRectVerb(kFrame, rect); }

void VPainter::PaintRoundRect(const VRoundRect& rect) { RoundRectVerb(kPaint, rect); }

void VPainter::PolygonVerb(int32_t verb, VPolygon& polygon) {
  int32_t count = polygon.GetCount();
  // Fewer than three points enclose no area. The context is tested here as well as in the wrappers
  // because the inversion below draws without them.
  if (count < 3 || !fCurrentDC) return;
  TbHandle points = polygon.GetPoints();
  if (!points) return;
  HandleStateSaver saver(points);
  const auto* listed = reinterpret_cast<const POINT*>(*points);
  std::vector<POINT> mapped;
  const POINT* drawn = listed;
  int32_t left = polygon.GetLeft();
  int32_t top = polygon.GetTop();
  bool moved = false;
  if (fScaleActive || fZoomActive) {
    // Mapped about the polygon's minimum corner; the origin is not added.
    mapped.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
      // The minimum corner stays fixed: with a minimum of 100 and a factor of 2, x 110 becomes 120
      // and x 100 stays 100. The results go to a separate array, so the polygon's own points need
      // no restoring.
      mapped[size_t(i)].x = int32_t((listed[i].x - polygon.GetMinX()) * AxisFactorX() + polygon.GetMinX());
      mapped[size_t(i)].y = int32_t((listed[i].y - polygon.GetMinY()) * AxisFactorY() + polygon.GetMinY());
    }
    drawn = mapped.data();
  } else if (fOriginX != 0 || fOriginY != 0) {
    // The drawn pointer still refers to the polygon's own points, so this path relies on
    // SetPosition changing them in place.
    polygon.SetPosition(left + fOriginX, top + fOriginY);
    moved = true;
  }
  HDC dc = fCurrentDC;
  auto draw = [&] { Polygon(dc, drawn, count); };
  switch (verb) {
    case kErase:
      Erase(draw);
      break;
    case kFill:
      Fill(draw);
      break;
    case kFrame:
      Frame(draw);
      break;
    case kPaint:
      Paint(draw);
      break;
    default: {
      // Inversion goes through a temporary region, which this method owns and must delete.
      // ALTERNATE leaves out areas that the outline encloses an even number of times.
      HRGN region = CreatePolygonRgn(drawn, count, ALTERNATE);
      if (region) {
        InvertRgn(dc, region);
        DeleteObject(region);
      }
      break;
    }
  }
  // Puts back the position read before the move. A branch that returned earlier would leave the
  // caller's polygon shifted by the origin.
  if (moved) polygon.SetPosition(left, top);
}

void VPainter::ErasePolygon(VPolygon& polygon) { PolygonVerb(kErase, polygon); }

void VPainter::FillPolygon(VPolygon& polygon) { PolygonVerb(kFill, polygon); }

void VPainter::FramePolygon(VPolygon& polygon) { PolygonVerb(kFrame, polygon); }

void VPainter::PaintPolygon(VPolygon& polygon) { PolygonVerb(kPaint, polygon); }

// The value -1 matches no verb and so lands in the default case, the inversion.
void VPainter::InvertPolygon(VPolygon& polygon) { PolygonVerb(-1, polygon); }

void VPainter::EraseRegion(VRegion& region) {
  if (!fCurrentDC) return;
  int32_t left = region.GetLeft();
  int32_t top = region.GetTop();
  // The caller's own region is shifted by the origin for the one call and then put back from the
  // values read above.
  region.SetPosition(left + fOriginX, top + fOriginY);
  Erase([&] { PaintRgn(fCurrentDC, region.GetHandle()); });
  region.SetPosition(left, top);
}

void VPainter::FillRegion(VRegion& region) {
  if (!fCurrentDC) return;
  if (fScaleActive || fZoomActive) {
    // Scaling works on a copy because sizes cut to integers could not be divided back exactly.
    // With factor 1.5 and origin 5, a region at left 20 with width 30 is filled at left 35 with
    // width 45.
    VRegion copy(region);
    copy.SetSize(int32_t(region.GetWidth() * AxisFactorX()), int32_t(region.GetHeight() * AxisFactorY()));
    copy.SetPosition(int32_t(region.GetLeft() * AxisFactorX() + fOriginX),
                     int32_t(region.GetTop() * AxisFactorY() + fOriginY));
    Fill([&] { PaintRgn(fCurrentDC, copy.GetHandle()); });
    return;
  }
  int32_t left = region.GetLeft();
  int32_t top = region.GetTop();
  region.SetPosition(left + fOriginX, top + fOriginY);
  Fill([&] { PaintRgn(fCurrentDC, region.GetHandle()); });
  region.SetPosition(left, top);
}

void VPainter::FrameRegion(VRegion& region) {
  // Draws nothing while a scale or zoom is active, and so neither does FrameRegionXor.
  if (!fCurrentDC || fScaleActive || fZoomActive) return;
  uint32_t key[3];
  // The eight pattern rows fill the first two words and the line color the third, so one
  // comparison of 12 bytes tells whether the cached brush still fits.
  std::memcpy(key, fLinePattern.rows, 8);
  key[2] = fLineColor;
  if (!fFrameRegionBrush || std::memcmp(key, fFrameRegionKey, sizeof(key)) != 0) {
    HBRUSH brush = MakeBrush(fLinePattern, fLineColor);
    // The old brush is deleted only once a new one exists, and the key changes together with the
    // brush. If the creation fails, the old pair stays and the next call tries again.
    if (brush) {
      if (fFrameRegionBrush) DeleteObject(fFrameRegionBrush);
      fFrameRegionBrush = brush;
      std::memcpy(fFrameRegionKey, key, sizeof(key));
    }
  }
  SetDCMode(kModeLine);
  int32_t left = region.GetLeft();
  int32_t top = region.GetTop();
  region.SetPosition(left + fOriginX, top + fOriginY);
  auto size = int32_t(fLineSize);
  FrameRgn(fCurrentDC, region.GetHandle(), fFrameRegionBrush, size, size);
  region.SetPosition(left, top);
}

void VPainter::FrameRegionXor(VRegion& region) {
  int16_t previous = SetDrawMode(2);
  FrameRegion(region);
  SetDrawMode(previous);
}

void VPainter::InvertRegion(VRegion& region) {
  if (!fCurrentDC) return;
  HRGN handle = region.GetHandle();
  // Shifts the region's handle itself; the opposite offset below must follow, or the region would
  // wander by the origin with each call.
  OffsetRgn(handle, fOriginX, fOriginY);
  InvertRgn(fCurrentDC, handle);
  OffsetRgn(handle, -fOriginX, -fOriginY);
}

void VPainter::DrawLineCoords(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DrawLineDevice(PointX(x1), PointY(y1), PointX(x2), PointY(y2));
}

void VPainter::DrawLineRelative(int32_t x, int32_t y, int32_t dx, int32_t dy) {
  int32_t x1 = PointX(x);
  int32_t y1 = PointY(y);
  // A distance goes through the mapping for positions, then loses the origin again, so that the
  // origin counts once, in the start point.
  int32_t mdx = PointX(dx) - fOriginX;
  int32_t mdy = PointY(dy) - fOriginY;
  DrawLineDevice(x1, y1, x1 + mdx, y1 + mdy);
}

void VPainter::DrawTwoLinesRelative(int32_t x, int32_t y, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2) {
  int32_t x1 = PointX(x);
  int32_t y1 = PointY(y);
  int32_t x2 = x1 + PointX(dx1) - fOriginX;
  int32_t y2 = y1 + PointY(dy1) - fOriginY;
  DrawLineDevice(x1, y1, x2, y2);
  // Starts from the device end point already computed, so rounding cannot open a gap at the joint.
  // DrawLineDevice lengthens only its own copies of the coordinates.
  DrawLineDevice(x2, y2, x2 + PointX(dx2) - fOriginX, y2 + PointY(dy2) - fOriginY);
}

void VPainter::DrawTwoLines(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  DrawLineDevice(PointX(x1), PointY(y1), PointX(x2), PointY(y2));
  DrawLineDevice(PointX(x2), PointY(y2), PointX(x3), PointY(y3));
}

void VPainter::DrawLineDevice(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!fCurrentDC) return;
  if (fLineSize > 1.0 || CannotPatternPens()) {
    // Equal coordinates count as forward, so a line from (5,5) to (5,5) ends at (5,6) and has a
    // length to draw.
    auto away = [](int32_t from, int32_t to) { return to >= from ? 1 : -1; };
    if (x1 == x2) {
      y2 += away(y1, y2);
    } else if (y1 == y2) {
      x2 += away(x1, x2);
    } else {
      int32_t dx = std::abs(x2 - x1);
      int32_t dy = std::abs(y2 - y1);
      // On a slanted line an axis is lengthened only if its extent is at least half of the
      // other's. With dx 10 and dy 3 only x moves on; with dx 10 and dy 6 both do, which keeps the
      // slope close.
      int32_t ny = dy >= dx / 2 ? away(y1, y2) : 0;
      int32_t nx = dx >= dy / 2 ? away(x1, x2) : 0;
      y2 += ny;
      x2 += nx;
    }
  }
  SelectPen(false);
  if (fPenPatternEmulated) {
    DrawPatternLine(x1, y1, x2, y2);
  } else {
    // Between BeginPath and EndPath the move and the line are only recorded. StrokePath draws them
    // with the current pen, so the pen must stay selected until then.
    BeginPath(fCurrentDC);
    MoveToEx(fCurrentDC, x1, y1, nullptr);
    LineTo(fCurrentDC, x2, y2);
    EndPath(fCurrentDC);
    StrokePath(fCurrentDC);
  }
  RestorePen(false);
}

// The pattern walked point by point along the line, the end point left out.
void VPainter::DrawPatternLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The callback captures nothing, so painter and context travel through its data pointer. The
  // struct can live on the stack because LineDDA makes its calls before it returns.
  struct Walk {
    VPainter* painter;
    HDC dc;
  } walk{this, fCurrentDC};
  LineDDA(
      x1, y1, x2, y2,
      [](int x, int y, void* data) {
        auto* w = static_cast<Walk*>(data);
        VPainter& p = *w->painter;
        // The highest bit is the leftmost pixel: x 10 and y -3 read row 5, shifted right by 5.
        // Device coordinates choose the bit, so the pattern lines up between neighbouring lines
        // wherever they start.
        bool set = (p.fLinePattern.rows[Mod8(y)] >> (7 - Mod8(x))) & 1;
        // Mode 0 also writes the gaps, in the back color. Modes 1, 2 and 8 leave the gaps alone,
        // and the remaining modes draw nothing.
        if (p.fDrawMode == 0) {
          SetPixel(w->dc, x, y, set ? p.fLineColor : p.fBackColor);
        } else if ((p.fDrawMode == 1 || p.fDrawMode == 2 || p.fDrawMode == 8) && set) {
          SetPixel(w->dc, x, y, p.fLineColor);
        }
      },
      &walk);
}

COLORREF VPainter::GetPixel(int32_t x, int32_t y) const {
  // The host answers the same value for a pixel outside the clipping region, so callers cannot
  // tell the two cases apart.
  if (!fCurrentDC) return CLR_INVALID;
  return ::GetPixel(fCurrentDC, x + fOriginX, y + fOriginY);
}

void VPainter::FloodFill(int32_t x, int32_t y, COLORREF color) {
  if (!fCurrentDC) return;
  // Read before filling, as FLOODFILLSURFACE spreads only over pixels of this color. GetPixel adds
  // the origin itself, while ExtFloodFill must be given it.
  COLORREF surface = GetPixel(x, y);
  COLORREF kept = fFillColor;
  SetFillRGB(color);
  Fill([&] { ExtFloodFill(fCurrentDC, x + fOriginX, y + fOriginY, PaletteRule(surface), FLOODFILLSURFACE); });
  // The field is set back directly, so the changed flag is raised by hand; otherwise the brush of
  // the flood color could stay in use.
  fFillColor = kept;
  fBrushChanged = 1;
}
