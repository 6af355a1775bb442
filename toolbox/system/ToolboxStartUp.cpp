// ToolboxStartUp: the engine bridge is the call-back entry that VEngine keeps, set where the
// start-up keeps the entry and cleared where the shut-down deletes the bridge. The streams and the
// text editors have no start-up step of their own. The shut-down deletes the memory manager and
// the system object that the start-up made, not one that someone put in their place.
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/system/SystemState.h"

#include <new>

#include "toolbox/system/ToolboxStartServices.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/BlockHeap.h"

namespace {

void StartViewObjects() {
  const ViewsStartServices& views = Installed<ViewsStartServices>();
  views.createCursor();
  views.createTip();
  views.createClipScrap();
}

void StopViewObjects() {
  const ViewsStartServices& views = Installed<ViewsStartServices>();
  views.deleteClipScrap();
  views.deleteTip();
  views.deleteCursor();
}

}  // namespace

void StartToolbox(EngineCallBackProc engineEntry, int32_t locale) {
  if (CurrentSystemState().tables.startUp.started) return;
  CurrentSystemState().tables.startUp.started = true;
  CreateToolboxHeap();
  CurrentSystemState().tables.startUp.memoryMgr = new (std::nothrow) VMemoryMgr_Mac;
  gDefaultMemoryMgr = CurrentSystemState().tables.startUp.memoryMgr;
  VEngine::SetCallBack(engineEntry);
  VEngine::ReadEnvironment();
  CreateIntlManagers(locale);
  CurrentSystemState().tables.startUp.system = new VSystem;  // its construction loads the file-type map
  gVSystem = CurrentSystemState().tables.startUp.system;
  if (gIntlManagerRoot) gIntlManagerRoot->StartKeyboard();
  if (gVSystem) gVSystem->EnumerateFonts();
  StartViewObjects();
  const GraphicsStartServices& graphics = Installed<GraphicsStartServices>();
  graphics.startUpGraphics();
  const ViewsStartServices& views = Installed<ViewsStartServices>();
  views.createMenuTable();
  views.hookMenuWindowProc();
  const TextStartServices& text = Installed<TextStartServices>();
  text.startRichEdit();
  graphics.startQuickTime();
  text.createSharedTextEditFrame();
}

void StopToolbox() {
  if (!gBlockHeap) return;
  const GraphicsStartServices& graphics = Installed<GraphicsStartServices>();
  const ViewsStartServices& views = Installed<ViewsStartServices>();
  const TextStartServices& text = Installed<TextStartServices>();
  graphics.stopQuickTime();
  text.releaseTextEditorWorld();
  text.stopRichEdit();
  views.unhookMenuWindowProc();
  views.deleteMenuTable();
  text.deleteSharedTextEditFrame();
  graphics.shutDownGraphics();
  StopViewObjects();
  VEngine::SetCallBack(nullptr);
  if (gVSystem == CurrentSystemState().tables.startUp.system) gVSystem = nullptr;
  delete CurrentSystemState().tables.startUp.system;
  CurrentSystemState().tables.startUp.system = nullptr;
  ReleaseFontRegistry();
  DeleteIntlManagers();
  delete CurrentSystemState().tables.startUp.memoryMgr;
  CurrentSystemState().tables.startUp.memoryMgr = nullptr;
  gDefaultMemoryMgr = nullptr;
  DeleteToolboxHeap();
  CurrentSystemState().tables.startUp.started = false;
}
