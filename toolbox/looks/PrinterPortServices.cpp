#include "toolbox/looks/PrinterPortServices.h"

namespace {

bool NeverPrinting() { return false; }

PrinterPortServices gPrinterPort{NeverPrinting};

}  // namespace

void InstallPrinterPortServices(const PrinterPortServices& services) { gPrinterPort = services; }

bool IsPrintingToPrinterPort() { return gPrinterPort.isPrintingToPrinterPort(); }
