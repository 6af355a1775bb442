/*
 * Draws the plots of a chart into a page rectangle of the current port. For each plot LayOutPlot
 * measures text, reserves room for legend and labels and writes the computed scales into the plot;
 * a Drawer then paints axes, series and legend from that layout. The order matters, because the
 * drawing code reads the axis ranges and the font that the layout step leaves behind. Plots share
 * the same frame, so a later one is painted over an earlier one.
 */
#include "services/charts/ChartDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "services/charts/ChartColumns3D.h"
#include "services/charts/ChartScaling.h"
#include "services/charts/ChartText.h"

namespace {

constexpr int16_t kTextSize = 9;
constexpr int16_t kFrameInset = 10;
constexpr int16_t kLegendBox = 8;
constexpr int16_t kMarkerHalf = 2;

// Holds the pen, colours and text settings for the length of a scope and puts them back in the
// destructor. The restoring calls act on the port current at that moment, so the port must be the
// same at both ends.
struct SavedPortState {
  TbPenState pen{};
  TbRGBColor fore{}, back{};
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  SavedPortState() {
    TbGetPenState(&pen);
    TbGetForeColor(&fore);
    TbGetBackColor(&back);
    TbGetPortText(TbGetPort(), &font, &size, &face);
  }
  ~SavedPortState() {
    TbSetPenState(&pen);
    TbRGBForeColor(&fore);
    TbRGBBackColor(&back);
    TbTextFont(font);
    TbTextSize(size);
    TbTextFace(face);
  }
};

void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }
const TbRGBColor kBlack{0, 0, 0}, kWhite{0xFFFF, 0xFFFF, 0xFFFF}, kGrey{0xC000, 0xC000, 0xC000};

int16_t TextWidth(const std::string& text) { return ChartTextWidth(text); }

void DrawTextAt(const std::string& text, int32_t h, int32_t v) { DrawChartText(text, int16_t(h), int16_t(v)); }

// Rounds to the nearest pixel and limits the result to 32000 either way, so that the cast to 16
// bits cannot wrap and small offsets added later still fit: 40000 becomes 32000.
int16_t Clamp16(double v) { return int16_t(std::clamp(std::lround(v), -32000L, 32000L)); }

// Accepts the corners in either order, so a bar running from 0 down to a negative value still
// gives a rectangle with top above bottom.
TbRect Rect(double left, double top, double right, double bottom) {
  TbRect r;
  r.left = Clamp16(std::min(left, right));
  r.right = Clamp16(std::max(left, right));
  r.top = Clamp16(std::min(top, bottom));
  r.bottom = Clamp16(std::max(top, bottom));
  return r;
}

