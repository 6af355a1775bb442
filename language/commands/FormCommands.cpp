// FormCommands: the dispatcher's commands on the running form and its context, the form printing
// and the design toolbar; each reaches the owner through the dispatcher's services and does
// nothing when the method runs without a form context.
#include "language/commands/DispatcherCommands.h"
#include "language/commands/DispatcherServices.h"
#include "language/core/MethodCode.h"
#include "language/core/NumberResults.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

void* FormContextOf(const CommandCall& call) { return call.callerCall ? call.callerCall->formContext : nullptr; }

int16_t PropertyKind(int16_t command) {
  switch (command) {
    case kCmdObjectTextProperty: return 1;
    case kCmdObjectNumberProperty: return 2;
    case kCmdObjectVisibleProperty: return 4;
    default: return 5;
  }
}

}  // namespace

bool RunFormCommand(CommandCall& call) {
  const DispatcherServices& services = Installed<DispatcherServices>();
  switch (call.command) {
    case kCmdObjectTextProperty:
    case kCmdObjectNumberProperty:
    case kCmdObjectVisibleProperty:
    case kCmdObjectLongProperty:
      services.applyObjectProperty(call, PropertyKind(call.command));
      return true;
    case kCmdFormSettingOn:
    case kCmdFormSettingFromForm:
      if (void* context = FormContextOf(call)) services.setFormContextSetting(context, call.command == kCmdFormSettingFromForm);
      return true;
    case kCmdResetFormEntry:
      if (void* context = FormContextOf(call)) services.resetFormContextEntry(context);
      return true;
    case kCmdPrintedPages:
      StoreNumberResult(call, services.printedPageCount());
      return true;
    case kCmdClearListFormsSwitch:
      gListFormsSwitch = 0;
      return true;
    case kCmdFrameKind:
      if (call.result) SetLongResult(call.callerCall ? call.callerCall->frameKind : 0, *call.result);
      return true;
    case kCmdShowToolbar:
    case kCmdHideToolbar:
      gShellOptions.toolbarShown = call.command == kCmdShowToolbar ? 1 : 0;
      services.showDesignToolbar(call.command == kCmdShowToolbar);
      return true;
    default:
      return false;
  }
}
