// LayoutContextMenu: the layout window's context menu at a contextual press: with nothing selected
// (554, the user mode 558) the properties window, the form's method, the layer palette (the user
// mode's display submenu instead of these two), the edit commands, automatic magnetism and the colours of new objects; with objects selected (555, 559) also
// the colours, the order and border submenus, the size the content needs, a single variable's action
// (the value type its kind carries), the align submenu, the objects like the first one, the first one
// as its kind's default, and a library picture's picture in the toolkit, a data object's choice list,
// a list variable's default values, a field's field or a subform's form. The items' roles are fixed
// tables by menu.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"

class LayoutEditor;

// The roles of the items (0 a separator).
enum : int16_t {
  kRoleProperties = 1,
  kRoleMethod = 2,
  kRoleLayers = 3,
  kRoleCut = 4,
  kRoleCopy = 5,
  kRolePaste = 6,
  kRoleUndo = 7,
  kRoleRedo = 8,
  kRoleMagnetism = 9,
  kRoleColors = 10,
  kRoleOrder = 11,
  kRoleBorder = 12,
  kRoleSizeToContent = 13,
  kRoleValueType = 14,
  kRoleAlign = 15,
  kRoleSelectSimilar = 16,
  kRoleUseAsDefault = 17,
  kRoleLists = 18,
  kRoleDisplay = 19,  // the user mode's display submenu
  kLastRole = kRoleDisplay,
};
constexpr int16_t kOrderMenu = 111, kAlignMenu = 109;

struct ContextMenus {
  int16_t number = 0;  // 554, 555, 558 or 559
  TbMenuHandle menu = nullptr;
  std::vector<TbMenuHandle> submenus;  // in the pop-up list while the menu is shown
  int16_t borderMenu = 0, listsMenu = 0, valueTypeMenu = 0;
  int16_t displayMenu = 0;  // the user mode's display submenu
  std::vector<int32_t> valueTypes;  // the value type of each item of the value-type submenu
  bool listsAreFields = false;
  bool listsOpenSubform = false;   // a single subform: its form opened
  bool listsEditDefaults = false;  // a list variable: its default values edited
  bool listsShowPicture = false;   // a library picture: its picture shown in the toolkit
};

// The menu for the editor as it stands, its items enabled and marked, its submenus attached; the
// menu is null when its resource is missing.
ContextMenus BuildContextMenu(LayoutEditor& editor);
void DisposeContextMenu(ContextMenus& menus);
int16_t ItemOfRole(int16_t menu, int16_t role);
// The value types a variable of that object type can carry, in the order its submenu offers them,
// with the item of the value-type texts that names each (empty for a type that carries none).
struct ValueTypeChoice {
  int32_t valueType;
  int16_t text;
};
std::vector<ValueTypeChoice> ValueTypeChoices(uint32_t objectType);
// A choice of the pop-up ((menu << 16) | item) carried out at the global point; false for none.
bool DoContextMenuChoice(LayoutEditor& editor, const ContextMenus& menus, int32_t choice, TbPoint global);
// The whole: the object under the press joins the selection, the menu pops up, the choice is done.
void ContextMenuAt(LayoutEditor& editor, TbPoint at, TbPoint global);
