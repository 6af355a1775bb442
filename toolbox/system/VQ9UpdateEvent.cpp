/*
 * Routes an update event, once Run calls it, to the current process.
 */
#include "toolbox/system/VQ9UpdateEvent.h"

#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/UpdateRecords.h"

bool VQ9UpdateEvent::HandleSelf() { return HandleUpdateInProcess(this, CurrentProcessNumber()); }
