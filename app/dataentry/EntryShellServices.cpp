/*
 * Supplies the standard table of shell services, whose functions do nothing or answer false, so
 * that each member can be called without a null test.
 */
#include "app/dataentry/EntryShellServices.h"

namespace {

bool NoPreferences() { return false; }
void NoMenus(const uint8_t*, int32_t) {}
bool NoHelp(int32_t) { return false; }
bool NoWindow(const TbEventRecord&) { return false; }
// Also answers for leaving the application and holding the printer, so action 25 is disabled like
// 24.
bool NoDesign() { return false; }
void NoLeaving() {}
void NoJob() {}
void NoFormBar(int16_t, bool) {}

}  // namespace

template <>
const EntryShellServices ServiceHook<EntryShellServices>::kStandard{
    .showPreferences = NoPreferences,
    .applyMenuStates = NoMenus,
    .openContextHelp = NoHelp,
    .mayOpenDesign = NoDesign,
    .openDesign = NoDesign,
    .mayLeaveApplication = NoDesign,
    .leaveApplication = NoLeaving,
    .holdsPrinter = NoDesign,
    .closePrintJob = NoJob,
    .takeWindowEvent = NoWindow,
    .showFormMenuBar = NoFormBar,
};
