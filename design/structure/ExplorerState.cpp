/*
 * Keeps the explorer's single state record, built on first use, and registers the reset that
 * deletes the model, then blanks the record.
 */
#include "design/structure/ExplorerState.h"

#include "design/structure/GroupMgr.h"
#include "platform/state/ProgramState.h"

namespace {

const bool kRegistered = RegisterStateReset("design/structure/explorer", ResetExplorerState);

}  // namespace

ExplorerState& CurrentExplorerState() {
  static ExplorerState state;
  return state;
}

void ResetExplorerState() {
  delete CurrentExplorerState().groupMgr;
  CurrentExplorerState() = ExplorerState{};
}
