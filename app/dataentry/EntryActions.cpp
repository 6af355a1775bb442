/*
 * Works out which standard actions an entry offers at the moment, puts that table onto the form's
 * controls, and moves the focus or the page. ComputeCommandStates fills one byte per action code,
 * which ApplyActionStates compares with what the controls show; GoToObject and GoToPage have the
 * context update its states once they have moved. A focus request waits in the context until
 * FocusFirstObject or ApplyFocusRequest takes it, and whichever takes a reference also releases
 * it, after looking up its object.
 */
#include "app/dataentry/EntryActions.h"

#include <cstring>

#include "app/dataentry/EntryShellServices.h"
#include "app/dataentry/RecordEntryContext.h"
#include "forms/runtime/EntryContextHelpers.h"
#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/VFormObjectRef.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "language/core/ClientRecordServices.h"
#include "language/commands/DatabaseAccess.h"
#include "platform/porting/TbWindows.h"

namespace {

constexpr int16_t kEntryActionShowClipboard = 23, kEntryActionNone = 26;

uint8_t Flag(bool on) { return on ? 1 : 0; }

}  // namespace

void ComputeCommandStates(RecordEntryContext& context, uint8_t states[kCommandStates]) {
  // Each code starts at 255, so an action that nothing below sets leaves its buttons as they are;
  // 0 disables and 1 enables.
  std::memset(states, kStateNotConcerned, kCommandStates);
  const FormRecord* form = context.GetForm();
  // Without a form there is one page. On page 3 of 3, next and last get 0 while previous and first
  // get 1; on page 2 of 3 all four get 1.
  const int16_t page = context.GetCurrentPage(), pages = form ? form->pageCount : 1;
  states[kEntryActionNextPage] = states[kEntryActionLastPage] = Flag(page < pages);
  states[kEntryActionPreviousPage] = states[kEntryActionFirstPage] = Flag(page >= 2);
  states[kEntryActionPreferences] = 1;
  // A new record has no place in the selection; an entry that only displays moves nowhere, nor one
  // of a subrecord, which its subform puts in place.
  const bool still =
      !context.Modifiable() || context.SubrecordMode() || CurrentRecordOf(context.EntryTable()) == kNewRecord;
  VDBTableContext* table = context.TableContext();
  // A null table context counts as having no neighbours, and an entry that stays where it is never
  // asks it.
  const bool next = !still && table && table->HasNext(), previous = !still && table && table->HasPrevious();
  states[kEntryActionAcceptNext] = states[kEntryActionAcceptLast] = Flag(next);
  states[kEntryActionAcceptPrevious] = states[kEntryActionAcceptFirst] = Flag(previous);
  states[kEntryActionDelete] = Flag(!still && context.Modifiable());
  states[kEntryActionShowClipboard] = states[kEntryActionNone] = 1;
  const EntryShellServices& shell = Installed<EntryShellServices>();
  states[kEntryActionOpenDesign] = Flag(shell.mayOpenDesign());
  states[kEntryActionLeaveApplication] = Flag(shell.mayLeaveApplication());
  // The edit actions follow what the focus object can do, while its window is the one in front.
  if (EntryWindowInFront(context)) FillEditActionStates(context, states, kCommandStates);
}

bool EntryWindowInFront(const VFormContext& context) {
  const VFormWindow* window = context.FindWindow();
  // The window's own pointer is tested first, so that a form without a window does not match when
  // there is no front window either and both are null.
  return window && window->GetMacWindow() && window->GetMacWindow() == FrontEntryWindow(TbFrontWindow());
}

bool ApplyActionStates(VFormContext& context, const uint8_t states[kCommandStates]) {
  bool changed = false;
  for (VFormObject* object : context.CurrentObjects()) {
    auto* control = dynamic_cast<VFormObject_Control*>(object);
    const RuntimeObjectRecord& r = *object->GetRecord();
    // Action 0 means the button carries none, and a code of 35 or more would read past the table.
    if (!control || r.type != kRecordActive || r.action == 0 || r.action >= kCommandStates) continue;
    const uint8_t state = states[r.action];
    // A button already in the wanted state is passed over, which avoids a redraw: state 1 on a
    // control disabled by code enables it, and the same table applied again then changes nothing
    // and returns false.
    if (state == kStateNotConcerned || control->IsDisabledByCode() == (state == 0)) continue;
    control->SetDisabledByCode(state == 0);
    control->Invalidate();
    changed = true;
  }
  return changed;
}

bool GoToObject(RecordEntryContext& context, VFormObject* object, int16_t how) {
  if (!object) return LeaveCurrentObject(context, true);
  if (object == context.GetFocusObject()) return true;
  // While this count is above zero ApplyFocusRequest returns at once, so a request made during the
  // change waits for a later event. Each path from here must reach the decrement.
  ++context.FocusChangeDepth();
  if (how == kFocusByClick)
    if (VFormWindow* window = context.FindWindow(); window && window->GetMacWindow() &&
                                                   window->GetMacWindow() != TbFrontWindow())
      TbSelectWindow(window->GetMacWindow());
  const bool moved = context.SetFocusObject(object, how);
  --context.FocusChangeDepth();
  context.UpdateCommandStates();
  return moved;
}

