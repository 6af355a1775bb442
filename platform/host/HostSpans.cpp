/*
 * Turns ellipses, rounded boxes and polygons into horizontal pixel runs, and runs into a cairo
 * region. The shape functions walk the rows that both the shape and the given HostRows cover, find
 * where the row's centre line (y + 0.5) meets the outline, and round both ends with
 * FirstColumnFrom, so that neighbouring shapes agree on their common edge. Runs are appended to
 * the caller's vector from the top row down. HostRegionFromSpans needs that order, because it
 * merges only rows that follow each other.
 */
#include "platform/host/HostSpans.h"

#include <algorithm>
#include <cmath>

namespace {

// Regions hold the plane Windows draws on: a span reaching past it (a shape as wide as the 32-bit
// range) is cut there, where no device lies.
constexpr int32_t kPlane = 1 << 27;

// First column whose centre is at or right of x.
int32_t FirstColumnFrom(double x) { return int32_t(std::ceil(x - 0.5)); }

// A polygon side in its drawn order; direction is 1 when y grows from start to end and -1 when it
// falls.
struct Edge {
  double x0, y0, x1, y1;
  int direction;
};

}  // namespace

void HostEllipseSpans(int32_t left, int32_t top, int32_t right, int32_t bottom, HostSpans* out, HostRows rows) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right == left || bottom == top) return;
  double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
  double rx = (double(right) - left) / 2, ry = (double(bottom) - top) / 2;
  for (int32_t y = std::max(top, rows.top); y < std::min(bottom, rows.bottom); ++y) {
    double d = (y + 0.5 - cy) / ry;
    if (d * d >= 1) continue;
    // In the box 0, 0, 4, 4, row 0 has d = -0.75 and half = 1.32, so the run goes from column 1 up
    // to, not including, 3.
    double half = rx * std::sqrt(1 - d * d);
    int32_t x0 = FirstColumnFrom(cx - half), x1 = FirstColumnFrom(cx + half);
    if (x1 > x0) out->push_back(HostSpan{y, x0, x1});
  }
}

void HostRoundRectSpans(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                        int32_t cornerHeight, HostSpans* out, HostRows rows) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right == left || bottom == top) return;
  // The corner size is a diameter, its sign ignored, limited to the box and halved: a corner 30
  // wide in a box 20 wide gives a radius of 10.
  double rx = std::min(std::abs(double(cornerWidth)), double(right) - left) / 2;
  double ry = std::min(std::abs(double(cornerHeight)), double(bottom) - top) / 2;
  for (int32_t y = std::max(top, rows.top); y < std::min(bottom, rows.bottom); ++y) {
    double py = y + 0.5, inset = 0;
    // How far the row's centre lies beyond the corner's centre, towards the top or bottom edge; 0
    // in the straight middle, where nothing is inset.
    double dyc = py < top + ry ? top + ry - py : (py > bottom - ry ? py - (bottom - ry) : 0);
    if (dyc > 0 && ry > 0) {
      double d = dyc / ry;
      if (d >= 1) continue;
      // With both radii 4, the top row has d = 3.5 / 4 and an inset of 2.06, so its run begins two
      // columns in.
      inset = rx - rx * std::sqrt(1 - d * d);
    }
    int32_t x0 = FirstColumnFrom(left + inset), x1 = FirstColumnFrom(right - inset);
    if (x1 > x0) out->push_back(HostSpan{y, x0, x1});
  }
}

void HostPolygonSpans(const POINT* points, int count, int mode, HostSpans* out, HostRows rows) {
  HostPolyPolygonSpans(points, &count, 1, mode, out, rows);
}

