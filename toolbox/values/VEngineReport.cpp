/*
 * Drives one engine report by filling a block, calling the entry with a report selector and
 * reading the handle back. The handle is the state shared by all methods: Edit, Load and AddColumn
 * can set it, the settings only use it, and Dispose ends it. Columns may be added without a
 * report, since the first one creates it, but rows, statistics, texts and repeated values need one
 * to exist already.
 */
#include "toolbox/values/VEngineReport.h"

#include "platform/porting/TbMemory.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

namespace {

TbHandle AsHandle(intptr_t slot) { return reinterpret_cast<TbHandle>(slot); }
intptr_t AsSlot(TbHandle handle) { return reinterpret_cast<intptr_t>(handle); }

// These selectors go to the entry as they are, not negated as in the other bridge calls.
void Call(int16_t selector, EngineBlock& block) { VEngine::GetCallBack()(selector, &block); }

}  // namespace

VEngineReport::~VEngineReport() { Dispose(); }

void VEngineReport::Dispose() {
  // With the handle cleared below, this makes a repeated call harmless, such as Load's disposal
  // followed by the destructor's.
  if (!fReport) return;
  EngineBlock block;
  block.handle = AsSlot(fReport);
  Call(kSelReportDispose, block);
  fReport = nullptr;
}

bool VEngineReport::Edit() {
  EngineBlock block;
  block.table = fTable;
  block.handle = AsSlot(fReport);
  Call(kSelReportEdit, block);
  // No handle in the answer means no report was given back, and the one held stays in place.
  if (!block.handle) return false;
  fReport = AsHandle(block.handle);
  return true;
}

bool VEngineReport::Load(const void* data, int32_t length) {
  Dispose();
  EngineBlock block;
  block.table = fTable;
  // The slot works both ways: it carries the document's address in and the report's handle out.
  block.handle = reinterpret_cast<intptr_t>(data);
  block.first = length;
  Call(kSelReportLoad, block);
  fReport = AsHandle(block.handle);
  return block.error == 0;
}

void VEngineReport::AddColumn(int16_t table, int16_t field, bool sorted) {
  // The first column creates the report for the table set by SetTable, so that call has to come
  // earlier.
  if (!fReport) {
    EngineBlock created;
    created.table = fTable;
    Call(kSelReportNew, created);
    fReport = AsHandle(created.handle);
  }
  EngineBlock block;
  block.table = table;
  block.field = field;
  block.flag = sorted ? 1 : 0;
  block.handle = AsSlot(fReport);
  Call(kSelReportAddColumn, block);
  // The engine may answer with a different handle after adding a column, so the one held is
  // replaced each time.
  fReport = AsHandle(block.handle);
}

bool VEngineReport::RunToText(VString& text) {
  EngineBlock block;
  block.table = fTable;
  block.handle = AsSlot(fReport);
  Call(kSelReportRunToText, block);
  TbHandle answer = AsHandle(block.first);
  if (!answer) return false;
  // The text is emptied only once there is an answer; on a false return it is unchanged.
  text.Empty();
  if (*answer) text.AppendBytes(*answer, TbGetHandleSize(answer), kCharSetMac);
  // The answer belongs to this method, which frees it after copying the characters.
  TbDisposeHandle(answer);
  return true;
}

void VEngineReport::ShowRow(int32_t row, bool show) {
  if (!fReport) return;
  EngineBlock block;
  block.handle = AsSlot(fReport);
  // Showing and hiding have no separate flag: the setting code itself says which is meant.
  block.first = show ? kReportShow : kReportHide;
  block.second = row;
  Call(kSelReportSetting, block);
}

void VEngineReport::SetStatistics(int32_t column, int32_t row, int32_t statistic) {
  if (!fReport) return;
  EngineBlock block;
  block.handle = AsSlot(fReport);
  block.first = kReportStatistics;
  block.second = column;
  block.third = row;
  // The engine wants a bit, not an index: statistic 0 becomes 1 and statistic 3 becomes 8.
  // Anything outside 0 to 4 is sent as 0.
  block.fourth = statistic >= 0 && statistic <= 4 ? 1 << statistic : 0;
  Call(kSelReportSetting, block);
}

void VEngineReport::SetCellText(int32_t column, int32_t row, const VString& text) {
  if (!fReport) return;
  EngineBlock block;
  block.handle = AsSlot(fReport);
  block.first = kReportCellText;
  block.second = column;
  block.third = row;
  text.ToPString(block.text, 255, kCharSetMac);
  Call(kSelReportSetting, block);
}

void VEngineReport::SetColumnRepeated(int32_t column, bool repeated) {
  if (!fReport) return;
  EngineBlock block;
  block.handle = AsSlot(fReport);
  block.first = kReportRepeated;
  block.second = column;
  block.third = repeated ? 1 : 0;
  Call(kSelReportSetting, block);
}
