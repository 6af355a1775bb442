/*
 * Answers the Windows spooler calls: looks a printer up by name, describes its settings in a
 * DEVMODEA and makes printing contexts from them. FindPrinter gathers paper and margin,
 * FillDefaults turns them into a record, Merge lays the caller's valid fields over it, and
 * NewPrinterContext converts the outcome to points for HostPrinterDC. An open handle keeps the
 * printer's data as it was when opened, while CreateDCA and CreateICA look the name up again.
 * Paper is in hundredths of a millimetre inside and in tenths in the record.
 */
#include "platform/host/HostPrinters.h"

#include <cups/cups.h>
#include <langinfo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostPaperSizes.h"
#include "platform/host/HostPrinterDC.h"
#include "platform/host/HostPrinterInternal.h"

namespace {

constexpr uint16_t kSpecVersion = 0x0401;
constexpr int16_t kDefaultResolution = 300;
constexpr int16_t kMaxScale = 1000;
constexpr int16_t kMaxCopies = 9999;
constexpr int32_t kHundredthsPerInch = 2540;
// Printers that cannot say which margins they keep get the sixth of an inch most printers need.
constexpr int32_t kUsualMargin = 423;

// What a printer offers, in hundredths of a millimetre.
struct PrinterInfo {
  std::string name;
  bool cups = false;
  int32_t paperWidth = 0, paperHeight = 0;
  int32_t margin = 0;
};

// The paper of the locale: A4 unless the locale's paper is another standard one.
void LocalePaper(int32_t* width, int32_t* height) {
  const auto millimetres = [](nl_item item) {
    // For these items glibc returns the number itself in place of a string pointer.
    return int32_t(reinterpret_cast<intptr_t>(nl_langinfo(item)));
  };
  int32_t w = millimetres(_NL_PAPER_WIDTH) * 100, h = millimetres(_NL_PAPER_HEIGHT) * 100;
  // The locale gives whole millimetres, so they serve only to find the paper's number, and the
  // size is then taken from that number: 210 by 297 is looked up as 21000 by 29700, A4. No size or
  // no match gives 0 and so A4.
  int16_t code = w > 0 && h > 0 ? HostPaperCodeFromSize(w, h) : 0;
  HostPaperSizeFromCode(code != 0 ? int32_t(code) : int32_t(DMPAPER_A4), width, height);
}

bool FindCupsPrinter(const char* name, PrinterInfo* info) {
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests(&dests);
  cups_dest_t* dest = cupsGetDest(name, nullptr, count, dests);
  bool found = dest != nullptr;
  if (found) {
    info->name = dest->name;
    info->cups = true;
    // Set before CUPS is asked, so that a printer that does not answer still has a usable paper
    // and margin.
    LocalePaper(&info->paperWidth, &info->paperHeight);
    info->margin = kUsualMargin;
    if (cups_dinfo_t* dinfo = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
      cups_size_t size;
      if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, dinfo, 0, &size) && size.width > 0 && size.length > 0) {
        info->paperWidth = size.width;
        info->paperHeight = size.length;
        // A context takes one margin for all sides, so the widest of the four is kept.
        info->margin = std::max({size.left, size.right, size.top, size.bottom});
      }
      cupsFreeDestInfo(dinfo);
    }
  }
  cupsFreeDests(count, dests);
  return found;
}

bool FindPrinter(const char* name, PrinterInfo* info) {
  // Refused here because cupsGetDest takes a null name as the default destination.
  if (!name || !*name) return false;
  // Tested first, so a CUPS destination of the same name is not reached.
  if (std::strcmp(name, kPdfPrinterName) == 0) {
    info->name = kPdfPrinterName;
    LocalePaper(&info->paperWidth, &info->paperHeight);
    info->margin = 0;  // a PDF page has no edge a printer cannot reach
    return true;
  }
  return FindCupsPrinter(name, info);
}

