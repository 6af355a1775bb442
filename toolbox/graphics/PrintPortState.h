// PrintPortState: the print port of form printing, which form printing sets while it prints a
// form and the older drawing helpers read to choose how icons reach the paper; null when no form
// is printing.
#pragma once

#include "platform/porting/TbPorts.h"

void SetFormPrintPort(TbPort* port);
TbPort* GetFormPrintPort();
// True when the current port is the print port of form printing.
bool IsCurrentPortPrintPort();
