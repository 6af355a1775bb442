/*
 * Draws lines, shapes, regions and paths on a device context with cairo, pixel for pixel where the
 * pen is thin. A drawing call first hands itself, in logical coordinates, to the context's
 * recorder if there is one; otherwise it maps its points to device pixels. The polygon and line
 * calls then add to an open path, or they paint through a GdiLayer: the brush source and the
 * interior first, the pen source and the outline after it. Outlines of lines go through
 * LineDrawer, which gathers thin ones until Flush; ellipses and round rectangles are made as the
 * ring between two span shapes. Inversion and the single-pixel calls work on the surface's pixels
 * where the context gives access to them.
 */
#include "platform/host/HostDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostMetafileRecords.h"
#include "platform/host/HostPenStyles.h"
#include "platform/host/HostRaster.h"
#include "platform/host/HostRegions.h"
#include "platform/host/HostSpans.h"

namespace {

// In 128 bits: a step times a difference of two 32-bit coordinates passes 64 bits.
int64_t FloorDiv(__int128 a, __int128 b) {
  __int128 q = a / b;
  // Division cuts toward zero: -7 / 2 gives -3 with a remainder, and the step down makes it -4.
  // Without it lines would round differently on the two sides of 0.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return int64_t(q);
}

// The steps of a one-pixel line: n of them, the last point left out.
struct LineSteps {
  int64_t n, from, to;  // [from, to): the steps that can land in the box
};

// With a box, only the steps that can land in it are walked, so that a line far longer than the
// device costs only what it shows.
LineSteps StepsOf(int x0, int y0, int x1, int y1, const cairo_rectangle_int_t* box) {
  // Widened first, because the difference of two ints can pass the int range. n is the longer
  // side, so each step moves one pixel along that side.
  int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
  int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  LineSteps steps{n, 0, n};
  if (!box || n == 0) return steps;
  // Each coordinate is within a pixel of start + i * d / n.
  auto limit = [&](int64_t start, int64_t d, int64_t low, int64_t high) {
    // The coordinate does not change along the line: either all steps pass this test or none does.
    if (d == 0) {
      if (start < low - 1 || start > high + 1) steps.to = steps.from;
      return;
    }
    // Solves start + i * d / n for the steps where the line crosses the box, widened by a pixel.
    // For start 0, d = n = 1000 and a box from 100 to 200, a is 99 and b is 201, so steps 99 to
    // 201 are walked.
    double a = double(low - 1 - start) * double(n) / double(d), b = double(high + 1 - start) * double(n) / double(d);
    if (a > b) std::swap(a, b);
    steps.from = std::max<int64_t>(steps.from, int64_t(std::max(0.0, std::floor(a))));
    steps.to = std::min<int64_t>(steps.to, int64_t(std::min(double(n), std::ceil(b) + 1)));
  };
  // Both axes narrow the same range, so what remains can land in the box by x and by y.
  limit(x0, dx, box->x, int64_t(box->x) + box->width);
  limit(y0, dy, box->y, int64_t(box->y) + box->height);
  // An empty range instead of a reversed one.
  if (steps.to < steps.from) steps.to = steps.from;
  return steps;
}

template <typename Visit>
void WalkLine(int x0, int y0, int x1, int y1, const LineSteps& steps, Visit visit) {
  // Each coordinate is start + i * d / n rounded to the nearest pixel, halves upward. From (0,0)
  // to (4,2) the pixels are (0,0), (1,1), (2,1) and (3,2). A line of no length has n = 0, but its
  // range is empty, so nothing is divided by it.
  int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0, n = steps.n;
  for (int64_t i = steps.from; i < steps.to; ++i)
    visit(int(x0 + FloorDiv(__int128(2) * i * dx + n, __int128(2) * n)),
          int(y0 + FloorDiv(__int128(2) * i * dy + n, __int128(2) * n)));  // between the ends
}

template <typename Visit>
void WalkLine(int x0, int y0, int x1, int y1, Visit visit) {
  // The whole line without a box, for LineDDA, which has no device to limit it.
  WalkLine(x0, y0, x1, y1, StepsOf(x0, y0, x1, y1, nullptr), visit);
}

// The rows and the box of what the context can draw, in device pixels.
cairo_rectangle_int_t DrawableBox(HDC dc) {
  // The bounding box of the clip region. It can be larger than the region itself, so it serves to
  // save work and does not replace clipping.
  cairo_rectangle_int_t box{0, 0, 0, 0};
  cairo_region_get_extents(GdiEffectiveClip(dc), &box);
  return box;
}

HostRows DrawableRows(HDC dc) {
  cairo_rectangle_int_t box = DrawableBox(dc);
  return HostRows{box.y, box.y + box.height};
}

// Device pixels, at most a pen far wider than any device.
int PenWidth(HDC dc, HPEN pen) {
  // A plain pen of width 0 or 1 stays one pixel at any scale. Others take the mean of the two
  // scales: width 3 at scales 2 and 1 gives 4.5, rounded to 5.
  if (!(pen->style & PS_GEOMETRIC) && pen->width <= 1) return 1;
  double scale = (std::fabs(GdiScaleX(dc)) + std::fabs(GdiScaleY(dc))) / 2;
  return int(std::clamp(std::round(pen->width * scale), 1.0, double(1 << 24)));
}

cairo_line_cap_t Cap(HPEN pen) {
  switch (pen->style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_FLAT: return CAIRO_LINE_CAP_BUTT;
    case PS_ENDCAP_SQUARE: return CAIRO_LINE_CAP_SQUARE;
    default: return CAIRO_LINE_CAP_ROUND;
  }
}

cairo_line_join_t Join(HPEN pen) {
  switch (pen->style & PS_JOIN_MASK) {
    case PS_JOIN_MITER: return CAIRO_LINE_JOIN_MITER;
    case PS_JOIN_BEVEL: return CAIRO_LINE_JOIN_BEVEL;
    default: return CAIRO_LINE_JOIN_ROUND;
  }
}

// Only a pixel just right of the last one lengthens a run. A line walked to the left leaves one
// run per pixel, in falling order, which is why the runs are sorted before they are filled.
void AddPixel(HostSpans* runs, int x, int y) {
  if (!runs->empty() && runs->back().y == y && runs->back().x1 == x) {
    ++runs->back().x1;
  } else {
    runs->push_back(HostSpan{y, x, x + 1});
  }
}

// Orders by row, then by left edge. Runs are not merged, so lines that cross leave overlapping
// ones.
void SortRuns(HostSpans* runs) {
  std::sort(runs->begin(), runs->end(), [](const HostSpan& a, const HostSpan& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
}

struct PointF {
  double x, y;
};

// Lines in device pixels, drawn with the pen's source already set on the layer. A styled pen's
// dashes start again with every figure; its gaps take the background colour when it is opaque.
class LineDrawer {
 public:
  // Keeps the layer by reference and the pen by pointer: both must outlive the drawer. The
  // drawable box is taken once, so the clip must not change while the drawer is in use.
  LineDrawer(GdiLayer& layer, HPEN pen, int width)
      : fLayer(layer), fPen(pen), fWidth(width), fDashes(HostPenDashes(layer.Dc(), pen, width)),
        fOpaqueGaps(layer.Dc()->s.bkMode == OPAQUE), fBox(DrawableBox(layer.Dc())) {}

  // Picks the way to draw by the pen: styled or solid, one pixel or wide. Thin lines are only
  // gathered in fRuns and fGaps and appear with Flush; wide ones are painted at once. The callers
  // therefore end with Flush after their last figure.
  void Figure(const POINT* points, int count, bool closed) {
    if (count < 2) return;
    if (!fDashes.empty()) {
      if (fWidth <= 1) {
        // One cursor for the whole figure, so that the pattern runs on round the corners.
        HostDashCursor cursor(fDashes);
        for (int i = 0; i + 1 < count; ++i) ThinStyled(points[i], points[i + 1], &cursor);
        if (closed) ThinStyled(points[count - 1], points[0], &cursor);
      } else {
        WideStyled(points, count, closed);
      }
      return;
    }
    if (fWidth <= 1) {
      // Each segment leaves out its last point, which the next one draws as its first. The end of
      // an open figure therefore stays unpainted.
      for (int i = 0; i + 1 < count; ++i) Thin(points[i], points[i + 1]);
      if (closed) Thin(points[count - 1], points[0]);
      return;
    }
    // An upright or level line with flat ends is a plain rectangle and needs no stroke.
    if (count == 2 && !closed && Cap(fPen) == CAIRO_LINE_CAP_BUTT && Straight(points[0], points[1])) {
      Band(points[0], points[1]);
      return;
    }
    cairo_t* cr = fLayer.Cr();
    // An odd width is centred on the middle of the pixel: width 3 at y = 10 covers 10.5 ± 1.5, the
    // rows 9 to 11. An even width is centred on the pixel's edge.
    double o = (fWidth % 2) ? 0.5 : 0.0;
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x + o, points[0].y + o);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + o, points[i].y + o);
    // Closing the path gives the first corner a join; a line back to the start would leave two
    // ends there.
    if (closed) cairo_close_path(cr);
    cairo_set_line_width(cr, fWidth);
    cairo_set_line_cap(cr, Cap(fPen));
    cairo_set_line_join(cr, Join(fPen));
    fLayer.StrokePath();
  }

  // Paints the gathered thin lines. Gaps come first and change the source, so the pen's source has
  // to be set again before the runs are filled with it. Both lists are emptied, and a second call
  // paints nothing.
  void Flush() {
    if (!fGaps.empty()) {
      SortRuns(&fGaps);
      GdiSetColorSource(fLayer.Dc(), fLayer.Cr(), fLayer.Dc()->s.bkColor);
      fLayer.FillSpans(fGaps);
      fGaps.clear();
      GdiSetPenSource(fLayer.Dc(), fLayer.Cr(), fPen);
    }
    if (fRuns.empty()) return;
    SortRuns(&fRuns);
    fLayer.FillSpans(fRuns);
    fRuns.clear();
  }

 private:
  static bool Straight(POINT a, POINT b) { return a.x == b.x || a.y == b.y; }

  void Thin(POINT a, POINT b) {
    WalkLine(a.x, a.y, b.x, b.y, StepsOf(a.x, a.y, b.x, b.y, &fBox), [this](int x, int y) { AddPixel(&fRuns, x, y); });
  }

  // One pixel of the pattern for each pixel of the line.
  void ThinStyled(POINT a, POINT b, HostDashCursor* cursor) {
    LineSteps steps = StepsOf(a.x, a.y, b.x, b.y, &fBox);
    // The steps left out before the box use up pattern too, so that the dashes seen do not depend
    // on where the line is clipped.
    cursor->Advance(double(steps.from));
    WalkLine(a.x, a.y, b.x, b.y, steps, [this, cursor](int x, int y) {
      // A gap pixel is either kept for the background colour or left as it is on the surface.
      if (cursor->On()) AddPixel(&fRuns, x, y);
      else if (fOpaqueGaps) AddPixel(&fGaps, x, y);
      cursor->Advance(1);
    });
    cursor->Advance(double(steps.n - steps.to));
  }

  // The figure cut into dashes and gaps by length; each dash is stroked with the pen's ends and
  // joins, the gaps (when opaque) in the background colour with flat ends beneath them. Only the
  // parts of segments near the drawable box are cut; the pattern moves on over the rest.
  void WideStyled(const POINT* points, int count, bool closed) {
    double o = (fWidth % 2) ? 0.5 : 0.0;
    std::vector<PointF> corners;
    for (int i = 0; i < count; ++i) corners.push_back(PointF{points[i].x + o, points[i].y + o});
    // The pieces are open lines, so the way back to the start is added as an ordinary last
    // segment.
    if (closed) corners.push_back(corners.front());
    // Wide enough that the ends of a piece cut at this border do not reach into the drawable box.
    double margin = fWidth + 2.0;
    double bx0 = fBox.x - margin, by0 = fBox.y - margin;
    double bx1 = double(fBox.x) + fBox.width + margin, by1 = double(fBox.y) + fBox.height + margin;
    std::vector<std::vector<PointF>> dashes, gaps;
    HostDashCursor cursor(fDashes);
    std::vector<PointF> piece;
    bool on = cursor.On();
    // Files the current piece by the value of on, so it has to be called before on takes the
    // cursor's new state. A piece of a single point has nothing to stroke and is dropped.
    auto finish = [&]() {
      if (piece.size() > 1) (on ? dashes : gaps).push_back(piece);
      piece.clear();
    };
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
      PointF a = corners[i], b = corners[i + 1];
      double length = std::hypot(b.x - a.x, b.y - a.y);
      double t0 = 0, t1 = 1;
      // Nothing of the segment is near the box: the piece ends here and the pattern moves on by
      // the whole length.
      if (!ClipSegment(a, b, bx0, by0, bx1, by1, &t0, &t1)) {
        finish();
        cursor.Advance(length);
        on = cursor.On();
        continue;
      }
      if (t0 > 0) {
        finish();
        cursor.Advance(length * t0);
        on = cursor.On();
      }
      auto at = [&](double t) { return PointF{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
      // A piece still open from the last segment already ends at this corner and goes on through
      // it, which gives the dash a join there.
      if (piece.empty()) piece.push_back(at(t0));
      double done = length * t0, end = length * t1;
      // Goes on to the next change of pattern or to the segment's end, whichever is nearer. With a
      // dash of 6 and a gap of 3 starting at a segment of length 10, the cuts fall at 6 and 9, and
      // the last unit begins a dash that runs round the corner. The small tolerance stops steps
      // that are only rounding; a segment of no length never enters, so nothing is divided by 0.
      while (end - done > 1e-9) {
        double step = std::min(end - done, cursor.Left());
        done += step;
        cursor.Advance(step);
        PointF p = at(done / length);
        piece.push_back(p);
        // The point of change belongs to both pieces: it ends the old one and starts the new one.
        if (cursor.On() != on) {
          finish();
          piece.push_back(p);
          on = cursor.On();
        }
      }
      // The piece leaves the box here; the rest of the segment only moves the pattern.
      if (t1 < 1) {
        finish();
        cursor.Advance(length * (1 - t1));
        on = cursor.On();
      }
    }
    finish();
    cairo_t* cr = fLayer.Cr();
    cairo_set_line_width(cr, fWidth);
    // Gaps go first, so that round or square ends of the dashes lie over them. The pen's source is
    // set again for the dashes.
    if (fOpaqueGaps && !gaps.empty()) {
      GdiSetColorSource(fLayer.Dc(), cr, fLayer.Dc()->s.bkColor);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      cairo_set_line_join(cr, Join(fPen));
      StrokePieces(gaps);
      GdiSetPenSource(fLayer.Dc(), cr, fPen);
    }
    cairo_set_line_cap(cr, Cap(fPen));
    cairo_set_line_join(cr, Join(fPen));
    StrokePieces(dashes);
  }

  // The part [t0, t1] of the segment inside the box; false when none is.
  static bool ClipSegment(PointF a, PointF b, double x0, double y0, double x1, double y1, double* t0, double* t1) {
    // Expects *t0 = 0 and *t1 = 1 on entry and narrows them by each of the four sides. From (0,5)
    // to (100,5) with the box from x = 20 to 60, the left side raises t0 to 0.2 and the right side
    // lowers t1 to 0.6.
    double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int k = 0; k < 4; ++k) {
      // Parallel to this side: the segment is wholly outside it or not limited by it.
      if (p[k] == 0) {
        if (q[k] < 0) return false;
        continue;
      }
      double r = q[k] / p[k];
      if (p[k] < 0) *t0 = std::max(*t0, r);
      else *t1 = std::min(*t1, r);
    }
    // Touching the box in one point counts as outside.
    return *t0 < *t1;
  }

  // All pieces go into one path and one stroke, with the width, ends, joins and source set before.
  // Each piece has at least two points, because finish drops shorter ones.
  void StrokePieces(const std::vector<std::vector<PointF>>& pieces) {
    cairo_t* cr = fLayer.Cr();
    cairo_new_path(cr);
    for (const auto& piece : pieces) {
      cairo_move_to(cr, piece[0].x, piece[0].y);
      for (size_t i = 1; i < piece.size(); ++i) cairo_line_to(cr, piece[i].x, piece[i].y);
    }
    fLayer.StrokePath();
  }

  // A straight line with flat ends: exactly the pixels from a to b (b left out), fWidth across.
  void Band(POINT a, POINT b) {
    // The rows lie around the line as in the stroked case: width 3 at y = 10 fills 9 to 11.
    int half = fWidth / 2;
    if (a.y == b.y) {
      int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
      // The point left out is b, so the range shifts when the line runs backwards: from 2 to 5 it
      // fills 2, 3, 4, and from 5 to 2 it fills 3, 4, 5.
      if (b.x < a.x) ++x0, ++x1;
      fLayer.FillRect(x0, a.y - half, x1, a.y - half + fWidth);
    } else {
      int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
      if (b.y < a.y) ++y0, ++y1;
      fLayer.FillRect(a.x - half, y0, a.x - half + fWidth, y1);
    }
  }

  GdiLayer& fLayer;
  HPEN fPen;
  int fWidth;
  // Empty for a pen drawn without a pattern.
  std::vector<double> fDashes;
  bool fOpaqueGaps;
  cairo_rectangle_int_t fBox;  // what the context can draw
  // Thin-line pixels waiting for Flush: fRuns for the pen, fGaps for the background colour.
  HostSpans fRuns;
  HostSpans fGaps;
};

// Takes points already in device pixels. The pen's source must be set before the LineDrawer
// paints, and a pen that gives no source draws nothing.
void DrawLines(HDC dc, const POINT* device, int count, bool closed) {
  HPEN pen = dc->s.pen;
  if (!pen || pen->Invisible() || count < 2) return;
  GdiLayer layer(dc);
  if (!layer.Active() || !GdiSetPenSource(dc, layer.Cr(), pen)) return;
  LineDrawer lines(layer, pen, PenWidth(dc, pen));
  lines.Figure(device, count, closed);
  lines.Flush();
}

// Right and bottom lie one past the last pixel, so a box with equal edges is empty.
struct Box {
  int32_t l, t, r, b;
  bool Empty() const { return r <= l || b <= t; }
};

// The edge one pixel in, for the interior a null pen leaves; the range's first stays where it is.
int32_t LessOne(int32_t v) { return v == INT32_MIN ? v : v - 1; }

// The outline of a box drawn with a pen of the width: the outer box and the inner one it leaves,
// worked out in 64 bits and kept within the 32-bit range.
void PenBoxes(const RECT& d, int width, bool insideFrame, Box* outer, Box* inner) {
  auto box = [](int64_t l, int64_t t, int64_t r, int64_t b) {
    // A box near the ends of the coordinate range is cut off there instead of wrapping round to
    // the other side.
    auto in = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return Box{in(l), in(t), in(r), in(b)};
  };
  int64_t w = width;
  // Inside the frame the pen keeps to the box itself; otherwise it is centred on the box's border
  // pixels. For 10 to 20 and width 3 the outer box is 9 to 21 and the inner one 12 to 18, so the
  // pen covers 9 to 11 and 18 to 20. Inside the frame the same box gives 10 to 20 and 13 to 17. A
  // pen too wide for the box leaves the inner one empty.
  if (insideFrame || width <= 1) {
    *outer = Box{d.left, d.top, d.right, d.bottom};
  } else {
    int64_t half = w / 2;
    *outer = box(int64_t(d.left) - half, int64_t(d.top) - half, int64_t(d.right) - 1 - half + w,
                 int64_t(d.bottom) - 1 - half + w);
  }
  *inner = box(int64_t(outer->l) + w, int64_t(outer->t) + w, int64_t(outer->r) - w, int64_t(outer->b) - w);
}

using ShapeSpans = void (*)(const Box& box, int cw, int ch, HostSpans* out, HostRows rows);

// The corner sizes are taken but not used, so that ellipses and round rectangles share
// DrawBoxShape through one function type.
void OvalSpans(const Box& box, int, int, HostSpans* out, HostRows rows) {
  HostEllipseSpans(box.l, box.t, box.r, box.b, out, rows);
}

void RoundSpans(const Box& box, int cw, int ch, HostSpans* out, HostRows rows) {
  HostRoundRectSpans(box.l, box.t, box.r, box.b, cw, ch, out, rows);
}

// The outline of a styled pen on a curved box: the ring's pixels take the pattern at their
// distance along the pen's centre line, a box of half sizes hw x hh around (cx, cy) whose corners
// are quarter ellipses of rx x ry (an ellipse when they are the half sizes), measured from its
// rightmost point on round.
class RingDashes {
 public:
  // Builds a table from the angle seen from the centre to the length walked along the outline.
  // Each quarter gives 33 points; the straight sides need none of their own, as they are the step
  // from one quarter's last point to the next one's first.
  RingDashes(double cx, double cy, double hw, double hh, double rx, double ry) : fCx(cx), fCy(cy) {
    constexpr int kSteps = 32;  // per quarter
    const int kx[4] = {1, -1, -1, 1}, ky[4] = {1, 1, -1, -1};
    std::vector<PointF> points;
    for (int q = 0; q < 4; ++q) {
      double ccx = cx + kx[q] * (hw - rx), ccy = cy + ky[q] * (hh - ry);
      for (int i = 0; i <= kSteps; ++i) {
        double phi = (q + double(i) / kSteps) * M_PI / 2;
        points.push_back(PointF{ccx + rx * std::cos(phi), ccy + ry * std::sin(phi)});
      }
    }
    double along = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      if (i) along += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
      fTable.push_back(Mark{Angle(points[i].x, points[i].y), along});
    }
    fTotal = along + std::hypot(points.front().x - points.back().x, points.front().y - points.back().y);
    // At searches the table by angle, so it has to be in that order.
    std::sort(fTable.begin(), fTable.end(), [](const Mark& a, const Mark& b) { return a.angle < b.angle; });
  }

