// ExplorerCommands: what the explorer's groups and trash pages do with their items: the selection's
// enabling state, the items' context menus (a group sub-menu to move them, the new-object menu, open,
// delete and each kind's own entries), drops on a group, the item's editor, renaming from the list,
// a design object deleted for good and a new group.
#pragma once

#include <cstdint>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"

class ObjectQ9;
class ObjectQ9Group;
class ExplorerWindow;

// The menus of the items (the application's resources).
enum : int16_t {
  kItemMenu = 431,        // 1 move to a group, 2 new, 3 open, 4 delete, then the kind's own
  kNewObjectMenu = 129,   // 1 group, 2 table, 3 form, 4 project method
  kMethodItemMenu = 556,  // 1 open, 2 delete, from 4 the method's own
  kFormItemMenu = 557,    // 1 open, 2 its method, 3 delete, 4 properties, 6 input form, 7 output form
  kNewFormMenu = 432,     // 1 with the wizard, 2 empty
  kNewMethodMenu = 433,   // 1 a project method, 2 the web-services wizard
};
// The table (from 1) whose new form the item asks for: its own or its form's; 0 for other kinds.
int16_t TableOfItem(const ObjectQ9* item);
enum : int16_t { kItemMenuMove = 1, kItemMenuNew = 2, kItemMenuOpen = 3, kItemMenuDelete = 4, kItemMenuOwn = 5 };

// Over the selected lines of the groups page: whether they may be opened (one line only) and deleted,
// whether none is in a component, whether a project method or a form is among them.
void ComputeSelectionState(bool* mayDelete, bool* mayOpen, bool* notInComponent, bool* methodOrForm);
// The context menu of the groups page (clicked: the item under the click or null) and of the trash page,
// popped up at the global point, and the chosen command run.
void ShowGroupsPageMenu(ExplorerWindow* explorer, ObjectQ9* clicked, TbPoint global);
void ShowTrashPageMenu(ExplorerWindow* explorer, ObjectQ9* clicked, TbPoint global);
// The trash's one-entry menu at the global point: its emptying, after the question, enabled when it
// holds anything that emptying deletes; the lists follow.
void EmptyTrashMenu(ExplorerWindow* explorer, TbPoint global);
// The groups page's selection dropped on a line (from 1; -1 outside every line): each selected item that
// may go into the group of that line moves into it. Nothing for a line that is not a group.
void DropSelectionOnGroup(int32_t line);
// The item's editor: a table's properties in the structure window, a method's editor, a form's layout.
bool OpenItemEditor(ObjectQ9* item);
// The item renamed from its line's text, the lists refilled.
bool RenameItemFromList(ObjectQ9* item, const unsigned char* name);
// A new group under the label of new groups (made unique), inside the current group of new groups.
ObjectQ9Group* NewGroupCommand();
// A form's text on the groups page split after its first "]": the table part with its brackets, the
// form's name; false when the text holds no "]".
bool SplitFormReference(const unsigned char* text, unsigned char* tablePart, unsigned char* formName);
// A kind's own context-menu entries appended to the item menu (a method's, a form's) and their commands
// by index from 1.
void AddContextMenuItems(ObjectQ9* item, TbMenuHandle menu);
void DoContextMenuCommand(ObjectQ9* item, int16_t index);
