/*
 * Sorts several array variables together by handing the engine one block that lists them. Names
 * are resolved and stored first; the sort then lays out a 16-bit count and one fixed-size entry
 * per array and makes a single engine call. When a permutation is wanted, a last extra entry
 * carries the address of a local value, whose numbers are copied to the caller's array after the
 * call.
 */
#include "toolbox/values/VArraySort.h"

#include <cstring>
#include <new>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

uint8_t KeyByte(int8_t order) { return order < 0 ? 3 : order > 0 ? 5 : 0; }

}  // namespace

bool VArraySort::AddArray(const unsigned char* name, int32_t kind, int32_t order) {
  unsigned char resolved[256];
  const int16_t resolvedKind = VEngine::ResolveVariableName(resolved, name, int16_t(kind));
  // With its length byte a name fills at most the 32 bytes of the item, so the copy below cannot
  // run past it.
  if (resolved[0] > 31) return false;
  ArraySortItem item;
  std::memcpy(item.name, resolved, resolved[0] + 1);
  item.kind = resolvedKind;
  item.order = int8_t(order < 0 ? -1 : order > 0 ? 1 : 0);
  return fItems.Add(item) != 0;
}

void VArraySort::Sort(VArrayLong* permutation) {
  const int32_t count = fItems.GetCount();
  if (count <= 0) return;
  const int32_t entries = count + (permutation ? 1 : 0);
  // Two arrays and a permutation make 3 entries, so 4 + 3 * 50 = 154 bytes follow the block.
  const int32_t size = int32_t(sizeof(EngineBlock)) + kArraySortEntriesAt + entries * int32_t(sizeof(ArraySortEntry));
  char* memory = gDefaultMemoryMgr->NewClearedPtr(size);
  if (!memory) return;
  auto* block = new (memory) EngineBlock;
  uint8_t* area = EngineBlockArea(block);
  const int16_t stored = int16_t(entries);
  std::memcpy(area, &stored, sizeof stored);
  uint8_t* at = area + kArraySortEntriesAt;
  for (int32_t n = 1; n <= count; ++n, at += sizeof(ArraySortEntry)) {
    const ArraySortItem item = fItems.GetNth(n);
    ArraySortEntry entry{};
    entry.kind = int16_t(item.kind);
    entry.value = -1;
    entry.key = KeyByte(item.order);
    std::memcpy(entry.name, item.name, item.name[0] + 1);
    std::memcpy(at, &entry, sizeof entry);
  }
  LangValue positions;
  if (permutation) {
    positions.tag = kLangLongArray;
    positions.array = LangArrayPayload{0, nullptr, 0};
    ArraySortEntry entry{};
    entry.kind = kPermutationKind;
    // Only the address travels in the entry, so the value has to outlive the engine call.
    const LangValue* address = &positions;
    std::memcpy(entry.name, &address, sizeof address);
    std::memcpy(at, &entry, sizeof entry);
  }
  VEngine::GetCallBack()(kSelSortLinkedArrays, block);
  gDefaultMemoryMgr->DisposePtr(memory);
  if (!permutation) return;
  // Emptied first, so that no old positions remain when the engine returns no long array.
  permutation->SetCount(0, false);
  TbHandle numbers = positions.tag == kLangLongArray ? positions.array.handle : nullptr;
  if (!numbers) return;
  // One number per element, element 0 first; the permutation takes those after element 0.
  const int32_t held = TbGetHandleSize(numbers) / int32_t(sizeof(int32_t)) - 1;
  // A handle of 16 bytes holds 4 numbers, so 3 are passed on, starting at the second.
  if (held > 0) permutation->SetLongs(reinterpret_cast<const int32_t*>(*numbers) + 1, held);
  TbDisposeHandle(numbers);
}
