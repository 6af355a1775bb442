// The print session's printer: the default printer's device record, the settings read from it or
// written into it (Synchronize), the settings that live in the record (orientation, scale, paper
// source, colour, duplex), and the record kept in the stored settings as a 'WPRI' block.
#include "toolbox/graphics/VPrintSession.h"

#include <algorithm>
#include <cstring>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostIniFile.h"
#include "platform/host/HostPaperSizes.h"
#include "platform/host/HostPrinters.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPrintOptions.h"
#include "toolbox/graphics/VPrinterPainter.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VString.h"

namespace {

// The fixed part of a device record. LoadDefaultPrinter may get a larger record from the driver,
// with private data after this part, while adopted and stored records hold just these bytes.
constexpr int32_t kDeviceRecordSize = sizeof(DEVMODEA);
constexpr int32_t kHundredthsPerInch = 2540;
// For example, 156 (0x0000009C) written in the other order arrives as 0x9C000000, which is above
// this bound, so StoredLength swaps it back to 156.
constexpr uint32_t kByteSwappedLength = 0xFFFFFF;  // a length above it was written in the other order
constexpr int16_t kAutomaticSource = DMBIN_AUTO;

// The fields a stored device record gives the printer's, where both records carry them.
struct StoredField {
  uint32_t flag;
  size_t offset;
  size_t size;
};
// Each size must match the DEVMODEA member at its offset, because ReadDeviceBlock copies that many
// raw bytes. A member without an entry here keeps the present printer's value when a stored record
// is read.
constexpr StoredField kStoredFields[] = {
    {DM_ORIENTATION, offsetof(DEVMODEA, dmOrientation), 2}, {DM_PAPERSIZE, offsetof(DEVMODEA, dmPaperSize), 2},
    {DM_PAPERLENGTH, offsetof(DEVMODEA, dmPaperLength), 2}, {DM_PAPERWIDTH, offsetof(DEVMODEA, dmPaperWidth), 2},
    {DM_SCALE, offsetof(DEVMODEA, dmScale), 2},             {DM_COPIES, offsetof(DEVMODEA, dmCopies), 2},
    {DM_DEFAULTSOURCE, offsetof(DEVMODEA, dmDefaultSource), 2},
    {DM_PRINTQUALITY, offsetof(DEVMODEA, dmPrintQuality), 2}, {DM_COLOR, offsetof(DEVMODEA, dmColor), 2},
    {DM_DUPLEX, offsetof(DEVMODEA, dmDuplex), 2},           {DM_YRESOLUTION, offsetof(DEVMODEA, dmYResolution), 2},
    {DM_TTOPTION, offsetof(DEVMODEA, dmTTOption), 2},       {DM_COLLATE, offsetof(DEVMODEA, dmCollate), 2},
    {DM_FORMNAME, offsetof(DEVMODEA, dmFormName), 32},      {DM_ICMMETHOD, offsetof(DEVMODEA, dmICMMethod), 4},
    {DM_ICMINTENT, offsetof(DEVMODEA, dmICMIntent), 4},     {DM_MEDIATYPE, offsetof(DEVMODEA, dmMediaType), 4},
    {DM_DITHERTYPE, offsetof(DEVMODEA, dmDitherType), 4},
};

// Code 0 (a custom size from SetPaperSizeFromPixels) and -1 (set by ResetToDefaults) both fail
// this test. Callers then take the width and length from the record itself.
bool IsStandardPaper(int32_t code) { return code >= 1 && code <= DMPAPER_LAST; }

// A custom paper length of the settings (hundredths of a millimetre divided by the scale) in the
// record's tenths of a millimetre.
int16_t RecordLength(int32_t length, int16_t scale) { return int16_t(int64_t(length) * scale / 1000); }

uint32_t StoredLength(VStream& stream) {
  auto length = uint32_t(stream.GetLong());
  if (length > kByteSwappedLength) length = __builtin_bswap32(length);
  return length;
}

// A position that is negative or past the end counts as nothing left, so the callers' cast to
// uint32_t cannot turn a negative remainder into a huge one.
int32_t Remaining(VStream& stream) {
  int32_t position = stream.GetPos(), size = stream.GetSize();
  return position < 0 || size < position ? 0 : size - position;
}

}  // namespace

