// LayoutDisplay: what the layout window shows of the form besides its objects, each shown or hidden by
// one of the editor's display options: the rulers along the view's bottom and right sides, the output
// markers as lines across the view with their labels, the limits of the printed pages, the area outside
// the form's extent, page 0 under the other pages and the inherited form's objects under the form's
// own. The display menu (105) switches them in the design menu bar; the user mode's context menu holds
// the same switches, but for the inherited form, as its display submenu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"

class LayoutEditor;

constexpr int16_t kDisplayMenu = 105;
enum : int16_t {
  kDisplayInheritedForm = 1,
  kDisplayPage0 = 2,
  kDisplayPageLimits = 4,
  kDisplayRulers = 5,
  kDisplayMarkers = 6,
  kDisplayMarkerLabels = 7,
  kDisplayFormArea = 8,
  // The view's zoom: 50% to 800%, one item a factor from the smallest.
  kDisplayZoomFirst = 10,
};
// The rulers' bands: the horizontal one's height, the vertical one's width.
constexpr int16_t kRulerHeight = 17, kRulerWidth = 41;

// The colours of the look the window takes, by the look's colour index: outside the form's extent,
// the page limits, the rulers' face and their lit and shaded edges.
enum : int32_t {
  kDisplayOutsideForm = 4,
  kDisplayPageLimit = 7,
  kDisplayRulerFace = 17,
  kDisplayRulerLight = 20,
  kDisplayRulerShade = 21,
};
TbRGBColor DisplayLookColor(int32_t index);

// The view and the rulers' bands in the window's content rectangle as the options stand.
void LayOutView(LayoutEditor& editor, const TbRect& window);
// Drawn over the form as the runtime (or the outline drawing) left it, into the current port: the
// area outside the extent and the page limits under the knobs; the extent's frame, the markers and
// the rulers over them.
void DrawDisplayUnderKnobs(const LayoutEditor& editor);
void DrawDisplayOverKnobs(const LayoutEditor& editor);

// A marker's label as drawn in the view: its marker's index, its rectangle and text. The current port's
// font is the labels' once asked.
struct MarkerLabel {
  int16_t index;
  TbRect rect;
  std::string text;
};
std::vector<MarkerLabel> MarkerLabels(const LayoutEditor& editor);
// The tab of a marker at window position v in the vertical ruler; the width marker's at h in the
// horizontal one.
TbRect MarkerTabRect(const LayoutEditor& editor, int16_t v);
TbRect WidthMarkerTabRect(const LayoutEditor& editor, int16_t h);

// The display options' pop-up of the editor's palette: its items in the order of the bits of the
// window's "fe_display" value (the form area, the rulers, the page limits, the inherited form, page 0,
// the markers), under the display menu's texts, each checked as the option stands. Its item chosen
// switches that option alone; false for an item that is none.
constexpr int16_t kDisplayPopupMenu = 1105;
TbMenuHandle MakeDisplayPopup(int16_t number, const LayoutEditor& editor);
bool DoDisplayPopupItem(LayoutEditor& editor, int16_t item);

// The display option's item switched; false for an item that is no option.
bool DoDisplayMenuCommand(LayoutEditor& editor, int16_t item);
void MarkDisplayMenu(TbMenuHandle menu, const LayoutEditor* editor);
// The user mode's display submenu under that number: the display menu's items after the first, so that
// its item n stands for the display menu's item n + 1; null without the display menu's resource.
TbMenuHandle MakeDisplaySubmenu(int16_t number, const LayoutEditor& editor);
