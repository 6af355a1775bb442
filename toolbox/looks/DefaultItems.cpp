// VI_Handler: the default item lists of objects without their own: handles holding a 16-bit count
// and the length-prefixed texts, built once from string list 803 and shared for the program's run.
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/looks/LooksState.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kItemTexts = 803;
constexpr int32_t kListRoom = 1000;
// Indexes into the string list, in the order shown; the 0 ends each list and is no item.
constexpr int16_t kLineItems[] = {24, 25, 26, 0};
constexpr int16_t kPlainItems[] = {27, 28, 29, 25, 26, 0};
constexpr int16_t kButtonItems[] = {27, 0};

}  // namespace

// Fills a handle of full size, then writes the count in its first two bytes and cuts it to the
// length used. Null if the handle cannot be had.
TbHandle BuildItemList(const int16_t* items) {
  TbHandle list = TbNewHandle(kListRoom);
  if (!list) return nullptr;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(*list);
  int16_t count = 0;
  int32_t used = 2;
  for (; items[count] != 0; ++count) {
    unsigned char text[256];
    GetIndexedString(text, kItemTexts, items[count]);
    // At 990 bytes used, a text of 9 just fits and one of 10 ends the list. The break skips the
    // increment, so the count covers only the texts copied.
    if (used + text[0] + 1 > kListRoom) break;
    std::memcpy(bytes + used, text, size_t(text[0]) + 1);
    used += text[0] + 1;
  }
  std::memcpy(bytes, &count, sizeof count);
  TbSetHandleSize(list, used);
  return list;
}

void VI_Handler::SetDefaultItems(VIObj& object) {
  DefaultItemLists& lists = CurrentLooksState().defaultItems;
  // The first list stands for all three: once it exists, none is built again.
  if (!lists.lines) {
    lists.lines = BuildItemList(kLineItems);
    lists.plain = BuildItemList(kPlainItems);
    lists.buttons = BuildItemList(kButtonItems);
  }
  object.data.notHandled = 0;
  // Objects receive the shared handle itself, not a copy. Other look kinds keep the items they
  // had.
  switch (object.data.lookKind) {
    case kLookLine:
    case kLookRectangle:
    case kLookGroupBox: object.data.items = lists.lines; break;
    case kLookPlain: object.data.items = lists.plain; break;
    case kLookPlaceholder:
    case kLookPushButton:
    case kLookRadioButton:
    case kLookCheckBox:
    case kLookBooleanPair: object.data.items = lists.buttons; break;
    default: break;
  }
}
