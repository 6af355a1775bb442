/*
 * Connects the toolbox's start, stop and frame-making hooks to the text code, so that callers
 * reach it through service tables.
 */
#include "toolbox/text/TextHooks.h"

#include "toolbox/system/ToolboxStartServices.h"
#include "toolbox/text/RichEditStartUp.h"
#include "toolbox/text/TextBoxes.h"
#include "toolbox/text/TextEditorWorld.h"
#include "toolbox/text/VInputFilter.h"
#include "toolbox/text/VNatifEditFrame.h"
#include "toolbox/views/EditFrameServices.h"

namespace {

VObject* NewEditBoxFilter(int16_t kind) { return NewInputFilterOfKind(kind); }

// The shared frame's text services come from the library, so they go before it.
void StopTextServices() {
  DeleteSharedTextEditFrame();
  StopRichEdit();
}

}  // namespace

void InstallTextHooks() {
  // Starting from the standard table keeps its entries for whatever is not replaced below.
  TextStartServices services = ServiceHook<TextStartServices>::kStandard;
  services.startRichEdit = StartRichEdit;
  // StopRichEdit alone would leave the shared frame alive after its library, so the stop hook is
  // the pair above.
  services.stopRichEdit = StopTextServices;
  services.releaseTextEditorWorld = ReleaseTextEditorWorld;
  services.createSharedTextEditFrame = CreateSharedTextEditFrame;
  services.deleteSharedTextEditFrame = DeleteSharedTextEditFrame;
  InstallHook<TextStartServices>(services);
  InstallHook<EditFrameServices>(EditFrameServices{
      .newEditFrame = NewNatifEditFrame,
      .newInputFilter = NewEditBoxFilter,
  });
}
