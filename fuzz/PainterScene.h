// PainterScene: the drawing that the picture targets' seeds are made of: filled and framed shapes,
// a polygon and a line in colours, within 25 by 31 pixels.
#pragma once

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPolygon.h"

inline void DrawSeedScene(VPainter& painter) {
  painter.SetFillRGB(RGB(255, 0, 0));
  painter.FillRectCoords(2, 2, 10, 6);
  painter.SetFillRGB(RGB(0, 0, 255));
  painter.FillOvalCoords(8, 5, 14, 10);
  painter.SetLineRGB(RGB(0, 128, 0));
  painter.DrawLineCoords(0, 18, 24, 1);
  painter.FrameRectCoords(1, 1, 20, 15);
  VPolygon polygon;
  polygon.AddPoint(3, 20);
  polygon.AddPoint(15, 22);
  polygon.AddPoint(9, 30);
  painter.FillPolygon(polygon);
}
