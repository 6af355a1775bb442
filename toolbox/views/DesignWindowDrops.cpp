/*
 * Finds a window's drop record through the installed service and gives a pending drop its idle
 * turn.
 */
#include "toolbox/views/DesignWindowDrops.h"

namespace {

DesignWindowDropRecord* NoDesignWindow(HWND) { return nullptr; }

}  // namespace

template <>
const DesignWindowDropServices ServiceHook<DesignWindowDropServices>::kStandard = {
    .recordOf = NoDesignWindow,
};

DesignWindowDropRecord* DesignWindowDropRecordOf(HWND window) {
  return window ? Installed<DesignWindowDropServices>().recordOf(window) : nullptr;
}

void HandOverDesignDrop(HWND window) {
  DesignWindowDropRecord* record = DesignWindowDropRecordOf(window);
  // The pending flag is not cleared here: while it stays set, another hand-over calls the
  // procedure again.
  if (record && record->procedure && record->drop.pending) record->procedure(record, kDesignMsgIdle);
}
