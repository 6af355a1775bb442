// TbShapes: each shape is first the set of its pixels (a Cairo region in port-local coordinates),
// then painted. Ovals are laid out row by row from the pixel centres, so that they are symmetric;
// a frame is the shape less the shape inset by the pen's size; an arc keeps the pixels whose centre
// lies within its angles.
#include "platform/porting/TbShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/host/HostGdi.h"
#include "platform/porting/TbPortDrawing.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbRegionInternal.h"
#include "platform/porting/TbShapeDrawing.h"

// Holds the vertices in port-local coordinates, in the order in which TbPenLineTo and TbPenMoveTo
// add them. No closing edge is stored; AddEdges supplies it when asked to.
struct TbPolygon {
  std::vector<TbPoint> points;
};

namespace {

// A pattern without a set bit: in copy mode TbPaintPixels then writes the back colour everywhere,
// which is how erasing works here.
constexpr uint8_t kEmpty[8] = {0, 0, 0, 0, 0, 0, 0, 0};

// A region that frees itself.
class Pixels {
 public:
  Pixels() : fRegion(cairo_region_create()) {}
  ~Pixels() { cairo_region_destroy(fRegion); }
  // A copy would hold the same region pointer, and the two destructors would free it twice.
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;
  void Add(int x, int y, int width, int height) {
    // Callers rely on empty boxes being ignored: a pen of zero width or height, an empty rectangle
    // and a scan-line span of no pixels all arrive here.
    if (width <= 0 || height <= 0) return;
    cairo_rectangle_int_t r{x, y, width, height};
    cairo_region_union_rectangle(fRegion, &r);
  }
  void Subtract(const Pixels& other) { cairo_region_subtract(fRegion, other.fRegion); }
  cairo_region_t* get() const { return fRegion; }