  // The distance along the outline of the point seen from the centre at the pixel's angle.
  double At(int x, int y) const {
    // Measured at the middle of the pixel.
    double angle = Angle(x + 0.5, y + 0.5);
    auto next = std::lower_bound(fTable.begin(), fTable.end(), angle,
                                 [](const Mark& m, double a) { return m.angle < a; });
    if (next == fTable.begin() || next == fTable.end()) return fTable.front().along;
    auto prev = next - 1;
    double span = next->angle - prev->angle;
    // Between two marks the distance grows evenly with the angle: halfway between marks at 40 and
    // 50 it is 45. Marks at the same angle would divide by 0, hence the test.
    double t = span > 0 ? (angle - prev->angle) / span : 0;
    return prev->along + t * (next->along - prev->along);
  }

 private:
  struct Mark {
    double angle, along;
  };
  double Angle(double x, double y) const {
    // atan2 gives -π to π; the lower half is moved up so that the angles run from 0 to 2π like the
    // table.
    double a = std::atan2(y - fCy, x - fCx);
    return a < 0 ? a + 2 * M_PI : a;
  }

  double fCx, fCy, fTotal = 0;
  std::vector<Mark> fTable;
};

// The ring drawn dash by dash: dashes with the pen's source (set), gaps in the background colour
// beneath them when the background is opaque.
void FillStyledRing(GdiLayer& layer, HPEN pen, const cairo_region_t* ring, const RingDashes& outline,
                    const std::vector<double>& dashes) {
  // Asks the pattern for every pixel of the ring, so the caller cuts the ring to the clip first.
  // The pen's source must be set on entry; it is changed for the gaps and set again before the
  // dashes.
  HostSpans on, off;
  bool opaque = layer.Dc()->s.bkMode == OPAQUE;
  int n = cairo_region_num_rectangles(ring);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(ring, i, &r);
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) {
        if (HostDashOnAt(dashes, outline.At(x, y))) AddPixel(&on, x, y);
        else if (opaque) AddPixel(&off, x, y);
      }
  }
  SortRuns(&on);
  SortRuns(&off);
  if (!off.empty()) {
    GdiSetColorSource(layer.Dc(), layer.Cr(), layer.Dc()->s.bkColor);
    layer.FillSpans(off);
    GdiSetPenSource(layer.Dc(), layer.Cr(), pen);
  }
  layer.FillSpans(on);
}

