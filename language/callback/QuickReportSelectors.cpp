// QuickReportSelectors: the quick-report selectors of a client (the server answers -1). A report
// travels as a 12-byte record made with TbNewPtr: a 32-bit 0, the tag 'NQR ' and the report
// object's id in the quick report's table; a value at 266 that is not such a record makes them do
// nothing. The report objects are the quick report's (QuickReportSelectorServices); the editor is a
// cancel until it can be shown.
#include <cstring>

#include "language/callback/QuickReportSelectorServices.h"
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

uint32_t ReportOf(TbPtr record) {
  QuickReportRecord r;
  std::memcpy(&r, record, sizeof r);
  return r.report;
}

// A new report and its record at 266; none (0) when no report could be made.
TbPtr NewRecordFor(int16_t table) {
  const uint32_t id = Installed<QuickReportSelectorServices>().newReport(table);
  if (id == 0) return nullptr;
  TbPtr p = TbNewPtr(kQuickReportRecordBytes);
  if (!p) {
    Installed<QuickReportSelectorServices>().disposeReport(id);
    return nullptr;
  }
  const QuickReportRecord record{0, kQuickReportTag, id};
  std::memcpy(p, &record, sizeof record);
  return p;
}

void SelNewQuickReport(int16_t, EngineBlock& block) {
  block.handle = reinterpret_cast<intptr_t>(NewRecordFor(ReportTable(block)));
}

// 266 brings the document's address and 272 its length; 266 then receives the new record.
void SelLoadQuickReport(int16_t, EngineBlock& block) {
  const auto* bytes = reinterpret_cast<const void*>(block.handle);
  const intptr_t size = block.first;
  TbPtr record = NewRecordFor(ReportTable(block));
  block.handle = reinterpret_cast<intptr_t>(record);
  if (record && bytes && size > 0 && size <= INT32_MAX)
    Installed<QuickReportSelectorServices>().loadReport(ReportOf(record), bytes, int32_t(size));
}

void SelDisposeQuickReport(int16_t, EngineBlock& block) {
  if (TbPtr record = ValidRecord(block)) {
    Installed<QuickReportSelectorServices>().disposeReport(ReportOf(record));
    TbDisposePtr(record);
  }
}

void SelRunQuickReport(int16_t, EngineBlock& block) {
  block.first = 0;
  TbPtr record = ValidRecord(block);
  if (!record) return;
  const int16_t table = ReportTable(block);
  if (table == 0) {
    block.error = kEngineBadTable;
    return;
  }
  TbHandle text = nullptr;
  Installed<QuickReportSelectorServices>().runReport(ReportOf(record), table, &text);
  block.first = reinterpret_cast<intptr_t>(text);
  if (!text) block.error = TbMemError();
}

void SelAddQuickReportColumn(int16_t, EngineBlock& block) {
  if (TbPtr record = ValidRecord(block))
    Installed<QuickReportSelectorServices>().addColumn(ReportOf(record), block.table, block.field, block.flag != 0);
}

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

uint32_t NoReport(int16_t) { return 0; }
bool NothingLoaded(uint32_t, const void*, int32_t) { return false; }
void NothingToDispose(uint32_t) {}
bool NothingRuns(uint32_t, int16_t, TbHandle* text) {
  *text = nullptr;
  return false;
}
void NoColumn(uint32_t, int16_t, int16_t, bool) {}

}  // namespace

template <>
const QuickReportSelectorServices ServiceHook<QuickReportSelectorServices>::kStandard = {
    .newReport = NoReport,
    .loadReport = NothingLoaded,
    .disposeReport = NothingToDispose,
    .runReport = NothingRuns,
    .addColumn = NoColumn,
};

std::span<const SelectorRow> QuickReportSelectorRows() { return kRows; }
