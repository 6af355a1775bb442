// A chart's picture read pixel by pixel: the columns of a column chart stand as high as their values
// on the value scale the axis shows, an automatic scale ends at the rounded top of the data and a fixed
// maximum is kept, and a pie's slices lie clockwise from 12 o'clock in proportion to their values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "services/charts/ChartColumns3D.h"
#include "services/charts/ChartDrawing.h"
#include "services/charts/ChartPicture.h"
#include "services/charts/ChartScaling.h"

namespace {

uint32_t Packed(const TbRGBColor& c) { return (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | (c.blue >> 8); }

struct Picture {
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

ChartRecord OneSeries(int16_t type, std::vector<double> values) {
  ChartRecord chart;
  chart.areaRect = TbRect{0, 0, 200, 320};
  ChartPlot plot;
  plot.type = type;
  for (size_t i = 0; i < values.size(); ++i) plot.categories.push_back(std::string(1, char('A' + i)));
  plot.seriesNames = {"Sales"};
  plot.values = {values};
  plot.options = DefaultChartOptions(type);
  plot.number = 1;
  chart.plots.push_back(plot);
  return chart;
}

// The layout as the drawing makes it, measured in an offscreen port of the same kind.
PlotLayout LayOut(ChartPlot& plot) {
  TbRect bounds{0, 0, 200, 320};
  TbGWorldPtr world = nullptr;
  EXPECT_EQ(TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), 0);
  TbPort* savedPort = nullptr;
  void* savedDevice = nullptr;
  TbGetGWorld(&savedPort, &savedDevice);
  TbSetGWorld(&world->port, nullptr);
  const PlotLayout layout = LayOutPlot(plot, TbRect{10, 10, 190, 310});
  TbSetGWorld(savedPort, savedDevice);
  TbDisposeGWorld(world);
  return layout;
}

Picture Draw(ChartRecord& chart) {
  Picture p;
  EXPECT_TRUE(DrawChartPixels(chart, nullptr, &p.pixels, &p.width, &p.height));
  return p;
}

// The height of the run of the colour that ends at the bottom of the plot area at column x.
int32_t RunHeight(const Picture& p, int32_t x, int32_t bottom, uint32_t color) {
  int32_t y = bottom - 1;
  while (y > 0 && p.At(x, y) != color) --y;  // the axis line or the frame
  int32_t top = y;
  while (top > 0 && p.At(x, top - 1) == color) --top;
  return y - top + 1;
}

TEST(ChartDrawing, ColumnsStandAsHighAsTheirValuesOnTheScale) {
  struct Case {
    const char* what;
    bool fixed;
    double minimum, maximum;
  } cases[] = {{"an automatic scale, from the smallest value", false, 10, 40}, {"a scale fixed from 0 to 100", true, 0, 100}};
  for (const Case& k : cases) {
    ChartRecord chart = OneSeries(kChartColumn, {10, 20, 40});
    ChartPlot& plot = chart.plots.front();
    if (k.fixed) {
      plot.valueScale.autoMinimum = plot.valueScale.autoMaximum = false;
      plot.valueScale.axisMinimum = k.minimum, plot.valueScale.axisMaximum = k.maximum;
    }
    const Picture p = Draw(chart);
    // The layout the drawing used, in the frame the page gives a plot.
    ChartPlot laid = plot;
    const PlotLayout layout = LayOut(laid);
    EXPECT_EQ(laid.valueScale.axisMaximum, k.maximum) << k.what;
    EXPECT_EQ(laid.valueScale.axisMinimum, k.minimum) << k.what;
    const double slot = double(layout.plotArea.right - layout.plotArea.left) / 3;
    const uint32_t color = Packed(ChartSeriesColor(0));
    for (int c = 0; c < 3; ++c) {
      const double value = plot.values[0][size_t(c)];
      if (value <= k.minimum) continue;  // a column on the axis has no height
      const int32_t x = int32_t(layout.plotArea.left + slot * (c + 0.5));
      const double expected = (value - k.minimum) * layout.scale;
      // The fill lies inside the column's black frame: two pixels less than its span.
      EXPECT_NEAR(RunHeight(p, x, layout.plotArea.bottom, color), expected - 2, 1) << k.what << ", column " << c;
    }
  }
}

// A 3-D column chart of two series (the first in front) over three categories, on a scale fixed
// from 0 to 40: each box shows its front face in its series' colour, its top lighter and its right
// side darker where the projection of the turned box puts them; the front face rises as high as
// its value on the scale, seen from above at the elevation; a value of 0 leaves only a flat top; the
// back wall shows above the boxes; the front row covers the row behind it.
TEST(ChartDrawing, ThreeDColumnsStandInTheirSlotsAndRowsAsHighAsTheirValues) {
  ChartRecord chart = OneSeries(kChart3DColumn, {10, 30, 0});
  ChartPlot& plot = chart.plots.front();
  plot.seriesNames = {"Near", "Far"};
  plot.values.push_back({20, 20, 20});
  plot.valueScale.autoMinimum = plot.valueScale.autoMaximum = false;
  plot.valueScale.axisMinimum = 0, plot.valueScale.axisMaximum = 40;
  const Picture p = Draw(chart);
  ChartPlot laid = plot;
  const PlotLayout layout = LayOut(laid);
  const Chart3DView view = SetUpChart3DView(laid, layout.plotArea);
  ASSERT_GT(view.zoom, 0.2);
  ASSERT_LT(view.zoom, 1.0) << "the turned box is fitted into the area";
  // Slots a third of the width, rows half the depth; boxes 1/1.75 of each, centred.
  const double slot = std::trunc((view.right - view.left) / 3), row = std::trunc((view.back - view.front) / 2);
  const double width = std::trunc(slot / 1.75), depth = std::trunc(row / 1.75);
  const double worldHeight = view.ceiling - view.floor;
  auto at = [&](double x, double y, double z) {
    double h = 0, v = 0;
    view.Project(x, y, z, &h, &v);
    return p.At(int32_t(std::lround(h)), int32_t(std::lround(v)));
  };
  const uint32_t front = Packed(Chart3DFaceColor(0, 0)), top = Packed(Chart3DFaceColor(0, 1)),
                 side = Packed(Chart3DFaceColor(0, 2));
  EXPECT_NE(front, top);
  EXPECT_NE(front, side);
  const double z1 = view.front + std::floor((row - depth) / 2);
  for (int c = 0; c < 2; ++c) {
    const double value = plot.values[0][size_t(c)];
    const double x1 = view.left + c * slot + std::floor((slot - width) / 2);
    const double height = value / 40 * worldHeight;
    EXPECT_EQ(at(x1 + width / 2, view.floor + height / 2, z1), front) << "the front face of box " << c;
    EXPECT_EQ(at(x1 + width / 2, view.floor + height, z1 + depth / 2), top) << "the top face of box " << c;
    EXPECT_EQ(at(x1 + width, view.floor + height / 2, z1 + depth / 2), side) << "the side face of box " << c;
    // The front face's run of its colour is the value's height, foreshortened by the elevation.
    double h = 0, bottom = 0, v = 0;
    view.Project(x1 + width / 2, view.floor + height / 2, z1, &h, &v);
    view.Project(x1 + width / 2, view.floor, z1, &h, &bottom);
    const int32_t run = RunHeight(p, int32_t(std::lround(h)), int32_t(std::lround(bottom)), front);
    EXPECT_NEAR(run, height * view.zoom * std::cos(20 / 57.2750244140625), 3) << "box " << c;
  }
  // A value of 0: the front colour nowhere in its slot's front, the flat top at the floor.
  const double x3 = view.left + 2 * slot + std::floor((slot - width) / 2);
  EXPECT_EQ(at(x3 + width / 2, view.floor, z1 + depth / 2), top) << "a flat top for a value of 0";
  EXPECT_NE(at(x3 + width / 2, view.floor + 5, z1), front);
  // The back wall above every box, and the far row hidden behind the near one's front.
  EXPECT_EQ(at(view.left + slot / 2, view.ceiling - 4, view.back), 0xE8E8E8u) << "the back wall";
  EXPECT_NE(at(view.left + slot + slot / 2, view.floor + 5 / 40.0 * worldHeight, z1), Packed(Chart3DFaceColor(1, 0)));
  int32_t far = 0;
  for (uint32_t px : p.pixels) far += px == Packed(Chart3DFaceColor(1, 0));
  EXPECT_GT(far, 50) << "the far row shows where the near one leaves it free";
}

// On a scale from -20 to 40 a 3-D box stands on the zero line: a positive value rises from it and a
// negative one hangs down from it, its top face at the zero line; with tops only the negative value
// is a flat face at its own height.
TEST(ChartDrawing, ThreeDColumnsBelowZeroHangFromTheZeroLine) {
  for (bool topsOnly : {false, true}) {
    ChartRecord chart = OneSeries(kChart3DColumn, {20, -10});
    ChartPlot& plot = chart.plots.front();
    plot.valueScale.autoMinimum = plot.valueScale.autoMaximum = false;
    plot.valueScale.axisMinimum = -20, plot.valueScale.axisMaximum = 40;
    plot.options[4] = topsOnly ? 1 : 0;
    const Picture p = Draw(chart);
    ChartPlot laid = plot;
    const PlotLayout layout = LayOut(laid);
    const Chart3DView view = SetUpChart3DView(laid, layout.plotArea);
    const double slot = std::trunc((view.right - view.left) / 2), row = view.back - view.front;
    const double width = std::trunc(slot / 1.75), depth = std::trunc(row / 1.75);
    const double unit = (view.ceiling - view.floor) / 60;  // world height of one value unit
    const double zero = view.floor + 20 * unit;
    const double x1 = view.left + slot + std::floor((slot - width) / 2);
    const double z1 = view.front + std::floor((row - depth) / 2);
    auto at = [&](double x, double y, double z) {
      double h = 0, v = 0;
      view.Project(x, y, z, &h, &v);
      return p.At(int32_t(std::lround(h)), int32_t(std::lround(v)));
    };
    const uint32_t front = Packed(Chart3DFaceColor(0, 0)), top = Packed(Chart3DFaceColor(0, 1));
    if (!topsOnly) {
      EXPECT_EQ(at(x1 + width / 2, zero - 5 * unit, z1), front) << "the box hangs from the zero line";
      EXPECT_NE(at(x1 + width / 2, zero + 5 * unit, z1), front) << "nothing of it above the zero line";
      EXPECT_EQ(at(x1 + width / 2, zero, z1 + depth / 2), top) << "its top face lies on the zero line";
    } else {
      EXPECT_EQ(at(x1 + width / 2, zero - 10 * unit, z1 + depth / 2), top) << "tops only: a flat face at -10";
      EXPECT_NE(at(x1 + width / 2, zero - 5 * unit, z1), front) << "tops only: no front face";
    }
    // The positive value's box in the first slot rises from the zero line.
    const double xa = view.left + std::floor((slot - width) / 2);
    if (!topsOnly) EXPECT_EQ(at(xa + width / 2, zero + 10 * unit, z1), front) << "a positive box rises from the zero line";
    EXPECT_NE(at(xa + width / 2, zero - 5 * unit, z1), front) << "a positive box does not reach below zero";
  }
}

TEST(ChartDrawing, PieSlicesRunClockwiseFromTwelveInProportion) {
  ChartRecord chart = OneSeries(kChartPie, {1, 3});
  chart.plots.front().legendShown = false;
  const Picture p = Draw(chart);
  ChartPlot laid = chart.plots.front();
  const PlotLayout layout = LayOut(laid);
  const double cx = (layout.plotArea.left + layout.plotArea.right) / 2.0;
  const double cy = (layout.plotArea.top + layout.plotArea.bottom) / 2.0;
  const double radius = (layout.plotArea.right - layout.plotArea.left) / 2.0 * 0.6;
  // Degrees clockwise from 12 o'clock: the first slice covers 0 to 90, the second 90 to 360.
  struct Case {
    double degrees;
    size_t slice;
  } cases[] = {{20, 0}, {70, 0}, {110, 1}, {200, 1}, {340, 1}};
  for (const Case& k : cases) {
    const double a = k.degrees * M_PI / 180;
    const int32_t x = int32_t(std::lround(cx + radius * std::sin(a))), y = int32_t(std::lround(cy - radius * std::cos(a)));
    EXPECT_EQ(p.At(x, y), Packed(ChartSeriesColor(k.slice))) << k.degrees << " degrees";
  }
}

TEST(ChartDrawing, APictureOfTheChartIsMadeAtItsAreasSize) {
  ChartRecord chart = OneSeries(kChartLine, {3, 1, 2});
  TbHandle picture = MakeChartPicture(chart, nullptr);
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(TbGetHandleSize(picture), 10 + 200 * 320 / 8) << "a picture of the pixels";
  TbDisposeHandle(picture);
}

TEST(ChartScaling, TheLinearRuleRoundsTheDataToTheFirstUncrowdedUnit) {
  struct Case {
    std::vector<double> values;
    int16_t stacking;
    double minimum, maximum, unit;
  } cases[] = {
      {{10, 20, 40}, 0, 10, 40, 10},
      {{-3, 7}, 0, -5, 10, 5},
      {{250}, 0, 250, 251, 10},  // an empty range is made one unit wide
      {{-20, 5}, 1, -20, 5, 5},
      {{30, 50}, 2, 0, 100, 20},
      {{0, 0}, 0, 0, 1, 0.2},
  };
  for (const Case& k : cases) {
    AxisScale s;
    ComputeDataRange({k.values}, k.stacking, &s);
    ComputeLinearScale(&s, 100, 18);
    EXPECT_DOUBLE_EQ(s.axisMinimum, k.minimum) << k.values.size();
    EXPECT_DOUBLE_EQ(s.axisMaximum, k.maximum) << k.values[0];
    EXPECT_DOUBLE_EQ(s.majorUnit, k.unit) << k.values[0];
  }
}

}  // namespace