// Rectangle, ellipse and round rectangle: the interior with the brush, the outline with the pen.
void DrawBoxShape(HDC dc, const RECT& logical, ShapeSpans spans, int cw, int ch) {
  // Fills the inner shape with the brush, then the ring between outer and inner shape with the
  // pen. The two do not overlap, so a pen that mixes with the surface does not mix with the
  // interior just drawn.
  RECT d = GdiMapRect(dc, logical);
  HPEN pen = dc->s.pen;
  GdiLayer layer(dc);
  if (!layer.Active()) return;
  cairo_t* cr = layer.Cr();
  if (!pen || pen->Invisible()) {
    if (!GdiSetBrushSource(dc, cr, dc->s.brush)) return;
    HostSpans interior;
    // Without a pen the interior ends one pixel earlier at the right and bottom: a box from 0 to
    // 10 fills 0 to 8.
    spans(Box{d.left, d.top, LessOne(d.right), LessOne(d.bottom)}, cw, ch, &interior, DrawableRows(dc));
    layer.FillSpans(interior);
    return;
  }
  int width = PenWidth(dc, pen);
  Box outer, inner;
  PenBoxes(d, width, (pen->style & PS_STYLE_MASK) == PS_INSIDEFRAME, &outer, &inner);
  // The corner sizes are whole widths and heights, so the pen takes its width from both sides: a
  // corner of 20 with a pen of 3 leaves 14 inside.
  int innerCw = std::max(0, cw - 2 * width), innerCh = std::max(0, ch - 2 * width);
  HostSpans outerSpans, innerSpans;
  HostRows rows = DrawableRows(dc);
  spans(outer, cw, ch, &outerSpans, rows);
  // An empty inner box leaves innerSpans empty; the hole is then empty too and the pen covers the
  // whole shape.
  if (!inner.Empty()) spans(inner, innerCw, innerCh, &innerSpans, rows);
  if (!innerSpans.empty() && GdiSetBrushSource(dc, cr, dc->s.brush)) layer.FillSpans(innerSpans);
  if (!GdiSetPenSource(dc, cr, pen)) return;
  cairo_region_t* ring = HostRegionFromSpans(outerSpans);
  cairo_region_t* hole = HostRegionFromSpans(innerSpans);
  cairo_region_subtract(ring, hole);
  cairo_region_intersect(ring, GdiEffectiveClip(dc));  // only what can be drawn is dashed pixel by pixel
  std::vector<double> dashes = HostPenDashes(dc, pen, width);
  // Half sizes of the pen's centre line: an outer box from 9 to 21 with width 3 gives 4.5.
  double hw = (double(outer.r) - outer.l - width) / 2.0, hh = (double(outer.b) - outer.t - width) / 2.0;
  // A box with no room for a centre line is drawn solid, even with a styled pen.
  if (dashes.empty() || hw <= 0 || hh <= 0) {
    layer.FillRegion(ring);
  } else {
    // A round rectangle's corners are given whole (cw x ch); an ellipse is all corner.
    double rx = cw ? std::clamp((cw - width) / 2.0, 0.0, hw) : hw;
    double ry = ch ? std::clamp((ch - width) / 2.0, 0.0, hh) : hh;
    RingDashes outline((double(outer.l) + outer.r) / 2.0, (double(outer.t) + outer.b) / 2.0, hw, hh, rx, ry);
    FillStyledRing(layer, pen, ring, outline, dashes);
  }
  cairo_region_destroy(ring);
  cairo_region_destroy(hole);
}

