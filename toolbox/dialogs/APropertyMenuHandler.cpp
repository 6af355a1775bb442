/*
 * Builds a pop-up menu from a string list, hangs sub-menus on it and turns the user's pick into a
 * kind and a value. Build comes first, the marking methods then check the current settings, and
 * PopUp refills the formats for the data kind in force before showing the menu. Interpret
 * recognises a sub-menu by its number, so the numbers must differ. The handler disposes of its
 * menus, except the command menu, which comes from PropertyMenuServices.
 */
#include "toolbox/dialogs/APropertyMenuHandler.h"

#include <cstring>
#include <iterator>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/dialogs/PropertyMenuServices.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/values/PStrings.h"

namespace {

// Caps the loops over string lists, which normally end earlier at the first empty string.
constexpr int16_t kMostItems = 255;
constexpr int16_t kStyleResource = 852, kAlignmentResource = 853, kSizeResource = 854, kFontResource = 855;
constexpr int16_t kAlignmentMenu = 2, kSizeMenu = 3, kFontMenu = 4, kStyleMenu = 6;
constexpr int16_t kCommandMenuNumber = 249;
constexpr int16_t kFormatMenuNumber = 248;
constexpr int16_t kFormatTitleList = 852, kFormatTitleIndex = 32;
constexpr int16_t kFormatKindNames = 72;
// Indexed by kind - 1, so kind 1 uses list 74 and kind 5 list 156; FillFormatMenu checks the range
// first.
constexpr int16_t kFormatLists[] = {74, 73, 75, 148, 156};  // by format kind, from 1
constexpr int16_t kNumberFormats = 1, kAlphaFormats = 5, kFormatKinds = 5;
constexpr uint8_t kNoFormatsKind = 5;
constexpr TbTypeCode kNamedFormatsType = TbFourCC("STQ9");
constexpr int32_t kNamedFormatSize = 114;
// A length byte and up to 31 characters at the start of each 114-byte entry.
constexpr int16_t kNamedFormatNameSize = 32;

// The item checked for each size, from item 1; any other size checks the last item.
constexpr int16_t kSizes[] = {9, 10, 12, 14, 18, 24, 36};
constexpr int16_t kOtherSizeItem = 8;
constexpr int16_t kRightAlignment = 9, kLeftAlignment = 10, kCenterAlignment = 11;

const unsigned char kNoTitle[] = {0};

// Compares the lengths first, then the bytes, so case matters and two empty strings are equal.
bool SameText(const unsigned char* a, const unsigned char* b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

// A menu's items under another number: the hierarchical number the property menu gives it.
TbMenuHandle Renumbered(TbMenuHandle source, int16_t number) {
  if (!source) return nullptr;
  unsigned char text[256];
  TbGetMenuTitle(source, text);
  TbMenuHandle menu = TbNewMenu(number, text);
  for (int16_t n = 1; menu && n <= TbCountMenuItems(source); ++n) {
    TbGetMenuItemText(source, n, text);
    // Each round appends exactly one item, so n is the same item in both menus when its attributes
    // are copied.
    TbAppendMenuItem(menu, text);
    if (!TbIsMenuItemEnabled(source, n)) TbDisableMenuItem(menu, n);
    TbSetMenuItemCommand(menu, n, TbGetMenuItemCommandKey(source, n));
    TbSetMenuItemMark(menu, n, TbGetMenuItemMark(source, n));
    TbSetMenuItemStyle(menu, n, TbGetMenuItemStyle(source, n));
  }
  // The source is used up even when the new menu could not be made; the caller must not touch it
  // again.
  TbDisposeMenu(source);
  return menu;
}

TbMenuHandle NewFontMenu() {
  TbMenuHandle menu = Renumbered(GetDetachedMenu(kFontResource), kFontMenu);
  for (int16_t n = 1; menu && n <= TbCountFonts(); ++n) {
    unsigned char name[256];
    TbGetIndexedFontName(n, name);
    // Fonts without a name are skipped and the resource's own items come first, so an item number
    // is not a font index. MarkFont and Interpret therefore go by name.
    if (name[0] > 0) TbAppendMenuItem(menu, name);
  }
  return menu;
}

// The database's named formats, as many as the list holds whole.
void AppendNamedFormats(TbMenuHandle subMenu) {
  TbHandle list = GetPseudoResource(kNamedFormatsType, 0, false);
  // The block starts with a 2-byte count, and a shorter one holds no list.
  if (!list || TbGetHandleSize(list) < 2) return;
  int16_t count = 0;
  std::memcpy(&count, *list, sizeof count);
  const int32_t size = TbGetHandleSize(list);
  // The count is not relied on alone. With a count of 3 in a block of 232 bytes, the entries end
  // at 116, 230 and 344, so two are added.
  for (int32_t i = 0; i < count && 2 + (i + 1) * kNamedFormatSize <= size; ++i) {
    const auto* entry = reinterpret_cast<const unsigned char*>(*list + 2 + i * kNamedFormatSize);
    unsigned char name[kNamedFormatNameSize];
    CopyPString(entry, name, kNamedFormatNameSize);
    unsigned char text[256];
    // The bar in front adds one to the length: "Tax" with length 3 becomes "|Tax" with length 4.
    // Interpret returns the item's text with the bar included.
    text[0] = uint8_t(name[0] + 1);
    text[1] = '|';
    std::memcpy(text + 2, name + 1, name[0]);
    TbAppendMenuItem(subMenu, text);
  }
}

// The format kind a data kind is offered, 0 for the kinds offered all five.
int16_t FormatKindOf(uint8_t dataKind) {
  switch (dataKind) {
    case 0: case 2: case 18: case 21: case 24:
      return 5;
    case 1: case 8: case 9: case 14: case 15: case 16: case 25: case 26: case 27: case 28: case 29:
      return 1;
    case 3: case 10: case 19:
      return 3;
    case 4: case 17:
      return 2;
    case 11:
      return 4;
    // Kind 5 would land here too, but PrepareFormats turns it away before asking.
    default:
      return 0;
  }
}

}  // namespace

TbMenuHandle GetDetachedMenu(int16_t number) { return MenuFromResource(number); }

int16_t FindSubMenuKind(const unsigned char* text) {
  if (!text || text[0] == 0) return 0;
  for (int16_t n = kSubMenuFormats; n >= kSubMenuFont; --n) {
    unsigned char name[256];
    TbGetIndString(name, kPropertySubMenuNames, n);
    // The whole string must match, including the first character that Build later cuts off for
    // display.
    if (name[0] > 0 && SameText(name, text)) return n;
  }
  return 0;
}

TbMenuHandle NewFormatMenu(int16_t number) {
  unsigned char title[256];
  TbGetIndString(title, kFormatTitleList, kFormatTitleIndex);
  return TbNewMenu(number, title);
}

void FillFormatMenu(TbMenuHandle menu, int16_t item, TbMenuHandle subMenu, int16_t formatKind) {
  // Keeps the list index in range; any other kind leaves both menus untouched.
  if (formatKind < 1 || formatKind > kFormatKinds) return;
  unsigned char text[256];
  TbGetIndString(text, kFormatKindNames, formatKind);
  TbSetMenuItemText(menu, item, text);
  // Without a sub-menu only the item's name is set.
  if (!subMenu) return;
  // For these two kinds the named formats come before the fixed ones.
  if (formatKind == kNumberFormats || formatKind == kAlphaFormats) AppendNamedFormats(subMenu);
  for (int16_t n = 1; n <= kMostItems; ++n) {
    TbGetIndString(text, kFormatLists[formatKind - 1], n);
    // An empty string marks the end of the list, so strings after a gap are not reached.
    if (text[0] == 0) break;
    TbAppendMenuItem(subMenu, text);  // as it stands: a format's "(" is no menu metacharacter
  }
}

APropertyMenuHandler::APropertyMenuHandler() : fMenu(TbNewMenu(kPropertyMenuNumber, kNoTitle)) {}

APropertyMenuHandler::~APropertyMenuHandler() {
  // Disposing of a menu takes it out of every menu list first.
  for (TbMenuHandle sub : fSubMenus) TbDisposeMenu(sub);
  for (TbMenuHandle extra : fExtraMenus) TbDisposeMenu(extra);
  TbDisposeMenu(fMenu);
}

TbMenuHandle APropertyMenuHandler::GetSubMenu(int16_t subMenuKind) const {
  switch (subMenuKind) {
    case kSubMenuFont: return fFontMenu;
    case kSubMenuSize: return fSizeMenu;
    case kSubMenuAlignment: return fAlignmentMenu;
    case kSubMenuStyle: return fStyleMenu;
    case kSubMenuCommands: return fCommandMenu;
    case kSubMenuFormats: return fFormatMenu;
    default: return nullptr;
  }
}

void APropertyMenuHandler::Build(int16_t stringList) {
  fStringList = stringList;
  if (!fMenu) return;
  for (int16_t index = 1; index <= kMostItems; ++index) {
    unsigned char text[256];
    TbGetIndString(text, stringList, index);
    if (text[0] == 0) break;
    const int16_t kind = FindSubMenuKind(text);
    if (kind == 0) {
      TbAppendMenuItem(fMenu, text);
      continue;
    }
    // Drops the first character: a text of length 5 is shown as its last 4, copied from text + 2
    // because text[0] is the length.
    unsigned char shown[256];
    shown[0] = uint8_t(text[0] - 1);
    std::memcpy(shown + 1, text + 2, shown[0]);
    TbAppendMenuItem(fMenu, shown);
    // The item was just appended, so the count is its number.
    const int16_t item = TbCountMenuItems(fMenu);
    TbMenuHandle* field = nullptr;
    switch (kind) {
      case kSubMenuFont: field = &fFontMenu; break;
      case kSubMenuSize: field = &fSizeMenu; break;
      case kSubMenuAlignment: field = &fAlignmentMenu; break;
      case kSubMenuStyle: field = &fStyleMenu; break;
      case kSubMenuCommands: field = &fCommandMenu; break;
      default: field = &fFormatMenu; break;
    }
    // A second string of a kind already attached would share its sub-menu's number: it stays a dead item.
    TbMenuHandle sub = nullptr;
    if (!*field) {
      switch (kind) {
        case kSubMenuFont: sub = NewFontMenu(); break;
        case kSubMenuSize: sub = Renumbered(GetDetachedMenu(kSizeResource), kSizeMenu); break;
        case kSubMenuAlignment: sub = Renumbered(GetDetachedMenu(kAlignmentResource), kAlignmentMenu); break;
        case kSubMenuStyle: sub = Renumbered(GetDetachedMenu(kStyleResource), kStyleMenu); break;
        case kSubMenuCommands: sub = Installed<PropertyMenuServices>().buildCommandThemeMenus(kCommandMenuNumber); break;
        default: sub = NewFormatMenu(kFormatMenuNumber); break;
      }
    }
    // The item stays, disabled, rather than being removed, so every string keeps the item number
    // of its place in the list.
    if (!sub) {
      TbDisableMenuItem(fMenu, item);
      continue;
    }
    *field = sub;
    if (kind == kSubMenuFormats) fFormatItem = item;
    // Only menus in this list are disposed of by the destructor; the command menu is left out
    // because the services made it.
    if (kind != kSubMenuCommands) fSubMenus.push_back(sub);
    Attach(fMenu, item, sub);
  }
}

// A hierarchical item stores its sub-menu's number in its mark, so it cannot carry a check mark as
// well. The sub-menu must also be in the menu list, where it is looked up by that number.
void APropertyMenuHandler::Attach(TbMenuHandle menu, int16_t item, TbMenuHandle subMenu) {
  TbSetMenuItemCommand(menu, item, kTbHierarchicalCommand);
  TbSetMenuItemMark(menu, item, TbGetMenuID(subMenu));
  TbInsertMenu(subMenu, kTbHierarchicalMenu);
}

void APropertyMenuHandler::PrepareFormats() {
  // Build leaves this null when the string list has no formats entry or its menu could not be
  // made.
  if (!fFormatMenu) return;
  // Popped up again, the menu is filled afresh for the data kind in force.
  for (TbMenuHandle extra : fExtraMenus) TbDisposeMenu(extra);
  // The handles are dead after disposal and must go before new ones are added, or the destructor
  // would dispose of them twice.
  fExtraMenus.clear();
  while (TbCountMenuItems(fFormatMenu) > 0) TbDeleteMenuItem(fFormatMenu, 1);
  // Undoes the disabling that an earlier pass may have done for the kind without formats.
  TbEnableMenuItem(fMenu, fFormatItem);
  if (fDataKind == kNoFormatsKind) {
    TbDisableMenuItem(fMenu, fFormatItem);
    return;
  }
  // With a single format kind its formats go straight into the sub-menu, and the item in the main
  // menu takes that kind's name.
  if (const int16_t kind = FormatKindOf(fDataKind)) {
    FillFormatMenu(fMenu, fFormatItem, fFormatMenu, kind);
    return;
  }
  for (int16_t kind = 1; kind <= kFormatKinds; ++kind) {
    TbMenuHandle extra = NewFormatMenu(int16_t(fExtraMenuBase + kind));
    // A menu that could not be made must not shift the later ones: the padding below keeps item
    // number equal to kind. If kind 2 fails, kind 3 adds two blank rows, and row 2 stays blank.
    if (!extra) continue;
    fExtraMenus.push_back(extra);
    while (TbCountMenuItems(fFormatMenu) < kind) TbAppendMenuItem(fFormatMenu, kNoTitle);
    FillFormatMenu(fFormatMenu, kind, extra, kind);
    Attach(fFormatMenu, kind, extra);
  }
}

intptr_t APropertyMenuHandler::PopUp(TbPoint point, int16_t* kind) {
  if (!fMenu) return 0;
  PrepareFormats();
  if (kind) *kind = kPropertyChoiceNone;
  // The platform pops up only a menu that is in the menu list.
  TbInsertMenu(fMenu, kTbHierarchicalMenu);
  // The point comes in the current port's coordinates, while the pop-up call wants global ones,
  // vertical first.
  TbPoint global = point;
  TbLocalToGlobal(&global);
  TbInitCursor();
  const int32_t answer = TbPopUpMenuSelect(fMenu, int16_t(global.v + 2), int16_t(global.h + 2), 1);
  // A caller that passes no kind gets the raw answer, with the menu number in the high half and
  // the item in the low half.
  return kind ? Interpret(answer, kind) : answer;
}

intptr_t APropertyMenuHandler::Interpret(int32_t answer, int16_t* kind) {
  // Nothing was chosen; the kind stays kPropertyChoiceNone, as PopUp set it.
  if (answer == 0) return 0;
  const int16_t number = int16_t(answer >> 16);
  const int16_t item = int16_t(answer & 0xFFFF);
  auto is = [number](TbMenuHandle menu) { return menu && TbGetMenuID(menu) == number; };
  unsigned char text[256];
  if (is(fFontMenu)) {
    *kind = kPropertyChoiceFont;
    TbGetMenuItemText(fFontMenu, item, text);
    int16_t font = 0;
    // The item number says nothing about the font, so its number is looked up by the name shown.
    TbGetFontNumber(text, &font);
    return font;
  }
  if (is(fSizeMenu)) {
    TbGetMenuItemText(fSizeMenu, item, text);
    int32_t size = PStringToLong(text);
    // An item whose text gives no number leads to a question for the size, with the current one
    // passed along. An answer of 0 or less counts as cancelled.
    if (size == 0) size = Installed<PropertyMenuServices>().askOtherFontSize(fCurrentSize);
    if (size <= 0) {
      *kind = kPropertyChoiceCancelled;
      return 0;
    }
    *kind = kPropertyChoiceSize;
    return size;
  }
  if (is(fStyleMenu)) {
    *kind = kPropertyChoiceStyle;
    // The sign tells the caller whether the style was already on: item 3 gives -3 if it is checked
    // and 3 if not.
    return TbGetMenuItemMark(fStyleMenu, item) != 0 ? -item : item;
  }
  if (is(fAlignmentMenu)) {
    *kind = kPropertyChoiceAlignment;
    return item;
  }
  // The formats are in the sub-menu itself for a single kind, or in one of the extra menus when
  // all five are offered.
  TbMenuHandle format = is(fFormatMenu) ? fFormatMenu : nullptr;
  for (TbMenuHandle extra : fExtraMenus)
    if (is(extra)) format = extra;
  if (format) {
    TbGetMenuItemText(format, item, text);
    // The value returned is a new handle with the length byte and the text. No reference is kept
    // here, so the caller must dispose of it. If it cannot be made, the answer is 0 and the kind
    // stays none.
    TbHandle copy = TbNewHandle(int32_t(text[0]) + 1);
    if (!copy) return 0;
    std::memcpy(*copy, text, size_t(text[0]) + 1);
    *kind = kPropertyChoiceFormat;
    return reinterpret_cast<intptr_t>(copy);
  }
  if (fCommandMenu) {
    // The command menu's numbers are known only to the services, so they get the whole answer; 0
    // means the choice is not a command.
    if (const int16_t command = Installed<PropertyMenuServices>().commandOfMenuChoice(fCommandMenu, answer)) {
      *kind = kPropertyChoiceCommand;
      return command;
    }
  }
  // A plain item of the main menu: the raw answer goes back with the kind still none.
  return answer;
}

void APropertyMenuHandler::MarkFont(int16_t font) {
  // As in the style and alignment methods, -1 means no value to show, and nothing is checked.
  if (!fFontMenu || font == -1) return;
  unsigned char name[256];
  TbGetFontName(font, name);
  if (name[0] == 0) return;
  for (int16_t n = TbCountMenuItems(fFontMenu); n >= 1; --n) {
    unsigned char text[256];
    TbGetMenuItemText(fFontMenu, n, text);
    if (SameText(text, name)) {
      TbCheckMenuItem(fFontMenu, n, true);
      return;
    }
  }
}

void APropertyMenuHandler::MarkSize(int16_t size) {
  // Stored even when there is no size menu or the size is not positive, because Interpret passes
  // it on when it asks for another size.
  fCurrentSize = size;
  if (!fSizeMenu || size <= 0) return;
  // Size 12 is at index 2 and checks item 3; 11 is not in the table and checks item 8.
  int16_t item = kOtherSizeItem;
  for (size_t n = 0; n < std::size(kSizes); ++n)
    if (kSizes[n] == size) item = int16_t(n + 1);
  TbCheckMenuItem(fSizeMenu, item, true);
}

void APropertyMenuHandler::MarkStyle(int16_t style) {
  if (!fStyleMenu || style == -1) return;
  // No style bits means the first item, which stands for plain text and has no bit of its own.
  if (style == 0) {
    TbCheckMenuItem(fStyleMenu, 1, true);
    return;
  }
  // Bit n belongs to item n + 2: style 5 has bits 0 and 2 set and checks items 2 and 4, clearing
  // the others from item 2 on. The limit of 16 matches the width of the style value.
  for (int16_t item = 2; item <= TbCountMenuItems(fStyleMenu) && item - 2 < 16; ++item)
    TbCheckMenuItem(fStyleMenu, item, (style >> (item - 2)) & 1);
}

void APropertyMenuHandler::MarkAlignment(int16_t alignment) {
  if (!fAlignmentMenu || alignment == -1) return;
  // 10 checks item 2, 11 item 3 and 9 item 4; any other alignment checks item 1.
  const int16_t item = alignment == kRightAlignment ? 4 : alignment == kLeftAlignment ? 2 : alignment == kCenterAlignment ? 3 : 1;
  TbCheckMenuItem(fAlignmentMenu, item, true);
}
