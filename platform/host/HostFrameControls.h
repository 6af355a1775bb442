// HostFrameControls: the classic drawing of control parts that the Windows user interface offers
// to programs (DrawEdge, DrawFrameControl, DrawFocusRect), in the colours of the standard scheme
// (GetSysColor). Rectangles are logical and leave out their right and bottom edges; drawing
// follows the context's clip.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

// Edges: the outer and the inner line, raised or sunken.
enum : uint32_t {
  BDR_RAISEDOUTER = 0x1,
  BDR_SUNKENOUTER = 0x2,
  BDR_RAISEDINNER = 0x4,
  BDR_SUNKENINNER = 0x8,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
  EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
  EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};

// The sides drawn, the interior filled with the face colour (BF_MIDDLE), the rectangle shrunk to
// what the edge leaves inside (BF_ADJUST).
enum : uint32_t {
  BF_LEFT = 0x1,
  BF_TOP = 0x2,
  BF_RIGHT = 0x4,
  BF_BOTTOM = 0x8,
  BF_TOPLEFT = BF_TOP | BF_LEFT,
  BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT,
  BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
  BF_MIDDLE = 0x800,
  BF_ADJUST = 0x2000,
};

bool DrawEdge(HDC dc, RECT* rect, uint32_t edge, uint32_t flags);

// Frame controls: scroll-bar arrow buttons and push buttons, raised on the face colour, or flat
// and sunken while pushed; the arrow grey while inactive.
enum : uint32_t {
  DFC_SCROLL = 3,
  DFC_BUTTON = 4,
};
enum : uint32_t {
  DFCS_SCROLLUP = 0x0,
  DFCS_SCROLLDOWN = 0x1,
  DFCS_SCROLLLEFT = 0x2,
  DFCS_SCROLLRIGHT = 0x3,
  DFCS_BUTTONPUSH = 0x10,
  DFCS_INACTIVE = 0x100,
  DFCS_PUSHED = 0x200,
};

bool DrawFrameControl(HDC dc, RECT* rect, uint32_t kind, uint32_t state);

// A dotted frame, every other pixel inverted, so that drawing it twice takes it away.
bool DrawFocusRect(HDC dc, const RECT* rect);
