#include "toolbox/text/TextHooks.h"

#include "toolbox/system/ToolboxStartServices.h"
#include "toolbox/text/RichEditStartUp.h"
#include "toolbox/text/TextEditorWorld.h"

void InstallTextHooks() {
  TextStartServices services = kTextStartDefaults;
  services.startRichEdit = StartRichEdit;
  services.stopRichEdit = StopRichEdit;
  services.releaseTextEditorWorld = ReleaseTextEditorWorld;
  InstallTextStartServices(services);
}