// A tick label: as few decimals as the major unit needs.
std::string NumberText(double value, double unit) {
  int decimals = 0;
  // Counts how often the unit must be multiplied by ten to become whole: 0.25 goes to 2.5 and then
  // 25, so two decimals. The tolerance absorbs binary rounding, and six decimals is the limit.
  for (double u = unit; decimals < 6 && std::fabs(u - std::round(u)) > 1e-9 * std::max(1.0, std::fabs(u)); u *= 10) ++decimals;
  // A tick computed as a tiny negative remainder instead of zero would otherwise print as "-0.0".
  if (std::fabs(value) < unit * 1e-9) value = 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// An option past the end of the list reads as 0, so plots with short option lists need no special
// care.
int16_t Option(const ChartPlot& plot, size_t n) { return n < plot.options.size() ? plot.options[n] : 0; }

bool IsXY(int16_t type) { return type == kChartXY || type == kChartXYFromCategories; }

// The stacking each type uses for its range.
int16_t Stacking(const ChartPlot& plot) {
  switch (plot.type) {
    case kChartColumn:
    case kChartPicture:
    case kChartLine:
    case kChartPoint:
    case kChartArea: return Option(plot, 1);
    default: return 0;
  }
}

// Option 0 turns the plot on its side only for the other types; XY plots read it as the marker
// switch and pies as the starting angle.
bool Horizontal(const ChartPlot& plot) { return !IsXY(plot.type) && plot.type != kChartPie && Option(plot, 0) != 0; }

// The longest of the category list and all series counts: 3 names with a series of 5 values give
// 5. ValueAt fills the gaps with 0.
size_t CategoryCount(const ChartPlot& plot) {
  size_t n = plot.categories.size();
  for (const auto& s : plot.values) n = std::max(n, s.size());
  return n;
}

double ValueAt(const ChartPlot& plot, size_t series, size_t category) {
  return series < plot.values.size() && category < plot.values[series].size() ? plot.values[series][category] : 0;
}

// The horizontal values of an XY plot: the categories read as numbers, else their positions.
double XValue(const ChartPlot& plot, size_t category) {
  if (category < plot.categories.size()) {
    const std::string& t = plot.categories[category];
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text must be a number, else the position counted from 1 is used. This is decided
    // for each category alone, so "10", "b", "30" give 10, 2, 30.
    if (!t.empty() && end && *end == 0) return v;
  }
  return double(category + 1);
}

void ComputeHorizontalRange(const ChartPlot& plot, AxisScale* s) {
  const size_t n = CategoryCount(plot);
  double lo = n ? XValue(plot, 0) : 0, hi = lo;
  for (size_t c = 0; c < n; ++c) {
    lo = std::min(lo, XValue(plot, c));
    hi = std::max(hi, XValue(plot, c));
  }
  // With no categories, or all of them at 0, the range becomes 0 to 1 so that it has a width.
  if (lo == 0 && hi == 0) hi = 1;
  s->dataMinimum = lo;
  s->dataMaximum = hi;
}

// A pie colours its slices by category, other types colour by series; entry i therefore matches
// ChartSeriesColor(i) in both cases.
std::vector<std::string> LegendEntries(const ChartPlot& plot) {
  return plot.type == kChartPie ? plot.categories : plot.seriesNames;
}

}  // namespace

TbRGBColor ChartSeriesColor(size_t n) {
  static const TbRGBColor kColors[] = {
      {0xCCCC, 0x0000, 0x0000}, {0x0000, 0x3333, 0xCCCC}, {0x0000, 0x9999, 0x0000}, {0xFFFF, 0xCCCC, 0x0000},
      {0x9999, 0x0000, 0x9999}, {0x0000, 0x9999, 0x9999}, {0xFFFF, 0x6666, 0x0000}, {0x6666, 0x6666, 0x6666},
  };
  // The eight colours repeat, so series 8 looks like series 0.
  return kColors[n % std::size(kColors)];
}

