// The print settings: the page set-up with its scale, the page range and copies, the output, and
// the printer's use count, which the engine serialises between the language's processes.
#include "toolbox/graphics/VPrintSession_Root.h"

#include <algorithm>

#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

namespace {

// The smallest multiple of 5 mm above a minimum margin.
constexpr int32_t kDefaultMarginStep = 500;
constexpr double kCentimetresPerInch = 2.54;

// The cast cuts off the fraction, so converting there and back can lose a hundredth: 1000 at scale
// 30 is kept as 3333 and comes back as 999.
int32_t Times(int32_t value, double factor) { return int32_t(value * factor); }

}  // namespace

VPrintSession_Root::VPrintSession_Root() = default;

// The session owns the blocks kept for other platforms, so they are disposed with it.
VPrintSession_Root::~VPrintSession_Root() { FreeForeignBlocks(); }

int32_t VPrintSession_Root::ReadFromStream(VStream& stream, int32_t flags) { return ReadSettings(stream, flags); }

bool VPrintSession_Root::BeginUseForJob() { return BeginPrinterUse(true); }

void VPrintSession_Root::EndUseForJob() { EndPrinterUse(); }

bool VPrintSession_Root::PageSetupDialog() { return false; }

bool VPrintSession_Root::PrintDialog(const void*) { return false; }

void VPrintSession_Root::GetName(VString& name) const { name.AssignString(fName); }

void VPrintSession_Root::SetFirstPage(int32_t page) {
  fFirstPage = page;
  fFromDevice = 0;
}

void VPrintSession_Root::SetLastPage(int32_t page) {
  fLastPage = page;
  fFromDevice = 0;
}

void VPrintSession_Root::SetCopies(int32_t copies) {
  fCopies = copies;
  // Were the flag left at 1, the next Synchronize would read the record and replace these copies
  // with the record's.
  fFromDevice = 0;
}

void VPrintSession_Root::SetPageCount(int32_t count) {
  fPageCount = count;
  fFromDevice = 0;
}

void VPrintSession_Root::SetName(const VString& name) { fName.AssignString(name); }

VPainter* VPrintSession_Root::StartJob(const VString*) { return nullptr; }

void VPrintSession_Root::EndJob() {}

bool VPrintSession_Root::NextPage() { return false; }

void VPrintSession_Root::SetLandscape(bool) {}

void VPrintSession_Root::SetScale(int16_t scale) {
  // An unchanged scale returns early, and a scale of 0 or less would break the division below.
  if (scale == fSetup.scale || scale <= 0) return;
  // Kept lengths are paper lengths divided by the scale, so going from 100 to 50 doubles them:
  // 21000 becomes 42000 while the paper itself stays the same.
  double factor = double(fSetup.scale) / scale;
  fSetup.scale = scale;
  for (int32_t* length : {&fSetup.width, &fSetup.height, &fSetup.minLeft, &fSetup.minRight, &fSetup.minTop,
                          &fSetup.minBottom, &fSetup.left, &fSetup.right, &fSetup.top, &fSetup.bottom})
    *length = Times(*length, factor);
}

int16_t VPrintSession_Root::GetPaperSource() const { return 0; }

void VPrintSession_Root::SetPaperSource(int16_t) {}

int16_t VPrintSession_Root::GetColorMode() const { return -1; }

void VPrintSession_Root::SetColorMode(int16_t) {}

void VPrintSession_Root::SetDuplex(int16_t) {}

int16_t VPrintSession_Root::GetDuplex() const { return -1; }

void VPrintSession_Root::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  fSetup.left = left;
  fSetup.top = top;
  fSetup.right = right;
  fSetup.bottom = bottom;
}

void VPrintSession_Root::GetMargins(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  *left = fSetup.left;
  *top = fSetup.top;
  *right = fSetup.right;
  *bottom = fSetup.bottom;
}

void VPrintSession_Root::SetMarginsScaled(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The caller gives lengths as they measure on paper. At scale 50 a margin of 1000 is kept as
  // 2000, and GetMarginsScaled turns it back into 1000.
  double factor = 100.0 / fSetup.scale;
  SetMargins(Times(left, factor), Times(top, factor), Times(right, factor), Times(bottom, factor));
}

void VPrintSession_Root::GetMarginsScaled(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  GetMargins(left, top, right, bottom);
  double factor = fSetup.scale / 100.0;
  for (int32_t* v : {left, top, right, bottom}) *v = Times(*v, factor);
}