// The first call, without a buffer, gives the size needed; the second fills the block.
std::vector<uint8_t> RegionBlock(HRGN rgn) {
  std::vector<uint8_t> data(GetRegionData(rgn, 0, nullptr));
  GetRegionData(rgn, uint32_t(data.size()), data.data());
  return data;
}

// The kind may be read only once the object is known to be live, so the order of the tests
// matters.
bool UsableRegion(HRGN rgn) { return rgn && GdiIsLiveObject(rgn) && rgn->kind == GdiKind::kRegion; }

bool UsableBrush(HBRUSH brush) { return brush && GdiIsLiveObject(brush) && brush->kind == GdiKind::kBrush; }

// Fills with the given raster mode, which need not be the context's own. The region is in device
// pixels and stays the caller's.
void FillDeviceRegion(HDC dc, const cairo_region_t* region, HBRUSH brush, int mode) {
  GdiLayer layer(dc, mode);
  if (layer.Active() && GdiSetBrushSource(dc, layer.Cr(), brush)) layer.FillRegion(region);
}

// Pixels inverted, straight on the surface.
void InvertDeviceRegion(HDC dc, const cairo_region_t* region) {
  // Goes round the layer and so has to cut the region to the clip itself. A context without
  // reachable pixels is left unchanged.
  GdiPixels px;
  if (!GdiGetPixels(dc, &px)) return;
  GdiBeginPixels(dc);
  cairo_region_t* clipped = cairo_region_copy(region);
  cairo_region_intersect(clipped, GdiEffectiveClip(dc));
  int n = cairo_region_num_rectangles(clipped);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(clipped, i, &r);
    for (int y = r.y; y < r.y + r.height; ++y) {
      uint32_t* row = px.Row(y);
      // The complement also turns the alpha byte, so it is set to opaque again: 0xFF112233 becomes
      // 0xFFEEDDCC.
      for (int x = r.x; x < r.x + r.width; ++x) row[x] = ~row[x] | 0xFF000000u;
    }
  }
  cairo_region_destroy(clipped);
  GdiEndPixels(dc);
}

