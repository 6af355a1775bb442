// The commands that tell a method in which situation it runs, and the error method's setting.
#include "language/commands/MethodContextCommands.h"

#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/CodeDescriptors.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"

namespace {

enum : int16_t {
  kCmdIsEnteringPhase = 29,
  kCmdIsDuringPhase = 30,
  kCmdIsLeavingPhase = 31,
  kCmdIsFieldModified = 32,
  kCmdIsFormEvent5 = 112,
  kCmdIsFormEvent6 = 113,
  kCmdSetErrorMethod = 155,
  kCmdIsFormEvent7 = 191,
  kCmdIsFormEvent10 = 328,
  kCmdIsFormEvent11 = 346,
  kCmdIsFormEvent12 = 347,
  kCmdTriggerEvent = 369,
  kCmdCurrentMethodName = 684,
  kCmdErrorMethodName = 704,
};

constexpr uint8_t kPrintingPhase = 23;

// Phases overlap, so one event can answer true to two commands: 8 and 9 hold for both entering and
// during. Event 23 is always a during event, but an entering one only while the task's
// printingSwitch is set. The default case serves command 347, so a phase command registered
// without a case of its own would be answered as a test for event 12.
bool PhaseHolds(int16_t command, uint8_t event) {
  switch (command) {
    case kCmdIsEnteringPhase:
      return event == 1 || event == 8 || event == 9 || (event == kPrintingPhase && CurrentLanguageTask()->printingSwitch);
    case kCmdIsDuringPhase:
      for (uint8_t e : {2, 4, 8, 9, 13, 14, 15, 18, 19, 20, 22, 23, 25, 26})
        if (event == e) return true;
      return false;
    case kCmdIsLeavingPhase: return event == 3;
    case kCmdIsFormEvent5: return event == 5;
    case kCmdIsFormEvent6: return event == 6;
    case kCmdIsFormEvent7: return event == 7;
    case kCmdIsFormEvent10: return event == 10;
    case kCmdIsFormEvent11: return event == 11;
    default: return event == 12;
  }
}

// Tests the event of the calling method's call. Without a caller the event is 0, which no phase
// matches, so the answer is false.
void CmdPhase(CommandCall& call) {
  SetResultBoolean(call, PhaseHolds(call.command, call.callerCall ? call.callerCall->formEvent : 0));
}

void CmdIsFieldModified(CommandCall& call) {
  // False is stored first because each early return below relies on it as the answer.
  SetResultBoolean(call, false);
  // The raw parameter array and the reference helpers count from 0 here, while GetParamText and
  // its like count from 1.
  if (call.paramCount < 1 || !call.params[0] || !ParamIsReference(call, 0)) return;
  const ValueReference& r = *ParamReference(call, 0);
  if (r.kind != kReferenceField || r.field.field == 0 || !DatabaseReachable(call)) return;
  const RecordFormServices& form = Installed<RecordFormServices>();
  // A reference with table 0 means the default table of this call.
  const int16_t table = r.field.table != 0 ? r.field.table : DefaultTableOf(call);
  // A path leads into a subtable: the mark is looked up on the current subrecord, not on the
  // table's record.
  if (r.field.pathLength > 0) {
    SubrecordField sub;
    int16_t subfield = 0;
    if (ResolveSubtableField(r, table, &sub, &subfield) && subfield != 0 && sub.state->current)
      SetResultBoolean(call, form.fieldMarked(sub.subtable, sub.state->current, subfield));
    return;
  }
  // With no current record buffer the answer stays false.
  if (TbHandle buffer = CurrentRecordBuffer(table))
    SetResultBoolean(call, form.fieldMarked(DescriptorOf(table), buffer, r.field.field));
}

void CmdTriggerEvent(CommandCall& call) { SetResultLong(call, CurrentLanguageTask()->triggerEvent); }

void CmdCurrentMethodName(CommandCall& call) {
  // The zeroed buffer is an empty length-prefixed text, which is the answer when there is no
  // caller.
  unsigned char name[256] = {0};
  if (const MethodCall* c = call.callerCall) AProcDesc(c->methodNumber, true).GetName(name, 255, true);
  SetResultText(call, name);
}

void CmdSetErrorMethod(CommandCall& call) {
  unsigned char name[256];
  GetParamText(call, 1, name);
  // Lowering the length byte is enough to cut the name to 31 characters; the bytes after it no
  // longer count.
  if (name[0] > 31) name[0] = 31;
  InstallErrorMethod(name);
}

void CmdErrorMethodName(CommandCall& call) { SetResultText(call, CurrentLanguageTask()->errorMethodName); }

}  // namespace

void RegisterMethodContextCommands() {
  // The nine phase commands share one routine, which tells them apart by call.command.
  for (int16_t c : {kCmdIsEnteringPhase, kCmdIsDuringPhase, kCmdIsLeavingPhase, kCmdIsFormEvent5, kCmdIsFormEvent6,
                    kCmdIsFormEvent7, kCmdIsFormEvent10, kCmdIsFormEvent11, kCmdIsFormEvent12})
    RegisterCommandRoutine(c, CmdPhase);
  RegisterCommandRoutine(kCmdIsFieldModified, CmdIsFieldModified);
  RegisterCommandRoutine(kCmdTriggerEvent, CmdTriggerEvent);
  RegisterCommandRoutine(kCmdCurrentMethodName, CmdCurrentMethodName);
  RegisterCommandRoutine(kCmdSetErrorMethod, CmdSetErrorMethod);
  RegisterCommandRoutine(kCmdErrorMethodName, CmdErrorMethodName);
}
