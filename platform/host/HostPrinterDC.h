// HostPrinterDC: printing contexts. A printer context draws onto the pages of a PDF file, in
// printer dots of the resolution given (the PDF keeps the drawing as vectors and text); a
// document's file is the one the document names, else the context's, else (the printers of
// HostPrinters) a temporary file handed to CUPS at its end or, for the PDF printer, a new file in
// the documents folder. An information context answers the same capabilities without drawing.
// The raster operations that combine pixels (XOR and the like) are drawn as plain copies on a
// printer, as printers do.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

struct DOCINFOA {
  int32_t cbSize;
  const char* lpszDocName;
  const char* lpszOutput;  // the PDF file when the context was made without one
  const char* lpszDatatype;
  uint32_t fwType;
};

// Paper of width x height points (1/72 inch), printable area inset by margin points all round.
HDC HostCreatePrinterDC(const char* pdfPath, double paperWidth, double paperHeight, double margin, int dotsPerInch);
HDC HostCreatePrinterIC(double paperWidth, double paperHeight, double margin, int dotsPerInch);

int StartDocA(HDC dc, const DOCINFOA* info);  // answers a job number above 0, or 0
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
int HostPrintedPageCount(HDC dc);