void PaperSizeFromCode(int32_t code, int32_t* width, int32_t* height) { HostPaperSizeFromCode(code, width, height); }

// While this constructor runs, virtual calls reach this class and no further derived one, so the
// Synchronize inside the root's reset is the one that reads the device record.
VPrintSession::VPrintSession() { ResetToDefaults(); }

// The delegated constructor has loaded the default printer by now, which ReadDeviceBlock needs:
// stored fields are merged into an existing record.
VPrintSession::VPrintSession(VStream& stream) : VPrintSession() { ReadSettings(stream, 0); }

VPrintSession::~VPrintSession() {
  FreeDeviceRecord();
  DeleteInfoContext();
}

// Nulling the pointer makes a second call harmless, and the null is what the getters and setters
// test to see that there is no record.
void VPrintSession::FreeDeviceRecord() {
  if (fDeviceRecord) TbDisposeHandle(fDeviceRecord);
  fDeviceRecord = nullptr;
}

// The stock font goes in first, so that a font selected by a user of the context is no longer held
// by it when it is deleted.
void VPrintSession::DeleteInfoContext() {
  if (!fInfoContext) return;
  SelectObject(fInfoContext, GetStockObject(SYSTEM_FONT));
  DeleteDC(fInfoContext);
  fInfoContext = nullptr;
}

void VPrintSession::SetDeviceName(const VString& name) { name.ToCString(fDeviceName, sizeof fDeviceName, kCharSetAnsi); }

// The entry reads device,driver,port: "Office,winspool,Ne00:" gives "Office" and "winspool".
// Without a comma neither buffer is touched, so callers clear them first, and each must hold 256
// bytes, the size of the entry.
void VPrintSession::GetProfilePrinter(char* deviceName, char* driverName) const {
  char entry[256];
  GetProfileStringA("windows", "device", "", entry, sizeof entry);
  char* comma = std::strchr(entry, ',');
  if (!comma) return;
  *comma = 0;
  char* driver = comma + 1;
  if (char* second = std::strchr(driver, ',')) *second = 0;
  std::strcpy(deviceName, entry);
  std::strcpy(driverName, driver);
}

// On failure fDeviceRecord is left null. The from-device flag is set only once the driver has
// filled the record, so a following Synchronize never reads settings from an empty one.
void VPrintSession::LoadDefaultPrinter() {
  FreeDeviceRecord();
  char device[256] = {0}, driver[256] = {0};
  GetProfilePrinter(device, driver);
  // Without a default printer the earlier names stay, though the earlier record is already gone.
  if (!device[0]) return;
  std::strcpy(fDeviceName, device);
  std::strcpy(fDriverName, driver);
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterA(fDeviceName, &printer, &defaults)) return;
  // Without an output buffer and with mode 0 the call returns the bytes the driver needs, its
  // private data included, or a negative number on failure. The size test below turns down both a
  // failure and a record shorter than the fixed part.
  int32_t size = DocumentPropertiesA(nullptr, printer, fDeviceName, nullptr, nullptr, 0);
  if (size >= kDeviceRecordSize) fDeviceRecord = TbNewHandleClear(size);
  if (fDeviceRecord) {
    HandleStateSaver locked(fDeviceRecord);
    auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
    if (DocumentPropertiesA(nullptr, printer, fDeviceName, mode, nullptr, DM_OUT_BUFFER) == IDOK) {
      fFromDevice = 1;
    } else {
      // The saver has to be finished with the handle before the handle is disposed.
      locked.Restore();
      FreeDeviceRecord();
    }
  }
  ClosePrinter(printer);
}