// Besides returning the layout, this changes the plot: valueScale, and for XY plots
// horizontalScale, are filled in for the drawing that follows. The application font at size 9
// stays set in the port.
PlotLayout LayOutPlot(ChartPlot& plot, const TbRect& frame) {
  PlotLayout layout;
  TbTextFont(TbGetAppFont());
  TbTextSize(kTextSize);
  TbFontInfo font{};
  TbGetFontInfo(&font);
  const int16_t lineHeight = int16_t(font.ascent + font.descent + font.leading);
  TbRect area = frame;
  if (plot.legendShown) {
    int16_t widest = 0;
    const std::vector<std::string> entries = LegendEntries(plot);
    for (const std::string& e : entries) widest = std::max(widest, TextWidth(e));
    if (!entries.empty()) {
      // The 12 extra pixels are three gaps of 4: before the colour box, between box and text, and
      // after the text. Legend() must use the same spacing.
      const int16_t width = int16_t(widest + kLegendBox + 12);
      const int16_t height = int16_t(entries.size() * (lineHeight + 2) + 6);
      const int16_t middle = int16_t((frame.top + frame.bottom) / 2);
      // The bottom is the top plus the full height, because halving twice would lose a pixel: 45
      // would become 22 + 22.
      layout.legend = Rect(frame.right - width, middle - height / 2, frame.right, middle - height / 2 + height);
      area.right = int16_t(layout.legend.left - 8);
    }
  }
  ComputeDataRange(plot.values, Stacking(plot), &plot.valueScale);
  if (plot.type == kChartPie) {
    // A pie gets the largest square that fits, centred in the remaining area; a negative space
    // counts as 0.
    const int16_t side = int16_t(std::max(0, std::min(area.right - area.left, area.bottom - area.top)));
    const int16_t h = int16_t((area.left + area.right - side) / 2), v = int16_t((area.top + area.bottom - side) / 2);
    layout.plotArea = Rect(h, v, h + side, v + side);
    return layout;
  }
  const bool horizontal = Horizontal(plot);
  // Room for the value labels at the left (or below) and the category labels below (or at the left).
  const std::string widestLabel = NumberText(-std::max(std::fabs(plot.valueScale.dataMaximum), std::fabs(plot.valueScale.dataMinimum)) * 10, 0.1);
  int16_t categoryWidth = 0;
  for (const std::string& c : plot.categories) categoryWidth = std::max(categoryWidth, TextWidth(c));
  const int16_t valueWidth = TextWidth(widestLabel);
  // The topmost value label is centred on its tick and rises above the plot area by about half its
  // height.
  area.top = int16_t(area.top + font.ascent / 2 + 2);
  if (horizontal) {
    // Long category names get at most a third of the width, so they cannot squeeze out the bars.
    area.left = int16_t(area.left + std::min<int16_t>(categoryWidth, (area.right - area.left) / 3) + 6);
    area.bottom = int16_t(area.bottom - lineHeight - 4);
    // The label of the last tick is centred on it, so half of it reaches past the right end.
    area.right = int16_t(area.right - valueWidth / 2);
  } else {
    area.left = int16_t(area.left + valueWidth + 6);
    area.bottom = int16_t(area.bottom - lineHeight - 4);
  }
  // A frame too small for its labels gives an empty area instead of an inverted one; the clamps in
  // ValuePixel and XPixel need left <= right and top <= bottom.
  if (area.right < area.left) area.right = area.left;
  if (area.bottom < area.top) area.bottom = area.top;
  layout.plotArea = area;
  const double length = horizontal ? area.right - area.left : area.bottom - area.top;
  // Labels side by side along a horizontal axis need their width, labels stacked along a vertical
  // one only a line height, each with some spare pixels.
  ComputeLinearScale(&plot.valueScale, std::max(1.0, length), horizontal ? valueWidth + 8 : lineHeight + 4);
  // Pixels per unit of value: 200 pixels for an axis from 0 to 50 give 4.
  layout.scale = std::max(1.0, length) / (plot.valueScale.axisMaximum - plot.valueScale.axisMinimum);
  if (IsXY(plot.type)) {
    ComputeHorizontalRange(plot, &plot.horizontalScale);
    ComputeLinearScale(&plot.horizontalScale, std::max(1, area.right - area.left), valueWidth + 8);
  }
  return layout;
}

namespace {

// Paints one plot from a finished layout. It refers to the plot instead of copying it, so the plot
// must outlive it; DrawChart replaces the two default text measures with those of the font in use.
struct Drawer {
  ChartPlot& plot;
  PlotLayout layout;
  int16_t lineHeight = 12;
  int16_t ascent = 9;

  const TbRect& A() const { return layout.plotArea; }
  const AxisScale& V() const { return plot.valueScale; }

  // The pixel of a value along the value axis, kept within the plot area.
  double ValuePixel(double v) const {
    // With an axis from 0 to 50, 4 pixels per unit and the bottom at 210, the value 30 lies 120
    // pixels along, at 90. Vertical plots subtract because pixel rows count downwards.
    const double along = (v - V().axisMinimum) * layout.scale;
    if (Horizontal(plot)) return std::clamp(A().left + along, double(A().left), double(A().right));
    return std::clamp(A().bottom - along, double(A().top), double(A().bottom));
  }
  double XPixel(double x) const {
    const AxisScale& h = plot.horizontalScale;
    const double scale = (A().right - A().left) / (h.axisMaximum - h.axisMinimum);
    return std::clamp(A().left + (x - h.axisMinimum) * scale, double(A().left), double(A().right));
  }
  // Where unstacked columns and areas start: 0 when it lies on the scale, else its nearer end.
  double BaseValue() const { return std::clamp(0.0, V().axisMinimum, V().axisMaximum); }

