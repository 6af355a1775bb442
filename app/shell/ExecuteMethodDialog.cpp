// ExecuteMethodDialog: the list is filled from the method table the language keeps; the method is
// run after the dialog has closed, so that what it opens comes in front of the window behind it.
#include "app/shell/ExecuteMethodDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "services/debugger/DebugHooks.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

constexpr char kForm[] = "ExecProc";
constexpr char kListObject[] = "listeProc";
constexpr char kExecuteObject[] = "bex";
constexpr uint8_t kHiddenMethod = 1 << 0;
constexpr int16_t kListTextLimit = 31;  // a method name's longest

DialogContext*& OpenDialogNow() { return CurrentAppShellState().openExecuteMethod; }

std::string NameOf(const ProjectMethodEntry& e) { return std::string(reinterpret_cast<const char*>(e.name + 1), e.name[0]); }

// The method chosen when the dialog closed on its execute button, 0 otherwise.
int16_t RunLoop(DialogContext* c, HierList* list) {
  unsigned char object[32];
  bool cancelled = false;
  while (!RunDialogStep(c, object, &cancelled) && !gCurrentTaskUser->fAbortRequested) {
    if (!EqualPascalToCString(object, kExecuteObject)) continue;
    HierItem selected = GetHierListSelectedItem(list);
    return selected ? int16_t(GetHierListItemReference(selected)) : 0;
  }
  return 0;
}

}  // namespace

DialogContext* OpenExecuteMethodDialog() { return OpenDialogNow(); }

bool FillMethodList(HierList* list) {
  std::vector<ProjectMethodEntry> methods;
  for (int16_t position = 1; position <= ProjectMethodCount(); ++position) {
    const ProjectMethodEntry e = ProjectMethodAt(position);
    if (!(e.attributes & kHiddenMethod)) methods.push_back(e);
  }
  std::sort(methods.begin(), methods.end(),
            [](const ProjectMethodEntry& a, const ProjectMethodEntry& b) { return NameOf(a) < NameOf(b); });
  HierItem last = nullptr;
  for (const ProjectMethodEntry& e : methods) {
    HierItem item = AppendHierListItem(list, e.name, 0, 0, nullptr, nullptr, false, false, 0, &list->firstItem, &last);
    if (!item) return false;
    SetHierListItemReference(item, e.number);
  }
  return true;
}

void ExecuteMethod(int16_t methodNumber) {
  if (methodNumber == 0) return;
  const int16_t position = FindMethodPosition(methodNumber);
  if (position <= 0) return;
  const ProjectMethodEntry entry = ProjectMethodAt(position);
  if (entry.accessGroup != 0 && !VSecurityManager::IsUserInGroup(entry.accessGroup, nullptr)) {
    unsigned char message[256];
    RuntimeErrorMessage(kErrorRefusedAccess, 0, nullptr, 0, message);
    ShowToolboxAlert(message);
    return;
  }
  // The debugger's "trace the next method" stops this one at its first line.
  if (TakeTraceNextMethod()) RequestStop(kStopDesignTrace, 0);
  RunProjectMethod(entry.number, 0, nullptr);
}

void RunExecuteMethodDialog() {
  HierList list{};
  InitHierList(&list, false, kListTextLimit);
  int16_t chosen = 0;
  if (FillMethodList(&list)) {
    TbPort* savedPort = nullptr;
    DialogContext* c = OpenPreferencesPageForm(kForm, &savedPort);
    if (c) {
      if (!c->closed) {
        RetainDialog(c);
        SetDialogVariableLong(c, kListObject, int32_t(HierListReference(&list)));
        ReleaseDialog(c);
        OpenDialogNow() = c;
        chosen = RunLoop(c, &list);
        OpenDialogNow() = nullptr;
      }
      ClosePreferencesPageForm(c, savedPort);
    }
  }
  DisposeHierList(&list);
  ExecuteMethod(chosen);
}
