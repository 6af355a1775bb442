#include "design/structure/StructureState.h"

#include "design/structure/TableChooser.h"

#include "platform/state/ProgramState.h"

namespace {

const bool kRegistered = RegisterStateReset("design/structure", ResetStructureState);

}  // namespace

// Built on first use: the folders' static initialisers may reach it in any order.
StructureState& CurrentStructureState() {
  static StructureState state;
  return state;
}

void ResetStructureState() { CurrentStructureState() = StructureState{}; }
