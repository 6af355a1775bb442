/*
 * Holds the quick report's single static state and registers a reset that clears it, while
 * per-process table records go separately by process number.
 */
#include "services/quickreport/QuickReportState.h"

#include "platform/state/ProgramState.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/system/ProcessTable.h"

namespace {

QuickReportState gState;
const bool kRegistered = RegisterStateReset("services/quickreport", ResetQuickReportState);

}  // namespace

QuickReportState& CurrentQuickReportState() { return gState; }

TableReportState& ProcessTableReportState(int16_t table) {
  return gState.processTables[CurrentProcessNumber()][table];
}

void DisposeTableReportState(int16_t process) { gState.processTables.erase(process); }

void ResetQuickReportState() {
  // An area takes itself out of the map when deleted.
  while (!gState.areas.empty()) delete gState.areas.begin()->second;
  // Moved out before the fresh state overwrites everything, then put back, so the painter, icons
  // and package outlive the reset.
  QuickReportStartedState started = std::move(gState.started);
  gState = QuickReportState();
  gState.started = std::move(started);
}