void VPrintSession::AdoptPrintRecord(const TbPrintRecord& record) {
  if (record.printer.empty()) return;
  TbHandle adopted = TbNewHandleClear(kDeviceRecordSize);
  if (!adopted) return;
  // The old record is given up only after the new handle exists, so a failed allocation leaves the
  // session on its former printer.
  FreeDeviceRecord();
  DeleteInfoContext();
  std::memcpy(*adopted, &record.mode, sizeof record.mode);
  fDeviceRecord = adopted;
  // strncpy writes no terminator when the name fills the space, so the array's last byte has to
  // stay 0.
  std::strncpy(fDeviceName, record.printer.c_str(), sizeof fDeviceName - 1);
  std::strcpy(fDriverName, record.printer == kPdfPrinterName ? kPdfPrinterDriver : kCupsPrinterDriver);
  TakeDeviceSettings();
  if (record.output == kPrintToFile && !record.outputPath.empty()) {
    VStr<255> file;
    file.FromCString(record.outputPath.c_str(), kCharSetUtf8);
    SetOutput(kPrintToFile, file);
  }
}

// Created on first use and then shared. The session owns the context and Synchronize deletes it,
// so callers must neither delete it nor keep it across a synchronisation. After a failed creation
// the next call tries again.
HDC VPrintSession::GetInfoContext() {
  if (!fInfoContext && fDeviceRecord) {
    HandleStateSaver locked(fDeviceRecord);
    fInfoContext = CreateDCA(fDriverName, fDeviceName, nullptr, reinterpret_cast<const DEVMODEA*>(*fDeviceRecord));
    if (fInfoContext) SelectObject(fInfoContext, GetStockObject(SYSTEM_FONT));
  }
  return fInfoContext;
}

void VPrintSession::ApplyDeviceRecord() {
  if (!fDeviceRecord || !BeginPrinterUse(false)) return;
  HandleStateSaver locked(fDeviceRecord);
  auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
  HANDLE printer = nullptr;
  // The name comes from the record, not from fDeviceName. A name may fill the record's field with
  // no terminator, so the copy has one zero byte more.
  char name[sizeof mode->dmDeviceName + 1] = {0};
  std::memcpy(name, mode->dmDeviceName, sizeof mode->dmDeviceName);
  if (OpenPrinterA(name, &printer, nullptr)) {
    // The record is both input and output: the driver checks the requested values and completes or
    // corrects them in place. When the printer cannot be opened, the record stays as it was
    // written.
    DocumentPropertiesA(nullptr, printer, name, mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER);
    ClosePrinter(printer);
  }
  EndPrinterUse();
}

bool VPrintSession::SetOwnerView(const void* view) {
  if (view == fOwnerView) return false;
  fOwnerView = view;
  return true;
}

// The device's settings: its paper and orientation, its scale, its resolution and the edges it
// cannot print, all lengths divided by the scale as the settings keep them.
void VPrintSession::ReadDeviceRecord(const DEVMODEA& mode) {
  // Taken before the context is tried, so the copies follow the record even when the context fails
  // and the other settings stay as they were.
  fCopies = mode.dmCopies;
  const char* device = fDeviceName;
  HDC ic = CreateICA("winspool", device, nullptr, &mode);
  if (!ic) return;
  fSetup.landscape = mode.dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0;
  fSetup.paperCode = mode.dmPaperSize;
  int32_t width = 0, height = 0;
  if (IsStandardPaper(fSetup.paperCode)) {
    PaperSizeFromCode(fSetup.paperCode, &width, &height);
  } else {
    // Tenths of a millimetre become hundredths: 2100 becomes 21000, which is 210 mm.
    width = int32_t(mode.dmPaperWidth) * 10;
    height = int32_t(mode.dmPaperLength) * 10;
  }
  // Both sources above give the portrait size. A4 in landscape turns from 21000 x 29700 into 29700
  // x 21000.
  if (fSetup.landscape) std::swap(width, height);
  // A scale that the record does not declare, or one of 0 or less, counts as 100, which also keeps
  // the division below from meeting 0.
  fSetup.scale = (mode.dmFields & DM_SCALE) && mode.dmScale > 0 ? mode.dmScale : 100;
  // At scale 50 the factor is 2, so paper 21000 wide is kept as 42000: the room a page has before
  // it is shrunk.
  double factor = 100.0 / fSetup.scale;
  int32_t h = GetDeviceCaps(ic, LOGPIXELSX), v = GetDeviceCaps(ic, LOGPIXELSY);
  fSetup.horizontalResolution = int16_t(h);
  fSetup.verticalResolution = int16_t(v);
  // The lengths are divided by the resolution, so a device that reports none leaves the former
  // lengths in place.
  if (h > 0 && v > 0) {
    // Multiplying first keeps the precision: 4800 pixels at 600 per inch give 4800 * 2540 / 600 =
    // 20320, or 203.2 mm.
    int32_t printableWidth = GetDeviceCaps(ic, HORZRES) * kHundredthsPerInch / h;
    int32_t printableHeight = GetDeviceCaps(ic, VERTRES) * kHundredthsPerInch / v;
    int32_t left = GetDeviceCaps(ic, PHYSICALOFFSETX) * kHundredthsPerInch / h;
    int32_t top = GetDeviceCaps(ic, PHYSICALOFFSETY) * kHundredthsPerInch / v;
    // The device's edges are paper lengths: divided by the scale like the paper's, and never below
    // 0 where the rounding of the device's pixels makes the printable area a trifle wider.
    fSetup.width = int32_t(width * factor);
    fSetup.height = int32_t(height * factor);
    fSetup.minLeft = int32_t(left * factor);
    // The right edge is what the paper has left over: 21000 wide with 20320 printable and 338 at
    // the left leaves 342, which is then divided by the scale.
    fSetup.minRight = int32_t(std::max(0, width - printableWidth - left) * factor);
    fSetup.minTop = int32_t(top * factor);
    fSetup.minBottom = int32_t(std::max(0, height - top - printableHeight) * factor);
  }
  DeleteDC(ic);
}