void FillDefaults(const PrinterInfo& info, DEVMODEA* mode) {
  *mode = DEVMODEA{};
  // The record was zeroed, so a name cut at 31 characters still ends in a zero.
  std::strncpy(mode->dmDeviceName, info.name.c_str(), sizeof mode->dmDeviceName - 1);
  mode->dmSpecVersion = kSpecVersion;
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                   DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX | DM_YRESOLUTION | DM_COLLATE;
  mode->dmOrientation = DMORIENT_PORTRAIT;
  // 0 when the size has no standard number; the width and length then carry the paper.
  mode->dmPaperSize = HostPaperCodeFromSize(info.paperWidth, info.paperHeight);
  mode->dmPaperWidth = int16_t(info.paperWidth / 10);
  mode->dmPaperLength = int16_t(info.paperHeight / 10);
  mode->dmScale = 100;
  mode->dmCopies = 1;
  mode->dmDefaultSource = DMBIN_AUTO;
  mode->dmPrintQuality = kDefaultResolution;
  mode->dmYResolution = kDefaultResolution;
  mode->dmColor = DMCOLOR_COLOR;
  mode->dmDuplex = DMDUP_SIMPLEX;
}

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// The fields of the record given that a printer of this platform takes: those set and valid.
void Merge(const DEVMODEA& in, DEVMODEA* out) {
  // A field that is unset or out of range is passed over and the value in out stays; nothing is
  // reported.
  const uint32_t fields = in.dmFields;
  if ((fields & DM_ORIENTATION) && InRange(in.dmOrientation, DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE))
    out->dmOrientation = in.dmOrientation;
  if ((fields & DM_PAPERSIZE) && InRange(in.dmPaperSize, 0, DMPAPER_LAST)) {
    int32_t w = 0, h = 0;
    HostPaperSizeFromCode(in.dmPaperSize, &w, &h);
    // A known number brings its own size, whatever width and length came with it.
    if (w > 0) {
      out->dmPaperSize = in.dmPaperSize;
      out->dmPaperWidth = int16_t(w / 10);
      out->dmPaperLength = int16_t(h / 10);
    } else if (in.dmPaperSize == 0 && in.dmPaperWidth > 0 && in.dmPaperLength > 0) {
      // Number 0 with a size of its own clears the printer's standard number, which lets the next
      // step take that size.
      out->dmPaperSize = 0;
    }
  }
  // Tested on out, so a width and length are taken only when no standard paper is in force, and
  // only as a pair.
  if (out->dmPaperSize == 0 && (fields & DM_PAPERWIDTH) && (fields & DM_PAPERLENGTH) && in.dmPaperWidth > 0 &&
      in.dmPaperLength > 0) {
    out->dmPaperWidth = in.dmPaperWidth;
    out->dmPaperLength = in.dmPaperLength;
  }
  if ((fields & DM_SCALE) && InRange(in.dmScale, 1, kMaxScale)) out->dmScale = in.dmScale;
  if ((fields & DM_COPIES) && InRange(in.dmCopies, 1, kMaxCopies)) out->dmCopies = in.dmCopies;
  if ((fields & DM_DEFAULTSOURCE) && InRange(in.dmDefaultSource, 1, 15)) out->dmDefaultSource = in.dmDefaultSource;
  // The same limits as in HostPrinterDC, which makes no context outside 72 to 2400 dpi.
  if ((fields & DM_PRINTQUALITY) && InRange(in.dmPrintQuality, 72, 2400)) out->dmPrintQuality = in.dmPrintQuality;
  if ((fields & DM_YRESOLUTION) && InRange(in.dmYResolution, 72, 2400)) out->dmYResolution = in.dmYResolution;
  if ((fields & DM_COLOR) && InRange(in.dmColor, DMCOLOR_MONOCHROME, DMCOLOR_COLOR)) out->dmColor = in.dmColor;
  if ((fields & DM_DUPLEX) && InRange(in.dmDuplex, DMDUP_SIMPLEX, DMDUP_HORIZONTAL)) out->dmDuplex = in.dmDuplex;
  if ((fields & DM_COLLATE) && InRange(in.dmCollate, 0, 1)) out->dmCollate = in.dmCollate;
}

