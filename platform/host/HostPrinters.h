// HostPrinters: the printers of the system behind the Windows spooler's calls. They are the
// destinations CUPS knows and, always there, the PDF printer, whose jobs stay PDF files; a job on
// a CUPS destination is a PDF too, handed to CUPS when the document ends. A printer's settings
// travel in the 156-byte device record of Windows (DEVMODEA), which stored print settings keep.
// The page set-up and print dialogs are the program's own (the print session's dialog hook).
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostGdiTypes.h"

struct DEVMODEA {
  char dmDeviceName[32];
  uint16_t dmSpecVersion;
  uint16_t dmDriverVersion;
  uint16_t dmSize;
  uint16_t dmDriverExtra;
  uint32_t dmFields;
  int16_t dmOrientation;
  int16_t dmPaperSize;
  int16_t dmPaperLength;  // tenths of a millimetre
  int16_t dmPaperWidth;
  int16_t dmScale;
  int16_t dmCopies;
  int16_t dmDefaultSource;
  int16_t dmPrintQuality;
  int16_t dmColor;
  int16_t dmDuplex;
  int16_t dmYResolution;
  int16_t dmTTOption;
  int16_t dmCollate;
  char dmFormName[32];
  uint16_t dmLogPixels;
  uint32_t dmBitsPerPel;
  uint32_t dmPelsWidth;
  uint32_t dmPelsHeight;
  uint32_t dmDisplayFlags;
  uint32_t dmDisplayFrequency;
  uint32_t dmICMMethod;
  uint32_t dmICMIntent;
  uint32_t dmMediaType;
  uint32_t dmDitherType;
  uint32_t dmReserved1;
  uint32_t dmReserved2;
  uint32_t dmPanningWidth;
  uint32_t dmPanningHeight;
};
static_assert(sizeof(DEVMODEA) == 156);

// The driver, device and port names behind the offsets, zero-terminated.
struct DEVNAMES {
  uint16_t wDriverOffset;
  uint16_t wDeviceOffset;
  uint16_t wOutputOffset;
  uint16_t wDefault;
};

enum : uint32_t {
  DM_ORIENTATION = 0x00000001,
  DM_PAPERSIZE = 0x00000002,
  DM_PAPERLENGTH = 0x00000004,
  DM_PAPERWIDTH = 0x00000008,
  DM_SCALE = 0x00000010,
  DM_COPIES = 0x00000100,
  DM_DEFAULTSOURCE = 0x00000200,
  DM_PRINTQUALITY = 0x00000400,
  DM_COLOR = 0x00000800,
  DM_DUPLEX = 0x00001000,
  DM_YRESOLUTION = 0x00002000,
  DM_TTOPTION = 0x00004000,
  DM_COLLATE = 0x00008000,
  DM_FORMNAME = 0x00010000,
  DM_ICMMETHOD = 0x00800000,
  DM_ICMINTENT = 0x01000000,
  DM_MEDIATYPE = 0x02000000,
  DM_DITHERTYPE = 0x04000000,
};

enum : int16_t {
  DMORIENT_PORTRAIT = 1,
  DMORIENT_LANDSCAPE = 2,
  DMBIN_AUTO = 7,
  DMCOLOR_MONOCHROME = 1,
  DMCOLOR_COLOR = 2,
  DMDUP_SIMPLEX = 1,
  DMDUP_VERTICAL = 2,
  DMDUP_HORIZONTAL = 3,
};

// DocumentPropertiesA modes, and its answer when it filled the record.
enum : uint32_t { DM_OUT_BUFFER = 2, DM_IN_BUFFER = 8 };
constexpr int32_t IDOK = 1;
constexpr uint32_t PRINTER_ACCESS_USE = 8;

// The name of the printer that writes PDF files, and its driver.
constexpr const char* kPdfPrinterName = "PDF file";
constexpr const char* kPdfPrinterDriver = "PDF";
constexpr const char* kCupsPrinterDriver = "CUPS";

struct HostPrinter;
using HANDLE = HostPrinter*;

struct PRINTER_DEFAULTSA {
  const char* pDatatype;
  DEVMODEA* pDevMode;
  uint32_t DesiredAccess;
};

bool OpenPrinterA(const char* name, HANDLE* printer, const PRINTER_DEFAULTSA* defaults);
bool ClosePrinter(HANDLE printer);
// Mode 0: the size of the record. DM_OUT_BUFFER: the printer's defaults into out, with DM_IN_BUFFER
// those fields of in that the printer takes merged over them; answers IDOK, or -1.
int32_t DocumentPropertiesA(HWND owner, HANDLE printer, const char* deviceName, DEVMODEA* out, const DEVMODEA* in,
                            uint32_t mode);

// A printing context (CreateDCA) or an information context (CreateICA) of the printer named, with
// the paper, orientation and resolution of the record (the printer's defaults without one).
HDC CreateDCA(const char* driver, const char* device, const char* output, const DEVMODEA* mode);
HDC CreateICA(const char* driver, const char* device, const char* output, const DEVMODEA* mode);

// "name,driver,port" of the system's default printer: CUPS's default destination, else the PDF
// printer. The profile's [windows] "device" entry answers it when the profile does not set it.
std::string HostDefaultPrinterEntry();

