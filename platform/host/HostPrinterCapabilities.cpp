/*
 * Lists printers, papers and paper sources by asking CUPS afresh at each call; nothing is kept
 * between calls. For papers, the PDF printer is matched by name first and answered from a fixed
 * table. Lengths arrive in hundredths of a millimetre, from CUPS and from the paper table alike,
 * and are divided by ten on the way out.
 */
#include "platform/host/HostPrinterCapabilities.h"

#include <cups/cups.h>

#include "platform/host/HostPaperSizes.h"
#include "platform/host/HostPrinters.h"

namespace {

// The papers a PDF page is usually made on, by their standard numbers.
struct NamedPaper {
  int16_t code;
  const char* name;
};
constexpr NamedPaper kPdfPapers[] = {
    {1, "Letter"},      {5, "Legal"},       {7, "Executive"},    {3, "Tabloid"},       {8, "A3"},
    {9, "A4"},          {11, "A5"},         {13, "B5 (JIS)"},    {20, "Envelope #10"}, {27, "Envelope DL"},
    {28, "Envelope C5"}, {34, "Envelope B5"},
};

constexpr int16_t kAutomaticSource = DMBIN_AUTO;
constexpr const char* kAutomaticSourceName = "Automatic";

// The destination of that name with its information, both freed by the holder.
struct CupsDestination {
  cups_dest_t* dests = nullptr;
  int count = 0;
  // Points into dests, so it is not freed by itself and is valid only while that array is.
  cups_dest_t* dest = nullptr;
  cups_dinfo_t* info = nullptr;
  explicit CupsDestination(const std::string& name) {
    count = cupsGetDests(&dests);
    dest = cupsGetDest(name.c_str(), nullptr, count, dests);
    // Stays null when the printer is unknown or does not answer, so it must be tested before use.
    if (dest) info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  }
  ~CupsDestination() {
    if (info) cupsFreeDestInfo(info);
    cupsFreeDests(count, dests);
  }
  // A copy would free the same CUPS memory a second time.
  CupsDestination(const CupsDestination&) = delete;
  CupsDestination& operator=(const CupsDestination&) = delete;
};

std::vector<HostPaper> PdfPapers() {
  std::vector<HostPaper> papers;
  for (const NamedPaper& p : kPdfPapers) {
    int32_t width = 0, length = 0;
    HostPaperSizeFromCode(p.code, &width, &length);
    // A4 comes as 21000 by 29700 and is stored as 2100 by 2970.
    papers.push_back(HostPaper{p.name, p.code, width / 10, length / 10});
  }
  return papers;
}

}  // namespace

std::vector<HostPrinterEntry> HostListPrinters() {
  std::vector<HostPrinterEntry> printers{{kPdfPrinterName, kPdfPrinterDriver, "FILE:"}};
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests(&dests);
  for (int i = 0; i < count; ++i) {
    const char* location = cupsGetOption("printer-location", dests[i].num_options, dests[i].options);
    printers.push_back(HostPrinterEntry{dests[i].name, kCupsPrinterDriver, location ? location : dests[i].name});
  }
  cupsFreeDests(count, dests);
  return printers;
}

// The spooler's own look-up: the PDF printer, or a destination CUPS knows.
bool HostPrinterExists(const std::string& printer) {
  HANDLE handle = nullptr;
  if (!OpenPrinterA(printer.c_str(), &handle, nullptr)) return false;
  ClosePrinter(handle);
  return true;
}

std::vector<HostPaper> HostPrinterPapers(const std::string& printer) {
  if (printer == kPdfPrinterName) return PdfPapers();
  CupsDestination d(printer);
  // An unknown printer gives an empty list here, while a known one without media gets the PDF
  // papers below.
  if (!d.dest) return {};
  std::vector<HostPaper> papers;
  if (d.info) {
    const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, d.dest, d.info, 0);
    for (int i = 0; i < count; ++i) {
      cups_size_t size;
      // A size that cannot be read or has no positive width and length is left out; the rest of
      // the list still counts.
      if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, d.dest, d.info, i, 0, &size) || size.width <= 0 ||
          size.length <= 0)
        continue;
      const char* name = cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, d.dest, d.info, 0, &size);
      papers.push_back(HostPaper{name ? name : size.media, HostPaperCodeFromSize(size.width, size.length),
                                 size.width / 10, size.length / 10});
    }
  }
  // A printer that lists no media still prints on the usual papers.
  return papers.empty() ? PdfPapers() : papers;
}

std::vector<HostPaperSource> HostPrinterSources(const std::string& printer) {
  // A printer that exists offers the one automatic source; the look-up serves to answer an unknown
  // name with an empty list.
  if (!HostPrinterExists(printer)) return {};
  return {HostPaperSource{kAutomaticSourceName, kAutomaticSource}};
}
