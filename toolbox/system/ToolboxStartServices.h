// ToolboxStartServices: the start-up and shut-down steps that the toolbox start-up runs for the
// folders above the system: the graphics (the look handlers and the drawing set-up, the picture
// bridge), the view toolbox (the cursor, the help tip and the clipboard objects, the menus) and
// the text editors (the rich-edit library, the editors' offscreen world, the shared edit frame).
// Each folder installs its steps at start-up; a step that no folder installs does nothing.
#pragma once

#include "toolbox/values/ServiceHook.h"

struct GraphicsStartServices {
  void (*startUpGraphics)();
  void (*shutDownGraphics)();
  void (*startQuickTime)();
  void (*stopQuickTime)();
};

struct ViewsStartServices {
  void (*createCursor)();
  void (*createTip)();
  void (*createClipScrap)();
  void (*deleteClipScrap)();
  void (*deleteTip)();
  void (*deleteCursor)();
  void (*createMenuTable)();
  void (*hookMenuWindowProc)();
  void (*unhookMenuWindowProc)();
  void (*deleteMenuTable)();
};

struct TextStartServices {
  void (*startRichEdit)();
  void (*stopRichEdit)();
  void (*releaseTextEditorWorld)();
  void (*createSharedTextEditFrame)();
  void (*deleteSharedTextEditFrame)();
};

// Without the folders above: no step.
template <>
const GraphicsStartServices ServiceHook<GraphicsStartServices>::kStandard;
template <>
const ViewsStartServices ServiceHook<ViewsStartServices>::kStandard;
template <>
const TextStartServices ServiceHook<TextStartServices>::kStandard;
