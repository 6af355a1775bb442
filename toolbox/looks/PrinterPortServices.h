// PrinterPortServices: whether drawing goes to the printer's port now: a language process is
// printing and its printer port is the current port. Form printing knows it and installs the
// answer; without it nothing prints.
#pragma once

#include "toolbox/values/ServiceHook.h"

struct PrinterPortServices {
  bool (*isPrintingToPrinterPort)();
};
template <>
const PrinterPortServices ServiceHook<PrinterPortServices>::kStandard;

// The answer form printing installs.
inline bool PrinterPortInUse() { return Installed<PrinterPortServices>().isPrintingToPrinterPort(); }
