// The toolkit's objects of a structure for the explorer's tests, written into the current structure
// file: a menu bar of two menus (one titled by a string list's item, one with a separator), a help tip,
// a filter, a picture of the picture library, a style sheet and a choice list, and the group "Toolkit"
// that holds them all.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"

namespace toolkit_objects {

constexpr int16_t kBar = 1, kFileMenu = 3, kIndexedMenu = 4, kTip = 7, kFilter = 1, kPicture = 9, kStyle = 5;
constexpr int16_t kGroup = 240;

inline void PutText(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
  bytes[at] = uint8_t(text.size());
  std::memcpy(bytes.data() + at + 1, text.data(), text.size());
}

inline void PutWord(std::vector<uint8_t>& bytes, size_t at, int16_t word) { std::memcpy(bytes.data() + at, &word, 2); }

inline void Write(const std::vector<uint8_t>& bytes, TbTypeCode type, int16_t id, const std::string& name = {}) {
  WriteNewPseudoResource(bytes.data(), int32_t(bytes.size()), type, id, 0);
  if (!name.empty()) {
    const std::string pascal = std::string(1, char(name.size())) + name;
    SetPseudoResourceName(type, id, reinterpret_cast<const unsigned char*>(pascal.data()));
  }
}

// A menu: its title, then its items' texts and the methods they call.
inline std::vector<uint8_t> Menu(const std::string& title, const std::vector<std::pair<std::string, std::string>>& items) {
  std::vector<uint8_t> bytes(24 + 86 * items.size(), 0);
  PutWord(bytes, 0, int16_t(items.size()));
  PutText(bytes, 2, title);
  for (size_t i = 0; i < items.size(); ++i) {
    PutText(bytes, 24 + 86 * i, items[i].first);
    PutText(bytes, 24 + 86 * i + 32, items[i].second);
  }
  return bytes;
}

inline TbHandle ChoiceListData(const std::vector<std::string>& items) {
  HierList list;
  InitHierList(&list, false, 255);
  for (const std::string& item : items) {
    const std::string text = std::string(1, char(item.size())) + item;
    AppendHierListTopItem(&list, reinterpret_cast<const unsigned char*>(text.data()), 0);
  }
  const std::vector<uint8_t> bytes = WriteHierListBytes(&list, ChoiceListHead{});
  DisposeHierList(&list);
  TbHandle data = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*data, bytes.data(), bytes.size());
  return data;
}

// Writes every object and the group; the choice list's number is answered.
inline int16_t WriteToolkitObjects() {
  std::vector<uint8_t> bar(12 + 2 * 6, 0);
  PutWord(bar, 0, 2);
  PutWord(bar, 12, kFileMenu);
  PutWord(bar, 18, kIndexedMenu);
  Write(bar, TbFourCC("BAQ9"), kBar, "Main bar");
  Write(Menu("File", {{"Quit", "DoQuit"}, {"(-", ""}, {"Save", "DoSave"}}), TbFourCC("MENQ"), kFileMenu);
  Write(Menu(":437,1", {{"Print", "DoPrint"}}), TbFourCC("MENQ"), kIndexedMenu);

  std::vector<uint8_t> tips(18, 0);
  PutText(tips, 0, "Hint");
  PutWord(tips, 16, kTip);
  Write(tips, TbFourCC("LiHe"), 0);
  std::vector<uint8_t> tip(1 + 10, 0);
  PutText(tip, 0, "Press here");
  Write(tip, TbFourCC("HEQ9"), kTip);

  std::vector<uint8_t> filters(2 + 114, 0);
  PutWord(filters, 0, 1);
  PutText(filters, 2, "Money");
  PutText(filters, 2 + 32, "###,##0.00");
  Write(filters, TbFourCC("STQ9"), 0);

  std::vector<uint8_t> library(2 + 34, 0);
  PutWord(library, 0, 1);
  PutText(library, 2, "Logo");
  PutWord(library, 2 + 32, kPicture);
  Write(library, TbFourCC("PIC#"), 128);
  PictBuilder pict(40, 60);
  pict.Word(0x001A).Word(0xFFFF).Word(0).Word(0);  // red
  pict.Word(0x0031).Word(0).Word(0).Word(40).Word(60);
  pict.End();
  Write(std::vector<uint8_t>(pict.Data(), pict.Data() + pict.Size()), TbFourCC("PICT"), kPicture);

  // One style of five platform blocks (font name, font number, size, faces); the second Mac and the
  // Windows XP fonts are standard fonts by their marks.
  std::vector<uint8_t> styles(4 + 376, 0);
  PutWord(styles, 0, 1);
  PutWord(styles, 2, 376);
  PutText(styles, 4, "Heading");
  PutWord(styles, 4 + 32, kStyle);
  PutWord(styles, 4 + 34, 5);
  struct Block {
    int16_t platform;
    std::string font;
    uint8_t mark, size, face;
  };
  for (const Block& b : {Block{0, "Geneva", 0, 12, 0x01}, Block{3, "", 0xFD, 14, 0x11},
                         Block{2, "Arial", 0, 10, 0x00}, Block{4, "", 0xFD, 9, 0x06}}) {
    const size_t at = 4 + 36 + size_t(b.platform) * 68;
    if (b.mark) styles[at] = b.mark;
    else PutText(styles, at, b.font);
    styles[at + 66] = b.size;
    styles[at + 67] = b.face;
  }
  Write(styles, TbFourCC("Stlx"), 128);

  int16_t list = 0, entry = 0;
  AddChoiceList(ChoiceListData({"Paris", "Rome"}), reinterpret_cast<const unsigned char*>("\x06" "Cities"), &list, &entry);

  const std::vector<int16_t> words = {252, 4, list, 5, kBar, 10, kTip, 12, kFilter, 18, kPicture, 19, kStyle,
                                      6, kFileMenu, -1};
  std::vector<uint8_t> group(words.size() * 2);
  std::memcpy(group.data(), words.data(), group.size());
  Write(group, TbFourCC("#GRP"), kGroup, "Toolkit");
  return list;
}

}  // namespace toolkit_objects