void VPrintSession_Root::GetPaperSize(int32_t* width, int32_t* height) const {
  *width = fSetup.width;
  *height = fSetup.height;
}

// Only the edges the device cannot print are taken off; the margins set by SetMargins play no
// part.
void VPrintSession_Root::GetPrintableSize(int32_t* width, int32_t* height) const {
  *width = fSetup.width - fSetup.minLeft - fSetup.minRight;
  *height = fSetup.height - fSetup.minTop - fSetup.minBottom;
}

void VPrintSession_Root::GetMinMargins(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  *left = fSetup.minLeft;
  *top = fSetup.minTop;
  *right = fSetup.minRight;
  *bottom = fSetup.minBottom;
}

void VPrintSession_Root::GetPaperSizeScaled(int32_t* width, int32_t* height) const {
  // The kept size is turned back into the size on paper: 42000 at scale 50 gives 42000 * 50 / 100
  // = 21000.
  GetPaperSize(width, height);
  *width = *width * fSetup.scale / 100;
  *height = *height * fSetup.scale / 100;
}

void VPrintSession_Root::GetPrintableSizeScaled(int32_t* width, int32_t* height) const {
  GetPrintableSize(width, height);
  *width = *width * fSetup.scale / 100;
  *height = *height * fSetup.scale / 100;
}

void VPrintSession_Root::GetMinMarginsScaled(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  GetMinMargins(left, top, right, bottom);
  for (int32_t* v : {left, top, right, bottom}) *v = *v * fSetup.scale / 100;
}

// The record's minimum margins never go below those the session had: they are the device's.
void VPrintSession_Root::SetPageSetup(const PrintPageSetup& setup) {
  // The old minimums are needed after the assignment has overwritten them, hence the copy.
  PrintPageSetup before = fSetup;
  fSetup = setup;
  fSetup.minLeft = std::max(setup.minLeft, before.minLeft);
  fSetup.minRight = std::max(setup.minRight, before.minRight);
  fSetup.minTop = std::max(setup.minTop, before.minTop);
  fSetup.minBottom = std::max(setup.minBottom, before.minBottom);
  Synchronize();
}

// Margins are only raised to the device's minimums, never lowered, so larger ones pass through
// unchanged.
void VPrintSession_Root::ClampMargins() {
  fSetup.left = std::max(fSetup.left, fSetup.minLeft);
  fSetup.right = std::max(fSetup.right, fSetup.minRight);
  fSetup.top = std::max(fSetup.top, fSetup.minTop);
  fSetup.bottom = std::max(fSetup.bottom, fSetup.minBottom);
}

void VPrintSession_Root::SetPaperSizeFromPixels(int32_t width, int32_t height) {
  // Code 0 marks a custom size, for which WriteDeviceRecord puts the measures themselves into the
  // record.
  fSetup.paperCode = 0;
  // Pixels become hundredths of a millimetre by way of centimetres: 96 pixels at 96 per inch are
  // 2.54 cm, or about 2540.
  fSetup.width = int32_t(width * kCentimetresPerInch / GetScreenPixelsPerInchX() * 1000);
  fSetup.height = int32_t(height * kCentimetresPerInch / GetScreenPixelsPerInchY() * 1000);
  // With the flag at 1, Synchronize would replace the new size with the record's paper.
  fFromDevice = 0;
  Synchronize();
}

void VPrintSession_Root::SetOutput(int32_t, const VString&) {}

void VPrintSession_Root::GetOutput(int32_t*, VString&) const {}

// The minimum margins are left out: a stored record does not hold them (they are the device's),
// so with them every record read for a printer with edges would count as changed.
bool VPrintSession_Root::SetupDiffersFromSnapshot() const {
  const PrintPageSetup& a = fSetup;
  const PrintPageSetup& b = fSnapshot;
  return a.paperCode != b.paperCode || a.landscape != b.landscape || a.width != b.width || a.height != b.height ||
         a.scale != b.scale;
}

void VPrintSession_Root::Synchronize() {
  ClampMargins();
  // Blocks of other platforms no longer describe a page set-up that changed since they were read.
  if (fSnapshotTaken && SetupDiffersFromSnapshot()) {
    // The snapshot goes together with the blocks it vouched for, so later calls compare nothing
    // until TakeSnapshot runs again.
    FreeForeignBlocks();
    fSnapshotTaken = 0;
  }
}

