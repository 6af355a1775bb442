// PrintingCommands: the language's printing commands that stand on form printing: printing a
// selection or the current record with the output form, the selection as labels, the break level and subtotals while it
// prints, the break options, the page being printed, page breaks of a job the method draws itself,
// the print dialogs, the printable area and margins. Registered with the
// dispatcher from the folder's hooks.
#pragma once

#include <cstdint>

enum : int16_t {
  kCmdPageBreak = 6,
  kCmdPrintSettings = 106,
  kCmdGetPrintableArea = 703,
  kCmdDeclareAccumulation = 303,
  kCmdPrintSelection = 60,
  kCmdPrintRecord = 71,
  kCmdPrintLabels = 39,
  kCmdSubtotal = 97,
  kCmdBreakLevel = 101,
  kCmdSetBreaks = 302,
  kCmdPrintingPage = 702,
  kCmdSetPrintableMargins = 710,
  kCmdGetPrintableMargins = 711,
};

constexpr int16_t kErrorAlreadyPrinting = 253;
constexpr int16_t kErrorBreakOutsidePrinting = -4, kErrorSubtotalOutsidePrinting = -7;

void RegisterPrintingCommands();