void MapPoints(HDC dc, const POINT* points, int count, std::vector<POINT>* out) {
  out->resize(size_t(count));
  for (int i = 0; i < count; ++i) GdiMapPoint(dc, points[i].x, points[i].y, &(*out)[i].x, &(*out)[i].y);
}

// pathPoints and pathMoves grow together, one mark per point, 1 where a figure starts. The points
// are device pixels, so a later change of the mapping does not move a path already begun.
void AddPathPoints(HDC dc, const POINT* device, int count, bool startFigure) {
  for (int i = 0; i < count; ++i) {
    dc->pathPoints.push_back(device[i]);
    dc->pathMoves.push_back(startFigure && i == 0 ? 1 : 0);
  }
}

}  // namespace

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (!GdiIsLiveDC(dc)) return false;
  if (dc->recorder) return GdiRecord(dc, kRecRectangle, {left, top, right, bottom});
  // A box needs no rows: the interior and the four sides of its outline are rectangles.
  RECT d = GdiMapRect(dc, RECT{left, top, right, bottom});
  HPEN pen = dc->s.pen;
  GdiLayer layer(dc);
  if (!layer.Active()) return true;
  cairo_t* cr = layer.Cr();
  if (!pen || pen->Invisible()) {
    if (GdiSetBrushSource(dc, cr, dc->s.brush)) layer.FillRect(d.left, d.top, LessOne(d.right), LessOne(d.bottom));
    return true;
  }
  Box outer, inner;
  int width = PenWidth(dc, pen);
  PenBoxes(d, width, (pen->style & PS_STYLE_MASK) == PS_INSIDEFRAME, &outer, &inner);
  const bool dashed = !HostPenDashes(dc, pen, width).empty();
  // A box whose outline and inside are one solid colour is one fill.
  HBRUSH brush = dc->s.brush;
  // Needs a solid pen and brush of the same colour and an inside to fill; the outer box then
  // covers interior and outline at once.
  if (!dashed && !pen->fill && brush && brush->style == BS_SOLID && brush->color == pen->color && !inner.Empty() &&
      GdiSetPenSource(dc, cr, pen)) {
    layer.FillRect(outer.l, outer.t, outer.r, outer.b);
    return true;
  }
  if (!inner.Empty() && GdiSetBrushSource(dc, cr, brush)) layer.FillRect(inner.l, inner.t, inner.r, inner.b);
  if (!GdiSetPenSource(dc, cr, pen)) return true;
  // The corners are the last pixels inside the box, hence right - 1 and bottom - 1. A side of two
  // pixels or less is left to the plain fills below.
  if (dashed && int64_t(d.right) - d.left > 2 && int64_t(d.bottom) - d.top > 2) {
    // A styled outline runs round the box from its top-left corner.
    const POINT corners[4] = {{d.left, d.top}, {d.right - 1, d.top}, {d.right - 1, d.bottom - 1}, {d.left, d.bottom - 1}};
    LineDrawer lines(layer, pen, width);
    lines.Figure(corners, 4, true);
    lines.Flush();
    return true;
  }
  // The pen is so wide that no inside is left, and the whole outer box is its own.
  if (inner.Empty()) {
    layer.FillRect(outer.l, outer.t, outer.r, outer.b);
    return true;
  }
  layer.FillFrame(outer.l, outer.t, outer.r, outer.b, inner.l, inner.t, inner.r, inner.b);
  return true;
}

bool Ellipse(HDC dc, int left, int top, int right, int bottom) {
  if (!GdiIsLiveDC(dc)) return false;
  if (dc->recorder) return GdiRecord(dc, kRecEllipse, {left, top, right, bottom});
  DrawBoxShape(dc, RECT{left, top, right, bottom}, OvalSpans, 0, 0);
  return true;
}

bool RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  if (!GdiIsLiveDC(dc)) return false;
  if (dc->recorder) return GdiRecord(dc, kRecRoundRect, {left, top, right, bottom, cornerWidth, cornerHeight});
  // Corner sizes are lengths, not points: they take the scale without the origin, and a mirrored
  // axis must not make them negative.
  int cw = int(std::lround(std::fabs(cornerWidth * GdiScaleX(dc))));
  int ch = int(std::lround(std::fabs(cornerHeight * GdiScaleY(dc))));
  DrawBoxShape(dc, RECT{left, top, right, bottom}, RoundSpans, cw, ch);
  return true;
}

