// HostDeviceContext: device contexts of the drawing layer, GDI-style: a Cairo context over an image
// surface (memory contexts with their selected bitmap, windows of the virtual screen), a PDF
// surface (printing, HostPrinterDC.h) or a recording (metafiles, HostMetafile.h). Here: making
// and deleting contexts, selecting objects, the drawing state, coordinate mapping, the clip
// region and the device's capabilities.
#pragma once

#include <cstdint>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostGdiTypes.h"

// A memory context holds a 1 x 1 monochrome bitmap until one is selected; its capabilities are
// those of the given context (the screen when null).
HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);

// The context of a window of the virtual screen (null: the whole screen, for measuring and
// for making compatible contexts); ReleaseDC ends it.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// Pens, brushes, fonts, bitmaps (memory contexts only) and palettes answer the object they
// displace; a region is made the clip region (a copy) and answered, null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, uint32_t type);
int SaveDC(HDC dc);                 // answers the level saved, 0 on failure
bool RestoreDC(HDC dc, int level);  // a level, or -n for the n-th last saved

int SetROP2(HDC dc, int mode);  // answers the previous mode, 0 on failure
int GetROP2(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
uint32_t SetTextAlign(HDC dc, uint32_t align);
uint32_t GetTextAlign(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetGraphicsMode(HDC dc, int mode);
int SetMapMode(HDC dc, int mode);  // MM_TEXT, MM_ISOTROPIC or MM_ANISOTROPIC
int GetMapMode(HDC dc);
bool SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);

bool SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
bool GetViewportOrgEx(HDC dc, POINT* origin);
bool OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);
bool SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
bool GetWindowOrgEx(HDC dc, POINT* origin);
bool SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
bool SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
bool LPtoDP(HDC dc, POINT* points, int count);
bool DPtoLP(HDC dc, POINT* points, int count);

bool MoveToEx(HDC dc, int x, int y, POINT* previous);
bool GetCurrentPositionEx(HDC dc, POINT* position);

// The clip region, in device pixels. SelectClipRgn with null removes it; the mode of
// ExtSelectClipRgn combines the region with the current clip (RGN_COPY replaces). GetClipRgn
// answers 1 and copies it into the region, 0 when there is none, -1 on failure.
int SelectClipRgn(HDC dc, HRGN rgn);
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
int GetClipRgn(HDC dc, HRGN rgn);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);  // logical
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, RECT* box);  // logical bounds of what can be drawn
bool RectVisible(HDC dc, const RECT* rect);
bool PtVisible(HDC dc, int x, int y);

int GetDeviceCaps(HDC dc, int index);

// Palettes change nothing on a true-colour device; they are kept so that callers can select
// them back.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool background);
uint32_t RealizePalette(HDC dc);
bool UnrealizeObject(HGDIOBJ object);

// For the owners of window contexts (the porting layer's ports): a context of an area of a window
// (its client area: device pixel 0, 0 at the area's corner, nothing drawn outside it); the context
// follows its window's buffer and place again, with the area given (null: the whole window), after
// the window moved or changed size; the visible region, in device pixels, bounds everything the
// context draws (null: all of it), as a window's update does.
HDC HostGetAreaDC(HWND window, const RECT* area);
bool HostRefreshWindowDC(HDC dc, const RECT* area);
bool HostSetVisibleRegion(HDC dc, HRGN region);
