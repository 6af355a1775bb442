#include "forms/runtime/FormsRuntimeHooks.h"

#include "forms/runtime/ActivationNotices.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/ListBoxVariables.h"
#include "toolbox/system/FormsServices.h"

void InstallFormsRuntimeHooks() {
  InstallHook<FormsServices>(ActivationNoticeServices());
  InstallHook<DialogFormServices>(DialogFormTable());
  InstallHook<RunningFormServices>(FormLookServices());
  InstallHook<FormCommandServices>(FormObjectCommandTable());
  InstallHook<GridVariableServices>(ListBoxVariableServices());
}
