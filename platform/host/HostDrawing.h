// HostDrawing: the shapes, lines, regions and single pixels of the drawing layer. Coordinates are
// logical; the outline uses the selected pen, the interior the selected brush, both combined with
// the pixels by the pen mode (SetROP2). As on Windows: a box (left, top, right, bottom) leaves its
// right and bottom edges out; with a null pen the interior alone is drawn, one pixel smaller on the
// right and bottom; lines leave out their last point.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
bool Polygon(HDC dc, const POINT* points, int count);  // filled by the polygon fill mode
// Several closed figures filled as one shape (counts[i] points each), each outlined.
bool PolyPolygon(HDC dc, const POINT* points, const int* counts, int figures);
bool Polyline(HDC dc, const POINT* points, int count);
bool LineTo(HDC dc, int x, int y);  // from the current position, which moves to (x, y)

// With the given brush, whatever the pen mode: the rectangle's pixels; its one-pixel frame; its
// pixels inverted.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
bool InvertRect(HDC dc, const RECT* rect);
// A block of the brush combined with the pixels by a raster operation that uses no source.
bool PatBlt(HDC dc, int x, int y, int width, int height, uint32_t rop);

// Regions are logical; the fill follows the pen mode. FrameRgn draws a border inside the region,
// width pixels wide at its left and right edges and height pixels high at its top and bottom.
bool FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
bool PaintRgn(HDC dc, HRGN rgn);  // with the selected brush
bool FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height);
bool InvertRgn(HDC dc, HRGN rgn);

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);  // answers the colour set, -1 outside
bool SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the clip or the device
// FLOODFILLSURFACE: every pixel connected to (x, y) that has the colour; FLOODFILLBORDER: every
// pixel connected to it up to the border colour. Filled with the selected brush.
bool ExtFloodFill(HDC dc, int x, int y, COLORREF color, uint32_t type);

// Paths: between BeginPath and EndPath, MoveToEx, LineTo, Polyline and Polygon build the path
// instead of drawing; StrokePath draws it with the pen and discards it.
bool BeginPath(HDC dc);
bool EndPath(HDC dc);
bool StrokePath(HDC dc);
bool FillPath(HDC dc);

// Calls back for every point of the line from (x1, y1) to (x2, y2), the last one left out: the
// points a one-pixel line draws.
using LINEDDAPROC = void (*)(int x, int y, void* data);
bool LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, void* data);