bool Polygon(HDC dc, const POINT* points, int count) {
  if (!GdiIsLiveDC(dc) || !points || count < 2) return false;
  if (dc->recorder) return GdiRecord(dc, kRecPolygon, {count}, points, sizeof(POINT) * size_t(count));
  std::vector<POINT> device;
  MapPoints(dc, points, count, &device);
  if (dc->inPath) {
    AddPathPoints(dc, device.data(), count, true);
    // StrokePath draws figures as open lines, so the first point is added again to close this one.
    AddPathPoints(dc, device.data(), 1, false);
    return true;
  }
  HPEN pen = dc->s.pen;
  GdiLayer layer(dc);
  if (!layer.Active()) return true;
  HostSpans interior;
  HostPolygonSpans(device.data(), count, dc->s.polyFillMode, &interior, DrawableRows(dc));
  if (!interior.empty() && GdiSetBrushSource(dc, layer.Cr(), dc->s.brush)) layer.FillSpans(interior);
  if (pen && !pen->Invisible() && GdiSetPenSource(dc, layer.Cr(), pen)) {
    LineDrawer lines(layer, pen, PenWidth(dc, pen));
    lines.Figure(device.data(), count, true);
    lines.Flush();
  }
  return true;
}

bool PolyPolygon(HDC dc, const POINT* points, const int* counts, int figures) {
  if (!GdiIsLiveDC(dc) || !points || !counts || figures <= 0) return false;
  size_t total = 0;
  // All counts are checked before any point is read, because their sum says how many points there
  // are.
  for (int i = 0; i < figures; ++i) {
    if (counts[i] < 2) return false;
    total += size_t(counts[i]);
  }
  if (dc->recorder) {
    // The counts come first, four bytes each, then the points of all figures in one row: two
    // figures of 3 and 4 points take 8 bytes and seven POINTs.
    std::vector<uint8_t> block(size_t(figures) * 4 + total * sizeof(POINT));
    for (int i = 0; i < figures; ++i) std::memcpy(block.data() + size_t(i) * 4, &counts[i], 4);
    std::memcpy(block.data() + size_t(figures) * 4, points, total * sizeof(POINT));
    return GdiRecord(dc, kRecPolyPolygon, {figures}, block.data(), block.size());
  }
  std::vector<POINT> device;
  MapPoints(dc, points, int(total), &device);
  if (dc->inPath) {
    size_t at = 0;
    for (int i = 0; i < figures; ++i) {
      AddPathPoints(dc, device.data() + at, counts[i], true);
      AddPathPoints(dc, device.data() + at, 1, false);
      at += size_t(counts[i]);
    }
    return true;
  }
  GdiLayer layer(dc);
  if (!layer.Active()) return true;
  HostSpans interior;
  // All figures are filled in one go by the polygon fill mode, so that one lying inside another
  // can leave a hole.
  HostPolyPolygonSpans(device.data(), counts, figures, dc->s.polyFillMode, &interior, DrawableRows(dc));
  if (!interior.empty() && GdiSetBrushSource(dc, layer.Cr(), dc->s.brush)) layer.FillSpans(interior);
  HPEN pen = dc->s.pen;
  if (pen && !pen->Invisible() && GdiSetPenSource(dc, layer.Cr(), pen)) {
    LineDrawer lines(layer, pen, PenWidth(dc, pen));
    size_t at = 0;
    for (int i = 0; i < figures; ++i) {
      lines.Figure(device.data() + at, counts[i], true);
      at += size_t(counts[i]);
    }
    lines.Flush();
  }
  return true;
}

bool Polyline(HDC dc, const POINT* points, int count) {
  if (!GdiIsLiveDC(dc) || !points || count < 2) return false;
  if (dc->recorder) return GdiRecord(dc, kRecPolyline, {count}, points, sizeof(POINT) * size_t(count));
  std::vector<POINT> device;
  MapPoints(dc, points, count, &device);
  if (dc->inPath) {
    AddPathPoints(dc, device.data(), count, true);
    return true;
  }
  DrawLines(dc, device.data(), count, false);
  return true;
}

bool LineTo(HDC dc, int x, int y) {
  if (!GdiIsLiveDC(dc)) return false;
  // The position moves on even when the call is recorded or adds to a path. The record holds the
  // start as well, so it does not depend on an earlier one.
  POINT from = dc->s.position;
  dc->s.position = POINT{x, y};
  if (dc->recorder) return GdiRecord(dc, kRecLineTo, {x, y, from.x, from.y});
  POINT device[2];
  GdiMapPoint(dc, from.x, from.y, &device[0].x, &device[0].y);
  GdiMapPoint(dc, x, y, &device[1].x, &device[1].y);
  if (dc->inPath) {
    // Only the first line of an empty path brings its start along; later ones add just their end.
    if (dc->pathPoints.empty()) AddPathPoints(dc, device, 1, true);
    AddPathPoints(dc, device + 1, 1, false);
    return true;
  }
  DrawLines(dc, device, 2, false);
  return true;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!GdiIsLiveDC(dc) || !rect || !UsableBrush(brush)) return 0;
  if (dc->recorder) {
    return GdiRecordWith(dc, kRecFillRect, brush, {rect->left, rect->top, rect->right, rect->bottom});
  }
  RECT d = GdiMapRect(dc, *rect);
  // Copies the brush whatever raster mode the context has; FillRgn and PaintRgn use the context's
  // mode instead.
  GdiLayer layer(dc, R2_COPYPEN);
  if (layer.Active() && GdiSetBrushSource(dc, layer.Cr(), brush)) layer.FillRect(d.left, d.top, d.right, d.bottom);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!GdiIsLiveDC(dc) || !rect || !UsableBrush(brush)) return 0;
  if (dc->recorder) {
    return GdiRecordWith(dc, kRecFrameRect, brush, {rect->left, rect->top, rect->right, rect->bottom});
  }
  RECT d = GdiMapRect(dc, *rect);
  if (d.right <= d.left || d.bottom <= d.top) return 1;
  cairo_rectangle_int_t outer{d.left, d.top, d.right - d.left, d.bottom - d.top};
  // The frame is one device pixel at any scale. A box of 10 by 6 keeps an inside of 8 by 4; one of
  // two pixels or less in a direction has none and is filled whole.
  cairo_rectangle_int_t inner{d.left + 1, d.top + 1, d.right - d.left - 2, d.bottom - d.top - 2};
  cairo_region_t* frame = cairo_region_create_rectangle(&outer);
  if (inner.width > 0 && inner.height > 0) cairo_region_subtract_rectangle(frame, &inner);
  FillDeviceRegion(dc, frame, brush, R2_COPYPEN);
  cairo_region_destroy(frame);
  return 1;
}