  void Axes() {
    const bool horizontal = Horizontal(plot);
    const bool xy = IsXY(plot.type);
    // Grid lines and tick labels of the value axis.
    Fore(kBlack);
    const double unit = V().majorUnit;
    // The small addition keeps the last tick when the division comes out just under a whole
    // number. An axis from 0 to 50 by 10 has 5 steps and so 6 ticks; the loop stops at 200 steps
    // whatever the unit.
    const int steps = unit > 0 ? int(std::floor((V().axisMaximum - V().axisMinimum) / unit + 1e-9)) : 0;
    for (int i = 0; i <= std::min(steps, 200); ++i) {
      // Multiplying afresh for each tick keeps rounding errors from adding up along the axis.
      const double v = V().axisMinimum + i * unit;
      const std::string text = NumberText(v, unit);
      const int16_t p = Clamp16(ValuePixel(v));
      // The line at step 0 is left out because the axis line itself lies there. The first grid
      // index is the axis, 2 for values here and 0 for the horizontal one below.
      if (plot.grid[2][0] && i > 0) {
        Fore(kGrey);
        if (horizontal) TbMoveTo(p, A().top), TbLineTo(p, A().bottom);
        else TbMoveTo(A().left, p), TbLineTo(A().right, p);
        Fore(kBlack);
      }
      if (horizontal) {
        TbMoveTo(p, A().bottom), TbLineTo(p, int16_t(A().bottom + 3));
        DrawTextAt(text, p - TextWidth(text) / 2, A().bottom + 3 + ascent);
      } else {
        TbMoveTo(int16_t(A().left - 3), p), TbLineTo(A().left, p);
        DrawTextAt(text, A().left - 5 - TextWidth(text), p + ascent / 2 - 1);
      }
    }
    const size_t n = CategoryCount(plot);
    if (xy) {
      const AxisScale& h = plot.horizontalScale;
      const int hsteps = h.majorUnit > 0 ? int(std::floor((h.axisMaximum - h.axisMinimum) / h.majorUnit + 1e-9)) : 0;
      for (int i = 0; i <= std::min(hsteps, 200); ++i) {
        const double x = h.axisMinimum + i * h.majorUnit;
        const int16_t p = Clamp16(XPixel(x));
        if (plot.grid[0][0] && i > 0) {
          Fore(kGrey);
          TbMoveTo(p, A().top), TbLineTo(p, A().bottom);
          Fore(kBlack);
        }
        const std::string text = NumberText(x, h.majorUnit);
        TbMoveTo(p, A().bottom), TbLineTo(p, int16_t(A().bottom + 3));
        DrawTextAt(text, p - TextWidth(text) / 2, A().bottom + 3 + ascent);
      }
    } else if (n > 0) {
      // Category labels at the middles of the categories' slots.
      const double slot = double(horizontal ? A().bottom - A().top : A().right - A().left) / double(n);
      // Categories without a name get no label but still take up a slot, since the slot width
      // comes from the full count.
      for (size_t c = 0; c < n && c < plot.categories.size(); ++c) {
        const std::string& text = plot.categories[c];
        if (horizontal) {
          const double middle = A().bottom - (c + 0.5) * slot;
          DrawTextAt(text, A().left - 4 - TextWidth(text), Clamp16(middle + ascent / 2.0 - 1));
        } else {
          const double middle = A().left + (c + 0.5) * slot;
          DrawTextAt(text, Clamp16(middle - TextWidth(text) / 2.0), A().bottom + 3 + ascent);
        }
      }
    }
    // The two axis lines.
    Fore(kBlack);
    // Drawn after the grid, so that grey lines do not cut through the black axes.
    TbMoveTo(A().left, A().top), TbLineTo(A().left, A().bottom), TbLineTo(A().right, A().bottom);
  }

