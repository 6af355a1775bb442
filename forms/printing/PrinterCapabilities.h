// PrinterCapabilities: what a print record's printer offers (its papers, sources, the printers there
// are), read as one block of items and taken item by item: a text, a 16-bit number, or one of the
// two 32-bit sizes of a paper. The print-option commands and the print dialogs read them alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TbPrintRecord;

struct PrinterCapability {
  std::vector<uint8_t> data;
  int32_t count = 0;
  int32_t itemSize = 0;
  bool ok = false;  // the printer gave them, and the block holds every item
};

PrinterCapability ReadPrinterCapability(const TbPrintRecord& record, int16_t capability);
// -1 outside the items or for items that are not 16-bit numbers.
int16_t CapabilityWordAt(const PrinterCapability& c, int32_t index);
// A paper's first (which 0) or second size; 0 outside the items or for items that are no sizes.
int32_t CapabilityLongAt(const PrinterCapability& c, int32_t index, int32_t which);
// Empty outside the items.
std::string CapabilityTextAt(const PrinterCapability& c, int32_t index);