void VPrintSession::WriteDeviceRecord(DEVMODEA* mode) {
  // The flags as they stood on entry decide what is written, so a field the driver did not declare
  // is not forced on it. Copies are not written here; StartJob puts them into the record.
  const uint32_t fields = mode->dmFields;
  if (fields & DM_ORIENTATION) mode->dmOrientation = fSetup.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (fields & DM_SCALE) mode->dmScale = fSetup.scale;
  if (fields & DM_PAPERSIZE) {
    mode->dmPaperSize = fSetup.paperCode;
    if (fSetup.paperCode == 0) {
      // The record's paper is portrait; the settings' is turned in landscape.
      int32_t width = fSetup.landscape ? fSetup.height : fSetup.width;
      int32_t height = fSetup.landscape ? fSetup.width : fSetup.height;
      // A custom paper is meaningless without its measures, so both flags are set even if the
      // record lacked them.
      mode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
      // The scale is multiplied back in: a width kept as 42000 at scale 50 gives 42000 * 50 / 1000
      // = 2100 tenths of a millimetre.
      mode->dmPaperWidth = RecordLength(width, fSetup.scale);
      mode->dmPaperLength = RecordLength(height, fSetup.scale);
    }
  }
}

void VPrintSession::Synchronize() {
  if (fDeviceRecord) {
    HandleStateSaver locked(fDeviceRecord);
    auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
    if (fFromDevice) {
      ReadDeviceRecord(*mode);
    } else if (BeginPrinterUse(true)) {
      WriteDeviceRecord(mode);
      // ApplyDeviceRecord puts a saver of its own on this handle, so this one ends first. The
      // printer use begun above stays open around the call, whose own begin only raises the count.
      locked.Restore();
      ApplyDeviceRecord();
      EndPrinterUse();
    }
  }
  // The information context was created from the record as it was before, so GetInfoContext has to
  // make a new one.
  DeleteInfoContext();
  // The root comes last because it raises the margins to the minimums, which may just have been
  // read from the device.
  VPrintSession_Root::Synchronize();
}

void VPrintSession::ResetToDefaults() {
  FreeDeviceRecord();
  fFromDevice = 0;
  fOwnerView = nullptr;
  // The printer has to be loaded before the root's reset, which calls Synchronize to fill the
  // settings from the record and then derives the default margins from the device's minimum
  // margins.
  LoadDefaultPrinter();
  VPrintSession_Root::ResetToDefaults();
}

void VPrintSession::TakeDeviceSettings() {
  // The flag must be set first: at 0, Synchronize would write the old settings over the record
  // instead of reading it.
  fFromDevice = 1;
  Synchronize();
}

int32_t VPrintSession::Clear() {
  // The record itself is kept. With the flag at 0 the next Synchronize writes the cleared settings
  // into it.
  fFromDevice = 0;
  return VPrintSession_Root::Clear();
}

