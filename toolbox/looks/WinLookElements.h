// WinLookElements: the Windows look's element drawings that need only a handler's colours. The
// Mac OS and Cop looks draw several elements as the Windows look does, in their own colours; an
// element drawn from others asks the handler for them again (look.DrawElement), so that each look
// keeps its own pieces.
#pragma once

#include <cstdint>

class VIcon;
class VLookHandler;
class VPainter;
class VString;
class WinLookPen;

struct LookRect {
  int32_t x, y, w, h;
};

// Draws the element as the Windows look, in the colours of look; false for the elements each
// handler draws from its own bitmaps (12, 13, 26 to 30) and for the header items (39 to 41).
bool DrawWindowsElement(VPainter& painter, VLookHandler& look, int32_t element, int32_t state, int32_t left,
                        int32_t top, int32_t width, int32_t height, const VString* text);
// A button caption (element 11) in the rectangle, in the painter's current font.
void DrawWindowsCaption(WinLookPen& pen, int32_t state, const LookRect& r, const VString* text);
// A menu-style item (elements 5, 6, 8): its background, its text centred in font 0 (element 5) or
// 1, in selectedTextColor while pushed.
void DrawWindowsMenuItem(WinLookPen& pen, int32_t element, int32_t state, int32_t left, int32_t top, int32_t width,
                         int32_t height, const VString* text, int32_t selectedTextColor);
// The face of a push or toolbar button by state: plain, 50 % patterned, or none.
void DrawWindowsButtonFace(WinLookPen& pen, const VLookHandler& look, int32_t state, int32_t left, int32_t top,
                           int32_t width, int32_t height);
// A face, its outer bottom-right edge black, an inner raised edge (element 21).
void DrawWindowsThumb(WinLookPen& pen, int32_t left, int32_t top, int32_t width, int32_t height);
// A check box or radio button: the state's icon 4 pixels in and centred, then its label in font 2,
// grey over a highlight shadow when disabled.
void DrawLabelledBitmap(VPainter& painter, const VLookHandler& look, VIcon& icon, int32_t state, int32_t left,
                        int32_t top, int32_t width, int32_t height, const VString* text);
