/*
 * Answers for the item editor while no host has installed one: each function leaves the list alone
 * and returns false, as if no editor were open.
 */
#include "toolbox/grids/HierListEditorServices.h"

namespace {

bool NoEditor(HierList*) { return false; }
bool NoEditorToEnd(HierList*, bool) { return false; }
bool NeverEditing(const HierList*) { return false; }
bool NoEditorForKeys(HierList*, uint8_t) { return false; }

}  // namespace

template <>
const HierListEditorServices ServiceHook<HierListEditorServices>::kStandard = {
    .beginEdit = NoEditor,
    .endEdit = NoEditorToEnd,
    .saveEdit = NoEditor,
    .isEditing = NeverEditing,
    .typeInEditor = NoEditorForKeys,
};