bool VPrintSession::BeginPrinterUse(bool forJob) { return VPrintSession_Root::BeginPrinterUse(forJob); }

void VPrintSession::EndPrinterUse() { VPrintSession_Root::EndPrinterUse(); }

void VPrintSession::SetLandscape(bool landscape) {
  if ((fSetup.landscape != 0) == landscape) return;
  fSetup.landscape = landscape ? 1 : 0;
  // Without a record the known size is simply turned. With one, the size is worked out again from
  // the record's portrait paper.
  if (!fDeviceRecord) {
    std::swap(fSetup.width, fSetup.height);
    return;
  }
  HandleStateSaver locked(fDeviceRecord);
  auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
  // The orientation goes into the record as well as the settings, so a later Synchronize keeps it
  // whichever way it copies.
  mode->dmFields |= DM_ORIENTATION;
  mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  int32_t width = 0, height = 0;
  if (IsStandardPaper(mode->dmPaperSize)) {
    PaperSizeFromCode(mode->dmPaperSize, &width, &height);
  } else {
    width = int32_t(mode->dmPaperWidth) * 10;
    height = int32_t(mode->dmPaperLength) * 10;
  }
  if (landscape) std::swap(width, height);
  if (fSetup.scale != 100) {
    width = int32_t(width * (100.0 / fSetup.scale));
    height = int32_t(height * (100.0 / fSetup.scale));
  }
  fSetup.width = width;
  fSetup.height = height;
}

void VPrintSession::SetScale(int16_t scale) {
  if (scale > 0 && fDeviceRecord) {
    HandleStateSaver locked(fDeviceRecord);
    auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
    // If the record kept its old scale, a Synchronize with the from-device flag set would undo the
    // change. The root then converts the kept lengths, and it too ignores a scale of 0 or less.
    mode->dmScale = scale;
    mode->dmFields |= DM_SCALE;
  }
  VPrintSession_Root::SetScale(scale);
}

int16_t VPrintSession::GetPaperSource() const {
  if (!fDeviceRecord) return kAutomaticSource;
  const auto* mode = reinterpret_cast<const DEVMODEA*>(*fDeviceRecord);
  return (mode->dmFields & DM_DEFAULTSOURCE) ? mode->dmDefaultSource : kAutomaticSource;
}

void VPrintSession::SetPaperSource(int16_t bin) {
  // Bins outside 1 to 15 are ignored. A driver's own bins, which Windows numbers from 256, can
  // thus be reported by GetPaperSource but not chosen here.
  if (!fDeviceRecord || bin < 1 || bin > 15) return;
  auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
  mode->dmDefaultSource = bin;
  mode->dmFields |= DM_DEFAULTSOURCE;
}

int16_t VPrintSession::GetColorMode() const {
  if (!fDeviceRecord) return -1;
  const auto* mode = reinterpret_cast<const DEVMODEA*>(*fDeviceRecord);
  if (!(mode->dmFields & DM_COLOR)) return -1;
  // A declared value that is neither of the two known modes is reported as -1, the same as no
  // record or no colour field.
  return mode->dmColor == DMCOLOR_MONOCHROME || mode->dmColor == DMCOLOR_COLOR ? mode->dmColor : int16_t(-1);
}

void VPrintSession::SetColorMode(int16_t color) {
  if (!fDeviceRecord) return;
  auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
  mode->dmFields |= DM_COLOR;
  if (color == DMCOLOR_MONOCHROME || color == DMCOLOR_COLOR) mode->dmColor = color;
}

void VPrintSession::SetDuplex(int16_t duplex) {
  if (!fDeviceRecord) return;
  auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
  mode->dmFields |= DM_DUPLEX;
  mode->dmDuplex = duplex;
}

int16_t VPrintSession::GetDuplex() const {
  if (!fDeviceRecord) return -1;
  const auto* mode = reinterpret_cast<const DEVMODEA*>(*fDeviceRecord);
  return (mode->dmFields & DM_DUPLEX) ? mode->dmDuplex : int16_t(-1);
}

