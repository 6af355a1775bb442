/*
 * Supplies the standard table with a real function that answers false, so PrinterPortInUse needs
 * no null test.
 */
#include "toolbox/looks/PrinterPortServices.h"

namespace {

bool NeverPrinting() { return false; }

}  // namespace

template <>
const PrinterPortServices ServiceHook<PrinterPortServices>::kStandard = {.isPrintingToPrinterPort = NeverPrinting};
