/*
 * Keeps two routines for each listed trap number in the current porting state: the one installed
 * now and the layer's own. Lookup and replacement both go through one accessor that fills the map
 * while it is empty, so neither needs a set-up call first. Replacing a number outside the list
 * does nothing.
 */
#include "platform/porting/TbTraps.h"

#include <map>

#include "platform/porting/PortingState.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"

namespace {

// Filled with the layer's own routines at the first call.
std::map<uint16_t, TbTrapEntry>& Table() {
  std::map<uint16_t, TbTrapEntry>& t = CurrentPortingState().started.traps;
  if (t.empty()) {
    // Both fields start as the same routine, so a lookup before any replacement returns the
    // layer's own.
    auto own = [&t](uint16_t trap, TbTrapRoutine r) { t[trap] = TbTrapEntry{r, r}; };
    own(kTrapGetNextEvent, TbAsTrap(TbOwnGetNextEvent));
    own(kTrapWaitNextEvent, TbAsTrap(TbOwnWaitNextEvent));
    own(kTrapEventAvail, TbAsTrap(TbOwnEventAvail));
    own(kTrapStillDown, TbAsTrap(TbOwnStillDown));
    own(kTrapWaitMouseUp, TbAsTrap(TbOwnWaitMouseUp));
    own(kTrapModalDialog, TbAsTrap(TbOwnModalDialog));
    own(kTrapNewWindow, TbAsTrap(TbOwnNewWindow));
    own(kTrapNewCWindow, TbAsTrap(TbOwnNewCWindow));
    own(kTrapShowWindow, TbAsTrap(TbOwnShowWindow));
    own(kTrapHideWindow, TbAsTrap(TbOwnHideWindow));
    own(kTrapSelectWindow, TbAsTrap(TbOwnSelectWindow));
    own(kTrapCloseWindow, TbAsTrap(TbOwnCloseWindow));
    own(kTrapFrontWindow, TbAsTrap(TbOwnFrontWindow));
    own(kTrapSetCursor, TbAsTrap(TbOwnSetCursor));
  }
  return t;
}

}  // namespace

TbTrapRoutine TbGetTrapAddress(uint16_t trap, int16_t) {
  auto it = Table().find(trap);
  return it == Table().end() ? nullptr : it->second.installed;
}

void TbSetTrapAddress(TbTrapRoutine routine, uint16_t trap, int16_t) {
  auto it = Table().find(trap);
  // The own field is left untouched, so null can restore it after any number of replacements.
  if (it != Table().end()) it->second.installed = routine ? routine : it->second.own;
}
