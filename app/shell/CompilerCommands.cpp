// CompilerCommands: Design > Compile and the error window over the compiler's error list.
#include "app/shell/CompilerCommands.h"
#include "app/shell/ToolBarManager.h"

#include <cstring>
#include <string>

#include "app/shell/AppShellState.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserCommandsProvider.h"
#include "design/methods/GlobalSearchWindow.h"
#include "app/shell/VSecurityManager.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/ExplorerWindow.h"
#include "language/callback/CompiledCodeLoader.h"
#include "language/core/CompilerBinding.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "services/xml/SoapWizard.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr char kForm[] = "Compilation";
constexpr char kErrorsObject[] = "vErrors";
constexpr char kOpenObject[] = "bGoTo";
constexpr int16_t kCompilerTexts = 190;
constexpr int16_t kNoMethodItem = 60;
constexpr int16_t kRunInterpretedItem = 9;
constexpr int16_t kRunCompiledItem = 10;
constexpr int16_t kTextLimit = 255;
// A message item's reference: the method's place in the tree above, the message's place below.
constexpr int32_t kMessagesPerMethod = 65536;


void AlertOfList(int16_t item) {
  unsigned char text[256];
  TbGetIndString(text, kCompilerTexts, item);
  if (text[0] == 0) ToPString("The compiler gave no answer.", text);
  ShowToolboxAlert(text);
}

const ACompilerError* ErrorOfReference(int32_t reference) {
  ACompiler* compiler = GetCompiler();
  if (!compiler || reference < kMessagesPerMethod) return nullptr;
  const size_t method = size_t(reference / kMessagesPerMethod), place = size_t(reference % kMessagesPerMethod);
  const auto& tree = compiler->errors.Tree();
  if (method > tree.size() || place < 1 || place > tree[method - 1].children.size()) return nullptr;
  return tree[method - 1].children[place - 1].get();
}

void OpenSelected(HierList* list) {
  HierItem selected = GetHierListSelectedItem(list);
  if (!selected) return;
  const ACompilerError* error = ErrorOfReference(GetHierListItemReference(selected));
  if (!error) return;
  if (error->Method() == -1) return AlertOfList(kNoMethodItem);
  GetCompiler()->errors.SetCurrent(error);
  error->GoTo();
}

void RunLoop(DialogContext* c, HierList* list) {
  unsigned char object[32];
  bool cancelled = false;
  while (!RunDialogStep(c, object, &cancelled) && !gCurrentTaskUser->fAbortRequested) {
    // The list answers a double click by forgetting the click before it.
    const bool doubleClick = EqualPascalToCString(object, kErrorsObject) && list->lastClickTick == 0;
    if (doubleClick || EqualPascalToCString(object, kOpenObject)) OpenSelected(list);
  }
}

}  // namespace

std::string StartCompiledCodeIfAsked() {
  if (!StructureRunsCompiled() || LoadCompiledCode() == 0) return {};
  return CompiledCodeLoadError();
}

DialogContext* OpenCompilerErrorWindow() { return CurrentAppShellState().openCompilerErrors; }

// The same right as the design environment's: the Designer or the design access group.
bool DesignMenuShown() { return MayUseDesignEnvironment(); }

bool DoDesignMenuChoice(int16_t item) {
  if (item == kDesignRunModeItem) {
    SwitchRunMode();
    return true;
  }
  if (item == kDesignStructureItem) {
    if (MayUseDesignEnvironment() && EnterDesign()) ToolBar().ChooseMode();
    return true;
  }
  if (item == kDesignWebServicesWizardItem) {
    OpenSoapWizard();
    return true;
  }
  if (item == kDesignExplorerItem) {
    // The design toolbar takes its place before the explorer is placed below it.
    if (MayUseDesignEnvironment() && EnterDesign()) {
      ToolBar().ChooseMode();
      OpenExplorer(0);
    }
    return true;
  }
  if (item == kDesignCompilerWindowItem) {
    RunCompilerErrorWindow();
    return true;
  }
  if (item == kDesignGlobalSearchItem) {
    if (MayUseDesignEnvironment()) OpenGlobalSearch();
    return true;
  }
  if (item == kDesignDeclarationsItem) {
    RunDeclarationsCommand();
    return true;
  }
  if (item != kDesignCompileItem) return false;
  RunCompileCommand();
  return true;
}

void SwitchRunMode() {
  const bool compiled = !StartChoiceIsCompiled();
  SetStartChoice(compiled);
  int16_t item = 0;
  if (TbMenuHandle menu = FindBuiltInMenu((int32_t(kDesignMenuId) << 16) | kDesignRunModeItem, &item)) {
    unsigned char text[256];
    TbGetIndString(text, kCompilerTexts, compiled ? kRunInterpretedItem : kRunCompiledItem);
    if (text[0] > 0) TbSetMenuItemText(menu, item, text);
  }
}

bool FillCompilerErrorList(HierList* list) {
  ACompiler* compiler = GetCompiler();
  if (!compiler) return false;
  compiler->errors.ShowFiltered();
  const auto& tree = compiler->errors.Tree();
  for (size_t m = 0; m < tree.size(); ++m) {
    const CompilerTreeItem& item = tree[m];
    unsigned char text[256];
    ToPString(item.name, text);
    HierItem method = AppendHierListTopItem(list, text, 0);
    if (!method) return false;
    SetHierListItemReference(method, uint16_t(item.reference));
    for (size_t k = 0; k < item.children.size(); ++k) {
      const ACompilerError& e = *item.children[k];
      ToPString(std::to_string(e.line) + ": " + e.message, text);
      HierItem message = AppendHierListChild(list, method, text, 0);
      if (!message) return false;
      SetHierListItemReference(message, int32_t(m + 1) * kMessagesPerMethod + int32_t(k + 1));
    }
    SetHierListItemExpanded(method, list, true);
  }
  return true;
}

void RunCompilerErrorWindow() {
  HierList list{};
  InitHierList(&list, false, kTextLimit);
  if (FillCompilerErrorList(&list)) {
    TbPort* savedPort = nullptr;
    DialogContext* c = OpenPreferencesPageForm(kForm, &savedPort);
    if (c) {
      if (!c->closed) {
        RetainDialog(c);
        SetDialogVariableLong(c, kErrorsObject, int32_t(HierListReference(&list)));
        ReleaseDialog(c);
        CurrentAppShellState().openCompilerErrors = c;
        RunLoop(c, &list);
        CurrentAppShellState().openCompilerErrors = nullptr;
      }
      ClosePreferencesPageForm(c, savedPort);
    }
  }
  DisposeHierList(&list);
}

namespace {

// The request started by start, waited for while the other processes run, its errors shown in the
// error window, or its outcome in an alert.
bool RunRequest(bool (*start)(ACompiler&)) {
  ACompiler* compiler = SetUpCompiler();
  if (!compiler || !compiler->IsBound()) {
    AlertOfList(kCompilerMessageNoLibraryFile);
    return false;
  }
  if (!start(*compiler)) return false;
  while (!compiler->IsCompilerIdle() && !gCurrentTaskUser->fAbortRequested) YieldToScheduler();
  if (compiler->errors.Errors() > 0 || compiler->errors.Warnings() > 0) RunCompilerErrorWindow();
  else AlertOfList(compiler->lastResultMessage);
  return compiler->lastSuccess;
}

}  // namespace

bool RunDeclarationsCommand() {
  return RunRequest([](ACompiler& c) { return c.GenerateDeclarations(); });
}

bool RunCompileCommand() {
  return RunRequest([](ACompiler& c) { return c.CompileDatabase(true); });
}
