/*
 * Draws a 3-D column plot with a painter's method: the farther things are painted first and the
 * nearer ones over them, with no test for hidden surfaces. `DrawColumns3D` gets a view from
 * `SetUpChart3DView`, then passes world corners to `Face` and `LineThrough`, which turn them into
 * port points with `Project`. Values become world heights through `Chart3DHeight`, used alike for
 * the grid, the base and the boxes, so that they agree. The order of the drawing calls is
 * therefore part of the result.
 */
#include "services/charts/ChartColumns3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "services/charts/ChartDrawing.h"
#include "services/charts/ChartText.h"

namespace {

// Degrees to radians as the chart's fixed-point arithmetic has it.
constexpr double kDegreesPerRadian = 57.2750244140625;

// Clamping before the cast keeps a far-off coordinate from wrapping to the other side of the port:
// 40000 becomes 32000, not a negative number.
int16_t Pixel(double v) { return int16_t(std::clamp(std::lround(v), -32000L, 32000L)); }

void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }
const TbRGBColor kBlack{0, 0, 0}, kWall{0xE8E8, 0xE8E8, 0xE8E8}, kGridGrey{0x9999, 0x9999, 0x9999};

// An option the plot's list is too short to hold reads as 0.
int16_t Option(const ChartPlot& plot, size_t n) { return n < plot.options.size() ? plot.options[n] : 0; }

struct Point3 {
  double x, y, z;
};

// A face through the projected corners: filled in the colour, then framed.
void Face(const Chart3DView& view, const std::vector<Point3>& corners, const TbRGBColor& fill) {
  // The corners must follow one another around the face, or the outline crosses itself, and there
  // must be at least one, as the first is read unconditionally.
  std::vector<TbPoint> points;
  for (const Point3& c : corners) {
    double h = 0, v = 0;
    view.Project(c.x, c.y, c.z, &h, &v);
    // `TbPoint` takes the vertical coordinate first.
    points.push_back(TbPoint{Pixel(v), Pixel(h)});
  }
  // Between the opening and the closing call the lines are collected into the polygon instead of
  // being drawn. The polygon is then painted, framed and disposed of here; the pen colour stays
  // black afterwards.
  TbPolygon* polygon = TbOpenPoly();
  TbMoveTo(points[0].h, points[0].v);
  for (size_t i = 1; i < points.size(); ++i) TbLineTo(points[i].h, points[i].v);
  TbLineTo(points[0].h, points[0].v);
  TbClosePoly();
  Fore(fill);
  TbPaintPoly(polygon);
  Fore(kBlack);
  TbFramePoly(polygon);
  TbKillPoly(polygon);
}

void LineThrough(const Chart3DView& view, const std::vector<Point3>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    double h = 0, v = 0;
    view.Project(points[i].x, points[i].y, points[i].z, &h, &v);
    if (i == 0)
      TbMoveTo(Pixel(h), Pixel(v));
    else
      TbLineTo(Pixel(h), Pixel(v));
  }
}

int16_t TextWidth(const std::string& text) { return ChartTextWidth(text); }

void DrawTextAt(const std::string& text, double h, double v) { DrawChartText(text, Pixel(h), Pixel(v)); }

// The decimals come from the grid's unit, not from the value, so all labels of an axis have the
// same number. A unit of 0.25 goes 0.25, 2.5, 25 and needs two, so 0.5 is written as 0.50; six is
// the limit.
std::string NumberText(double value, double unit) {
  int decimals = 0;
  for (double u = unit; decimals < 6 && std::fabs(u - std::round(u)) > 1e-9 * std::max(1.0, std::fabs(u)); u *= 10) ++decimals;
  // A sum such as minimum plus steps may miss zero by a rounding error; without this a tiny
  // negative rest would be written as -0.0.
  if (std::fabs(value) < unit * 1e-9) value = 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Scales each 16-bit component by `keep` and adds a share of full white: with 0.4 and 0.6, a
// component of 0 becomes 26214 and 65535 stays 65535.
TbRGBColor Mix(const TbRGBColor& c, double toWhite, double keep) {
  auto one = [&](uint16_t v) { return uint16_t(std::clamp(v * keep + 65535.0 * toWhite, 0.0, 65535.0)); };
  return TbRGBColor{one(c.red), one(c.green), one(c.blue)};
}

// The width of a shape in its slot: gap mode 1 leaves a gap of the percentage of the shape.
double ShapeWidth(double slot, int16_t gapMode, int16_t percent) {
  // For a slot of 90 and 50 percent, mode 1 gives 90 / 1.5 = 60, leaving a gap of 30, half the
  // shape; mode 0 gives half the slot, 45.
  return std::trunc(gapMode ? slot / (1 + percent * 0.01) : slot * percent * 0.01);
}

}  // namespace

