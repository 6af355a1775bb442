// ProcessLookups: finding a running program by its signature (type and creator) or by its creator
// alone, for the code that wants to talk to another copy of a program or to know whether it runs.
#pragma once

#include "platform/porting/TbProcesses.h"
#include "platform/porting/TbTypes.h"

// 0 with the first matching process in process; -600 (kTbProcNotFound) when none matches.
TbOSErr FindProcessBySignature(TbProcessSerialNumber* process, TbTypeCode type, TbTypeCode creator);
TbOSErr FindProcessByCreator(TbTypeCode creator, TbProcessSerialNumber* process);