void VPrintSession::SetOutput(int32_t kind, const VString& fileName) {
  // An unknown kind changes neither the kind nor the file name. The name is stored for both valid
  // kinds, but StartJob uses it only when printing to a file.
  if (kind != kPrintToPrinter && kind != kPrintToFile) return;
  fOutputKind = kind;
  fOutputFileName.AssignString(fileName);
}

void VPrintSession::GetOutput(int32_t* kind, VString& fileName) const {
  *kind = fOutputKind;
  fileName.AssignString(fOutputFileName);
}

int32_t VPrintSession::WriteSettings(VStream& stream) const {
  VPrintSession_Root::WriteSettings(stream);
  if (fDeviceRecord) {
    // Tag, one length and the fixed part of the record. Private driver data beyond that part is
    // not stored.
    stream.PutLong(int32_t(kPrintBlockWindows)).PutLong(kDeviceRecordSize);
    HandleStateSaver locked(fDeviceRecord);
    if (*fDeviceRecord)
      stream.PutData(*fDeviceRecord, kDeviceRecordSize);
    else
      stream.MovePos(kDeviceRecordSize);
  }
  return stream.GetError();
}

int32_t VPrintSession::ReadBlock(VStream& stream, TbTypeCode tag, int32_t version, int32_t flags) {
  // The Windows block is merged into the live device record here; blocks with other tags go to the
  // root.
  if (tag != kPrintBlockWindows) return VPrintSession_Root::ReadBlock(stream, tag, version, flags);
  return ReadDeviceBlock(stream, version);
}

int32_t VPrintSession::ReadDeviceBlock(VStream& stream, int32_t version) {
  uint32_t length = StoredLength(stream);
  // Version 1 has two lengths before the record, of which the second counts, and after the record
  // one more block with its own length, skipped at the end.
  if (version == 1) length = StoredLength(stream);
  if (stream.GetError() != 0) return stream.GetError();
  if (length > uint32_t(Remaining(stream))) {  // a record longer than the data: none
    stream.SetPos(stream.GetSize());
    return kStreamEndOfData;
  }
  // A record this short cannot hold the fields listed in kStoredFields, so it is skipped and the
  // session goes back to the default printer.
  if (length < uint32_t(kDeviceRecordSize)) {
    stream.MovePos(int32_t(length));
    ResetToDefaults();
    return stream.GetError();
  }
  TbHandle buffer = TbNewHandle(int32_t(length));
  if (!buffer) {
    stream.MovePos(int32_t(length));
    return stream.GetError();
  }
  int32_t count = int32_t(length);
  stream.GetData(*buffer, &count);
  if (stream.GetError() == 0 && fDeviceRecord && BeginPrinterUse(false)) {
    {
      // The inner scope ends both savers before ApplyDeviceRecord works on the same handle.
      HandleStateSaver lockedRecord(fDeviceRecord);
      HandleStateSaver lockedStored(buffer);
      auto* current = reinterpret_cast<uint8_t*>(*fDeviceRecord);
      const auto* stored = reinterpret_cast<const uint8_t*>(*buffer);
      uint32_t currentFields, storedFields;
      std::memcpy(&currentFields, current + offsetof(DEVMODEA, dmFields), 4);
      std::memcpy(&storedFields, stored + offsetof(DEVMODEA, dmFields), 4);
      // Merging keeps the present printer's name, driver version and private data. A colour
      // setting stored for one printer, for example, is left out when the present one does not
      // declare DM_COLOR.
      for (const StoredField& f : kStoredFields)
        if ((currentFields & f.flag) && (storedFields & f.flag)) std::memcpy(current + f.offset, stored + f.offset, f.size);
    }
    ApplyDeviceRecord();
    EndPrinterUse();
  }
  TbDisposeHandle(buffer);
  // The driver may have corrected the merged values, so the settings are read back from the record
  // rather than from the stored bytes.
  if (stream.GetError() == 0) TakeDeviceSettings();
  if (version == 1 && stream.GetError() == 0) {
    uint32_t trailing = StoredLength(stream);
    if (trailing > uint32_t(Remaining(stream))) {
      stream.SetPos(stream.GetSize());
      return kStreamEndOfData;
    }
    stream.MovePos(int32_t(trailing));
  }
  return stream.GetError();
}
