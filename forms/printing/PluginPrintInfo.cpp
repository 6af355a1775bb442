/*
 * Describes the current print settings as a fixed-size binary record, and wraps that record in a
 * block whose header repeats the main values in wider types. The settings come from the open print
 * session, or from a temporary one when there is none. In the other direction, the record inside a
 * block is taken back as the settings of the running job or, with no job holding the printer, of
 * the jobs that follow. A block can also have its byte order reversed in place. Records are built
 * and taken back in the host's order, so a block in the other order must be reversed first.
 */
#include "forms/printing/PluginPrintInfo.h"

#include <algorithm>
#include <cstring>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintJobs.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VPrintSession.h"

namespace {

// Page setup lengths are in hundredths of a millimetre, 2540 to the inch.
constexpr int32_t kHundredthsPerInch = 2540;
constexpr int16_t kRecordVersion = 1;

// Where the print record keeps what is given here.
enum : int32_t {
  kVerticalResAt = 4,
  kHorizontalResAt = 6,
  kPageRectAt = 8,
  kPaperRectAt = 16,
  kFirstPageAt = 62,
  kLastPageAt = 64,
  kCopiesAt = 66,
};

// The block's header fields.
enum : int32_t {
  kOffsetAt = 0,
  kVersionAt = 4,
  kInfoCopiesAt = 16,
  kInfoFirstPageAt = 20,
  kInfoLastPageAt = 24,
  kInfoHorizontalAt = 40,
  kInfoVerticalAt = 48,
  kInfoPageRectAt = 56,
};

// The sizes of the fields converted, by offset: the header's after the version, then the print
// record's (its bytes and the spare bytes between stay as they are).
struct Field {
  int32_t at, size;
};
// The list must match the layout exactly, since each field is reversed on its own: the rectangle
// at 56 is four words, and reversing it as one 8-byte value would also swap its sides. Offset and
// version are missing because they are reversed before the version is judged.
constexpr Field kHeaderFields[] = {{6, 4},  {10, 4}, {14, 2}, {16, 4}, {20, 4}, {24, 4}, {28, 2},
                                   {30, 8}, {38, 2}, {40, 8}, {48, 8}, {56, 2}, {58, 2}, {60, 2}, {62, 2}};
constexpr Field kRecordRuns[] = {
    {0, 2},  {2, 2},  {4, 2},  {6, 2},  {8, 2},  {10, 2}, {12, 2}, {14, 2}, {16, 2}, {18, 2}, {20, 2},
    {22, 2}, {24, 2}, {26, 2}, {28, 2}, {32, 2}, {34, 2}, {36, 2}, {38, 2}, {40, 2}, {42, 2}, {44, 2},
    {46, 2}, {48, 2}, {50, 2}, {52, 2}, {54, 2}, {62, 2}, {64, 2}, {66, 2}, {70, 4}, {74, 4}, {78, 2},
};
constexpr int32_t kExtendedWordsAt = 82, kExtendedWords = 19;

// Values too large for a word stop at its limits instead of wrapping: 40000 is stored as 32767,
// not as a negative number.
void PutWord(uint8_t* at, int32_t value) {
  const int16_t word = int16_t(std::clamp<int32_t>(value, -32768, 32767));
  std::memcpy(at, &word, 2);
}
int16_t Word(const uint8_t* at) {
  int16_t word = 0;
  std::memcpy(&word, at, 2);
  return word;
}
void PutLong(uint8_t* at, int32_t value) { std::memcpy(at, &value, 4); }
void PutReal(uint8_t* at, double value) { std::memcpy(at, &value, 8); }
void Reverse(uint8_t* at, int32_t size) { std::reverse(at, at + size); }

// The product is taken in 64 bits: 21000 hundredths at 300 dots per inch give 2480 dots.
int32_t Dots(int32_t hundredths, int16_t resolution) { return int32_t(int64_t(hundredths) * resolution / kHundredthsPerInch); }

}  // namespace

