// EntryActions: the standard entry actions that buttons carry beyond accept and cancel (accept and
// move to the next, previous, first or last record, delete after confirmation, page steps, the design
// environment opened or the application's run left for it, quit after confirmation), and
// the command-state table (the edit actions following the focus object) that enables or disables them: the moves follow whether the table
// context has a next or a previous record, delete whether the entry may modify the record, the
// page steps the current page. The table is applied to every button of the form whose automatic
// action it concerns.
#pragma once

#include <cstdint>

#include "platform/porting/TbEvents.h"

class RecordEntryContext;
class VFormContext;
class VFormObject;

constexpr int32_t kCommandStates = 35;  // indexed by action code
constexpr uint8_t kStateNotConcerned = 255;

enum : int16_t {
  kEntryActionNextPage = 8,
  kEntryActionPreviousPage = 9,
  kEntryActionFirstPage = 10,
  kEntryActionLastPage = 11,
  kEntryActionOpenDesign = 24,
  kEntryActionLeaveApplication = 25,
  kEntryActionQuit = 27,
  kEntryActionPreferences = 32,
};

void ComputeCommandStates(RecordEntryContext& context, uint8_t states[kCommandStates]);
// Whether the entry's window is the front document window (its edit commands reach its focus).
bool EntryWindowInFront(const VFormContext& context);
// True when any button's state changed.
bool ApplyActionStates(VFormContext& context, const uint8_t states[kCommandStates]);
// The focus goes to the object (how: kFocusByCode, kFocusByClick for a click or a shortcut,
// kFocusByTab), the window coming to the front for a click or a shortcut; without an object the
// focus object is left with validation. False when the focus object refused to be left.
bool GoToObject(RecordEntryContext& context, VFormObject* object, int16_t how);
// The focus goes to the given object or, without one, to the first enterable object in tab order;
// an entry's pending focus request is resolved first (its first object that takes the focus) and
// cleared.
bool FocusFirstObject(VFormContext& context, VFormObject* link);
// After an event (not an update) and outside form events and focus changes: the focus request a
// method made goes to the first object it names that takes the focus, with its element.
void ApplyFocusRequest(RecordEntryContext& context, const TbEventRecord& event);
// Actions 8 to 11: the next page, the previous one, the first, the last; false when there is no such
// page or the focus object refused to be left.
bool StepPage(int16_t action, RecordEntryContext& context);
// The focus object is left with validation, the page shown with the record's values and its first
// enterable object focused; false when the page is outside the form or the focus object refused.
bool GoToPage(int16_t page, RecordEntryContext& context);
