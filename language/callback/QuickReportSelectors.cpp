// QuickReportSelectors: the quick-report selectors of a client (the server answers -1). A report
// travels as a 12-byte record made with TbNewPtr: a 32-bit 0, the tag 'NQR ' and the report
// object's address; a value at 266 that is not such a record makes them do nothing. The quick
// report subsystem is not part of this program yet, so no report object can be made: 520 and 526
// answer no record, the editor is a cancel, and a valid record runs into an empty output.
#include <cstring>

#include "language/callback/SelectorGuard.h"
#include "language/core/LanguageTask.h"
#include "language/callback/SelectorTable.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kSelEditQuickReport = 519;
constexpr int16_t kSelLoadQuickReport = 520;
constexpr int16_t kSelDisposeQuickReport = 521;
constexpr int16_t kSelRunQuickReport = 522;
constexpr int16_t kSelNewQuickReport = 526;
constexpr int16_t kSelAddQuickReportColumn = 527;
constexpr int16_t kSelQuickReportAreaCall = 530;

constexpr uint32_t kQuickReportTag = 0x4E515220;  // 'NQR '
constexpr int32_t kQuickReportRecordBytes = 12;
constexpr int16_t kEditorCancelled = -1;

struct QuickReportRecord {
  uint32_t zero;
  uint32_t tag;
  uint32_t report;  // the report object's id in the report subsystem's table
};
static_assert(sizeof(QuickReportRecord) == kQuickReportRecordBytes);

// The record at 266 when it is one: a pointer of ours, large enough, with 0 and the tag.
TbPtr ValidRecord(const EngineBlock& block) {
  auto* p = reinterpret_cast<TbPtr>(block.handle);
  if (!p || TbGetPtrSize(p) < kQuickReportRecordBytes) return nullptr;
  QuickReportRecord record;
  std::memcpy(&record, p, sizeof record);
  return record.zero == 0 && record.tag == kQuickReportTag ? p : nullptr;
}

// Table 0 of the block, or the current process's current table for 0; 0 when it is not one.
int16_t ReportTable(const EngineBlock& block) {
  int16_t table = block.table;
  if (table == 0 && CurrentProcessNumber() != 0) table = CurrentLanguageTask()->defaultTable;
  return table >= 1 && table <= StructureTables() ? table : int16_t(0);
}

// Without the report editor the dialog cannot be shown: as a cancel.
void SelEditQuickReport(int16_t, EngineBlock& block) { block.error = kEditorCancelled; }

// No report object can be made, so there is no record to hand back.
void SelNewQuickReport(int16_t, EngineBlock& block) { block.handle = 0; }
void SelLoadQuickReport(int16_t selector, EngineBlock& block) { SelNewQuickReport(selector, block); }

void SelDisposeQuickReport(int16_t, EngineBlock& block) {
  if (TbPtr record = ValidRecord(block)) TbDisposePtr(record);
}

void SelRunQuickReport(int16_t, EngineBlock& block) {
  block.first = 0;
  if (!ValidRecord(block)) return;
  if (ReportTable(block) == 0) {
    block.error = kEngineBadTable;
    return;
  }
  // The report computes into a text document whose kind is neither 4 nor 6 without the
  // subsystem: 272 stays 0 and the error is the memory error.
  block.error = TbMemError();
}

// A valid record's report has no columns to extend until the subsystem is built, and an invalid
// one makes the selector do nothing: nothing to do either way.
void SelAddQuickReportColumn(int16_t, EngineBlock&) {}

// An area's rows and columns: without a report object no area has any, so every column and row
// number is out of range (-1), as is a block that is no area or an operation of no known name.
void SelQuickReportAreaCall(int16_t, EngineBlock& block) { block.error = kEditorCancelled; }

const SelectorRow kRows[] = {
    {kSelEditQuickReport, SelEditQuickReport, SelectorSide::kClient},
    {kSelLoadQuickReport, SelLoadQuickReport, SelectorSide::kClient},
    {kSelDisposeQuickReport, SelDisposeQuickReport, SelectorSide::kClient},
    {kSelRunQuickReport, SelRunQuickReport, SelectorSide::kClient},
    {kSelNewQuickReport, SelNewQuickReport, SelectorSide::kClient},
    {kSelAddQuickReportColumn, SelAddQuickReportColumn, SelectorSide::kClient},
    {kSelQuickReportAreaCall, SelQuickReportAreaCall, SelectorSide::kClient},
};

}  // namespace

std::span<const SelectorRow> QuickReportSelectorRows() { return kRows; }
