#include "toolbox/looks/PrinterPortServices.h"

namespace {

bool NeverPrinting() { return false; }

}  // namespace

template <>
const PrinterPortServices ServiceHook<PrinterPortServices>::kStandard = {NeverPrinting};

bool IsPrintingToPrinterPort() { return Installed<PrinterPortServices>().isPrintingToPrinterPort(); }
