// FormEditCommands: the edit menu's commands carried out by the object that holds a form's focus.
// The entry numbers them as its own edit menu does (undo 1, redo 2, cut 4, copy 5, paste 6, clear 7,
// select all 8, show the clipboard 10); the standard edit menus of the other processes (1704, 333)
// use the same numbers. An object answers what it can do now and a command it cannot do does
// nothing, so that a menu drawn before the text changed acts on nothing.
#pragma once

#include <cstdint>

class VFormContext;

enum : int16_t {
  kEntryEditMenu = 1701,
  kOtherEditMenu = 333,
  kUserEditMenu = 1704,
};
enum : int16_t {
  kEntryEditUndo = 1,
  kEntryEditRedo = 2,
  kEntryEditCut = 4,
  kEntryEditCopy = 5,
  kEntryEditPaste = 6,
  kEntryEditClear = 7,
  kEntryEditSelectAll = 8,
  kEntryEditShowClipboard = 10,
};
// What an object can do now (`VFormObject::GetEditState`).
enum : int32_t {
  kObjectCanUndo = 1,
  kObjectCanRedo = 2,
  kObjectCanCut = 4,
  kObjectCanCopy = 8,
  kObjectCanPaste = 16,
  kObjectCanClear = 32,
  kObjectCanSelectAll = 64,
};

// The entry's item of a menu choice ((menu << 16) | item) of an edit menu; 0 for any other choice.
int16_t EntryEditItemOf(int32_t choice);
// The state bit the item needs; 0 for an item that acts on no object.
int32_t EditStateBitOf(int16_t item);
// The edit item an entry action stands for (17 to 23 and 31); 0 for the other actions.
int16_t EntryEditItemOfAction(int16_t action);
int16_t EntryActionOfEditItem(int16_t item);
// What the focus object can do; 0 without one.
int32_t GetFocusEditState(const VFormContext& context);
// The item carried out by the focus object; false when it could not act.
bool DoFormEditCommand(VFormContext& context, int16_t item);
// The undo, redo, copy and select-all of the menus on the focus object; false without one or when it
// cannot do it now.
bool ForwardEditUndo(VFormContext& context);
bool ForwardEditRedo(VFormContext& context);
bool ForwardEditCopy(VFormContext& context);
bool ForwardSelectAll(VFormContext& context);
// The command-state entries of the edit actions (17 to 22 and 31): 1 when the focus object can act.
void FillEditActionStates(const VFormContext& context, uint8_t* states, int32_t count);
// Whether the clipboard holds text, or a picture.
bool ClipboardHoldsText();
bool ClipboardHoldsPicture();