bool InvertRect(HDC dc, const RECT* rect) {
  if (!GdiIsLiveDC(dc) || !rect) return false;
  if (dc->recorder) return GdiRecord(dc, kRecInvertRect, {rect->left, rect->top, rect->right, rect->bottom});
  RECT d = GdiMapRect(dc, *rect);
  if (d.right <= d.left || d.bottom <= d.top) return true;
  cairo_rectangle_int_t r{d.left, d.top, d.right - d.left, d.bottom - d.top};
  cairo_region_t* region = cairo_region_create_rectangle(&r);
  InvertDeviceRegion(dc, region);
  cairo_region_destroy(region);
  return true;
}

bool PatBlt(HDC dc, int x, int y, int width, int height, uint32_t rop) {
  if (!GdiIsLiveDC(dc)) return false;
  if (dc->recorder) return GdiRecord(dc, kRecPatBlt, {x, y, width, height, int32_t(rop)});
  RECT d = GdiMapRect(dc, RECT{x, y, x + width, y + height});
  // The operation's index is the third byte of the code: PATCOPY, 0x00F00021, gives 0xF0. Index
  // 0x55 is DSTINVERT, which needs no source and is done on the pixels directly.
  uint8_t index = uint8_t(rop >> 16);
  if (index == 0x55) {
    cairo_rectangle_int_t r{d.left, d.top, d.right - d.left, d.bottom - d.top};
    cairo_region_t* region = cairo_region_create_rectangle(&r);
    InvertDeviceRegion(dc, region);
    cairo_region_destroy(region);
    return true;
  }
  GdiLayer layer(dc, R2_COPYPEN, index);
  if (!layer.Active()) return true;
  // The high four bits are the results where the pattern is 1, the low four where it is 0. When
  // they are equal, as in 0x00 or 0xFF, the brush plays no part and need not be usable.
  bool usesPattern = (index >> 4) != (index & 0x0F);
  if (usesPattern) {
    if (!GdiSetBrushSource(dc, layer.Cr(), dc->s.brush)) return true;
  } else if (index == 0x00 || index == 0xFF) {
    GdiSetColorSource(dc, layer.Cr(), index ? RGB(255, 255, 255) : 0);
  } else {
    GdiSetColorSource(dc, layer.Cr(), 0);
  }
  layer.FillRect(d.left, d.top, d.right, d.bottom);
  return true;
}

bool FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
  if (!GdiIsLiveDC(dc) || !UsableRegion(rgn) || !UsableBrush(brush)) return false;
  if (dc->recorder) {
    std::vector<uint8_t> data = RegionBlock(rgn);
    return GdiRecordWith(dc, kRecFillRgn, brush, {}, data.data(), data.size());
  }
  // The mapped region is a new one, owned here and destroyed after the fill; the caller's region
  // stays in logical units.
  cairo_region_t* device = GdiMapRegion(dc, rgn->region);
  FillDeviceRegion(dc, device, brush, dc->s.rop2);
  cairo_region_destroy(device);
  return true;
}

bool PaintRgn(HDC dc, HRGN rgn) {
  if (!GdiIsLiveDC(dc) || !UsableRegion(rgn)) return false;
  if (dc->recorder) {
    std::vector<uint8_t> data = RegionBlock(rgn);
    return GdiRecord(dc, kRecPaintRgn, {}, data.data(), data.size());
  }
  cairo_region_t* device = GdiMapRegion(dc, rgn->region);
  FillDeviceRegion(dc, device, dc->s.brush, dc->s.rop2);
  cairo_region_destroy(device);
  return true;
}

bool FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height) {
  if (!GdiIsLiveDC(dc) || !UsableRegion(rgn) || !UsableBrush(brush)) return false;
  if (dc->recorder) {
    std::vector<uint8_t> data = RegionBlock(rgn);
    return GdiRecordWith(dc, kRecFrameRgn, brush, {width, height}, data.data(), data.size());
  }
  // At least one pixel, or a frame scaled down far enough would vanish.
  int w = std::max(1, int(std::lround(std::fabs(width * GdiScaleX(dc)))));
  int h = std::max(1, int(std::lround(std::fabs(height * GdiScaleY(dc)))));
  cairo_region_t* device = GdiMapRegion(dc, rgn->region);
  // The border is what erosion by the frame's width and height takes away.
  cairo_region_t* inner = cairo_region_copy(device);
  // A pixel stays inside only if the pixels w to its left and right and h above and below are in
  // the region too. For columns 0 to 9 and w = 2 the inside is 2 to 7, which leaves 0, 1, 8 and 9
  // as border.
  const int shifts[4][2] = {{w, 0}, {-w, 0}, {0, h}, {0, -h}};
  for (const auto& s : shifts) {
    cairo_region_t* moved = cairo_region_copy(device);
    cairo_region_translate(moved, s[0], s[1]);
    cairo_region_intersect(inner, moved);
    cairo_region_destroy(moved);
  }
  cairo_region_subtract(device, inner);
  FillDeviceRegion(dc, device, brush, dc->s.rop2);
  cairo_region_destroy(inner);
  cairo_region_destroy(device);
  return true;
}

bool InvertRgn(HDC dc, HRGN rgn) {
  if (!GdiIsLiveDC(dc) || !UsableRegion(rgn)) return false;
  if (dc->recorder) {
    std::vector<uint8_t> data = RegionBlock(rgn);
    return GdiRecord(dc, kRecInvertRgn, {}, data.data(), data.size());
  }
  cairo_region_t* device = GdiMapRegion(dc, rgn->region);
  InvertDeviceRegion(dc, device);
  cairo_region_destroy(device);
  return true;
}

// Returns the colour as the device holds it, which can differ from the one asked for, or
// CLR_INVALID when the point is outside the clip. While recording there is no device to ask, and
// the colour comes back without its top byte.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  if (!GdiIsLiveDC(dc)) return CLR_INVALID;
  if (dc->recorder) {
    GdiRecord(dc, kRecSetPixel, {x, y, int32_t(color)});
    return color & 0x00FFFFFF;
  }
  int32_t dx, dy;
  GdiMapPoint(dc, x, y, &dx, &dy);
  if (!cairo_region_contains_point(GdiEffectiveClip(dc), dx, dy)) return CLR_INVALID;
  uint32_t argb = GdiDeviceColor(dc, color);
  GdiPixels px;
  // Written straight into the pixels where they can be reached; otherwise as a filled square of
  // one pixel through cairo, with the clip applied first.
  if (GdiGetPixels(dc, &px)) {
    if (dx >= px.width || dy >= px.height) return CLR_INVALID;
    GdiBeginPixels(dc);
    px.Row(dy)[dx] = argb;
    GdiEndPixels(dc);
  } else if (dc->cr) {
    GdiApplyClip(dc, dc->cr, &dc->crClipGeneration);
    GdiSetColorSource(dc, dc->cr, color);
    cairo_rectangle(dc->cr, dx, dy, 1, 1);
    cairo_fill(dc->cr);
  }
  return GdiColorRef(argb);
}

