// HostPrinterInternal: the print job a printing context carries: its PDF file and page state, and
// for a printer of CUPS the destination the file goes to when the document ends.
#pragma once

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host/HostGdiTypes.h"

struct HostPrintJob {
  std::string path;          // the context's file, when it was made with one
  std::string documentPath;  // the running document's file
  std::string finalPath;     // the name it takes once complete (empty: it has it, or it is spooled)
  double paperWidth = 0, paperHeight = 0, margin = 0;
  int dotsPerInch = 300;
  cairo_surface_t* pdf = nullptr;
  bool inDocument = false, inPage = false;
  int pages = 0;
  int nextJob = 1;
  std::string title;
  std::string destination;  // a CUPS destination; empty for the PDF printer
  std::vector<std::pair<std::string, std::string>> options;
  bool spool = false;       // the file is a temporary one for the destination

  ~HostPrintJob() {
    if (pdf) cairo_surface_destroy(pdf);
  }
};

// The CUPS destination and options of a printing context's jobs (empty: the PDF printer).
void HostSetPrintDestination(HDC dc, const std::string& destination,
                             const std::vector<std::pair<std::string, std::string>>& options);
