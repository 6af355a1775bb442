// LayoutToolKeys: the palette's groups as the key table numbers them; a group or an element this
// palette has no tool for is a key not handled.
#include "design/formeditor/LayoutToolKeys.h"

#include <cctype>
#include <vector>

#include "design/formeditor/LayoutHandScroll.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int16_t kDesignKeys = 10000, kUserModeKeys = 10001;
constexpr int32_t kEntrySize = 8;

// Each group's tools by element; -1 where this palette has none.
std::vector<int16_t> GroupTools(int16_t group) {
  switch (group) {
    case 1: return {kToolText};
    case 2: return {kToolField};
    case 7: return {kToolButton};
    case 9: return {kToolRect, kToolLine, -1, kToolOval};
    case 11: return {kToolPluginArea};
    case 12: return {kToolArrow};
    case 14: return {kToolHand};
    default: return {};
  }
}

}  // namespace

bool ChooseToolByKey(LayoutEditor& e, uint8_t character, bool shift) {
  TbHandle table = TbGetResource(TbFourCC("DLKy"), e.UserMode() ? kUserModeKeys : kDesignKeys);
  if (!table || !*table) return false;
  const int32_t size = TbGetHandleSize(table);
  const auto* bytes = reinterpret_cast<const uint8_t*>(*table);
  const auto word = [bytes](int32_t at) { return int16_t(bytes[at] << 8 | bytes[at + 1]); };
  const int16_t key = int16_t(std::toupper(character));
  int16_t group = 0, element = 0;
  bool found = false;
  for (int32_t at = 0; at + kEntrySize <= size && !found; at += kEntrySize)
    if (word(at) == key) {
      found = true;
      group = word(at + 4);
      element = word(at + 6);
    }
  TbReleaseResource(table);
  if (!found) return false;
  const std::vector<int16_t> tools = GroupTools(group);
  if (tools.empty()) return false;
  if (element < 0) {
    // The group's current tool, or its first; Shift steps to the next one it has.
    element = 0;
    for (size_t i = 0; i < tools.size(); ++i)
      if (tools[i] == e.CurrentTool()) element = int16_t(i);
    if (shift)
      do element = int16_t((element + 1) % int16_t(tools.size()));
      while (tools[size_t(element)] < 0);
  }
  if (element >= int16_t(tools.size()) || tools[size_t(element)] < 0) return false;
  e.SetTool(tools[size_t(element)]);
  return true;
}
