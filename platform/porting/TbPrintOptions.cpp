/*
 * Holds a print job's settings in a DEVMODE inside the record, reads and changes them by option
 * number, and lists what printers offer as packed bytes. Each setter checks its value, stores it
 * and raises the matching bit in dmFields; Refill relies on those bits when it has the driver
 * merge the record over a printer's defaults. The output choice and the printer's name live beside
 * the DEVMODE in the record.
 */
#include "platform/porting/TbPrintOptions.h"

#include <algorithm>
#include <cstring>

#include "platform/host/HostPaperSizes.h"
#include "platform/host/HostPrinterCapabilities.h"

namespace {

constexpr int32_t kPaperNameSize = 64, kSourceNameSize = 24, kPrinterNameSize = 256;
constexpr int32_t kLongestLength = INT16_MAX;

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// The printer's defaults with what the record sets merged over them.
bool Refill(TbPrintRecord& record, const std::string& printer) {
  // The merge goes into a separate block, and the record is written only after it succeeds, so a
  // failure leaves the record as it was. The printer handle is closed before the result is looked
  // at, on either outcome.
  HANDLE handle = nullptr;
  if (!OpenPrinterA(printer.c_str(), &handle, nullptr)) return false;
  DEVMODEA merged{};
  const bool ok = DocumentPropertiesA(nullptr, handle, printer.c_str(), &merged, &record.mode,
                                      DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK;
  ClosePrinter(handle);
  if (!ok) return false;
  record.printer = printer;
  record.mode = merged;
  return true;
}

// With b zero, a is a paper code; otherwise a and b are the width and length of a custom size, in
// tenths of a millimetre. Nothing is stored unless the whole request is accepted.
bool SetPaper(DEVMODEA& mode, int32_t a, int32_t b) {
  if (b == 0) {
    int32_t width = 0, length = 0;
    HostPaperSizeFromCode(a, &width, &length);
    // A width still 0 means the code gave no size.
    if (width == 0) return false;
    mode.dmPaperSize = int16_t(a);
    // DEVMODE counts tenths of a millimetre, so a looked-up width of 21000 is stored as 2100.
    mode.dmPaperWidth = int16_t(width / 10);
    mode.dmPaperLength = int16_t(length / 10);
  } else {
    if (!InRange(a, 1, kLongestLength) || !InRange(b, 1, kLongestLength)) return false;
    // Paper size 0 marks a custom size; TbGetPrintOption tests it to decide which form to answer.
    mode.dmPaperSize = 0;
    mode.dmPaperWidth = int16_t(a);
    mode.dmPaperLength = int16_t(b);
  }
  mode.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
  return true;
}

// One field of the record within its range.
bool SetField(DEVMODEA& mode, int16_t* field, uint32_t flag, int32_t value, int32_t low, int32_t high) {
  if (!InRange(value, low, high)) return false;
  *field = int16_t(value);
  // Without its bit in dmFields the driver would pass over the value in the next merge and use its
  // own default.
  mode.dmFields |= flag;
  return true;
}

// Appends a field of exactly size bytes, padded with zeros. A longer text is cut to leave a
// closing zero: with size 24, a name of 30 characters keeps 23.
void PutText(std::vector<uint8_t>& data, const std::string& text, int32_t size) {
  const size_t at = data.size();
  data.resize(at + size_t(size), 0);
  std::memcpy(data.data() + at, text.data(), std::min(text.size(), size_t(size - 1)));
}

void PutWord(std::vector<uint8_t>& data, int16_t value) {
  const size_t at = data.size();
  data.resize(at + 2);
  std::memcpy(data.data() + at, &value, 2);
}

void PutLong(std::vector<uint8_t>& data, int32_t value) {
  const size_t at = data.size();
  data.resize(at + 4);
  std::memcpy(data.data() + at, &value, 4);
}

}  // namespace

TbPrintRecord TbDefaultPrintRecord() {
  TbPrintRecord record;
  const std::string entry = HostDefaultPrinterEntry();
  // The entry lists the printer's name, driver and port with commas between; the part before the
  // first comma is the name. An entry without a comma is taken whole.
  const std::string printer = entry.substr(0, entry.find(','));
  // The PDF printer stands in when the default cannot be opened or merged. If that fails too, the
  // record is returned as it was constructed.
  if (!Refill(record, printer)) Refill(record, kPdfPrinterName);
  return record;
}

// Answers false for an unknown option or a refused value, and the record is then unchanged.
bool TbSetPrintOption(TbPrintRecord& record, int16_t option, int32_t a, int32_t b, const std::string& text) {
  DEVMODEA& m = record.mode;
  switch (option) {
    case kTbPrintOptionPaper: return SetPaper(m, a, b);
    case kTbPrintOptionOrientation: return SetField(m, &m.dmOrientation, DM_ORIENTATION, a, DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE);
    case kTbPrintOptionScale: return SetField(m, &m.dmScale, DM_SCALE, a, 1, 1000);
    case kTbPrintOptionCopies: return SetField(m, &m.dmCopies, DM_COPIES, a, 1, 9999);
    case kTbPrintOptionSource: return SetField(m, &m.dmDefaultSource, DM_DEFAULTSOURCE, a, 1, 15);
    case kTbPrintOptionColour: return SetField(m, &m.dmColor, DM_COLOR, a, DMCOLOR_MONOCHROME, DMCOLOR_COLOR);
    case kTbPrintOptionCollate: return SetField(m, &m.dmCollate, DM_COLLATE, a, 0, 1);
    case kTbPrintOptionResolution:
      // Both directions take the same value and the same range, so either both are set or neither
      // is.
      if (!SetField(m, &m.dmPrintQuality, DM_PRINTQUALITY, a, 72, 2400)) return false;
      return SetField(m, &m.dmYResolution, DM_YRESOLUTION, a, 72, 2400);
    case kTbPrintOptionOutput:
      // Output 2 needs a path; output 1 clears any path kept from before.
      if (a == 2 && text.empty()) return false;
      if (a != 1 && a != 2) return false;
      record.output = a;
      record.outputPath = a == 2 ? text : std::string();
      return true;
    case kTbPrintOptionSides: return SetField(m, &m.dmDuplex, DM_DUPLEX, a, DMDUP_SIMPLEX, DMDUP_HORIZONTAL);
    case kTbPrintOptionPrinter: {
      if (text.empty()) return false;  // a printer that is not there refills nothing
      // Works on a copy, so a printer that cannot be opened leaves the present one and its
      // settings in place. On success the settings flagged so far are carried over to the new
      // printer.
      TbPrintRecord changed = record;
      std::memset(changed.mode.dmDeviceName, 0, sizeof changed.mode.dmDeviceName);
      // The DEVMODE name field is short: a longer name is cut there, with its last byte left zero,
      // while Refill opens the printer by the full text.
      std::strncpy(changed.mode.dmDeviceName, text.c_str(), sizeof changed.mode.dmDeviceName - 1);
      if (!Refill(changed, text)) return false;
      record = changed;
      return true;
    }
    default: return false;
  }
}

// Needs a and b, which are cleared first; text may be null. The values come straight from the
// DEVMODE without a look at dmFields, so defaults the driver merged in are answered too.
bool TbGetPrintOption(const TbPrintRecord& record, int16_t option, int32_t* a, int32_t* b, std::string* text) {
  const DEVMODEA& m = record.mode;
  *a = 0;
  *b = 0;
  switch (option) {
    case kTbPrintOptionPaper:
      // The answer can be passed back to TbSetPrintOption: a code with b 0, or a custom width and
      // length.
      if (m.dmPaperSize != 0) *a = m.dmPaperSize;
      else {
        *a = m.dmPaperWidth;
        *b = m.dmPaperLength;
      }
      return true;
    case kTbPrintOptionOrientation: *a = m.dmOrientation; return true;
    case kTbPrintOptionScale: *a = m.dmScale; return true;
    case kTbPrintOptionCopies: *a = m.dmCopies; return true;
    case kTbPrintOptionSource: *a = m.dmDefaultSource; return true;
    case kTbPrintOptionColour: *a = m.dmColor; return true;
    case kTbPrintOptionCollate: *a = m.dmCollate; return true;
    // One direction is enough, as the setter gives both the same value.
    case kTbPrintOptionResolution: *a = m.dmPrintQuality; return true;
    case kTbPrintOptionOutput:
      *a = record.output;
      if (text) *text = record.outputPath;
      return true;
    case kTbPrintOptionSides: *a = m.dmDuplex; return true;
    case kTbPrintOptionPrinter:
      if (text) *text = record.printer;
      return !record.printer.empty();
    default: return false;
  }
}

// Items are packed back to back, so data holds count times itemSize bytes: three paper sizes make
// 24 bytes. An empty list answers false with itemSize set; an unknown capability leaves itemSize
// untouched.
bool TbGetPrinterCapability(const TbPrintRecord& record, int16_t capability, int32_t* count,
                            std::vector<uint8_t>* data, int32_t* itemSize) {
  data->clear();
  *count = 0;
  switch (capability) {
    case kTbCapabilityPaperNames:
    case kTbCapabilityPaperNumbers:
    case kTbCapabilityPaperSizes: {
      const std::vector<HostPaper> papers = HostPrinterPapers(record.printer);
      for (const HostPaper& p : papers) {
        if (capability == kTbCapabilityPaperNames) PutText(*data, p.name, kPaperNameSize);
        else if (capability == kTbCapabilityPaperNumbers) PutWord(*data, p.code);
        else {
          // Width comes before length, four bytes each in host order, which makes the 8-byte item.
          PutLong(*data, p.width);
          PutLong(*data, p.length);
        }
      }
      *count = int32_t(papers.size());
      *itemSize = capability == kTbCapabilityPaperNames ? kPaperNameSize : capability == kTbCapabilityPaperNumbers ? 2 : 8;
      break;
    }
    case kTbCapabilitySourceNames:
    case kTbCapabilitySourceNumbers: {
      const std::vector<HostPaperSource> sources = HostPrinterSources(record.printer);
      for (const HostPaperSource& s : sources) {
        if (capability == kTbCapabilitySourceNames) PutText(*data, s.name, kSourceNameSize);
        else PutWord(*data, s.number);
      }
      *count = int32_t(sources.size());
      *itemSize = capability == kTbCapabilitySourceNames ? kSourceNameSize : 2;
      break;
    }
    case kTbCapabilityPrinterNames:
    case kTbCapabilityPrinterDrivers:
    case kTbCapabilityPrinterPorts: {
      const std::vector<HostPrinterEntry> printers = HostListPrinters();
      for (const HostPrinterEntry& p : printers)
        PutText(*data,
                capability == kTbCapabilityPrinterNames     ? p.name
                : capability == kTbCapabilityPrinterDrivers ? p.driver
                                                            : p.port,
                kPrinterNameSize);
      *count = int32_t(printers.size());
      *itemSize = kPrinterNameSize;
      break;
    }
    default: return false;
  }
  return *count > 0;
}
