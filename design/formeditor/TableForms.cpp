#include "design/formeditor/TableForms.h"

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
    forms.push_back(form);
  }
  return forms;
}
