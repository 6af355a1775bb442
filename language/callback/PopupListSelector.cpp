// PopupListSelector: 166, a list of the caller's entries shown as a pop-up menu at the block's point
// (272 top, 276 left, global coordinates, as the field menus take theirs). The handle at 266 holds
// the entries, 42 bytes each: a length-prefixed name of 32 bytes, a 32-bit value, a byte and two
// 16-bit values; 280 says how many there are. The choice comes back in the two words the point was
// read from: 272 the entry chosen, from 1 (0 when the list was dismissed), 276 its value. A count
// the handle cannot hold answers -50 and shows nothing; otherwise 270 is the engine's last error.
// The client alone has it.
#include <cstring>
#include <string>

#include "language/callback/SelectorDatabase.h"
#include "language/callback/SelectorTable.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbNativeMenus.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int32_t kEntrySize = 42, kNameSize = 32, kValueAt = 32;
// A menu's items are numbered by 16 bits.
constexpr intptr_t kMostEntries = 0xFFFF;

std::string EntryName(const uint8_t* entry) {
  const size_t length = entry[0] < kNameSize ? entry[0] : kNameSize - 1;
  return std::string(reinterpret_cast<const char*>(entry + 1), length);
}

void SelPopupList(int16_t, EngineBlock& block) {
  const TbPoint where{int16_t(block.first), int16_t(block.second)};
  block.first = block.second = 0;
  auto h = reinterpret_cast<TbHandle>(block.handle);
  const intptr_t count = block.third;
  if (count < 0 || count > kMostEntries || (count > 0 && (!h || !TbIsHandle(h))) ||
      (count > 0 && TbGetHandleSize(h) / kEntrySize < count)) {
    block.error = kBadParameterBlock;
    return;
  }
  if (count > 0) {
    TbNativeMenu menu = TbCreatePopupMenu();
    const uint8_t* entries = reinterpret_cast<const uint8_t*>(*h);
    for (intptr_t i = 0; i < count; ++i) {
      TbNativeMenuItem item;
      item.identifier = uint16_t(i + 1);
      item.text = EntryName(entries + i * kEntrySize);
      TbAppendNativeMenuItem(menu, item);
    }
    const uint16_t chosen = TbTrackNativeMenu(menu, where, TbNativeMenuOwner{});
    TbDestroyNativeMenu(menu);
    // The menu's loop lets other processes run: the handle is measured again before it is read.
    if (chosen >= 1 && chosen <= count && TbIsHandle(h) && TbGetHandleSize(h) / kEntrySize >= chosen) {
      int32_t value = 0;
      std::memcpy(&value, reinterpret_cast<const uint8_t*>(*h) + (chosen - 1) * kEntrySize + kValueAt, sizeof value);
      block.first = chosen;
      block.second = value;
    }
  }
  block.error = CurrentSelectorDatabase().lastError();
}

const SelectorRow kRows[] = {
    {kSelPopupList, SelPopupList, SelectorSide::kClient},
};

}  // namespace

std::span<const SelectorRow> PopupListSelectorRows() { return kRows; }
