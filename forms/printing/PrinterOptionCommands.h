// PrinterOptionCommands: the language chooses the printer, lists the printers and the papers and
// paper sources of the chosen one, and sets and reads the options of the program's print record
// (paper, orientation, scale, copies, source, colour, sides, output). The record outlives jobs:
// every job opened after a change prints with it. Registered from the folder's hooks.
#pragma once

#include <cstdint>

enum : int16_t {
  kCmdSetPrintOption = 733,
  kCmdGetPrintOption = 734,
  kCmdListPrintOptionValues = 785,
  kCmdChoosePrinter = 787,
  kCmdCurrentPrinterName = 788,
  kCmdListPrinters = 789,
};

void RegisterPrinterOptionCommands();