void StorePrintRecord(uint8_t (&record)[kPrintRecordSize]) {
  std::memset(record, 0, sizeof record);
  VPrintSession probe;
  const VPrintSession& session = CurrentFormsPrintingState().session ? *CurrentFormsPrintingState().session : probe;
  PrintPageSetup setup;
  session.GetPageSetup(&setup);
  // A session that reports no resolution counts as 300 dots per inch, so the record never holds a
  // 0 that a reader would divide by.
  const int16_t hres = setup.horizontalResolution > 0 ? setup.horizontalResolution : 300;
  const int16_t vres = setup.verticalResolution > 0 ? setup.verticalResolution : 300;
  const int32_t width = Dots(setup.width - setup.minLeft - setup.minRight, hres);
  const int32_t height = Dots(setup.height - setup.minTop - setup.minBottom, vres);
  PutWord(record + kVerticalResAt, vres);
  PutWord(record + kHorizontalResAt, hres);
  // The page from the printable area's corner, the paper around it.
  PutWord(record + kPageRectAt, 0);
  PutWord(record + kPageRectAt + 2, 0);
  PutWord(record + kPageRectAt + 4, height);
  PutWord(record + kPageRectAt + 6, width);
  // Positions count from the printable area's corner, so the paper starts at negative ones: a
  // minimum top margin of 508 hundredths at 300 dots per inch puts its top at -60.
  PutWord(record + kPaperRectAt, -Dots(setup.minTop, vres));
  PutWord(record + kPaperRectAt + 2, -Dots(setup.minLeft, hres));
  PutWord(record + kPaperRectAt + 4, height + Dots(setup.minBottom, vres));
  PutWord(record + kPaperRectAt + 6, width + Dots(setup.minRight, hres));
  PutWord(record + kFirstPageAt, session.GetFirstPage());
  // A negative last page is stored as 9999, and fewer than one copy as 1.
  PutWord(record + kLastPageAt, session.GetLastPage() < 0 ? 9999 : session.GetLastPage());
  PutWord(record + kCopiesAt, std::max<int32_t>(session.GetCopies(), 1));
}

TbHandle NewPluginPrintInfo() {
  TbHandle block = TbNewHandleClear(kPluginPrintInfoSize);
  // A failed allocation is handed back as it is, so the caller has to test the handle.
  if (!block || !*block) return block;
  uint8_t record[kPrintRecordSize];
  StorePrintRecord(record);
  uint8_t* b = reinterpret_cast<uint8_t*>(*block);
  PutLong(b + kOffsetAt, kPluginPrintRecordAt);
  PutWord(b + kVersionAt, kRecordVersion);
  // The header is filled from the finished record, not from the session again, so the two can't
  // disagree.
  PutLong(b + kInfoCopiesAt, Word(record + kCopiesAt));
  PutLong(b + kInfoFirstPageAt, Word(record + kFirstPageAt));
  PutLong(b + kInfoLastPageAt, Word(record + kLastPageAt));
  PutReal(b + kInfoHorizontalAt, Word(record + kHorizontalResAt));
  PutReal(b + kInfoVerticalAt, Word(record + kVerticalResAt));
  std::memcpy(b + kInfoPageRectAt, record + kPageRectAt, 8);
  std::memcpy(b + kPluginPrintRecordAt, record, kPrintRecordSize);
  return block;
}

bool CopyPrintRecordToBlock(const uint8_t* block, int32_t size, bool allPages) {
  if (!block || size < 4) return false;
  int32_t offset = 0;
  std::memcpy(&offset, block + kOffsetAt, 4);
  // The sum is made in 64 bits, so that an offset near the 32-bit limit can't wrap round and pass
  // the test.
  if (offset < 0 || int64_t(offset) + kPrintRecordSize > size) return false;
  uint8_t record[kPrintRecordSize];
  std::memcpy(record, block + offset, kPrintRecordSize);
  // The range is reset in the local copy; the caller's block is only read.
  if (allPages) ResetPrintJobRange(record, sizeof record);
  FormsPrintingState& s = CurrentFormsPrintingState();
  if (s.session && HoldsPrinter()) {
    if (!SetCurrentPrintSettings(record, sizeof record)) return false;
    if (allPages) ResetPrintJobRange();
    return true;
  }
  // No job open: the jobs that follow take it.
  s.pageSetup.assign(record, record + kPrintRecordSize);
  return true;
}

void SwapPluginPrintInfo(uint8_t* block, int32_t size) {
  if (!block || size < kVersionAt + 2) return;
  // Read before anything is reversed, because the block may be in either order: version 1 in the
  // other order reads as 256 and becomes 1 only after the reversal. Calling this twice gives the
  // first bytes back.
  const bool version1 = Word(block + kVersionAt) == kRecordVersion;
  Reverse(block + kOffsetAt, 4);
  Reverse(block + kVersionAt, 2);
  if (!version1 && Word(block + kVersionAt) != kRecordVersion) return;
  for (const Field& f : kHeaderFields)
    if (f.at + f.size <= size) Reverse(block + f.at, f.size);
  // The record is reversed only when the block holds all of it, and at its fixed place, whatever
  // offset the header gives.
  if (kPluginPrintRecordAt + kPrintRecordSize > size) return;
  uint8_t* record = block + kPluginPrintRecordAt;
  for (const Field& f : kRecordRuns) Reverse(record + f.at, f.size);
  for (int32_t w = 0; w < kExtendedWords; ++w) Reverse(record + kExtendedWordsAt + 2 * w, 2);
}
