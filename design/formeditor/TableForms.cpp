#include "design/formeditor/TableForms.h"

#include <algorithm>
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

TbHandle FormListOf(TbHandle descriptor) {
  if (TbHandle loaded = DescriptorFieldList(descriptor)) return loaded;
  if (TbGetHandleSize(descriptor) < kTableDescriptorHeadSize) return nullptr;
  int16_t number;
  std::memcpy(&number, *descriptor + kDescriptorFieldListNumber, 2);
  return GetPseudoResource(kTableFormListType, number, false);
}

}  // namespace

std::vector<TableFormEntry> TableForms(int16_t table) {
  std::vector<TableFormEntry> forms;
  if (table < 1 || table > DescriptorTableCount()) return forms;
  TbHandle descriptor = TableDescriptor(table);
  if (!descriptor || !*descriptor) return forms;
  TbHandle list = FormListOf(descriptor);
  const int32_t size = list && *list ? TbGetHandleSize(list) : 0;
  if (size < kFormListHeadSize) return forms;
  HandleStateSaver lock(list);
  int16_t count;
  std::memcpy(&count, *list, 2);
  const int32_t held = (size - kFormListHeadSize) / kFormListEntrySize;
  for (int32_t i = 0; i < count && i < held; ++i) {
    const char* entry = *list + kFormListHeadSize + i * kFormListEntrySize;
    TableFormEntry form;
    const uint8_t length = uint8_t(entry[kFormEntryName]) < 32 ? uint8_t(entry[kFormEntryName]) : 31;
    form.name.assign(entry + kFormEntryName + 1, length);
    std::memcpy(&form.formNumber, entry + kFormEntryNumber, 2);
    std::memcpy(&form.methodNumber, entry + kFormEntryMethod, 2);
    std::memcpy(&form.headerMarker, entry + kFormEntryHeaderMarker, 2);
    std::memcpy(&form.detailMarker, entry + kFormEntryDetailMarker, 2);
    std::memcpy(&form.breakMarker, entry + kFormEntryBreakMarker, 2);
    std::memcpy(&form.footerMarker, entry + kFormEntryFooterMarker, 2);
    forms.push_back(form);
  }
  return forms;
}

void TableDefaultForms(int16_t table, int32_t* input, int32_t* output) {
  *input = *output = -1;
  if (table < 1 || table > DescriptorTableCount()) return;
  TbHandle descriptor = TableDescriptor(table);
  TbHandle list = descriptor && *descriptor ? FormListOf(descriptor) : nullptr;
  const int32_t size = list && *list ? TbGetHandleSize(list) : 0;
  if (size < kFormListHeadSize) return;
  int16_t count, in, out;
  std::memcpy(&count, *list, 2);
  std::memcpy(&in, *list + kFormListInputPosition, 2);
  std::memcpy(&out, *list + kFormListOutputPosition, 2);
  const int32_t held = std::min<int32_t>(count, (size - kFormListHeadSize) / kFormListEntrySize);
  if (in >= 1 && in <= held) *input = in - 1;
  if (out >= 1 && out <= held) *output = out - 1;
}
