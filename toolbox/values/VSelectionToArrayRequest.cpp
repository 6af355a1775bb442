#include "toolbox/values/VSelectionToArrayRequest.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr int32_t kResultColumnsAt = 2;

}  // namespace

int16_t CountResultColumns(TbHandle result) {
  if (!result || !*result || TbGetHandleSize(result) < kResultColumnsAt) return 0;
  int16_t columns;
  std::memcpy(&columns, *result, sizeof columns);
  // The count is believed only as far as the handle holds the columns.
  const int32_t room = (TbGetHandleSize(result) - kResultColumnsAt) / int32_t(sizeof(SelectionResultColumn));
  return columns < 0 ? 0 : columns > room ? int16_t(room) : columns;
}

SelectionResultColumn* ResultColumn(TbHandle result, int16_t column) {
  if (column < 1 || column > CountResultColumns(result)) return nullptr;
  return reinterpret_cast<SelectionResultColumn*>(*result + kResultColumnsAt) + (column - 1);
}

TbHandle NewSelectionResult(int16_t columns) {
  if (columns < 0) return nullptr;
  TbHandle result = TbNewHandleClear(kResultColumnsAt + columns * int32_t(sizeof(SelectionResultColumn)));
  if (result) std::memcpy(*result, &columns, sizeof columns);
  return result;
}

VSelectionToArrayRequest::VSelectionToArrayRequest(int16_t table) : fTable(table) {}

VSelectionToArrayRequest::~VSelectionToArrayRequest() { Clear(); }

bool VSelectionToArrayRequest::AddColumn(int16_t table, int16_t field) {
  VMemoryMgr* memory = gDefaultMemoryMgr;
  int16_t columns = 0;
  if (!fRequest) {
    fRequest = memory->NewClearedBlock(int32_t(sizeof(SelectionRequestHeader)), 0);
    if (!fRequest) return false;
  } else {
    columns = CountColumns();
  }
  const int32_t size = int32_t(sizeof(SelectionRequestHeader)) + (columns + 1) * int32_t(sizeof(SelectionRequestColumn));
  if (!memory->SetBlockSize(fRequest, size)) return false;
  char* bytes = memory->LockBlock(fRequest);
  auto* header = reinterpret_cast<SelectionRequestHeader*>(bytes);
  header->table = fTable;
  header->columns = int16_t(columns + 1);
  const SelectionRequestColumn added{table, field};
  std::memcpy(bytes + sizeof(SelectionRequestHeader) + columns * sizeof(SelectionRequestColumn), &added, sizeof added);
  memory->UnlockBlock(fRequest);
  return true;
}

TbHandle VSelectionToArrayRequest::Execute(int32_t first, int32_t count) {
  if (!fRequest) return nullptr;
  VMemoryMgr* memory = gDefaultMemoryMgr;
  char* bytes = memory->LockBlock(fRequest);
  auto* header = reinterpret_cast<SelectionRequestHeader*>(bytes);
  header->first = first;
  header->count = count;
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(bytes);
  VEngine::GetCallBack()(kSelSelectionToArray, &block);
  memory->UnlockBlock(fRequest);
  if (block.error != 0) return nullptr;
  return reinterpret_cast<TbHandle>(block.handle);
}

int16_t VSelectionToArrayRequest::CountColumns() const {
  if (!fRequest) return 0;
  VMemoryMgr* memory = gDefaultMemoryMgr;
  SelectionRequestHeader header;
  std::memcpy(&header, memory->LockBlock(fRequest), sizeof header);
  memory->UnlockBlock(fRequest);
  return header.columns;
}

void VSelectionToArrayRequest::Clear() {
  if (fRequest) gDefaultMemoryMgr->DisposeBlock(fRequest);
  fRequest = nullptr;
}

void VSelectionToArrayRequest::Reset(int16_t table) {
  Clear();
  fTable = table;
}

bool VSelectionToArrayRequest::GetColumn(TbHandle result, int16_t column, int16_t* tag, LangArrayPayload* array) {
  const SelectionResultColumn* c = ResultColumn(result, column);
  if (!c) return false;
  *tag = c->tag;
  array->count = c->count;
  array->handle = c->elements;
  array->current = 0;
  return true;
}

void VSelectionToArrayRequest::DisposeResult(TbHandle result) {
  if (!result) return;
  for (int16_t n = 1, columns = CountResultColumns(result); n <= columns; ++n) {
    const SelectionResultColumn c = *ResultColumn(result, n);
    if (!c.elements) continue;
    // Elements 0 to count, as far as the element block holds them.
    const int32_t size = TbGetHandleSize(c.elements);
    if (c.tag == kLangTextArray) {
      for (int32_t e = 0; e <= c.count && (e + 1) * int32_t(sizeof(LangTextElement)) <= size; ++e) {
        LangTextElement element;
        std::memcpy(&element, *c.elements + e * sizeof element, sizeof element);
        if (element.text) TbDisposeHandle(element.text);
      }
    } else if (c.tag == kLangPictureArray) {
      for (int32_t e = 0; e <= c.count && (e + 1) * int32_t(sizeof(TbHandle)) <= size; ++e) {
        TbHandle picture;
        std::memcpy(&picture, *c.elements + e * sizeof picture, sizeof picture);
        if (picture) TbDisposeHandle(picture);
      }
    }
    TbDisposeHandle(c.elements);
  }
  TbDisposeHandle(result);
}