namespace {

// The first object the reference names that takes the focus; null without one.
VFormObject* RequestedObject(const VFormContext& context, const VFormObjectRef* reference) {
  for (VFormObject* object : ObjectsReferencedBy(&context, reference))
    if (object->CanTakeFocus(kFocusByCode)) return object;
  return nullptr;
}

// Hidden, disabled or made unenterable since it took the focus.
bool CannotHoldFocus(const VFormObject* object) {
  // One way of taking the focus is enough to keep it, so an object that refuses Tab but accepts a
  // click still holds it. Null gives false.
  return object && !object->CanTakeFocus(kFocusByCode) && !object->CanTakeFocus(kFocusByClick) &&
         !object->CanTakeFocus(kFocusByTab);
}

}  // namespace

bool FocusFirstObject(VFormContext& context, VFormObject* link) {
  int32_t element = -1;
  VFormObject* requested = nullptr;
  // Only a record entry can hold a request; other contexts go straight to the link or the first
  // enterable object.
  if (auto* entry = dynamic_cast<RecordEntryContext*>(&context); entry && entry->HasFocusRequest()) {
    if (VFormObjectRef* reference = entry->TakeFocusRequest(&element)) {
      requested = RequestedObject(context, reference);
      reference->Release();
    } else if (CannotHoldFocus(link)) {
      // A request naming no object: the link that can no longer keep the focus gives it on, or is left.
      link = context.NextEnterableObject(link, true);
      if (!link) return context.SetFocusObject(nullptr, kFocusByCode);
    }
  }
  // The requested object comes before the link, and the link before the first object in tab order.
  // A request whose objects all refuse the focus falls back the same way.
  VFormObject* target = requested ? requested : link ? link : context.NextEnterableObject(nullptr, true);
  const bool moved = context.SetFocusObject(target, kFocusByCode);
  // The element belongs to the requested object, so it is not applied when the focus went to a
  // fallback.
  if (moved && requested) context.SetFocusItem(element);
  return moved;
}

void ApplyFocusRequest(RecordEntryContext& context, const TbEventRecord& event) {
  // These returns come before the request is taken, so it stays pending.
  if (event.what == kTbUpdateEvt || context.DeliveringFormEvent() || context.FocusChangeDepth() != 0) return;
  if (!context.HasFocusRequest()) return;
  int32_t element = -1;
  VFormObjectRef* reference = context.TakeFocusRequest(&element);
  if (!reference) {
    // The focus object that can no longer keep the focus gives it to the next one, or is left.
    VFormObject* focus = context.GetFocusObject();
    if (CannotHoldFocus(focus))
      GoToObject(context, context.NextEnterableObject(focus, true), kFocusByCode);
    return;
  }
  VFormObject* target = RequestedObject(context, reference);
  reference->Release();
  int32_t start = 0, end = 0;
  // Taken before the focus is tried, so the selection goes with this request even when the target
  // turns out to be null or refuses.
  const bool selection = context.TakeDeferredSelection(&start, &end);
  // The focus object is read back after the move, so the element and the selection reach the
  // target only if it really holds the focus.
  if (target && GoToObject(context, target, kFocusByCode) && context.GetFocusObject() == target) {
    context.SetFocusItem(element);
    if (auto* control = dynamic_cast<VFormObject_Control*>(target); selection && control && control->HasEntryArea())
      control->SetEntrySelection(start, end);
  }
}

bool StepPage(int16_t action, RecordEntryContext& context) {
  const int16_t page = context.GetCurrentPage(), pages = context.GetForm() ? context.GetForm()->pageCount : 1;
  // Any other action yields the current page and so returns false below. Previous on page 1 gives
  // 0, which GoToPage refuses; first on page 1 equals the current page and returns before the
  // focus object is left.
  const int16_t target = action == kEntryActionNextPage       ? int16_t(page + 1)
                         : action == kEntryActionPreviousPage ? int16_t(page - 1)
                         : action == kEntryActionFirstPage    ? int16_t(1)
                         : action == kEntryActionLastPage     ? pages
                                                              : page;
  if (target == page) return false;
  return GoToPage(target, context);
}

bool GoToPage(int16_t page, RecordEntryContext& context) {
  const int16_t pages = context.GetForm() ? context.GetForm()->pageCount : 1;
  // The range is checked first, so an impossible page does not make the focus object validate.
  // Leaving comes before the page changes, so a refusal keeps the old page shown.
  if (page < 1 || page > pages || !LeaveCurrentObject(context, true)) return false;
  context.SetCurrentPage(page);
  // The objects are asked for after the page is set, and loaded before one of them gets the focus.
  for (VFormObject* object : context.CurrentObjects()) object->LoadValue(false);
  FocusFirstObject(context, nullptr);
  context.UpdateCommandStates();
  return true;
}