void VPrintSession_Root::ResetToDefaults() {
  fSetup = PrintPageSetup{};
  // The code stays at -1 unless Synchronize below reads a paper from a device record.
  fSetup.paperCode = -1;
  fPagesPlanned = fPagesDone = 0;
  fFirstPage = 1;
  fLastPage = -1;
  fPageCount = -1;
  fCopies = 1;
  // This has to come between the defaults and the margins: in a session with a printer it reads
  // the device's minimum margins, on which the next lines build. It may also replace the copies
  // with the record's.
  Synchronize();
  // The result is always above the minimum: 338 gives 838 / 500 * 500 = 500, and exactly 500 gives
  // 1000.
  fSetup.left = (fSetup.minLeft + kDefaultMarginStep) / kDefaultMarginStep * kDefaultMarginStep;
  fSetup.right = (fSetup.minRight + kDefaultMarginStep) / kDefaultMarginStep * kDefaultMarginStep;
  fSetup.top = (fSetup.minTop + kDefaultMarginStep) / kDefaultMarginStep * kDefaultMarginStep;
  fSetup.bottom = (fSetup.minBottom + kDefaultMarginStep) / kDefaultMarginStep * kDefaultMarginStep;
}

int32_t VPrintSession_Root::Clear() {
  FreeForeignBlocks();
  // The margins are saved and put back, so they survive while the rest of the page set-up returns
  // to its initial values.
  int32_t left = fSetup.left, right = fSetup.right, top = fSetup.top, bottom = fSetup.bottom;
  fSetup = PrintPageSetup{};
  SetMargins(left, top, right, bottom);
  fFirstPage = 1;
  fLastPage = -1;
  fPageCount = -1;
  fCopies = 1;
  fSnapshotTaken = 0;
  return -1;
}

bool VPrintSession_Root::BeginPrinterUse(bool forJob) {
  // Nested uses are only counted. The engine is asked for the outermost one alone, so forJob has
  // no effect on an inner use.
  if (fPrinterUseCount != 0) {
    ++fPrinterUseCount;
    return true;
  }
  bool alreadyOwner = false;
  // When the engine refuses, the count stays 0 and the result is false, so the caller has no use
  // to end.
  if (VEngine::BeginPrinterUse(forJob, &alreadyOwner)) fPrinterUseCount = 1;
  fAlreadyOwner = alreadyOwner ? 1 : 0;
  return fPrinterUseCount != 0;
}

// Kept at 0 or above: an end without its begin must not leave the printer taken for good. A use
// begun by the process that held the printer already gives back nothing: the job is still its own.
void VPrintSession_Root::EndPrinterUse() {
  // Tested before the count drops, so the engine is told only by the outermost end: going from 2
  // to 1 stays within the session.
  if (fPrinterUseCount == 1 && !fAlreadyOwner) VEngine::EndPrinterUse();
  if (fPrinterUseCount > 0) --fPrinterUseCount;
}

void VPrintSession_Root::TakeSnapshot() {
  // Synchronize compares later settings with this copy to tell whether the blocks of other
  // platforms still describe the page.
  fSnapshot = fSetup;
  fSnapshotTaken = 1;
}

// Returns the slot itself, so a caller can fill or replace the handle. A handle placed there is
// disposed by FreeForeignBlocks, and an unknown tag has no slot and gives null.
TbHandle* VPrintSession_Root::ForeignBlock(TbTypeCode tag) {
  if (tag == kPrintBlockMac) return &fMacBlock;
  if (tag == kPrintBlockWindows) return &fWindowsBlock;
  if (tag == kPrintBlockOther) return &fOtherBlock;
  return nullptr;
}

bool VPrintSession_Root::HasForeignBlock(TbTypeCode tag) const {
  if (tag == kPrintBlockMac) return fMacBlock != nullptr;
  if (tag == kPrintBlockWindows) return fWindowsBlock != nullptr;
  if (tag == kPrintBlockOther) return fOtherBlock != nullptr;
  return false;
}

void VPrintSession_Root::FreeForeignBlocks() {
  // Each slot is nulled after disposal, because Synchronize, Clear and the destructor may all come
  // here for the same session.
  for (TbHandle* block : {&fMacBlock, &fOtherBlock, &fWindowsBlock}) {
    if (*block) TbDisposeHandle(*block);
    *block = nullptr;
  }
}
