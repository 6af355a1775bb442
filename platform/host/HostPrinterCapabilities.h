// HostPrinterCapabilities: what the printers of the system offer, as the print options list them:
// the printers themselves (the PDF printer first, then the destinations CUPS knows), and the papers
// and paper sources of one of them. Sizes are tenths of a millimetre, portrait.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostPrinterEntry {
  std::string name;
  std::string driver;  // "PDF" or "CUPS"
  std::string port;    // "FILE:" for the PDF printer, else where CUPS says the printer is
};

struct HostPaper {
  std::string name;
  int16_t code = 0;  // the standard paper number, 0 for a size of the printer's own
  int32_t width = 0, length = 0;
};

struct HostPaperSource {
  std::string name;
  int16_t number = 0;
};

std::vector<HostPrinterEntry> HostListPrinters();
// Empty for a printer that is not there.
std::vector<HostPaper> HostPrinterPapers(const std::string& printer);
std::vector<HostPaperSource> HostPrinterSources(const std::string& printer);
bool HostPrinterExists(const std::string& printer);
