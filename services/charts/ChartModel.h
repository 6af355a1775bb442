// ChartModel: a chart as the component keeps it: its page (the area or window it is shown in), its
// display and editing options, and its graph objects, each a plot of one chart type over categories
// and series of values with the plot's value scale (and the horizontal one of an XY plot), grid
// lines, type options and value-label format. Objects are numbered from 1 in the chart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

// Chart type codes.
enum : int16_t {
  kChartArea = 1,
  kChartColumn = 2,
  kChartPicture = 3,
  kChartLine = 4,
  kChartPoint = 5,
  kChartPie = 6,
  kChartPolar = 7,
  kChartXY = 8,
  kChartXYFromCategories = 80,
  kChart3DFirst = 100,
  kChart3DColumn = 100,
  kChart3DLast = 105,
};

constexpr double kChartMissing = -32000;

// One value axis's scale: the automatic flags, the bounds and units asked, and what the last
// layout computed from them and the data.
struct AxisScale {
  bool autoMinimum = true, autoMaximum = true, autoMajorUnit = true, autoMinorUnit = true;
  double axisMinimum = 0, axisMaximum = 1, majorUnit = 0.1, minorUnit = 0.02;
  double dataMinimum = 0, dataMaximum = 1;
};

struct ChartPlot {
  int16_t type = kChartColumn;
  std::vector<std::string> categories;
  std::vector<std::string> seriesNames;
  std::vector<std::vector<double>> values;  // [series][category]
  // Type options: column and picture charts keep horizontal, stacking, overlap and gap; line and
  // point charts horizontal, stacking and markers; area charts horizontal and stacking; XY charts
  // markers, lines and regression; pie charts the start angle and the value-label content.
  std::vector<int16_t> options;
  AxisScale valueScale;
  AxisScale horizontalScale;  // XY plots only
  bool grid[3][2] = {{false, false}, {true, false}, {false, false}};  // [axis][major, minor]
  int16_t labelPlace = 0, labelContent = 1, labelOrientation = 0;  // value labels: 0 none
  std::string labelFormat;
  bool legendShown = true;
  // A 3-D plot's view: the box turned by the rotation about the vertical and tipped by the
  // elevation, in degrees.
  double rotation = 30, elevation = 20;
  bool selected = false;
  int32_t number = 0;  // the object's number in its chart
};

struct ChartRecord {
  int32_t reference = 0;
  bool hidden = false;   // a chart of no area (the default chart, the language's hidden charts)
  int32_t areaData = 0;  // the area's data cell while it is shown in one
  TbRect areaRect{};
  int16_t tableNumber = 0;
  bool menuBar = true, header = true, toolPalette = true, scrollBars = true, rulers = true;
  bool editingAllowed = true, compact = false;
  bool printAcrossFirst = false, alertOption = false, askToSave = true;
  int16_t defaultGraphType = kChartColumn;
  std::vector<ChartPlot> plots;
  int32_t nextObjectNumber = 1;
  bool changed = false;
};

// The type's options as a new plot has them.
std::vector<int16_t> DefaultChartOptions(int16_t type);
bool IsTwoDimensionalType(int16_t type);
// The 3-D types the component draws.
bool IsThreeDimensionalType(int16_t type);
