// ToolboxStartUp: the program-wide objects of the toolbox, made in a fixed order once the porting
// layer has started (its resources open) and given back in an order that keeps each object alive
// while something that uses it remains: the block heap and the default memory manager first made
// and last given back, the engine's entry, the international managers (before the system object,
// which converts locale texts through them), the system object with its file-type map, the
// keyboard, the fonts, and the steps of the graphics, the view toolbox and the text editors
// (ToolboxStartServices).
#pragma once

#include <cstdint>

#include "toolbox/values/VEngine.h"

// Both programs call it once from their start-up with the engine's call-back entry and the
// locale -2 (the user's). A step whose object cannot be made leaves its global null; nothing is
// reported. A second call while the toolbox is started does nothing.
void StartToolbox(EngineCallBackProc engineEntry, int32_t locale);
// Does nothing unless the block heap exists, so that a second call, or one without a start, is
// harmless. The default memory manager is null afterwards.
void StopToolbox();
