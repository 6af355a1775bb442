// TextEditorWorld: the one offscreen world through which the text editors draw their edit
// records before copying them to the window: made at the first drawing with the editor's size,
// made anew, large enough for both, when a larger editor draws, and released when the toolbox stops.
#pragma once

#include <cstdint>

#include "platform/porting/TbGWorld.h"

// A world of at least that size (null when none can be made); it stays the editors'.
TbGWorldPtr TextEditorWorldFor(int16_t width, int16_t height);
void ReleaseTextEditorWorld();
