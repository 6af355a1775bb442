// CompilerCommands: Design > Compile and the error window over the compiler's error list.
#include "app/shell/CompilerCommands.h"
#include "app/shell/ToolBarManager.h"

#include <cstring>
#include <string>

#include "app/connection/ClientOpening.h"
#include "app/shell/AppShellState.h"
#include "app/shell/ApplicationBuilder.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserCommandsProvider.h"
#include "design/methods/CompilerWindow.h"
#include "design/methods/GlobalSearchWindow.h"
#include "design/methods/MethodEditor.h"
#include "app/shell/VSecurityManager.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/ExplorerWindow.h"
#include "language/callback/CompiledCodeLoader.h"
#include "language/core/CompiledState.h"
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

// String list that supplies both the menu item names and the alert texts here; the item numbers
// below index into it.
constexpr int16_t kCompilerTexts = 190;
constexpr int16_t kCompilerItemText = 6;
constexpr int16_t kRunInterpretedItem = 9;
constexpr int16_t kRunCompiledItem = 10;
// Menu id in the high 16 bits, item number in the low 16: 1600 and 2 pack to 104857602, the form
// FindBuiltInMenu and EnableMenuItem take.
constexpr int32_t kRunModeItem = (int32_t(kDesignMenuId) << 16) | kDesignRunModeItem;


// The texts are Pascal strings, so a zero length byte means the list gave nothing; the fixed
// sentence then keeps the alert from being blank.
void AlertOfList(int16_t item) {
  unsigned char text[256];
  TbGetIndString(text, kCompilerTexts, item);
  if (text[0] == 0) ToPString("The compiler gave no answer.", text);
  ShowAlertWithoutForm(text);
}

}  // namespace

// A nonzero answer from LoadCompiledCode is the failure, whose text is returned. The two updates
// run either way, and after the load, because the menu text depends on whether compiled code is
// loaded.
std::string StartCompiledCodeIfAsked() {
  const std::string failure = ShouldRunCompiled() && LoadCompiledCode() != 0 ? CompiledCodeLoadError() : std::string();
  ChooseStructurePollInterval();
  UpdateModeSwitchItems();
  return failure;
}

// The same right as the design environment's: the Designer or the design access group.
bool DesignMenuShown() { return MayUseDesignEnvironment(); }

// True means the item belongs to this menu, not that its action succeeded: a user without the
// design right gets true and nothing opens.
bool DoDesignMenuChoice(int16_t item) {
  if (item == kDesignRunModeItem) {
    SwitchRunMode();
    return true;
  }
  if (item == kDesignStructureItem) {
    // The toolbar changes mode only once the design environment was really entered; the && order
    // matters.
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
    OpenCompilerWindowCommand();
    return true;
  }
  if (item == kDesignGlobalSearchItem) {
    if (MayUseDesignEnvironment()) OpenGlobalSearch();
    return true;
  }
  if (item == kDesignBuildApplicationItem) {
    if (MayUseDesignEnvironment()) RunBuildApplicationCommand();
    return true;
  }
  if (item == kDesignDeclarationsItem) {
    RunDeclarationsCommand();
    return true;
  }
  // Compile is tested last, so a number with no case here, such as 6, answers false and is left to
  // the caller.
  if (item != kDesignCompileItem) return false;
  RunCompileCommand();
  return true;
}

// Only the stored choice is turned over. From interpreted, compiled becomes true and the item then
// reads as text 9, the way back to interpreted.
void SwitchRunMode() {
  const bool compiled = !StartChoiceIsCompiled();
  SetStartChoice(compiled);
  SetModeSwitchItemsText(compiled);
}

// The item names the opposite of the state passed in: true takes text 9, false text 10. An empty
// text leaves the present title alone.
void SetModeSwitchItemsText(bool runningCompiled) {
  int16_t item = 0;
  if (TbMenuHandle menu = FindBuiltInMenu(kRunModeItem, &item)) {
    unsigned char text[256];
    TbGetIndString(text, kCompilerTexts, runningCompiled ? kRunInterpretedItem : kRunCompiledItem);
    if (text[0] > 0) TbSetMenuItemText(menu, item, text);
  }
}

void EnableModeSwitchItems(bool enabled) { EnableMenuItem(kRunModeItem, enabled); }

// Only the run-mode item is disabled; the compiler item is just renamed.
void DisableModeSwitchItems() {
  int16_t item = 0;
  if (TbMenuHandle menu = FindBuiltInMenu((int32_t(kDesignMenuId) << 16) | kDesignCompilerWindowItem, &item)) {
    unsigned char text[256];
    TbGetIndString(text, kCompilerTexts, kCompilerItemText);
    if (text[0] > 0) TbSetMenuItemText(menu, item, text);
  }
  EnableModeSwitchItems(false);
}

bool IsModeSwitchAvailable() { return false; }

void UpdateModeSwitchItems() {
  // Without a pending switch the items are disabled and nothing below runs.
  if (!IsSwitchPending()) return DisableModeSwitchItems();
  // The text follows the code actually loaded, whereas SwitchRunMode uses the start choice.
  SetModeSwitchItemsText(CompiledCodeLoaded());
  EnableModeSwitchItems(true);
}

void CompilerProcessMessage(uint16_t value) {
  switch (value) {
    case kCompilerOpenWindowValue: return OpenCompilerWindowCommand();
    case kCompilerMessageFullFailed:
    case kCompilerMessageFullDone:
    case kCompilerMessageCheckFailed:
    // The message value doubles as the number of its text.
    case kCompilerMessageCheckDone: return ShowCompilerMessage(CompilerText(int16_t(value)));
    default: return;
  }
}

// The right is tested before the compiler is set up, so a user without it sees no alert.
void OpenCompilerWindowCommand() {
  if (!MayUseDesignEnvironment()) return;
  ACompiler* compiler = SetUpCompiler();
  if (!compiler || !compiler->IsBound()) return AlertOfList(kCompilerMessageNoLibraryFile);
  ShowCompilerWindow();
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
  // The compile reads the stored methods: what the open editors show is stored first.
  if (compiler->IsCompilerIdle()) SaveOpenMethodEditors();
  // A refused request returns before the previous result is cleared, though the editors may
  // already have been saved.
  if (!start(*compiler)) return false;
  CloseCompilerMessageWindow();
  ResetCompilerWindowCounters();
  while (!compiler->IsCompilerIdle() && !gCurrentTaskUser->fAbortRequested) YieldToScheduler();
  // Other requests, such as declarations, leave the run-mode item as it was.
  if (compiler->mode == kCompilerModeFullCompile) UpdateModeSwitchItems();
  compiler->errors.ShowFiltered();
  // What the design process was told it shows at its next event; without it the result is shown here.
  if (compiler->errors.Errors() > 0 || compiler->errors.Warnings() > 0 || OpenCompilerWindow()) {
    // Either flag means the window or result is already on its way, so showing it here would
    // repeat it. With no errors and 2 warnings, the window is chosen over the alert.
    if (!compiler->windowAsked && !compiler->resultPosted) ShowCompilerWindow();
  } else if (!compiler->resultPosted) {
    ShowCompilerMessage(CompilerText(compiler->lastResultMessage));
  }
  // The compiler's own verdict, not derived from the error and warning counts.
  return compiler->lastSuccess;
}

}  // namespace

bool RunDeclarationsCommand() {
  // The lambda captures nothing, which lets it convert to the plain function pointer RunRequest
  // takes.
  return RunRequest([](ACompiler& c) { return c.GenerateDeclarations(); });
}

bool RunCompileCommand() {
  return RunRequest([](ACompiler& c) { return c.CompileDatabase(true); });
}