  void Columns() {
    const size_t n = CategoryCount(plot), s = plot.values.size();
    if (n == 0 || s == 0) return;
    const bool horizontal = Horizontal(plot);
    const int16_t stacking = Option(plot, 1);
    const double overlap = std::clamp<int16_t>(Option(plot, 2), 0, 100) * 0.01;
    const double gap = std::clamp<int16_t>(Option(plot, 3), 0, 100) * 0.01;
    const double length = horizontal ? A().bottom - A().top : A().right - A().left;
    const double catW = length / double(n);
    const double columns = stacking == 0 ? double(s) : 1.0;
    // A category's width is shared by one full column, the uncovered parts of the others and the
    // gap. With 100 pixels, 3 series, no overlap and a gap of 100 percent, a column is 100 / 4 =
    // 25 wide, and the three run from 12.5 to 87.5.
    const double w = catW / ((columns - 1) * (1 - overlap) + gap + 1);
    const double halfGap = w * gap * 0.5, step = w - w * overlap;
    for (size_t c = 0; c < n; ++c) {
      double positive = 0, negative = 0, total = 0;
      for (size_t k = 0; k < s; ++k) total += std::fabs(ValueAt(plot, k, c));
      for (size_t k = 0; k < s; ++k) {
        const double v = ValueAt(plot, k, c);
        double from = BaseValue(), to = v;
        if (stacking != 0) {
          // Positive and negative values pile up separately on either side of zero: 5, -2, 3 give
          // bars 0 to 5, 0 to -2 and 5 to 8.
          double& sum = v >= 0 ? positive : negative;
          from = sum;
          sum += v;
          to = sum;
          // Stacking 2 turns both ends into percentages of the sum of magnitudes: for 5, -2, 3
          // that sum is 10, so the third bar runs from 50 to 80. A category of zeros is left
          // undivided.
          if (stacking == 2 && total > 0) from /= total * 0.01, to /= total * 0.01;
        }
        const double start = halfGap + c * catW + (stacking == 0 ? k * step : 0);
        TbRect r;
        // Positions count up from the bottom, so the first category and its first series are the
        // lowest.
        if (horizontal) r = Rect(ValuePixel(from), A().bottom - start - w, ValuePixel(to), A().bottom - start);
        else r = Rect(A().left + start, ValuePixel(to), A().left + start + w, ValuePixel(from));
        Fore(ChartSeriesColor(k));
        TbPaintRect(&r);
        Fore(kBlack);
        TbFrameRect(&r);
      }
    }
  }

