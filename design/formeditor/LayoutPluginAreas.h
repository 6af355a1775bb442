// LayoutPluginAreas: the plug-in areas of the form in the layout window. Each area of the page shown
// is drawn by its plug-in (the design event 26 with the form's table, the variable's interprocess mark
// and the area's advanced properties); an area whose plug-in does not draw it, or that names no
// declared area, shows as a frame with its name. The plug-in also says whether the area has advanced
// properties (603), which the properties window then offers to edit (600, the block it hands back
// kept in the variable, then 601 for the plug-in to release it).
#pragma once

#include "platform/porting/TbTypes.h"

class LayoutEditor;
class VarObject;

// The plug-in area services of the form objects, over the plug-ins' declared areas.
void InstallLayoutPluginAreaHooks();

// Draws the areas of the page shown (and of page 0) in the port of the window; the port is the window's.
void DrawPluginAreaObjects(LayoutEditor& editor);
// One area in its rectangle of the window: true when its plug-in drew it.
bool DrawPluginArea(LayoutEditor& editor, const VarObject& area, const TbRect& rect);
// The plug-in of the first selected plug-in area edits the area's advanced properties; true when it
// accepted (the area then keeps the block it handed back, and the form counts as changed).
bool EditPluginAreaProperties(LayoutEditor& editor);
