// LayoutZoom: the layout window's view of its form at one of five factors (0.5, 1, 2, 4 and 8). The
// stored form never changes by zooming: the objects keep their form units, the view converts them
// (LayoutEditor::FormToWindow), and the runtime's drawing of the form at 1 is scaled onto the view.
// The factor is chosen by the palette's zoom pop-up, the display menu's zoom items and the zoom tool:
// a click zooms in (with Shift out), a dragged rectangle is enlarged to fill the view.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

class LayoutEditor;

constexpr int16_t kToolZoom = 181;
constexpr int16_t kZoomFactorCount = 5;
// The factors from the smallest, and the texts the pop-up and the menu show them by.
double ZoomFactor(int16_t index);
std::string ZoomText(double factor);

// The palette's zoom pop-up: the five percentages, the current one checked. The item chosen is read
// as a percentage and the view zoomed to it about the view's top-left corner; false when its text
// is no factor of the list or the view was already at it.
constexpr int16_t kZoomPopupMenu = 1106;
TbMenuHandle MakeZoomPopup(int16_t number, const LayoutEditor& editor);
bool DoZoomPopupItem(LayoutEditor& editor, TbMenuHandle menu, int16_t item);
// The factor a zoom pop-up's text stands for ("200%": 2); 0 for a text that is no listed factor's.
double ZoomOfText(const std::string& text);

// The zoom tool's choice for the rectangle it tracked (form units): a click (10 units wide or high
// or less) the next factor up, with `out` the next down; otherwise the largest factor at which the
// rectangle fits in the view, 0.5 when none does.
double ZoomForRectangle(const LayoutEditor& editor, const TbRect& rectangle, bool out);
// A press with the zoom tool at the window point, followed until the button comes up (the dragged
// rectangle shown inverted; held past the view's edge the view scrolls a step toward the mouse, and
// `scrolled` shows it), then the view zoomed about the rectangle's centre. True when the factor
// changed.
bool TrackZoomTool(LayoutEditor& editor, TbPoint local, int16_t modifiers, const std::function<void()>& scrolled);

// The runtime's showing of the form drawn at the editor's factor into the window's view: drawn at 1
// part by part through the view, gathered offscreen and copied scaled onto the view.
void DrawZoomedForm(LayoutEditor& editor, TbWindowPtr window, void* preview);
