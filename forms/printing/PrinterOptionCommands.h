// PrinterOptionCommands: the language chooses the printer, lists the printers and the papers and
// paper sources of the chosen one, and sets and reads the options of the program's print record
// (paper, orientation, scale, copies, source, colour, sides, output). The record outlives jobs:
// every job opened after a change prints with it. Registered from the folder's hooks.
#pragma once

#include <cstdint>

enum : int16_t {
  kCmdSetPrintOption = 733,
  kCmdGetPrintOption = 734,
  kCmdPrintOptionValues = 785,
  kCmdSetCurrentPrinter = 787,
  kCmdGetCurrentPrinter = 788,
  kCmdPrintersList = 789,
};

void RegisterPrinterOptionCommands();
