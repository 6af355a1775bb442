// MethodListSelectors: the project methods that have code (442) and the kind of the next window
// the window list registers (357). The method list answers two handles: names (a 16-bit width of
// 32 and a zero byte, then one 32-byte length-prefixed name per method) and numbers (a 16-bit zero,
// then the 16-bit numbers), in the list's order, cut to the count at 276.
#include <cstring>

#include "language/callback/SelectorTable.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kSelListMethodsWithCode = 442;
constexpr int16_t kSelSetNextWindowKind = 357;

constexpr int16_t kNameWidth = 32;
constexpr int32_t kNamesHead = 3;    // the width and a zero byte
constexpr int32_t kNumbersHead = 2;  // a zero word

void SelListMethodsWithCode(int16_t, EngineBlock& block) {
  block.handle = block.first = block.second = 0;
  LoadMethodNameList();
  const int16_t count = ProjectMethodCount() > 0 ? ProjectMethodCount() : int16_t(0);
  TbHandle names = NewMemHandleQuiet(kNamesHead + int32_t(count) * kNameWidth);
  TbHandle numbers = names ? NewMemHandleQuiet(kNumbersHead + int32_t(count) * 2) : nullptr;
  if (!names || !numbers) {
    if (names) TbDisposeHandle(names);
    block.error = kCallBackNoMemory;
    return;
  }
  std::memcpy(*names, &kNameWidth, 2);
  (*names)[2] = 0;
  std::memset(*numbers, 0, kNumbersHead);
  int16_t listed = 0;
  for (int16_t position = 1; position <= count; ++position) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    if (!GetPseudoResource(kMethodCodeType, entry.number, false)) continue;
    uint8_t* name = reinterpret_cast<uint8_t*>(*names) + kNamesHead + int32_t(listed) * kNameWidth;
    std::memset(name, 0, kNameWidth);
    const uint8_t length = entry.name[0] < kNameWidth - 1 ? entry.name[0] : uint8_t(kNameWidth - 1);
    name[0] = length;
    std::memcpy(name + 1, entry.name + 1, length);
    std::memcpy(*numbers + kNumbersHead + int32_t(listed) * 2, &entry.number, 2);
    ++listed;
  }
  TbSetHandleSize(names, kNamesHead + int32_t(listed) * kNameWidth);
  TbSetHandleSize(numbers, kNumbersHead + int32_t(listed) * 2);
  block.handle = reinterpret_cast<intptr_t>(names);
  block.first = reinterpret_cast<intptr_t>(numbers);
  block.second = listed;
}

// The window list's kind code for each mode 0 to 11; modes outside the table leave the kind alone.
constexpr int32_t kKindOfMode[] = {0, 1, 2, 4, 4, 4, 5, 3, 7, 8, 6, 9};

void SelSetNextWindowKind(int16_t, EngineBlock& block) {
  const intptr_t mode = block.first;
  if (mode < 0 || mode >= intptr_t(std::size(kKindOfMode))) return;
  SetNextWindowKind(kKindOfMode[mode]);
}

const SelectorRow kRows[] = {
    {kSelListMethodsWithCode, SelListMethodsWithCode},
    {kSelSetNextWindowKind, SelSetNextWindowKind},
};

}  // namespace

std::span<const SelectorRow> MethodListSelectorRows() { return kRows; }
