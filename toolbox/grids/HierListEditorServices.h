// HierListEditorServices: the in-place editor of a hierarchical list's item, which the host that shows
// the list keeps (the form's list area). The list's clicks and keys open, feed and close it through
// these; without a host no item is edited in place.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct HierList;

struct HierListEditorServices {
  // Opens the editor over the selected line's text; false when nothing shows the list.
  bool (*beginEdit)(HierList* list);
  // Closes the editor, its text stored in the item when keep; false when none was open.
  bool (*endEdit)(HierList* list, bool keep);
  // Stores the editor's text in the item, the editor staying open.
  bool (*saveEdit)(HierList* list);
  bool (*isEditing)(const HierList* list);
  // A key for the editor by its character code (the editing and arrow keys, printable characters).
  bool (*typeInEditor)(HierList* list, uint8_t character);
};
template <>
const HierListEditorServices ServiceHook<HierListEditorServices>::kStandard;
