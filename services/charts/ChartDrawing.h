// ChartDrawing: a chart drawn into the current port through the porting layer: the page erased,
// then each plot in its frame (the page inset by 10 pixels): the legend at the right, the axes
// with their scale's tick labels and the categories' labels, the grid lines asked for, and the
// plot's type: columns or bars (side by side, overlapping, stacked, to 100 per cent), lines with
// point boxes, points alone, filled areas, pie slices from 12 o'clock clockwise, and XY points
// joined or not. The pen, colours and text state of the port are put back afterwards.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "services/charts/ChartModel.h"

// The colour of series (or pie slice) n from 0, 16 bits a component.
TbRGBColor ChartSeriesColor(size_t n);

// The pixel layout of one plot in a frame, as drawn: the plot area between the axes and the value
// axis's scale over it. The pixel of a value is bottom - (value - minimum) * scale for vertical values.
struct PlotLayout {
  TbRect plotArea{};
  TbRect legend{};
  double scale = 0;  // pixels per value unit along the value axis
};

// Lays the plot out in the frame (its scale computed) and answers where it went.
PlotLayout LayOutPlot(ChartPlot& plot, const TbRect& frame);
void DrawChart(ChartRecord& chart, const TbRect& page);
