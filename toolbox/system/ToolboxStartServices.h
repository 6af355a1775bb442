// ToolboxStartServices: the start-up and shut-down steps that the toolbox start-up runs for the
// folders above the system: the graphics (the look handlers and the drawing set-up, the picture
// bridge), the view toolbox (the cursor, the help tip and the clipboard objects, the menus) and
// the text editors (the rich-edit library, the editors' offscreen world, the shared edit frame).
// Each folder installs its steps at start-up; a step that no folder installs does nothing.
#pragma once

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
extern const GraphicsStartServices kGraphicsStartDefaults;
extern const ViewsStartServices kViewsStartDefaults;
extern const TextStartServices kTextStartDefaults;

void InstallGraphicsStartServices(const GraphicsStartServices& services);
void InstallViewsStartServices(const ViewsStartServices& services);
void InstallTextStartServices(const TextStartServices& services);
const GraphicsStartServices& InstalledGraphicsStartServices();
const ViewsStartServices& InstalledViewsStartServices();
const TextStartServices& InstalledTextStartServices();
