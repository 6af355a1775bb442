// PrintingCommands: the language's printing commands that stand on form printing: printing a
// selection or the current record with the output form, the break level and subtotals while it
// prints, the break options, the page being printed and the printable margins. Registered with the
// dispatcher from the folder's hooks.
#pragma once

#include <cstdint>

enum : int16_t {
  kCmdPrintSelection = 60,
  kCmdPrintRecord = 71,
  kCmdSubtotal = 97,
  kCmdBreakLevel = 101,
  kCmdSetBreaks = 302,
  kCmdPrintingPage = 702,
  kCmdSetPrintableMargins = 710,
  kCmdGetPrintableMargins = 711,
};

constexpr int16_t kErrorAlreadyPrinting = 253;

void RegisterPrintingCommands();
