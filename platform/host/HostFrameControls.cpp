// HostFrameControls: each edge is two one-pixel rings, the top and left sides first and the bottom
// and right ones over them, so that the corners at the bottom left and top right take the colour of
// the shadow side, as Windows draws them.
#include "platform/host/HostFrameControls.h"

#include <algorithm>

#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostSystemParameters.h"

namespace {

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  if (right <= left || bottom <= top) return;
  HBRUSH brush = CreateSolidBrush(color);
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// One ring of an edge on the sides asked for, then the rectangle shrinks on those sides.
void Ring(HDC dc, RECT* r, uint32_t flags, COLORREF topLeft, COLORREF bottomRight) {
  if (flags & BF_TOP) Fill(dc, r->left, r->top, r->right - 1, r->top + 1, topLeft);
  if (flags & BF_LEFT) Fill(dc, r->left, r->top, r->left + 1, r->bottom - 1, topLeft);
  if (flags & BF_BOTTOM) Fill(dc, r->left, r->bottom - 1, r->right, r->bottom, bottomRight);
  if (flags & BF_RIGHT) Fill(dc, r->right - 1, r->top, r->right, r->bottom, bottomRight);
  if (flags & BF_TOP) ++r->top;
  if (flags & BF_LEFT) ++r->left;
  if (flags & BF_BOTTOM) --r->bottom;
  if (flags & BF_RIGHT) --r->right;
}

// The arrow of a scroll button: rows of 1, 3, 5 ... pixels, pointing in the direction, centred;
// a 16-pixel button has four.
void Arrow(HDC dc, const RECT& r, uint32_t direction, COLORREF color, int rows) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int i = 0; i < rows; ++i) {
    int half = rows - 1 - i;  // the row at the arrow's base is the widest
    switch (direction) {
      case DFCS_SCROLLUP: Fill(dc, cx - i, cy - rows / 2 + i, cx + i + 1, cy - rows / 2 + i + 1, color); break;
      case DFCS_SCROLLDOWN: Fill(dc, cx - half, cy - rows / 2 + i, cx + half + 1, cy - rows / 2 + i + 1, color); break;
      case DFCS_SCROLLLEFT: Fill(dc, cx - rows / 2 + i, cy - i, cx - rows / 2 + i + 1, cy + i + 1, color); break;
      default: Fill(dc, cx - rows / 2 + i, cy - half, cx - rows / 2 + i + 1, cy + half + 1, color); break;
    }
  }
}

RECT Shifted(RECT r, int d) { return RECT{r.left + d, r.top + d, r.right + d, r.bottom + d}; }

}  // namespace

bool DrawEdge(HDC dc, RECT* rect, uint32_t edge, uint32_t flags) {
  if (!dc || !rect) return false;
  RECT r = *rect;
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    bool raised = edge & BDR_RAISEDOUTER;
    Ring(dc, &r, flags, GetSysColor(raised ? COLOR_3DLIGHT : COLOR_BTNSHADOW),
         GetSysColor(raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT));
  }
  if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    bool raised = edge & BDR_RAISEDINNER;
    Ring(dc, &r, flags, GetSysColor(raised ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW),
         GetSysColor(raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT));
  }
  if (flags & BF_MIDDLE) Fill(dc, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rect = r;
  return true;
}

bool DrawFrameControl(HDC dc, RECT* rect, uint32_t kind, uint32_t state) {
  if (!dc || !rect || (kind != DFC_SCROLL && kind != DFC_BUTTON)) return false;
  RECT inside = *rect;
  if (state & DFCS_PUSHED) {
    Fill(dc, inside.left, inside.top, inside.right, inside.bottom, GetSysColor(COLOR_BTNFACE));
    Ring(dc, &inside, BF_RECT, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
  } else {
    DrawEdge(dc, &inside, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  }
  if (kind == DFC_SCROLL) {
    int rows = std::max(1, int(std::min(rect->right - rect->left, rect->bottom - rect->top)) / 4);
    RECT glyph = (state & DFCS_PUSHED) ? Shifted(inside, 1) : inside;
    uint32_t direction = state & 0x3;
    if (state & DFCS_INACTIVE) {
      Arrow(dc, Shifted(glyph, 1), direction, GetSysColor(COLOR_BTNHIGHLIGHT), rows);
      Arrow(dc, glyph, direction, GetSysColor(COLOR_BTNSHADOW), rows);
    } else {
      Arrow(dc, glyph, direction, GetSysColor(COLOR_BTNTEXT), rows);
    }
  }
  return true;
}

bool DrawFocusRect(HDC dc, const RECT* rect) {
  if (!dc || !rect) return false;
  const RECT& r = *rect;
  auto dot = [dc](int x, int y) {
    RECT p{x, y, x + 1, y + 1};
    InvertRect(dc, &p);
  };
  for (int x = r.left; x < r.right; ++x) {
    if ((x - r.left) % 2 == 0) dot(x, r.top);
    if ((x - r.left + r.bottom - 1 - r.top) % 2 == 0 && r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    if ((y - r.top) % 2 == 0) dot(r.left, y);
    if ((y - r.top + r.right - 1 - r.left) % 2 == 0 && r.right - 1 > r.left) dot(r.right - 1, y);
  }
  return true;
}
