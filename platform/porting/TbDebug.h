// TbDebug: debugging messages of the program. They are kept (the last one and a count) so that
// they can be checked, and written to the standard error when Q9_DEBUGSTR is set to 1.
#pragma once

#include <cstdint>
#include <string>

void TbDebugStr(const unsigned char* message);  // length-prefixed
// A break into the system's debugger. A running program has none attached, and a trap would end it,
// so the break is kept as a debugging message like the others.
void TbDebugger();
std::string TbLastDebugStr();
int32_t TbDebugStrCount();