  // Lines, points and areas: a point at the middle of each category's slot.
  void Lines(bool line, bool markers, bool filled) {
    const size_t n = CategoryCount(plot), s = plot.values.size();
    if (n == 0 || s == 0) return;
    const bool horizontal = Horizontal(plot);
    const int16_t stacking = Option(plot, 1);
    const double length = horizontal ? A().bottom - A().top : A().right - A().left;
    const double slot = length / double(n);
    std::vector<double> below(n, 0.0);
    std::vector<double> totals(n, 0.0);
    for (size_t c = 0; c < n; ++c)
      for (size_t k = 0; k < s; ++k) totals[c] += std::fabs(ValueAt(plot, k, c));
    auto place = [&](size_t c, double v) {
      // Areas reach from edge to edge, with one interval less than there are categories: 5 over
      // 200 pixels stand at 0, 50, 100, 150, 200. Lines and points stand at the middles of the
      // slots, 20, 60 and so on, as does an area with a single category, which would otherwise
      // divide by zero.
      const double along = filled && n > 1 ? c * (length / double(n - 1)) : (c + 0.5) * slot;
      // TbPoint takes the vertical coordinate first, so the two forms swap the category and value
      // positions.
      return horizontal ? TbPoint{Clamp16(A().bottom - along), Clamp16(ValuePixel(v))}
                        : TbPoint{Clamp16(ValuePixel(v)), Clamp16(A().left + along)};
    };
    // Areas are drawn last series first, so that the first lies in front.
    for (size_t order = 0; order < s; ++order) {
      const size_t k = filled ? s - 1 - order : order;
      std::vector<double> top(n), bottom(n);
      for (size_t c = 0; c < n; ++c) {
        double base = filled ? BaseValue() : 0, v = ValueAt(plot, k, c);
        if (stacking != 0) {
          double under = 0;
          // Unlike the columns, there is one running sum with signs: 5, -2, 3 put the points at 5,
          // 3 and 6.
          for (size_t j = 0; j < k; ++j) under += ValueAt(plot, j, c);
          base = under;
          v = under + v;
          if (stacking == 2 && totals[c] > 0) base /= totals[c] * 0.01, v /= totals[c] * 0.01;
        }
        top[c] = v;
        bottom[c] = base;
      }
      Fore(ChartSeriesColor(k));
      if (filled) {
        // The outline starts at the first base point, follows the tops to the right end of the
        // categories and returns along the bases. The pen must be on the starting point before the
        // polygon is opened.
        const TbPoint first = place(0, bottom[0]);
        TbMoveTo(first.h, first.v);
        TbPolygon* polygon = TbOpenPoly();
        for (size_t c = 0; c < n; ++c) TbLineTo(place(c, top[c]).h, place(c, top[c]).v);
        for (size_t c = n; c-- > 0;) TbLineTo(place(c, bottom[c]).h, place(c, bottom[c]).v);
        TbLineTo(first.h, first.v);
        TbClosePoly();
        TbPaintPoly(polygon);
        Fore(kBlack);
        TbFramePoly(polygon);
        // The polygon is used for both filling and outline, so it is freed only after the two.
        TbKillPoly(polygon);
        continue;
      }
      if (line) {
        TbPenSize(2, 2);
        for (size_t c = 0; c < n; ++c) {
          const TbPoint p = place(c, top[c]);
          // The 2 by 2 pen hangs to the right of and below its position; moving it back by one
          // makes it cover the point itself, 49 and 50 for a point at 50.
          if (c == 0) TbMoveTo(int16_t(p.h - 1), int16_t(p.v - 1));
          else TbLineTo(int16_t(p.h - 1), int16_t(p.v - 1));
        }
        // The thin pen must be back before the next plot's frames and axes are drawn.
        TbPenSize(1, 1);
      }
      if (markers)
        for (size_t c = 0; c < n; ++c) {
          const TbPoint p = place(c, top[c]);
          // Right and bottom edges are not painted, so -2 to +3 gives a marker 5 pixels wide
          // centred on the point.
          TbRect box = Rect(p.h - kMarkerHalf, p.v - kMarkerHalf, p.h + kMarkerHalf + 1, p.v + kMarkerHalf + 1);
          TbPaintRect(&box);
        }
    }
  }

  void Points() {
    const size_t n = CategoryCount(plot), s = plot.values.size();
    for (size_t k = 0; k < s; ++k) {
      Fore(ChartSeriesColor(k));
      for (size_t c = 0; c < n; ++c) {
        const int16_t h = Clamp16(XPixel(XValue(plot, c))), v = Clamp16(ValuePixel(ValueAt(plot, k, c)));
        if (Option(plot, 1) != 0) {
          if (c == 0) TbMoveTo(h, v);
          else TbLineTo(h, v);
        }
        // Option 1 joins the points and option 0 marks them. With neither set the marks are drawn
        // all the same, since the plot would otherwise be empty.
        if (Option(plot, 0) != 0 || Option(plot, 1) == 0) {
          TbRect box = Rect(h - kMarkerHalf, v - kMarkerHalf, h + kMarkerHalf + 1, v + kMarkerHalf + 1);
          TbPaintOval(&box);
          TbMoveTo(h, v);
        }
      }
    }
  }