// Turns the point about the vertical axis through the centre, then tilts the result about the
// horizontal one, so the tilt must use the turned depth `z1`. Depth does not shrink anything: the
// projection is parallel. The last step mirrors about `projectionY`, because port coordinates grow
// downwards: with no tilt and zoom 1, a point 10 above the centre lands 10 less than
// `projectionY`.
void Chart3DView::Project(double x, double y, double z, double* h, double* v) const {
  const double x1 = centreX + (x - centreX) * cosRotation - (z - centreZ) * sinRotation;
  const double z1 = (z - centreZ) * cosRotation + (x - centreX) * sinRotation + centreZ;
  const double y1 = centreY + (y - centreY) * cosElevation - (z1 - centreZ) * sinElevation;
  *h = projectionX + zoom * (x1 - projectionX);
  *v = 2 * projectionY - (projectionY + zoom * (y1 - projectionY));
}

Chart3DView SetUpChart3DView(const ChartPlot& plot, const TbRect& area) {
  Chart3DView view;
  const double left = area.left + 1, top = area.top + 1;
  // The minimum of 10 keeps a tiny or inverted area from giving an empty or negative box.
  const double w = std::max(10.0, double(area.right - area.left - 2)), h = std::max(10.0, double(area.bottom - area.top - 2));
  // The box is as deep as the longer of its two other sides.
  const double d = std::max(w, h);
  const double r = -plot.rotation / kDegreesPerRadian, e = -plot.elevation / kDegreesPerRadian;
  view.cosRotation = std::cos(r), view.sinRotation = std::sin(r);
  view.cosElevation = std::cos(e), view.sinElevation = std::sin(e);
  // The rotation's centre and the projection's centre coincide, so zooming leaves the box in the
  // middle of the area.
  view.centreX = view.projectionX = left + w / 2;
  view.centreY = view.projectionY = top + h / 2;
  view.centreZ = d / 2;
  view.left = view.centreX - w / 2, view.right = view.centreX + w / 2;
  view.floor = view.centreY - h / 2, view.ceiling = view.centreY + h / 2;
  view.front = 0, view.back = d;
  // The zoom that fits the turned box's eight corners into the area.
  view.zoom = 1;
  double minH = 1e9, maxH = -1e9, minV = 1e9, maxV = -1e9;
  for (double x : {view.left, view.right})
    for (double y : {view.floor, view.ceiling})
      for (double z : {view.front, view.back}) {
        double ph = 0, pv = 0;
        view.Project(x, y, z, &ph, &pv);
        minH = std::min(minH, ph), maxH = std::max(maxH, ph), minV = std::min(minV, pv), maxV = std::max(maxV, pv);
      }
  // The corners were measured at zoom 1, so the ratio is the final zoom: a box measuring 400
  // across in a width of 300 gives 0.75, unless the height asks for less.
  view.zoom = std::min(w / std::max(1.0, maxH - minH), h / std::max(1.0, maxV - minV));
  return view;
}

// Heights are cut to whole units: on a scale from 0 to 200 in a box 300 high, 50 gives 75. A scale
// without extent answers 0 before the division.
double Chart3DHeight(const ChartPlot& plot, const Chart3DView& view, double value) {
  const AxisScale& s = plot.valueScale;
  if (value <= s.axisMinimum || s.axisMaximum <= s.axisMinimum) return 0;
  return std::trunc((value - s.axisMinimum) * (view.ceiling - view.floor) / (s.axisMaximum - s.axisMinimum));
}

TbRGBColor Chart3DFaceColor(size_t series, int face) {
  const TbRGBColor c = ChartSeriesColor(series);
  if (face == 1) return Mix(c, 0.4, 0.6);
  if (face == 2) return Mix(c, 0, 0.65);
  return c;
}

