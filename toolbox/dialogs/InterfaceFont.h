// InterfaceFont: the application's interface font number and size, which its tips, order-by lines
// and the engine's text-edit records take; the system font at 12 points until the shell sets them.
// Both name members of the dialogs' record.
#pragma once

#include <cstdint>

extern int16_t& InterfaceFontNumber;
extern int16_t& InterfaceFontSize;
