// FieldHierLists: a table's fields as items of an outline list, for choosers and design dialogs:
// each item's reference is the field's number and its data the descriptor of the table or subtable
// it belongs to; subtables and related tables may bring their own fields as the item's children.
// A table or subtable already listed on the way down is not listed again, so a relation back to a
// table cannot loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/grids/HierLists.h"

struct FieldListOptions {
  bool subtables = false;
  bool relatedTables = false;
  bool displaySettings = false;  // the titles set's fields, order and names
  std::string typeFilter;        // field kinds + 1 left out
  bool icons = false;            // each field with the picture of its kind
  bool second = false;           // the titles given with the star form
};

// The fields of the descriptor appended under parent (the top level when null); false when memory
// ran out.
bool BuildFieldHierList(TbHandle descriptor, HierList* list, HierItem parent, const FieldListOptions& options);

// The fields of a table that are shown, in number order: those that are not invisible (a subtable by
// its own flag). Callers that serve the design environment's process show every field instead.
std::vector<int16_t> ListVisibleFields(int16_t table);
int16_t CountVisibleFields(int16_t table);