void DrawColumns3D(const ChartPlot& plot, const TbRect& area) {
  const Chart3DView view = SetUpChart3DView(plot, area);
  const double l = view.left, r = view.right, f = view.floor, c = view.ceiling, n = view.front, b = view.back;
  // The walls: the back, the left side and the floor.
  Face(view, {{l, f, b}, {r, f, b}, {r, c, b}, {l, c, b}}, kWall);
  Face(view, {{l, f, n}, {l, f, b}, {l, c, b}, {l, c, n}}, kWall);
  Face(view, {{l, f, n}, {r, f, n}, {r, f, b}, {l, f, b}}, kWall);
  // The value grid across the left and back walls, and its labels left of the front edge.
  const AxisScale& s = plot.valueScale;
  TbFontInfo font{};
  TbGetFontInfo(&font);
  if (s.majorUnit > 0 && s.axisMaximum > s.axisMinimum) {
    // The small addition saves the last line from rounding: 0.3 / 0.1 comes out just below 3 and
    // would lose a step. At most 200 steps are drawn, however small the unit.
    const int steps = std::min(200, int(std::floor((s.axisMaximum - s.axisMinimum) / s.majorUnit + 1e-9)));
    for (int i = 0; i <= steps; ++i) {
      const double value = s.axisMinimum + i * s.majorUnit;
      const double y = f + Chart3DHeight(plot, view, value);
      // Step 0 lies on the floor, whose frame is already there, so it gets a label but no line.
      if (i > 0) {
        Fore(kGridGrey);
        LineThrough(view, {{l, y, n}, {l, y, b}, {r, y, b}});
      }
      double h = 0, v = 0;
      view.Project(l, y, n, &h, &v);
      const std::string text = NumberText(value, s.majorUnit);
      Fore(kBlack);
      // The label ends 5 pixels left of the edge, and half the ascent centres it on its line.
      DrawTextAt(text, h - 5 - TextWidth(text), v + font.ascent / 2.0);
    }
  }
  size_t categories = plot.categories.size();
  // A series longer than the list of names widens the count, so its extra values get slots without
  // labels.
  for (const auto& row : plot.values) categories = std::max(categories, row.size());
  const size_t series = plot.values.size();
  // Nothing to place: the walls and grid stay as drawn, and the divisions by zero below are
  // avoided.
  if (categories == 0 || series == 0) return;
  // Whole slots may leave a rest at the far end: 310 over 4 categories gives slots of 77 and
  // leaves 2.
  const double slot = std::trunc((r - l) / double(categories)), row = std::trunc((b - n) / double(series));
  // The category labels under the front edge, the series labels beside the floor's right edge.
  Fore(kBlack);
  for (size_t i = 0; i < plot.categories.size() && i < categories; ++i) {
    double h = 0, v = 0;
    view.Project(l + slot * (double(i) + 0.5), f, n, &h, &v);
    DrawTextAt(plot.categories[i], h - TextWidth(plot.categories[i]) / 2.0, v + font.ascent + 3);
  }
  for (size_t k = 0; k < plot.seriesNames.size() && k < series; ++k) {
    double h = 0, v = 0;
    view.Project(r, f, n + row * (double(k) + 0.5), &h, &v);
    DrawTextAt(plot.seriesNames[k], h + 4, v + font.ascent / 2.0);
  }
  const double width = ShapeWidth(slot, Option(plot, 0), Option(plot, 2));
  const double depth = ShapeWidth(row, Option(plot, 1), Option(plot, 3));
  const double xOffset = std::floor((slot - width) / 2), zOffset = std::floor((row - depth) / 2);
  const bool topsOnly = Option(plot, 4) != 0;
  // Boxes stand on the zero level when the scale goes below zero, otherwise on the floor: from -50
  // to 50 the base is half way up.
  const double base = 0 > s.axisMinimum ? f + Chart3DHeight(plot, view, 0) : f;
  // From the back row to the front, each row from left to right: the nearer faces cover the farther.
  for (size_t k = series; k-- > 0;) {
    const double z1 = n + double(k) * row + zOffset, z2 = z1 + depth;
    for (size_t i = 0; i < categories; ++i) {
      // A shorter series leaves its remaining slots empty.
      if (i >= plot.values[k].size()) continue;
      const double x1 = l + double(i) * slot + xOffset, x2 = x1 + width;
      double y1 = f + Chart3DHeight(plot, view, plot.values[k][i]), y2 = base;
      // With tops only there is no box to hang, so `y1` must stay at the value's own height.
      if (y1 < y2 && !topsOnly) std::swap(y1, y2);  // below the base the box hangs from it
      // `p0` to `p3` are the front corners, `p4` to `p6` the rear ones; the eighth, low at the
      // rear left, belongs to none of the three faces drawn.
      const Point3 p0{x1, y1, z1}, p1{x1, y2, z1}, p2{x2, y2, z1}, p3{x2, y1, z1}, p4{x1, y1, z2}, p5{x2, y2, z2},
          p6{x2, y1, z2};
      Face(view, {p0, p4, p6, p3}, Chart3DFaceColor(k, 1));
      // A box without height is just its top.
      if (topsOnly || y1 == y2) continue;
      Face(view, {p3, p6, p5, p2}, Chart3DFaceColor(k, 2));
      Face(view, {p0, p3, p2, p1}, Chart3DFaceColor(k, 0));
    }
  }
}
