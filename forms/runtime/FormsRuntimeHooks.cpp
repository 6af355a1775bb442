#include "forms/runtime/FormsRuntimeHooks.h"

#include "forms/runtime/ActivationNotices.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/GridEntryFilters.h"
#include "forms/runtime/ListBoxVariables.h"
#include "forms/runtime/RunningForms.h"
#include "forms/runtime/StringListReferences.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_List.h"
#include "language/commands/DispatcherServices.h"
#include "language/core/FormServices.h"
#include "toolbox/grids/GridTextServices.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/FormsServices.h"

void InstallFormsRuntimeHooks() {
  // The methods of a form run with its table as their default table and with its entry context.
  InstallHook<FormServices>(
      {.entryContext = [](void* form) -> void* { return static_cast<VFormContext*>(form)->GetEntryContext(); },
       .formTable = [](void* form) { return static_cast<VFormContext*>(form)->GetTable(); }});
  // The lists the forms show are the grids' hierarchical lists: a reference names one while it lives.
  InstallHook<DispatcherServices>({.isValidHierList = [](int32_t reference) {
    HierList* list = reference > 0 ? HierListFromReference(uint32_t(reference)) : nullptr;
    return list != nullptr && IsValidHierList(list);
  }});
  InstallHook<FormsServices>(ActivationNoticeServices());
  InstallHook<DialogFormServices>(DialogFormTable());
  InstallHook<RunningFormServices>(FormLookServices());
  InstallHook<FormCommandServices>(FormObjectCommandTable());
  CallBackServices callBack = Installed<CallBackServices>();
  InstallRunningFormServices(callBack);
  InstallHook<CallBackServices>(callBack);
  InstallHook<GridVariableServices>(ListBoxVariableServices());
  InstallHook<GridFilterServices>(GridEntryFilterServices());
  InstallHook<HierListEditorServices>(ListAreaEditorServices());
  InstallHook<GridTextServices>(
      {.resolveStringReference = [](std::string* text) { return ResolveStringListReference(*text); }});
}
