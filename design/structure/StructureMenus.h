// StructureMenus: the structure window's context menus of the background, of a relation (551), of a table
// (552) and of a field (553), opened by a press with the Control key and chosen where the button comes up. What each item does is made
// under the table's edit lock; items this editor does not offer yet are disabled. The table's menu lists
// the table's forms behind its own items, and the one chosen opens in the layout editor.
#pragma once

#include <cstdint>

#include "design/structure/StructureState.h"

enum : int16_t {
  kBackgroundMenuPreferences = 1,
  kBackgroundMenuNewTable = 3,
  kBackgroundMenuPrint = 4,
  kBackgroundMenuArrange = 5,
};
enum : int16_t {
  kRelationMenuProperties = 1,
  kRelationMenuManyToOne = 3,
  kRelationMenuOneToMany = 4,
  kRelationMenuColour = 5,
  kRelationMenuSourceTable = 7,
  kRelationMenuRelatedTable = 8,
};
enum : int16_t {
  kTableMenuProperties = 1,
  kTableMenuNewField = 3,
  kTableMenuColour = 4,
  kTableMenuExplorerFields = 5,
  kTableMenuExplorerForms = 6,
  kTableMenuInvisible = 7,
};
enum : int16_t {
  kFieldMenuProperties = 1,
  kFieldMenuColour = 3,
  kFieldMenuInvisible = 4,
  kFieldMenuIndexed = 5,
  kFieldMenuRebuildIndex = 6,
};

// The menu shown at a press (global point) and the item chosen at the release: 0 none. The background's
// new table is made at the press (a point of the window's content).
int16_t ShowBackgroundMenu(TbPoint global, TbPoint local);
int16_t ShowRelationMenu(TableBox& box, int16_t field, TbPoint global);
int16_t ShowTableMenu(TableBox& box, TbPoint global);
int16_t ShowFieldMenu(TableBox& box, int16_t field, TbPoint global);
// What an item does.
void DoRelationMenuItem(TableBox& box, int16_t field, int16_t item);
void DoTableMenuItem(TableBox& box, int16_t item);
void DoFieldMenuItem(TableBox& box, int16_t field, int16_t item);