  void Pie() {
    const size_t n = CategoryCount(plot);
    std::vector<double> sums(n, 0.0);
    double total = 0;
    for (size_t c = 0; c < n; ++c) {
      // A slice is the sum of magnitudes over all series, so negative values add to it: series 1,
      // 2 and 3, -2 give two slices of 4, each 180 degrees.
      for (size_t k = 0; k < plot.values.size(); ++k) sums[c] += std::fabs(ValueAt(plot, k, c));
      total += sums[c];
    }
    // Without any value there are no shares to compute, and the outline is left out too.
    if (total <= 0) return;
    const TbRect& r = A();
    double angle = Option(plot, 0);
    for (size_t c = 0; c < n; ++c) {
      const double sweep = sums[c] / total * 360.0;
      // The running edges are rounded, not the slice widths, so neighbours meet and the circle
      // closes. Seven equal slices of 51.43 degrees have edges at 51, 103, 154 and so on up to
      // 360; seven widths rounded to 51 would leave a gap of 3.
      const int16_t start = Clamp16(angle), end = Clamp16(angle + sweep);
      // A slice that rounds to nothing is skipped, yet its angle still counts for those after it.
      if (end > start) {
        Fore(ChartSeriesColor(c));
        TbPaintArc(&r, start, int16_t(end - start));
      }
      angle += sweep;
    }
    Fore(kBlack);
    TbFrameOval(&r);
  }

  void Legend() {
    const std::vector<std::string> entries = LegendEntries(plot);
    // An empty legend rectangle means that LayOutPlot reserved no room for one.
    if (!plot.legendShown || entries.empty() || layout.legend.right <= layout.legend.left) return;
    Fore(kBlack);
    TbFrameRect(&layout.legend);
    int32_t v = layout.legend.top + 4;
    for (size_t i = 0; i < entries.size(); ++i) {
      TbRect box = Rect(layout.legend.left + 4, v + (lineHeight - kLegendBox) / 2, layout.legend.left + 4 + kLegendBox,
                        v + (lineHeight - kLegendBox) / 2 + kLegendBox);
      Fore(ChartSeriesColor(i));
      TbPaintRect(&box);
      Fore(kBlack);
      DrawTextAt(entries[i], box.right + 4, v + ascent);
      // This step of a line height plus 2 is the one LayOutPlot used for the legend's height;
      // change both together.
      v += lineHeight + 2;
    }
  }
};

}  // namespace

// Erases the page to white and draws the plots in list order. The chart is not const because
// laying out a plot stores its scales in it.
void DrawChart(ChartRecord& chart, const TbRect& page) {
  SavedPortState saved;
  TbPenNormal();
  TbRGBBackColor(&kWhite);
  TbEraseRect(&page);
  for (ChartPlot& plot : chart.plots) {
    TbRect frame = page;
    TbInsetRect(&frame, kFrameInset, kFrameInset);
    // The inset takes 10 pixels from each side, so a page 20 pixels wide or high, or less, shows
    // only the white background.
    if (frame.right <= frame.left || frame.bottom <= frame.top) continue;
    Drawer d{plot, LayOutPlot(plot, frame)};
    TbFontInfo font{};
    // Measured after LayOutPlot has set the chart font; earlier, the metrics would belong to the
    // port's previous font.
    TbGetFontInfo(&font);
    d.lineHeight = int16_t(font.ascent + font.descent + font.leading);
    d.ascent = font.ascent;
    switch (plot.type) {
      case kChartColumn:
      case kChartPicture: d.Axes(), d.Columns(); break;
      case kChartLine: d.Axes(), d.Lines(true, Option(plot, 2) != 0, false); break;
      case kChartPoint: d.Axes(), d.Lines(false, true, false); break;
      case kChartArea: d.Axes(), d.Lines(false, false, true); break;
      case kChartXY:
      case kChartXYFromCategories: d.Axes(), d.Points(); break;
      case kChartPie: d.Pie(); break;
      case kChart3DColumn: DrawColumns3D(plot, d.A()); break;
      default: break;
    }
    // Drawn last, so that the series cannot cover it, and for every type, including those the
    // switch passes over.
    d.Legend();
  }
}
