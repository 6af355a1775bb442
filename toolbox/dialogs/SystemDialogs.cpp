// A form that cannot run (no process, no forms runtime, no form of that name, a form that does not
// load) is given back unopened, so that the caller's other dialog shows the same message instead.
#include "toolbox/dialogs/SystemDialogs.h"

#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogFormServices.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowTraps.h"
#include "toolbox/values/ServiceHook.h"

namespace {

constexpr int16_t kSystemDialogType = 5;

bool BeingEnded() { return gCurrentTaskUser && gCurrentTaskUser->fAbortRequested; }

}  // namespace

std::optional<bool> RunSystemDialog(const char* formName, const SystemDialogRun& run) {
  if (!gCurrentTaskUser || BeingEnded()) return std::nullopt;
  DialogContext* context = NewDialogContext(true);
  if (!context) return std::nullopt;
  if (run.fill) run.fill(context);
  TbPort* savedPort = TbGetPort();
  DialogContext* opened = OpenDialog(formName, nullptr, kDialogModal, kSystemDialogType, false, context, false);
  if (!opened) {
    DiscardDialogContext(context);
    return std::nullopt;
  }
  if (opened->closed) {
    CloseDialog(opened, false);
    TbSetPort(savedPort);
    return std::nullopt;
  }
  if (run.opened) run.opened(opened);
  FrontmostProcessScope inFront(CurrentProcessNumber());
  unsigned char name[32];
  bool cancelled = false;
  while (!RunDialogStep(opened, name, &cancelled)) {
    if (run.stopWhenAborted && BeingEnded()) {
      cancelled = true;
      break;
    }
    if (name[0] && run.object) run.object(opened, name);
    // The object's work may end the dialog (an accept or a cancel from code): the next step would
    // start afresh and lose it.
    if (const DialogFormFields* fields = DialogFields(opened); fields && fields->closing) {
      cancelled = fields->cancelled != 0;
      break;
    }
  }
  if (run.read) run.read(opened);
  CloseDialog(opened, false);
  TbSetPort(savedPort);
  return !cancelled;
}

void SetSystemDialogButtonTitle(DialogContext* context, const char* name, const unsigned char* title) {
  if (!context || !context->form || !title || title[0] == 0) return;
  unsigned char pascal[256];
  CopyCStringToPascal(name, pascal);
  Installed<DialogFormServices>().setObjectTitle(context->form, pascal, false, title);
}