void HostPolyPolygonSpans(const POINT* points, const int* counts, int figures, int mode, HostSpans* out,
                          HostRows rows) {
  if (!points || !counts) return;
  std::vector<Edge> edges;
  bool any = false;
  int32_t yMin = 0, yMax = 0;
  const POINT* figure = points;
  for (int f = 0; f < figures; ++f) {
    int count = counts[f];
    if (count >= 3) {
      for (int i = 0; i < count; ++i) {
        const POINT& a = figure[i];
        const POINT& b = figure[(i + 1) % count];
        if (!any) yMin = yMax = a.y, any = true;
        yMin = std::min(yMin, a.y);
        yMax = std::max(yMax, a.y);
        // A level side crosses no row centre, and its zero height would be a divisor below.
        if (a.y == b.y) continue;
        edges.push_back(Edge{double(a.x), double(a.y), double(b.x), double(b.y), b.y > a.y ? 1 : -1});
      }
    }
    // A figure of fewer than three points fills nothing, but its points are still stepped over to
    // reach the next figure.
    figure += std::max(count, 0);
  }
  if (edges.empty()) return;
  struct Crossing {
    double x;
    int direction;
  };
  std::vector<Crossing> crossings;
  for (int32_t y = std::max(yMin, rows.top); y < std::min(yMax, rows.bottom); ++y) {
    double py = y + 0.5;
    crossings.clear();
    for (const Edge& e : edges) {
      double lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
      if (py < lo || py >= hi) continue;
      crossings.push_back(Crossing{e.x0 + (py - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.direction});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].direction;
      // Two nested squares drawn the same way round cross a middle row with directions 1, 1, -1,
      // -1. The winding sums 1, 2, 1 fill all three gaps; ALTERNATE fills the first and third and
      // leaves a hole.
      bool inside = mode == WINDING ? winding != 0 : (i % 2) == 0;
      if (!inside) continue;
      int32_t x0 = FirstColumnFrom(crossings[i].x), x1 = FirstColumnFrom(crossings[i + 1].x);
      if (x1 <= x0) continue;
      // Runs of one row that touch or overlap are joined: 2 to 5 and 5 to 8 become 2 to 8.
      if (!out->empty() && out->back().y == y && out->back().x1 >= x0)
        out->back().x1 = std::max(out->back().x1, x1);
      else
        out->push_back(HostSpan{y, x0, x1});
    }
  }
}

cairo_region_t* HostRegionFromSpans(const HostSpans& spans) {
  std::vector<cairo_rectangle_int_t> rects;
  rects.reserve(spans.size());
  size_t i = 0;
  while (i < spans.size()) {
    // A run of rows holding the same spans becomes one band.
    size_t rowEnd = i;
    while (rowEnd < spans.size() && spans[rowEnd].y == spans[i].y) ++rowEnd;
    size_t width = rowEnd - i;
    int32_t height = 1;
    size_t next = rowEnd;
    for (;;) {
      size_t nextEnd = next;
      while (nextEnd < spans.size() && spans[nextEnd].y == spans[next].y) ++nextEnd;
      // The band ends at the last span, at a skipped row, or at a row with another number of
      // spans. Rows 3, 4 and 5 each holding 2 to 8 give one rectangle 6 wide and 3 high.
      if (next == spans.size() || spans[next].y != spans[i].y + height || nextEnd - next != width) break;
      bool same = true;
      for (size_t k = 0; k < width && same; ++k)
        same = spans[next + k].x0 == spans[i + k].x0 && spans[next + k].x1 == spans[i + k].x1;
      if (!same) break;
      ++height;
      next = nextEnd;
    }
    for (size_t k = i; k < rowEnd; ++k) {
      int32_t x0 = std::clamp(spans[k].x0, -kPlane, kPlane), x1 = std::clamp(spans[k].x1, -kPlane, kPlane);
      // A span wholly outside the plane has both ends clamped to the same column and is dropped.
      if (x1 > x0) rects.push_back(cairo_rectangle_int_t{x0, spans[k].y, x1 - x0, height});
    }
    i = next;
  }
  return rects.empty() ? cairo_region_create() : cairo_region_create_rectangles(rects.data(), int(rects.size()));
}
