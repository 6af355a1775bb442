// UserEditMenu: the standard edit menu of user mode (menu 1704) at work in the forms. Its items
// carry out the edit commands of the entry running in the process that chose (the object with the
// focus cuts, copies, pastes...), and each entry's command states enable them, and every item of
// the process's bars bound to an action, as its focus allows; a process without an entry has
// nothing to edit. Show Clipboard opens the clipboard window (DispatchMenuCommand), whatever the focus.
#pragma once

#include <cstdint>

// The built-in item of a standard action, (menu identifier << 16) | item: the standard edit menu's
// item (undo, redo, cut, copy, paste, clear, select all, show clipboard); 0 for an action without one.
int32_t StandardActionItem(int16_t action);
// The command-state table (indexed by action code, 255 leaving an item as it is) applied to the
// standard edit menu and to the items of the running process's bars bound to those actions.
void ApplyActionStates(const uint8_t* states, int32_t count);
// The action's built-in item and every item of the running process's bars bound to it enabled or
// disabled (a bound item its access group refuses stays disabled); true when an item changed, the
// band left for the caller to draw.
bool EnableStandardAction(int16_t action, bool enable);
// The edit items (undo, redo, cut, copy, paste, clear, select all) and the items bound to their
// actions enabled or disabled by the focus object's state bits, as a plug-in area with the focus tells
// them.
void SetEditCommandStates(uint32_t bits);
// The edit items, and the items bound to edit actions, disabled: the running process has no entry
// whose focus they could reach.
void DisableEditMenuItems();
// A choice of the standard edit menu carried out by the running process's entry; false when it is
// no edit item or nothing could act.
bool DoUserEditChoice(int32_t choice);
