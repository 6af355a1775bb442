/*
 * Runs the breakpoint form modally and carries its values to and from one breakpoint. The values
 * are loaded before the first step, FollowTyping corrects them between steps, and the ending
 * decides whether they are applied. The condition is the exception: it is written to the
 * breakpoint while the user types, so a cancelled dialog has to put the old one back. The
 * breakpoint is looked up again by its serial after the loop, because other code can run
 * meanwhile.
 */
#include "services/debugger/BreakpointDialog.h"

#include <algorithm>
#include <string>

#include "platform/porting/TbPorts.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/DebuggerState.h"
#include "services/debugger/TraceDescs.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

constexpr char kForm[] = "BreakPoint";
constexpr char kLocation[] = "vLocation";
constexpr char kCondition[] = "vCondition";
constexpr char kSkipCount[] = "vSkipCount";
constexpr char kDisabled[] = "bDisabled";
constexpr char kTemporary[] = "cBreakv5";
constexpr char kPersistent[] = "cBreakv6";
constexpr int16_t kWindowType = 5;

// Returns a reference into the debugger's state, so the same function serves to set, clear and
// read the open dialog.
DialogContext*& OpenDialogNow() { return CurrentDebuggerState().breakpointDialog; }

// Clamps before narrowing: 70000 becomes 1000, where a bare cast to 16 bits would give 4464; -5
// becomes 0.
int16_t HeldSkipCount(int32_t typed) { return int16_t(std::clamp<int32_t>(typed, 0, kMostSkipCount)); }

bool Aborting() { return gCurrentTaskUser && gCurrentTaskUser->fAbortRequested; }

// Between two steps the skip count is held to its range and the condition is shown as the language
// writes it, so what the user sees is what the breakpoint will test.
void FollowTyping(DialogContext* c, ABreakDesc* breakpoint) {
  RetainDialog(c);
  const int32_t skip = GetDialogVariableLong(c, kSkipCount);
  if (skip != HeldSkipCount(skip)) SetDialogVariableLong(c, kSkipCount, HeldSkipCount(skip));
  const std::string typed = DialogVariableString(c, kCondition);
  // SetCondition changes the breakpoint itself and returns the text to show. The field is
  // rewritten only when that text differs from what was typed.
  const std::string condition = breakpoint->SetCondition(typed);
  if (condition != typed) SetDialogVariableString(c, kCondition, condition);
  ReleaseDialog(c);
}

}  // namespace

DialogContext* OpenBreakpointDialog() { return OpenDialogNow(); }

bool ABreakManager::EditBreakpoint(int32_t serial, bool isNew) {
  ABreakDesc* breakpoint = FindBreakpoint(serial);
  if (!breakpoint || !gCurrentTaskUser || Aborting()) return false;
  TbPort* saved = TbGetPort();
  DialogContext* context = NewDialogContext(true);
  if (!context) return false;
  // Kept for the way back, since FollowTyping overwrites the breakpoint's condition.
  const std::string opened = breakpoint->GetConditionText();
  SetDialogVariableString(context, kLocation, breakpoint->GetText());
  SetDialogVariableString(context, kCondition, opened);
  SetDialogVariableLong(context, kSkipCount, breakpoint->GetSkipCount());
  if (isNew) SetDialogVariableLong(context, kTemporary, 0);
  DialogContext* c = OpenDialog(kForm, nullptr, kDialogModal, kWindowType, false, context, false);
  if (!c) {
    DiscardDialogContext(context);
    TbSetPort(saved);
    return false;
  }
  bool accepted = false;
  if (!c->closed) {
    RetainDialog(c);
    // A breakpoint just added from the margin is one the user wants kept.
    if (isNew) EnableDialogObject(c, kTemporary, false);
    SetDialogVariableLong(c, kDisabled, breakpoint->IsDisabled() ? 1 : 0);
    // Temporary and kept are opposites, so exactly one of the pair is set to 1.
    SetDialogVariableLong(c, kTemporary, breakpoint->IsPersistent() ? 0 : 1);
    SetDialogVariableLong(c, kPersistent, breakpoint->IsPersistent() ? 1 : 0);
    ReleaseDialog(c);
    OpenDialogNow() = c;
    unsigned char object[32] = {0};
    // When an abort request breaks the loop, ended stays false, and the result is then treated
    // like Cancel.
    bool cancelled = false, ended = false;
    while (!(ended = RunDialogStep(c, object, &cancelled)) && !Aborting()) FollowTyping(c, breakpoint);
    OpenDialogNow() = nullptr;
    // The breakpoint may have gone while the dialog ran (the explorer's list, another process).
    if (FindBreakpoint(serial) != breakpoint) {
      breakpoint = nullptr;
    } else if (!ended || cancelled) {
      breakpoint->SetCondition(opened);
    } else {
      accepted = true;
      // Read once more because FollowTyping does not run after the step that ends the dialog.
      breakpoint->SetCondition(DialogVariableString(c, kCondition));
      if ((GetDialogVariableLong(c, kDisabled) != 0) != breakpoint->IsDisabled())
        breakpoint->SetDisabled(!breakpoint->IsDisabled());
      breakpoint->SetPersistent(GetDialogVariableLong(c, kPersistent) == 1);
      breakpoint->SetSkipCount(HeldSkipCount(GetDialogVariableLong(c, kSkipCount)));
    }
  }
  CloseDialog(c, false);
  TbSetPort(saved);
  // Also covers a breakpoint that has gone, whose pointer is null by now and must not be used
  // below.
  if (!accepted) return false;
  if (breakpoint->IsPersistent()) SetLineMarks(breakpoint->GetMethodID(), serial, breakpoint->GetLine());
  NotifyListeners();
  return true;
}
