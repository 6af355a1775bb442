/*
 * Fetches a printer's capability list as one block of equal-sized items, and copies single items
 * out of it after checking the index and item size.
 */
#include "forms/printing/PrinterCapabilities.h"

#include <cstring>

#include "platform/porting/TbPrintOptions.h"

PrinterCapability ReadPrinterCapability(const TbPrintRecord& record, int16_t capability) {
  PrinterCapability c;
  // The list counts only when the block really holds count times itemSize bytes. Otherwise count
  // becomes 0, so loops over it and index checks find nothing.
  c.ok = TbGetPrinterCapability(record, capability, &c.count, &c.data, &c.itemSize) && c.count >= 0 &&
         c.itemSize >= 0 && c.data.size() >= size_t(c.count) * size_t(c.itemSize);
  if (!c.ok) c.count = 0;
  return c;
}

int16_t CapabilityWordAt(const PrinterCapability& c, int32_t index) {
  if (index < 0 || index >= c.count || c.itemSize != 2) return -1;
  int16_t value = 0;
  std::memcpy(&value, c.data.data() + size_t(index) * 2, 2);
  return value;
}

int32_t CapabilityLongAt(const PrinterCapability& c, int32_t index, int32_t which) {
  int32_t value = 0;
  if (index >= 0 && index < c.count && c.itemSize == 8 && (which == 0 || which == 1))
    std::memcpy(&value, c.data.data() + size_t(index) * 8 + size_t(which) * 4, 4);
  return value;
}

std::string CapabilityTextAt(const PrinterCapability& c, int32_t index) {
  if (index < 0 || index >= c.count || c.itemSize <= 0) return std::string();
  const char* at = reinterpret_cast<const char*>(c.data.data()) + size_t(index) * size_t(c.itemSize);
  // A text that fills its whole slot has no closing zero, so the search stops at itemSize.
  return std::string(at, strnlen(at, size_t(c.itemSize)));
}
