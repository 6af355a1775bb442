/*
 * Supplies the standard service, which reports no dragged item and leaves the caller's untouched.
 */
#include "design/formeditor/ExplorerDragServices.h"

namespace {

bool NoDraggedItem(const std::string&, ExplorerDraggedItem*) { return false; }

}  // namespace

template <>
const ExplorerDragServices ServiceHook<ExplorerDragServices>::kStandard = {
    .draggedItem = NoDraggedItem,
};
