// LayoutPaletteDrag: a tool of the palette dragged onto the form. A press on a tool that the mouse
// takes off its button before the release drags the tool: over the form's view the frame of the
// object it would make follows the mouse; released there, the object is made with its top-left corner
// at the mouse, one step of the history. A press that does not move is a plain choice of the tool.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"

// The drag from a press at the global point on the tool's button; false when the mouse did not move
// far enough for a drag before the release.
bool DragPaletteTool(int16_t tool, TbPoint pressed);
