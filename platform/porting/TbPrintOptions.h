// TbPrintOptions: the print options of a print record, set and read by number, and what its
// printer offers (its papers and sources, and the printers there are), as blocks of items. The
// record is a printer's name and its device record; sizes are tenths of a millimetre. Texts are
// UTF-8, as the system names printers and papers.
//   1 paper: (number, 0) for a standard paper, (width, length) for a size of its own
//   2 orientation (1 portrait, 2 landscape)   3 scale in percent   4 copies   5 paper source
//   6 colour (1 monochrome, 2 colour)   7 collate (0, 1)   8 resolution in dots per inch
//   9 output (1 the printer, 2 a file, with its path as the text)   11 sides (1 one, 2 long edge,
//   3 short edge)   100 the printer, by its name as the text
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/HostPrinters.h"

struct TbPrintRecord {
  std::string printer;
  DEVMODEA mode{};
  int32_t output = 1;
  std::string outputPath;
};

enum : int16_t {
  kTbPrintOptionPaper = 1,
  kTbPrintOptionOrientation = 2,
  kTbPrintOptionScale = 3,
  kTbPrintOptionCopies = 4,
  kTbPrintOptionSource = 5,
  kTbPrintOptionColour = 6,
  kTbPrintOptionCollate = 7,
  kTbPrintOptionResolution = 8,
  kTbPrintOptionOutput = 9,
  kTbPrintOptionSides = 11,
  kTbPrintOptionPrinter = 100,
};

enum : int16_t {
  kTbCapabilityPaperNames = 1,
  kTbCapabilityPaperNumbers = -2,
  kTbCapabilityPaperSizes = -3,
  kTbCapabilitySourceNames = 5,
  kTbCapabilitySourceNumbers = -6,
  kTbCapabilityPrinterNames = 100,
  kTbCapabilityPrinterDrivers = 101,
  kTbCapabilityPrinterPorts = 102,
};

// The system's default printer with its own settings.
TbPrintRecord TbDefaultPrintRecord();
// False, the record as it was, for an option this platform does not have or a value outside it.
bool TbSetPrintOption(TbPrintRecord& record, int16_t option, int32_t a, int32_t b, const std::string& text);
bool TbGetPrintOption(const TbPrintRecord& record, int16_t option, int32_t* a, int32_t* b, std::string* text);
// The items of a capability back to back, each itemSize bytes (texts zero-terminated, numbers in
// host order: 16-bit, or two 32-bit values per paper); false when the printer gives none.
bool TbGetPrinterCapability(const TbPrintRecord& record, int16_t capability, int32_t* count,
                            std::vector<uint8_t>* data, int32_t* itemSize);