// The paper of the record in hundredths of a millimetre, turned for landscape.
void PaperOf(const DEVMODEA& mode, int32_t* width, int32_t* height) {
  HostPaperSizeFromCode(mode.dmPaperSize, width, height);
  if (*width == 0) {
    *width = int32_t(mode.dmPaperWidth) * 10;
    *height = int32_t(mode.dmPaperLength) * 10;
  }
  // The record keeps the paper upright, so A4 landscape turns from 21000 by 29700 into 29700 by
  // 21000 here.
  if (mode.dmOrientation == DMORIENT_LANDSCAPE) std::swap(*width, *height);
}

double Points(int32_t hundredths) { return hundredths * 72.0 / kHundredthsPerInch; }

// Names only what differs from a single one-sided colour copy; for the rest the destination's own
// defaults stand.
std::vector<std::pair<std::string, std::string>> CupsOptions(const DEVMODEA& mode) {
  std::vector<std::pair<std::string, std::string>> options;
  if (mode.dmCopies > 1) options.emplace_back(CUPS_COPIES, std::to_string(mode.dmCopies));
  if (mode.dmDuplex == DMDUP_VERTICAL) options.emplace_back(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_PORTRAIT);
  if (mode.dmDuplex == DMDUP_HORIZONTAL) options.emplace_back(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_LANDSCAPE);
  if (mode.dmColor == DMCOLOR_MONOCHROME) options.emplace_back(CUPS_PRINT_COLOR_MODE, CUPS_PRINT_COLOR_MODE_MONOCHROME);
  if (mode.dmCollate == 1) options.emplace_back("collate", "true");
  return options;
}

HDC NewPrinterContext(const char* device, const DEVMODEA* given, bool information) {
  PrinterInfo info;
  if (!FindPrinter(device, &info)) return nullptr;
  DEVMODEA mode;
  FillDefaults(info, &mode);
  if (given) Merge(*given, &mode);
  int32_t width = 0, height = 0;
  PaperOf(mode, &width, &height);
  int dpi = mode.dmYResolution > 0 ? mode.dmYResolution : kDefaultResolution;
  // Held to a quarter of the shorter side, since a margin of half or more would be refused: a side
  // of 1000 gets 250, not the usual 423.
  double margin = Points(std::min(info.margin, std::min(width, height) / 4));
  HDC dc = information ? HostCreatePrinterIC(Points(width), Points(height), margin, dpi)
                       : HostCreatePrinterDC(nullptr, Points(width), Points(height), margin, dpi);
  if (dc && !information) HostSetPrintDestination(dc, info.cups ? info.name : std::string(), CupsOptions(mode));
  return dc;
}

}  // namespace

struct HostPrinter {
  PrinterInfo info;
};

bool OpenPrinterA(const char* name, HANDLE* printer, const PRINTER_DEFAULTSA*) {
  if (!printer) return false;
  *printer = nullptr;
  PrinterInfo info;
  if (!FindPrinter(name, &info)) return false;
  *printer = new HostPrinter{info};
  return true;
}

bool ClosePrinter(HANDLE printer) {
  if (!printer) return false;
  delete printer;
  return true;
}

int32_t DocumentPropertiesA(HWND, HANDLE printer, const char*, DEVMODEA* out, const DEVMODEA* in, uint32_t mode) {
  if (!printer) return -1;
  if (mode == 0) return int32_t(sizeof(DEVMODEA));
  if (!(mode & DM_OUT_BUFFER) || !out) return -1;
  // Built apart from out, so in and out may be the same record.
  DEVMODEA result;
  FillDefaults(printer->info, &result);
  if ((mode & DM_IN_BUFFER) && in) Merge(*in, &result);
  *out = result;
  return IDOK;
}

HDC CreateDCA(const char*, const char* device, const char*, const DEVMODEA* mode) {
  return NewPrinterContext(device, mode, false);
}

HDC CreateICA(const char*, const char* device, const char*, const DEVMODEA* mode) {
  return NewPrinterContext(device, mode, true);
}

std::string HostDefaultPrinterEntry() {
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests(&dests);
  // A null name asks CUPS for the default destination.
  cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
  // The name is copied before the list is freed, and serves as the port too: "Office,CUPS,Office".
  std::string entry = dest ? std::string(dest->name) + "," + kCupsPrinterDriver + "," + dest->name
                           : std::string(kPdfPrinterName) + "," + kPdfPrinterDriver + ",FILE:";
  cupsFreeDests(count, dests);
  return entry;
}

