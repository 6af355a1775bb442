#include "toolbox/text/TextHooks.h"

#include "toolbox/system/ToolboxStartServices.h"
#include "toolbox/text/RichEditStartUp.h"
#include "toolbox/text/TextEditorWorld.h"
#include "toolbox/text/VInputFilter.h"
#include "toolbox/text/VNatifEditFrame.h"
#include "toolbox/views/EditFrameServices.h"

namespace {

VObject* NewEditBoxFilter(int16_t kind) { return NewInputFilterOfKind(kind); }

}  // namespace

void InstallTextHooks() {
  TextStartServices services = ServiceHook<TextStartServices>::kStandard;
  services.startRichEdit = StartRichEdit;
  services.stopRichEdit = StopRichEdit;
  services.releaseTextEditorWorld = ReleaseTextEditorWorld;
  InstallHook<TextStartServices>(services);
  InstallHook<EditFrameServices>(EditFrameServices{NewNatifEditFrame, NewEditBoxFilter});
}
