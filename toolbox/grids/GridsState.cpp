#include "toolbox/grids/GridsState.h"

#include "platform/state/ProgramState.h"

namespace {

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("toolbox/grids", ResetGridsState);

}  // namespace

GridsState& CurrentGridsState() {
  static GridsState state;
  return state;
}

void ResetGridsState() {
  GridsState& state = CurrentGridsState();
  // Each disposal takes the list out of the table; one that stays ends the loop.
  while (HierList* list = state.hierLists.head) {
    DisposeHierList(list);
    if (state.hierLists.head == list) break;
  }
  state.typeAhead = HierTypeAhead{};
}
