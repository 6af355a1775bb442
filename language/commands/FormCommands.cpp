// FormCommands: the dispatcher's commands on the running form and its context, the form printing
// and the design toolbar; each reaches the owner through the dispatcher's services and does
// nothing when the method runs without a form context.
#include "language/commands/CommandSupport.h"
#include "language/commands/DispatcherCommands.h"
#include "language/commands/DispatcherServices.h"
#include "language/commands/ObjectParameters.h"
#include "language/core/MethodCode.h"
#include "language/core/NumberResults.h"
#include "language/core/RealTextConversion.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

constexpr int16_t kNoChoiceList = -1;

void* FormContextOf(const CommandCall& call) { return call.callerCall ? call.callerCall->formContext : nullptr; }

int16_t PropertyKind(int16_t command) {
  switch (command) {
    case kCmdObjectTextProperty: return kPropertyEntryFilter;
    case kCmdObjectNumberProperty: return kPropertyChoiceList;
    case kCmdObjectVisibleProperty: return kPropertyShown;
    default: return kPropertyAlignment;
  }
}

// The record's alignment code of the command's 1 default, 2 left, 3 centre, 4 right; -1 for others.
int16_t AlignmentCode(int32_t alignment) {
  switch (alignment) {
    case 1: return 0;
    case 2: return 8;
    case 3: return 11;
    case 4: return 9;
    default: return -1;
  }
}

// The object the first parameters name, then the value in the form its property takes; an
// alignment the command does not know changes nothing.
void ApplyObjectProperty(CommandCall& call, const DispatcherServices& services) {
  void* form = FormContextOf(call);
  if (!form) return;
  FormObjectDesignation objects;
  const int16_t n = ResolveObjectParameter(call, 1, objects);
  ObjectPropertyValue value;
  const int16_t kind = PropertyKind(call.command);
  switch (kind) {
    case kPropertyEntryFilter: GetParamText(call, n, value.text); break;
    case kPropertyChoiceList: {
      unsigned char text[256];
      GetParamText(call, n, text);
      double number = 0;
      TextToReal(text, &number, false);
      // A number no list can have names none.
      value.number = text[0] == 0 || !(number >= -32768 && number <= 32767) ? kNoChoiceList : int16_t(number);
      break;
    }
    case kPropertyShown: value.flag = ParamFlag(call, n); break;
    default:
      value.number = AlignmentCode(GetParamLong(call, n));
      if (value.number < 0) return;
      break;
  }
  services.applyObjectProperty(form, objects, kind, value);
}

}  // namespace

bool RunFormCommand(CommandCall& call) {
  const DispatcherServices& services = Installed<DispatcherServices>();
  switch (call.command) {
    case kCmdObjectTextProperty:
    case kCmdObjectNumberProperty:
    case kCmdObjectVisibleProperty:
    case kCmdObjectLongProperty:
      ApplyObjectProperty(call, services);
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
