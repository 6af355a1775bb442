#include "VQ9UpdateEvent.h"

#include "ProcessTable.h"
#include "UpdateRecords.h"

bool VQ9UpdateEvent::HandleSelf() { return HandleUpdateInProcess(this, CurrentProcessNumber()); }