bool SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC dc, int x, int y) {
  if (!GdiIsLiveDC(dc)) return CLR_INVALID;
  int32_t dx, dy;
  GdiMapPoint(dc, x, y, &dx, &dy);
  GdiPixels px;
  // The bounds are tested before the row is read. Without reachable pixels there is no answer to
  // give.
  if (!GdiGetPixels(dc, &px) || dx < 0 || dy < 0 || dx >= px.width || dy >= px.height) return CLR_INVALID;
  if (!cairo_region_contains_point(GdiEffectiveClip(dc), dx, dy)) return CLR_INVALID;
  GdiBeginPixels(dc);
  return GdiColorRef(px.Row(dy)[dx]);
}

bool ExtFloodFill(HDC dc, int x, int y, COLORREF color, uint32_t type) {
  if (!GdiIsLiveDC(dc)) return false;
  if (dc->recorder) return GdiRecord(dc, kRecFloodFill, {x, y, int32_t(color), int32_t(type)});
  int32_t sx, sy;
  GdiMapPoint(dc, x, y, &sx, &sy);
  GdiPixels px;
  if (!GdiGetPixels(dc, &px) || sx < 0 || sy < 0 || sx >= px.width || sy >= px.height) return false;
  GdiBeginPixels(dc);
  // Compared without the alpha byte, which says nothing about the colour.
  uint32_t wanted = GdiDeviceColor(dc, color) & 0x00FFFFFF;
  // FLOODFILLSURFACE spreads over pixels of the given colour; otherwise the colour is the border
  // and the fill spreads over everything else.
  auto inside = [&](int px0, int py0) {
    bool same = (px.Row(py0)[px0] & 0x00FFFFFF) == wanted;
    return type == FLOODFILLSURFACE ? same : !same;
  };
  // A start on the border, or off the surface to be filled, fails and draws nothing.
  if (!inside(sx, sy)) return false;
  // Scan-line fill: each seed grows to a run, runs seed the rows above and below.
  std::vector<uint8_t> seen(size_t(px.width) * px.height, 0);
  // The search only collects runs and paints after it ends, so every test reads the picture as it
  // was, even when the brush has the colour tested for.
  std::vector<POINT> seeds{POINT{sx, sy}};
  HostSpans runs;
  while (!seeds.empty()) {
    POINT p = seeds.back();
    seeds.pop_back();
    // Several seeds can lie in one run; the first one marks it as seen and the others are dropped
    // here. This also makes the search end.
    if (seen[size_t(p.y) * px.width + p.x] || !inside(p.x, p.y)) continue;
    int x0 = p.x, x1 = p.x;
    while (x0 > 0 && !seen[size_t(p.y) * px.width + x0 - 1] && inside(x0 - 1, p.y)) --x0;
    while (x1 + 1 < px.width && !seen[size_t(p.y) * px.width + x1 + 1] && inside(x1 + 1, p.y)) ++x1;
    for (int i = x0; i <= x1; ++i) seen[size_t(p.y) * px.width + i] = 1;
    runs.push_back(HostSpan{p.y, x0, x1 + 1});
    // Only the rows directly above and below are seeded within the run's own columns, so the fill
    // does not pass through diagonal gaps.
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= px.height) continue;
      for (int i = x0; i <= x1; ++i)
        if (!seen[size_t(ny) * px.width + i] && inside(i, ny)) seeds.push_back(POINT{i, ny});
    }
  }
  std::sort(runs.begin(), runs.end(), [](const HostSpan& a, const HostSpan& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  cairo_region_t* region = HostRegionFromSpans(runs);
  FillDeviceRegion(dc, region, dc->s.brush, dc->s.rop2);
  cairo_region_destroy(region);
  return true;
}

// Starts an empty path and drops one left over. Until EndPath, the polygon and line calls add
// their points instead of drawing.
bool BeginPath(HDC dc) {
  if (!GdiIsLiveDC(dc)) return false;
  if (dc->recorder) return GdiRecord(dc, kRecBeginPath, {});
  dc->inPath = true;
  dc->pathPoints.clear();
  dc->pathMoves.clear();
  return true;
}

bool EndPath(HDC dc) {
  if (!GdiIsLiveDC(dc)) return false;
  if (dc->recorder) return GdiRecord(dc, kRecEndPath, {});
  // Fails without a BeginPath before it. The points stay for StrokePath or FillPath, which refuse
  // a path still open.
  if (!dc->inPath) return false;
  dc->inPath = false;
  return true;
}

namespace {

template <typename Each>
void ForEachFigure(HDC dc, Each each) {
  // A figure runs from its start mark to the next one: marks 1 0 0 1 0 give figures of 3 and 2
  // points. The callback gets a pointer into the context's own list and must not change the path.
  size_t n = dc->pathPoints.size(), start = 0;
  while (start < n) {
    size_t end = start + 1;
    while (end < n && !dc->pathMoves[end]) ++end;
    each(dc->pathPoints.data() + start, int(end - start));
    start = end;
  }
}

}  // namespace

bool StrokePath(HDC dc) {
  if (!GdiIsLiveDC(dc)) return false;
  if (dc->recorder) return GdiRecord(dc, kRecStrokePath, {});
  if (dc->inPath) return false;
  HPEN pen = dc->s.pen;
  if (pen && !pen->Invisible()) {
    GdiLayer layer(dc);
    if (layer.Active() && GdiSetPenSource(dc, layer.Cr(), pen)) {
      LineDrawer lines(layer, pen, PenWidth(dc, pen));
      // Drawn open: polygons already carry their first point again at the end.
      ForEachFigure(dc, [&](const POINT* points, int count) { lines.Figure(points, count, false); });
      lines.Flush();
    }
  }
  // The path is used up even when the pen is invisible, so a path can be stroked or filled, not
  // both.
  dc->pathPoints.clear();
  dc->pathMoves.clear();
  return true;
}

bool FillPath(HDC dc) {
  if (!GdiIsLiveDC(dc)) return false;
  if (dc->recorder) return GdiRecord(dc, kRecFillPath, {});
  if (dc->inPath) return false;
  std::vector<int> counts;
  // HostPolyPolygonSpans needs the length of each figure, while the path keeps only start marks.
  ForEachFigure(dc, [&](const POINT*, int count) { counts.push_back(count); });
  HostSpans interior;
  HostPolyPolygonSpans(dc->pathPoints.data(), counts.data(), int(counts.size()), dc->s.polyFillMode, &interior,
                       DrawableRows(dc));
  GdiLayer layer(dc);
  if (layer.Active() && GdiSetBrushSource(dc, layer.Cr(), dc->s.brush)) layer.FillSpans(interior);
  dc->pathPoints.clear();
  dc->pathMoves.clear();
  return true;
}

bool LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, void* data) {
  if (!proc) return false;
  // The procedure gets each point but the last: from (0,0) to (3,0) it is called for x = 0, 1 and
  // 2.
  WalkLine(x1, y1, x2, y2, [&](int x, int y) { proc(x, y, data); });
  return true;
}