 private:
  cairo_region_t* fRegion;
};

TbPortDrawing* Drawing() { return TbDrawingOf(TbGetPort()); }

// The visibility is a count, and the pen draws from 0 upwards. An open polygon or a region being
// recorded also silences it, since drawing calls then build a shape.
bool PenDraws(const TbPortDrawing* d) {
  return d && d->penVisibility >= 0 && !d->openPolygon && !d->recordingRegion;
}

void PaintWithPen(const Pixels& pixels) {
  TbPortDrawing* d = Drawing();
  if (PenDraws(d)) TbPaintPixels(pixels.get(), d->penPattern, d->penMode);
}

void AddRect(Pixels& out, const TbRect& r) { out.Add(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The span of row `row` (0 at the top) of the oval filling a width x height box: [*from, *to).
void OvalRowSpan(int width, int height, int row, int* from, int* to) {
  // Maps the row's centre to -1..1 and takes the half width of the ellipse there. For a 4 x 4 box,
  // row 0 gives fy = -0.75 and half = 1.32, so from = lround(0.68) = 1 and to = 3; row 1 gives
  // from = 0 and to = 4. Deriving `to` from `from` keeps the two sides mirrored.
  double fy = (row + 0.5) / height * 2.0 - 1.0;
  double half = width / 2.0 * std::sqrt(std::max(0.0, 1.0 - fy * fy));
  *from = int(std::lround(width / 2.0 - half));
  *to = width - *from;
}

void AddOval(Pixels& out, const TbRect& r) {
  int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return;
  for (int row = 0; row < height; ++row) {
    int from = 0, to = 0;
    OvalRowSpan(width, height, row, &from, &to);
    out.Add(r.left + from, r.top + row, to - from, 1);
  }
}

void AddRoundRect(Pixels& out, const TbRect& r, int ovalWidth, int ovalHeight) {
  int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return;
  // The clamp keeps the corners within the box and turns negative sizes into 0, which
  // TbFrameRoundRect can pass for its inner shape.
  int cw = std::clamp(ovalWidth, 0, width), ch = std::clamp(ovalHeight, 0, height);
  for (int row = 0; row < height; ++row) {
    // The first and last ch / 2 rows borrow the matching rows of the corner oval, and -1 marks a
    // full-width row. With height 10 and ch 4, rows 0 and 1 map to 0 and 1, rows 8 and 9 to 2 and
    // 3, the rest to -1. With ch 0 each row gets -1, so OvalRowSpan is not called with a zero
    // height.
    int cornerRow = row < ch / 2 ? row : (height - row <= ch / 2 ? ch - (height - row) : -1);
    int inset = 0;
    if (cornerRow >= 0 && cw > 0) {
      int from = 0, to = 0;
      OvalRowSpan(cw, ch, cornerRow, &from, &to);
      inset = from;
    }
    out.Add(r.left + inset, r.top + row, width - 2 * inset, 1);
  }
}

// Positive values shrink the rectangle on both sides and negative ones grow it. The result may be
// inverted, so callers test it before using it as a shape.
TbRect Inset(const TbRect& r, int dh, int dv) {
  return TbRect{int16_t(r.top + dv), int16_t(r.left + dh), int16_t(r.bottom - dv), int16_t(r.right - dh)};
}

// `add` fills a Pixels with its shape for a given rectangle and is called for the outer and the
// inner one. A 10 x 10 rectangle with a 1 x 1 pen loses its inner 8 x 8. When the pen uses up the
// rectangle, `inner` stays empty and the whole shape is painted; a 0 x 0 pen leaves nothing.
template <typename AddShape>
void FrameShape(const TbRect& r, AddShape add) {
  const TbPortDrawing* d = Drawing();
  if (!d) return;
  Pixels outer, inner;
  add(outer, r);
  TbRect in = Inset(r, d->penSize.h, d->penSize.v);
  if (in.right > in.left && in.bottom > in.top) add(inner, in);
  outer.Subtract(inner);
  PaintWithPen(outer);
}

// A negative arc is turned into a positive one starting at its other end, then the angle is
// measured from there within 0..360. Start 350, arc 20 and angle 5 give fmod = -345, hence 15,
// which is inside. The lower end belongs to the arc and the upper does not, so an arc of 0 holds
// no pixel.
bool InArc(double angle, int16_t start, int16_t arc) {
  if (arc >= 360 || arc <= -360) return true;
  double s = start, a = arc;
  if (a < 0) {
    s += a;
    a = -a;
  }
  double from = std::fmod(angle - s, 360.0);
  if (from < 0) from += 360.0;
  return from < a;
}

// The pixels of `shape` whose centres lie within the arc of the oval of r.
void KeepArc(const Pixels& shape, Pixels& out, const TbRect& r, int16_t start, int16_t arc) {
  double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  double hw = (r.right - r.left) / 2.0, hh = (r.bottom - r.top) / 2.0;
  if (hw <= 0 || hh <= 0) return;
  int n = cairo_region_num_rectangles(shape.get());
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t box;
    cairo_region_get_rectangle(shape.get(), i, &box);
    for (int y = box.y; y < box.y + box.height; ++y)
      for (int x = box.x; x < box.x + box.width; ++x) {
        // Dividing by the half width and half height makes the angles proportional to the
        // rectangle.
        double nx = (x + 0.5 - cx) / hw, ny = (y + 0.5 - cy) / hh;
        // The arguments are swapped and y negated because y grows downwards: straight up gives 0
        // and straight right gives 90. Results from -180 to 180 are fine, as InArc wraps them.
        double angle = std::atan2(nx, -ny) * 180.0 / M_PI;
        if (InArc(angle, start, arc)) out.Add(x, y, 1, 1);
      }
  }
}

// The pixels inside the edges by the even-odd rule, sampled at the pixel centres.
void AddInside(Pixels& out, const std::vector<TbEdge>& edges) {
  if (edges.empty()) return;
  int top = edges[0].v1, bottom = top;
  for (const TbEdge& e : edges) {
    top = std::min({top, int(e.v1), int(e.v2)});
    bottom = std::max({bottom, int(e.v1), int(e.v2)});
  }
  std::vector<double> crossings;
  for (int y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    crossings.clear();
    for (const TbEdge& e : edges) {
      // Each edge includes its upper end and excludes its lower one, so a vertex shared by two
      // edges is not counted twice. A horizontal edge fails both tests, which also keeps the
      // division below from having a zero divisor.
      if ((e.v1 <= yc && yc < e.v2) || (e.v2 <= yc && yc < e.v1))
        crossings.push_back(e.h1 + (yc - e.v1) * (e.h2 - e.h1) / double(e.v2 - e.v1));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings are taken in pairs, entering and leaving, which is the even-odd rule: the
    // stretch between one pair and the next stays outside.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Rounds to the first pixel whose centre is at or right of the crossing. Crossings 2.3 and
      // 5.5 give from = 2 and to = 5, pixels 2 to 4; a shape starting at 5.5 takes pixel 5, so
      // neighbours neither overlap nor leave a gap.
      int from = int(std::ceil(crossings[i] - 0.5)), to = int(std::ceil(crossings[i + 1] - 0.5));
      out.Add(from, y, to - from, 1);
    }
  }
}

// The pixels a pen of the size covers along the line, both ends included.
void AddLine(Pixels& out, int x1, int y1, int x2, int y2, TbPoint penSize) {
  // Bresenham's algorithm with dy kept negative, so that one error term serves all directions.
  // From (0, 0) to (3, 1) the error starts at 2 and the pen visits (0, 0), (1, 0), (2, 1) and (3,
  // 1).
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    // Comes before the end test so that the last point is covered too, and a line of no length
    // still leaves one pen mark.
    out.Add(x1, y1, penSize.h, penSize.v);
    if (x1 == x2 && y1 == y2) break;
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void AddEdges(std::vector<TbEdge>& edges, const std::vector<TbPoint>& points, bool close) {
  for (size_t i = 1; i < points.size(); ++i)
    edges.push_back(TbEdge{points[i - 1].h, points[i - 1].v, points[i].h, points[i].v});
  // With two points the closing edge would just retrace the first, and with the last point already
  // at the start it would have no length.
  if (close && points.size() > 2 && (points.back().h != points[0].h || points.back().v != points[0].v))
    edges.push_back(TbEdge{points.back().h, points.back().v, points[0].h, points[0].v});
}

}  // namespace

void TbPenLineTo(int16_t h, int16_t v) {
  TbPortDrawing* d = Drawing();
  if (!d) return;
  TbPoint from = d->pen;
  // The pen moves even when nothing is drawn, so later relative lines start from the right place.
  // TbPoint takes v before h.
  d->pen = TbPoint{v, h};
  if (d->openPolygon) {
    // TbOpenPoly records no point, so the first line must also add the place it starts from. Later
    // lines add just their end.
    if (d->openPolygon->points.empty()) d->openPolygon->points.push_back(from);
    d->openPolygon->points.push_back(d->pen);
    return;
  }
  if (d->recordingRegion) {
    d->regionEdges.push_back(TbEdge{from.h, from.v, h, v});
    return;
  }
  if (!PenDraws(d)) return;
  Pixels line;
  AddLine(line, from.h, from.v, h, v, d->penSize);
  TbPaintPixels(line.get(), d->penPattern, d->penMode);
}

void TbPenMoveTo(int16_t h, int16_t v) {
  TbPortDrawing* d = Drawing();
  if (!d) return;
  d->pen = TbPoint{v, h};
  // The new place becomes a vertex like the end of a line. For a region being recorded a move adds
  // no edge, so it can begin a separate outline.
  if (d->openPolygon) d->openPolygon->points.push_back(d->pen);
}

void TbPenSize(int16_t width, int16_t height) {
  // TbPoint holds the height first. Negative sizes become 0, and a pen with a zero side leaves no
  // pixels.
  if (TbPortDrawing* d = Drawing()) d->penSize = TbPoint{std::max<int16_t>(height, 0), std::max<int16_t>(width, 0)};
}

void TbPenMode(int16_t mode) {
  // Mode 2 is stored as 10, kTbPatXor. Other values are kept as given; TbPaintPixels looks at
  // their low three bits.
  if (TbPortDrawing* d = Drawing()) d->penMode = mode >= 0 && mode < 8 ? int16_t(mode + kTbPatCopy) : mode;
}

void TbPenPat(const uint8_t pattern[8]) {
  if (TbPortDrawing* d = Drawing(); d && pattern) std::copy(pattern, pattern + 8, d->penPattern);
}

void TbGetPenState(TbPenState* state) {
  const TbPortDrawing* d = Drawing();
  if (!state) return;
  // Without a drawing record the caller still gets a complete state: a 1 x 1 pen with a solid
  // pattern in copy mode.
  if (!d) {
    *state = TbPenState{{0, 0}, {1, 1}, kTbPatCopy, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    return;
  }
  state->location = d->pen;
  state->size = d->penSize;
  state->mode = d->penMode;
  std::copy(d->penPattern, d->penPattern + 8, state->pattern);
}

void TbSetPenState(const TbPenState* state) {
  TbPortDrawing* d = Drawing();
  if (!d || !state) return;
  // The fields are stored as given, without the clamping of TbPenSize or the mode shift of
  // TbPenMode. Setting the location adds no polygon point, and the visibility count is not part of
  // the state.
  d->pen = state->location;
  d->penSize = state->size;
  d->penMode = state->mode;
  std::copy(state->pattern, state->pattern + 8, d->penPattern);
}

void TbHidePen() {
  if (TbPortDrawing* d = Drawing()) --d->penVisibility;
}

void TbShowPen() {
  // The count has no upper limit: an extra call at 0 makes it 1, and the next TbHidePen brings it
  // back to 0, where the pen still draws.
  if (TbPortDrawing* d = Drawing()) ++d->penVisibility;
}

void TbLine(int16_t dh, int16_t dv) {
  if (const TbPortDrawing* d = Drawing()) TbPenLineTo(int16_t(d->pen.h + dh), int16_t(d->pen.v + dv));
}

void TbSetRect(TbRect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  // The parameters run left, top, right, bottom, while TbRect stores top, left, bottom, right.
  if (rect) *rect = TbRect{top, left, bottom, right};
}

void TbInsetRect(TbRect* rect, int16_t dh, int16_t dv) {
  if (!rect) return;
  *rect = Inset(*rect, dh, dv);
  if (rect->right <= rect->left || rect->bottom <= rect->top) *rect = TbRect{0, 0, 0, 0};
}

void TbFrameRect(const TbRect* rect) {
  TbPortDrawing* d = Drawing();
  if (!d || !rect) return;
  // Recording takes the rectangle's own four edges, without the pen size, so the region's inside
  // is exactly the rectangle. The points are {v, h} pairs.
  if (d->recordingRegion) {
    const TbRect& r = *rect;
    AddEdges(d->regionEdges, {{r.top, r.left}, {r.top, r.right}, {r.bottom, r.right}, {r.bottom, r.left}}, true);
    return;
  }
  FrameShape(*rect, AddRect);
}

void TbPaintRect(const TbRect* rect) {
  if (!rect) return;
  Pixels pixels;
  AddRect(pixels, *rect);
  PaintWithPen(pixels);
}

void TbFillRect(const TbRect* rect, const uint8_t pattern[8]) {
  if (!rect || !pattern) return;
  Pixels pixels;
  AddRect(pixels, *rect);
  // Fills skip PaintWithPen, so a hidden pen, the pen's mode and an open polygon or region have no
  // effect on them.
  TbPaintPixels(pixels.get(), pattern, kTbPatCopy);
}

void TbFrameOval(const TbRect* rect) {
  if (rect) FrameShape(*rect, AddOval);
}

void TbPaintOval(const TbRect* rect) {
  if (!rect) return;
  Pixels pixels;
  AddOval(pixels, *rect);
  PaintWithPen(pixels);
}

void TbEraseOval(const TbRect* rect) { TbFillOval(rect, kEmpty); }

void TbFillOval(const TbRect* rect, const uint8_t pattern[8]) {
  if (!rect || !pattern) return;
  Pixels pixels;
  AddOval(pixels, *rect);
  TbPaintPixels(pixels.get(), pattern, kTbPatCopy);
}

void TbFrameRoundRect(const TbRect* rect, int16_t ovalWidth, int16_t ovalHeight) {
  const TbPortDrawing* d = Drawing();
  if (!rect || !d) return;
  Pixels outer, inner;
  AddRoundRect(outer, *rect, ovalWidth, ovalHeight);
  TbRect in = Inset(*rect, d->penSize.h, d->penSize.v);
  // The inner corner oval shrinks by the pen on both sides: an oval width of 16 with a pen 3 wide
  // gives 10. This is why FrameShape, whose callback takes just a rectangle, is not used.
  if (in.right > in.left && in.bottom > in.top)
    AddRoundRect(inner, in, ovalWidth - 2 * d->penSize.h, ovalHeight - 2 * d->penSize.v);
  outer.Subtract(inner);
  PaintWithPen(outer);
}

void TbPaintRoundRect(const TbRect* rect, int16_t ovalWidth, int16_t ovalHeight) {
  if (!rect) return;
  Pixels pixels;
  AddRoundRect(pixels, *rect, ovalWidth, ovalHeight);
  PaintWithPen(pixels);
}

void TbFrameArc(const TbRect* rect, int16_t startAngle, int16_t arcAngle) {
  const TbPortDrawing* d = Drawing();
  if (!rect || !d) return;
  Pixels ring, inner, arc;
  AddOval(ring, *rect);
  TbRect in = Inset(*rect, d->penSize.h, d->penSize.v);
  if (in.right > in.left && in.bottom > in.top) AddOval(inner, in);
  ring.Subtract(inner);
  // The angles are measured against the outer rectangle for the whole ring, so its inner and outer
  // edges are cut along the same rays.
  KeepArc(ring, arc, *rect, startAngle, arcAngle);
  PaintWithPen(arc);
}

void TbPaintArc(const TbRect* rect, int16_t startAngle, int16_t arcAngle) {
  if (!rect) return;
  Pixels oval, arc;
  AddOval(oval, *rect);
  KeepArc(oval, arc, *rect, startAngle, arcAngle);
  PaintWithPen(arc);
}

void TbFillArc(const TbRect* rect, int16_t startAngle, int16_t arcAngle, const uint8_t pattern[8]) {
  if (!rect || !pattern) return;
  Pixels oval, arc;
  AddOval(oval, *rect);
  KeepArc(oval, arc, *rect, startAngle, arcAngle);
  TbPaintPixels(arc.get(), pattern, kTbPatCopy);
}

TbPolygon* TbOpenPoly() {
  TbPortDrawing* d = Drawing();
  if (!d) return nullptr;
  // The port merely borrows the pointer while the polygon is open; the caller keeps it for
  // TbKillPoly.
  d->openPolygon = new TbPolygon;
  return d->openPolygon;
}

void TbClosePoly() {
  if (TbPortDrawing* d = Drawing()) d->openPolygon = nullptr;
}

void TbKillPoly(TbPolygon* polygon) {
  // Detaches a polygon that is still open in the current port, since the next line would otherwise
  // write to freed memory.
  if (TbPortDrawing* d = Drawing(); d && d->openPolygon == polygon) d->openPolygon = nullptr;
  delete polygon;
}

void TbGetPolyBounds(const TbPolygon* polygon, TbRect* bounds) {
  if (!bounds) return;
  *bounds = TbRect{0, 0, 0, 0};
  if (!polygon || polygon->points.empty()) return;
  *bounds = TbRect{polygon->points[0].v, polygon->points[0].h, polygon->points[0].v, polygon->points[0].h};
  // Starting from the first point keeps the origin out of the bounds. Right and bottom are the
  // largest coordinates themselves: points at h 10 and 20 give left 10 and right 20.
  for (const TbPoint& p : polygon->points) {
    bounds->top = std::min(bounds->top, p.v);
    bounds->left = std::min(bounds->left, p.h);
    bounds->bottom = std::max(bounds->bottom, p.v);
    bounds->right = std::max(bounds->right, p.h);
  }
}

void TbFramePoly(const TbPolygon* polygon) {
  TbPortDrawing* d = Drawing();
  if (!d || !polygon || polygon->points.empty()) return;
  if (d->recordingRegion) {
    AddEdges(d->regionEdges, polygon->points, true);
    return;
  }
  if (!PenDraws(d)) return;
  // The segments are united before painting, so a pixel shared by two of them is painted once; in
  // xor mode a second pass would undo the first. No closing segment is drawn unless the last point
  // returns to the start.
  Pixels lines;
  const std::vector<TbPoint>& p = polygon->points;
  for (size_t i = 1; i < p.size(); ++i) AddLine(lines, p[i - 1].h, p[i - 1].v, p[i].h, p[i].v, d->penSize);
  TbPaintPixels(lines.get(), d->penPattern, d->penMode);
}

void TbPaintPoly(const TbPolygon* polygon) {
  if (!polygon) return;
  std::vector<TbEdge> edges;
  AddEdges(edges, polygon->points, true);
  Pixels inside;
  AddInside(inside, edges);
  PaintWithPen(inside);
}

void TbOpenRgn() {
  if (TbPortDrawing* d = Drawing()) {
    d->recordingRegion = true;
    d->regionEdges.clear();
  }
}

void TbCloseRgn(TbRegion* region) {
  TbPortDrawing* d = Drawing();
  if (!d) return;
  Pixels inside;
  // The inside must be worked out before the edges are cleared. Recording then ends even when no
  // region was given to receive it.
  AddInside(inside, d->regionEdges);
  d->recordingRegion = false;
  d->regionEdges.clear();
  if (!region) return;
  cairo_region_destroy(region->r);
  // A copy is needed because `inside` frees its own region on return.
  region->r = cairo_region_copy(inside.get());
}

void TbScrollRect(const TbRect* rect, int16_t dh, int16_t dv, TbRegion* updateRegion) {
  if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return;
  const TbRect& r = *rect;
  // `uncovered` starts as the whole rectangle and later loses its moved image. A 100 wide
  // rectangle moved by dh = -10 keeps its columns 90 to 99 uncovered.
  Pixels uncovered, moved;
  AddRect(uncovered, r);
  moved.Add(r.left + dh, r.top + dv, r.right - r.left, r.bottom - r.top);
  {
    TbPortDrawScope scope;
    HDC dc = scope.dc();
    HostDirectPixels px{};
    if (dc && HostBeginDirectPixels(dc, &px)) {
      // The device position of the port's origin is the offset between local and device
      // coordinates for the loops below.
      POINT origin{0, 0};
      LPtoDP(dc, &origin, 1);
      int width = r.right - r.left, height = r.bottom - r.top;
      // What lies in the rectangle now, so that the move reads no pixel it has written.
      std::vector<uint32_t> before(size_t(width) * height, 0);
      std::vector<bool> readable(before.size(), false);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          int devX = r.left + x + origin.x, devY = r.top + y + origin.y;
          // Pixels outside the device surface cannot be read; they stay marked unreadable and are
          // not copied to their destination.
          if (devX < 0 || devY < 0 || devX >= px.width || devY >= px.height) continue;
          before[size_t(y) * width + x] = px.data[size_t(devY) * px.stride + devX];
          readable[size_t(y) * width + x] = true;
        }
      int n = HostGetDrawableRects(dc, nullptr, 0);
      std::vector<RECT> drawable(size_t(std::max(n, 0)));
      HostGetDrawableRects(dc, drawable.data(), n);
      for (const RECT& d : drawable)
        for (int y = std::max(int(d.top), r.top + int(origin.y)); y < std::min(int(d.bottom), r.bottom + int(origin.y));
             ++y)
          for (int x = std::max(int(d.left), r.left + int(origin.x));
               x < std::min(int(d.right), r.right + int(origin.x)); ++x) {
            // Works backwards from the destination pixel to its source within the rectangle: with
            // left and origin at 0 and dh = -10, column 5 takes its value from column 15.
            int sx = x - origin.x - r.left - dh, sy = y - origin.y - r.top - dv;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height || !readable[size_t(sy) * width + sx]) continue;
            px.data[size_t(y) * px.stride + x] = before[size_t(sy) * width + sx];
          }
      HostEndDirectPixels(dc);
    }
  }
  uncovered.Subtract(moved);
  // Runs after the block above has ended its direct access and port scope, because TbPaintPixels
  // opens its own.
  TbPaintPixels(uncovered.get(), kEmpty, kTbPatCopy);
  if (updateRegion) {
    cairo_region_destroy(updateRegion->r);
    // The update region is in local coordinates and holds the full uncovered area, including parts
    // that the clip kept from being erased.
    updateRegion->r = cairo_region_copy(uncovered.get());
  }
}

void TbPaintPixels(const cairo_region_t* pixels, const uint8_t pattern[8], int16_t mode) {
  if (!pixels || cairo_region_is_empty(pixels)) return;
  TbPortDrawScope scope;
  HDC dc = scope.dc();
  TbPortDrawing* d = scope.drawing();
  HostDirectPixels px{};
  if (!dc || !d || !HostBeginDirectPixels(dc, &px)) return;
  POINT origin{0, 0};
  LPtoDP(dc, &origin, 1);
  cairo_region_t* area = cairo_region_copy(pixels);
  cairo_region_translate(area, origin.x, origin.y);
  // The first call asks for the number of rectangles and the second fetches them.
  int n = HostGetDrawableRects(dc, nullptr, 0);
  std::vector<RECT> drawable(size_t(std::max(n, 0)));
  HostGetDrawableRects(dc, drawable.data(), n);
  cairo_region_t* allowed = cairo_region_create();
  for (const RECT& r : drawable) {
    cairo_rectangle_int_t box{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
    cairo_region_union_rectangle(allowed, &box);
  }
  cairo_rectangle_int_t device{0, 0, px.width, px.height};
  // Limits the drawable area to the surface; the pixel loop has no bounds test of its own and
  // depends on this.
  cairo_region_intersect_rectangle(allowed, &device);
  cairo_region_intersect(area, allowed);
  cairo_region_destroy(allowed);
  auto argb = [](const TbRGBColor& c) {
    // Each component keeps its high byte, 0xFFFF becoming 0xFF, and the pixel is made opaque.
    return 0xFF000000u | uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
  };
  const uint32_t fore = argb(d->fore), back = argb(d->back);
  // The low three bits hold the whole mode: 14, kTbNotPatXor, has bit 4 set and so swaps the
  // pattern bits, and 14 & 3 = 2 selects xor.
  const bool invertBits = (mode & 4) != 0;
  const int kind = mode & 3;  // copy, or, xor, bic
  int count = cairo_region_num_rectangles(area);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t box;
    cairo_region_get_rectangle(area, i, &box);
    for (int y = box.y; y < box.y + box.height; ++y) {
      // The pattern is anchored to the port's origin, not to the shape, so shapes painted side by
      // side join without a seam. The mask also works for negative coordinates: -1 & 7 is 7.
      uint8_t row = pattern[(y - origin.y) & 7];
      uint32_t* out = px.data + size_t(y) * px.stride;
      for (int x = box.x; x < box.x + box.width; ++x) {
        // The leftmost pixel of a pattern row is its highest bit.
        bool set = ((row >> (7 - ((x - origin.x) & 7))) & 1) != invertBits;
        switch (kind) {
          case 0: out[x] = set ? fore : back; break;
          case 1: if (set) out[x] = fore; break;
          // The mask leaves the alpha byte alone, and painting the same pixels twice restores
          // them.
          case 2: if (set) out[x] ^= 0x00FFFFFFu; break;
          default: if (set) out[x] = back; break;
        }
      }
    }
  }
  cairo_region_destroy(area);
  HostEndDirectPixels(dc);
}

void TbGetIndPattern(uint8_t pattern[8], int16_t listID, int16_t index) {
  TbHandle list = TbGetResource(TbFourCC("PAT#"), listID);
  if (!list || !*list || index < 1) return;
  const int32_t size = TbGetHandleSize(list);
  if (size < 2) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*list);
  // The count is stored with its high byte first, whatever the host's byte order.
  const int32_t count = (bytes[0] << 8) | bytes[1];
  // The count is the resource's: a pattern is read only where the data hold it.
  if (index > count || 2 + int64_t(index) * 8 > size) return;
  // Pattern 3 begins at 2 + 2 * 8 = 18 and needs 26 bytes of data, which the test above has
  // established.
  std::memcpy(pattern, bytes + 2 + (index - 1) * 8, 8);
}
