#include "forms/runtime/FormsRuntimeHooks.h"

#include "forms/runtime/ActivationNotices.h"
#include "forms/runtime/DialogForm.h"
#include "toolbox/system/FormsServices.h"

void InstallFormsRuntimeHooks() {
  InstallHook<FormsServices>(ActivationNoticeServices());
  InstallHook<DialogFormServices>(DialogFormTable());
}
