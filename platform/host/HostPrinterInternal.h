// HostPrinterInternal: the print job a printing context carries: its PDF file and page state.
#pragma once

#include <cairo.h>

#include <string>

struct HostPrintJob {
  std::string path;
  double paperWidth = 0, paperHeight = 0, margin = 0;
  int dotsPerInch = 300;
  cairo_surface_t* pdf = nullptr;
  bool inDocument = false, inPage = false;
  int pages = 0;
  int nextJob = 1;

  ~HostPrintJob() {
    if (pdf) cairo_surface_destroy(pdf);
  }
};
