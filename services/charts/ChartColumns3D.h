// ChartColumns3D: a 3-D column plot drawn in its plot area: a box in world space (categories side by
// side along x, series one behind the other along z, values up along y) turned by the plot's
// rotation and elevation and projected to the port; its three walls with the value grid, the
// value labels left of the front edge, the category labels under it and the series labels beside
// the floor's right edge; then a box for every value, from the back row to the front, each its
// top, right side and front face in shades of its series' colour.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "services/charts/ChartModel.h"

// The world box of a plot area and its projection to the port.
struct Chart3DView {
  double left = 0, right = 0, floor = 0, ceiling = 0, front = 0, back = 0;
  double centreX = 0, centreY = 0, centreZ = 0;  // of the rotation
  double projectionX = 0, projectionY = 0, zoom = 1;
  double cosRotation = 1, sinRotation = 0, cosElevation = 1, sinElevation = 0;
  // The port point (h, v) of a world point; y grows upwards, z away from the viewer.
  void Project(double x, double y, double z, double* h, double* v) const;
};

// The box fitted to the plot area (inset by a pixel) for the plot's view angles.
Chart3DView SetUpChart3DView(const ChartPlot& plot, const TbRect& area);
// The world height of a value on the plot's value scale above the floor (0 at or below its minimum).
double Chart3DHeight(const ChartPlot& plot, const Chart3DView& view, double value);
// Draws the walls, grid, labels and boxes of a 3-D column plot whose value scale is laid out.
void DrawColumns3D(const ChartPlot& plot, const TbRect& area);
// The colours of a series' faces: the front in the series' colour, the top lighter, the side darker.
TbRGBColor Chart3DFaceColor(size_t series, int face);  // face 0 front, 1 top, 2 side
