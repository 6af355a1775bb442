// StructureMenus: the layer's pop-up menu answers the item under the mouse where the button came up,
// the menu's first item at the press; so a press and release in place chooses the first item, and a
// drag down to a row chooses that row's item.
#include "design/structure/StructureMenus.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "design/formeditor/LayoutWindow.h"
#include "design/structure/DesignCommands.h"
#include "design/formeditor/TableForms.h"
#include "design/structure/FieldProperties.h"
#include "design/structure/StructurePrinting.h"
#include "design/structure/TableArrangement.h"
#include "design/structure/RelationPropertiesDialog.h"
#include "design/structure/TablePropertiesDialog.h"
#include "design/structure/RelationLines.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/core/TableDescriptors.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/views/PaletteMenus.h"

namespace {

constexpr int16_t kBackgroundMenu = 554, kRelationMenu = 551, kTableMenu = 552, kFieldMenu = 553;
constexpr int16_t kBackgroundMenuItems = 5, kRelationMenuItems = 8, kTableMenuItems = 7, kFieldMenuItems = 6;
constexpr unsigned char kSeparator[] = "\x02" "(-";

// The menu's number is also the number of the string list its items come from. The caller owns the
// menu until it hands it to Choose, which disposes of it.
TbMenuHandle BuildMenu(int16_t id, int16_t items) {
  TbMenuHandle menu = TbNewMenu(id, reinterpret_cast<const unsigned char*>("\x00"));
  if (!menu) return nullptr;
  for (int16_t i = 1; i <= items; ++i) {
    unsigned char text[256];
    GetIndexedString(text, id, i);
    // An empty string becomes a separator instead of being left out, so that the items behind it
    // keep the numbers the constants give them.
    if (text[0] == 0) TbAppendMenu(menu, kSeparator);
    else TbAppendMenuItem(menu, text);
  }
  return menu;
}

// Waits for the release, then the item under the mouse.
int16_t Choose(TbMenuHandle menu, TbPoint global) {
  while (TbStillDown()) HostWaitOneTick();
  // The vertical coordinate comes first in this call. Check marks and disabled items must be set
  // before Choose, as the menu is gone when it returns.
  const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 1);
  TbDisposeMenu(menu);
  // The low word is the item, the high word the menu. No choice gives 0, which the callers take as
  // nothing to do.
  return int16_t(choice & 0xFFFF);
}

// A colour of the application palette chosen at the point, as the structure stores it (the palette's
// entry from 1, past 255); 0 when none was chosen.
int16_t ChooseColour(TbPoint global) {
  constexpr int16_t kColourMenu = 554, kStoredColourBase = 255, kColours = 256;
  TbMenuHandle menu = MakePaletteMenu(kColourMenu, kColorPalette);
  if (!menu) return 0;
  const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 0);
  TbDisposeMenu(menu);
  const int16_t item = int16_t(choice & 0xFFFF);
  // Item 1 is stored as 256 and item 256 as 511, so a stored colour never equals the 0 that stands
  // for no choice.
  return item >= 1 && item <= kColours ? int16_t(item + kStoredColourBase) : int16_t(0);
}

// The colour in a field's word of the table's descriptor, under its edit lock.
void StoreFieldColour(TableBox& box, int16_t field, int16_t word, int16_t colour) {
  // The colour is tested before the lock, so a cancelled choice takes no lock and brings up no
  // alert.
  if (colour == 0 || !LockTableDescriptor(box.descriptor)) return;
  SetFieldWord(box.descriptor, field, word, colour);
  MarkDescriptorChanged(box.descriptor);
  UnlockTableDescriptor(box.descriptor);
  SetStructureModified(true);
}

// Table numbers start at 1. The callers ask this before they use the number for the table's entry
// or its forms, and disable the items that need a table when it fails.
bool TopIsTable(const TableBox& box) { return box.table >= 1; }

// Behind the menu's own items, a separator and the table's forms: the one chosen opens in the layout editor.
void AppendTableForms(TbMenuHandle menu, const std::vector<TableFormEntry>& forms) {
  // Without forms there is no separator either, so the menu does not end in a bare line.
  if (forms.empty()) return;
  TbAppendMenu(menu, kSeparator);
  for (const TableFormEntry& entry : forms) {
    unsigned char text[256];
    // The length has to fit in one byte, so a longer name is cut to 255 bytes.
    text[0] = uint8_t(std::min<size_t>(entry.name.size(), 255));
    std::memcpy(text + 1, entry.name.data(), text[0]);
    TbAppendMenuItem(menu, text);
  }
}

}  // namespace

int16_t ShowBackgroundMenu(TbPoint global, TbPoint local) {
  TbMenuHandle menu = BuildMenu(kBackgroundMenu, kBackgroundMenuItems);
  if (!menu) return 0;
  const int16_t item = Choose(menu, global);
  if (item == kBackgroundMenuNewTable) {
    const StructureView& view = TheStructureView();
    // A new table's place is in the structure's coordinates, so the scroll position is added: a
    // press at 40 in a window scrolled by 200 gives 240.
    const TbPoint at{int16_t(local.v + view.originV), int16_t(local.h + view.originH)};
    NewTable(&at, nullptr);
  }
  // Both as the design menus have them.
  if (item == kBackgroundMenuPrint) DoDesignCommand(DesignCommand(kDesignFileMenu, 11));
  if (item == kBackgroundMenuPreferences) DoDesignCommand(DesignCommand(kDesignEditMenu, 15));
  // Drawn again only when the arrangement answers 0.
  if (item == kBackgroundMenuArrange && ArrangeTables() == 0) DrawStructure();
  return item;
}

int16_t ShowRelationMenu(TableBox& box, int16_t field, TbPoint global) {
  TbMenuHandle menu = BuildMenu(kRelationMenu, kRelationMenuItems);
  if (!menu) return 0;
  const uint16_t flags = FieldFlagsOf(box.descriptor, field);
  TbCheckMenuItem(menu, kRelationMenuManyToOne, (flags & kFlagAutoManyToOne) != 0);
  TbCheckMenuItem(menu, kRelationMenuOneToMany, (flags & kFlagAutoOneToMany) != 0);
  const int16_t item = Choose(menu, global);
  // The palette opens at the same point once the first menu is gone. The item then still goes to
  // DoRelationMenuItem, which has no case for the colour and only invalidates the window.
  if (item == kRelationMenuColour) StoreFieldColour(box, field, kFieldEntryRelationColour, ChooseColour(global));
  if (item) DoRelationMenuItem(box, field, item);
  return item;
}

int16_t ShowTableMenu(TableBox& box, TbPoint global) {
  TbMenuHandle menu = BuildMenu(kTableMenu, kTableMenuItems);
  if (!menu) return 0;
  for (int16_t item : {kTableMenuExplorerFields, kTableMenuExplorerForms}) TbDisableMenuItem(menu, item);
  if (!TopIsTable(box)) TbDisableMenuItem(menu, kTableMenuColour);
  // The list is kept until after the choice, because the chosen item is turned back into an index
  // in it.
  const std::vector<TableFormEntry> forms = TopIsTable(box) ? TableForms(box.table) : std::vector<TableFormEntry>{};
  AppendTableForms(menu, forms);
  if (!TopIsTable(box)) TbDisableMenuItem(menu, kTableMenuProperties);
  if (!TopIsTable(box)) TbDisableMenuItem(menu, kTableMenuInvisible);
  TbCheckMenuItem(menu, kTableMenuInvisible, TopIsTable(box) && TableEntryByte(box.table, kEntryInvisible) != 0);
  const int16_t item = Choose(menu, global);
  // Items 1 to 7 are the menu's own and 8 is the separator, so item 9 gives index 0, the first
  // form. The separator gives -1 and the own items less, which the test for 0 below keeps out.
  const int32_t form = item - kTableMenuItems - 2;
  if (item == kTableMenuColour) {
    const int16_t colour = ChooseColour(global);
    if (colour != 0 && LockTableDescriptor(box.descriptor)) {
      // Copied as bytes because the descriptor is a packed record reached through its handle, and
      // the offset need not suit a 16-bit access.
      std::memcpy(*box.descriptor + kDescriptorColour, &colour, 2);
      MarkDescriptorChanged(box.descriptor);
      UnlockTableDescriptor(box.descriptor);
      SetStructureModified(true);
    }
  }
  if (form >= 0 && size_t(form) < forms.size()) OpenLayoutWindow(box.table, forms[size_t(form)].formNumber);
  else if (item) DoTableMenuItem(box, item);
  return item;
}

int16_t ShowFieldMenu(TableBox& box, int16_t field, TbPoint global) {
  TbMenuHandle menu = BuildMenu(kFieldMenu, kFieldMenuItems);
  if (!menu) return 0;
  const uint16_t flags = FieldFlagsOf(box.descriptor, field);
  const uint8_t type = FieldType(box.descriptor, field);
  // A subtable field is shown unchecked whatever its flag says, and the item is disabled for it;
  // DoFieldMenuItem refuses it as well.
  TbCheckMenuItem(menu, kFieldMenuInvisible, type != kFieldSubtable && (flags & kFlagInvisible));
  if (type == kFieldSubtable) TbDisableMenuItem(menu, kFieldMenuInvisible);
  if (!IsIndexKeepingType(type)) TbDisableMenuItem(menu, kFieldMenuIndexed);
  TbCheckMenuItem(menu, kFieldMenuIndexed, (flags & kFlagIndexed) != 0);
  // Only an existing index can be rebuilt.
  if (!(flags & kFlagIndexed)) TbDisableMenuItem(menu, kFieldMenuRebuildIndex);
  const int16_t item = Choose(menu, global);
  if (item == kFieldMenuColour) StoreFieldColour(box, field, kFieldEntryColour, ChooseColour(global));
  if (item) DoFieldMenuItem(box, field, item);
  return item;
}

void DoRelationMenuItem(TableBox& box, int16_t field, int16_t item) {
  TbHandle d = box.descriptor;
  switch (item) {
    case kRelationMenuProperties: OpenRelationProperties(&box, field); break;
    case kRelationMenuManyToOne:
    case kRelationMenuOneToMany: {
      if (!LockTableDescriptor(d)) break;
      // One path serves both directions, and only the bit differs. The exclusive or turns the flag
      // over, so choosing the item again undoes it.
      const uint16_t bit = item == kRelationMenuManyToOne ? kFlagAutoManyToOne : kFlagAutoOneToMany;
      const uint16_t flags = uint16_t(FieldFlagsOf(d, field) ^ bit);
      SetFieldFlags(d, field, flags);
      // The automatic one-to-many reaches the related records through the source's index.
      if (bit == kFlagAutoOneToMany && (flags & bit) && !(flags & kFlagIndexed)) RequestFieldIndex(d, field, 0, true);
      MarkDescriptorChanged(d);
      UnlockTableDescriptor(d);
      break;
    }
    case kRelationMenuSourceTable:
    case kRelationMenuRelatedTable: {
      // The field at either end may lie in a subtable's box, so the loop below climbs to the top
      // table, which is what gets selected and scrolled to. The related end may have no box, and
      // then nothing happens.
      TableBox* to = item == kRelationMenuSourceTable ? &box : RelatedFieldOf(box, field).box;
      while (to && to->parent) to = to->parent;
      if (!to) break;
      SelectTable(to);
      ScrollToTable(*to);
      break;
    }
    default: break;
  }
  InvalidateStructure();
}

void DoTableMenuItem(TableBox& box, int16_t item) {
  switch (item) {
    case kTableMenuProperties:
      if (TopIsTable(box)) OpenTableProperties(&box);
      break;
    case kTableMenuNewField: OpenFieldProperties(&box, kNewField); break;
    case kTableMenuInvisible:
      // The invisible flag sits in the table's entry and not in its descriptor, so the structure
      // head is locked here instead of the table. The lock is tried only for a real table, so a
      // subtable's box never leaves the head locked.
      if (!TopIsTable(box) || !LockStructureHead()) break;
      SetTableEntryByte(box.table, kEntryInvisible, TableEntryByte(box.table, kEntryInvisible) ? 0 : 1);
      UnlockStructureHead();
      break;
    default: break;
  }
  InvalidateStructure();
}

void DoFieldMenuItem(TableBox& box, int16_t field, int16_t item) {
  TbHandle d = box.descriptor;
  switch (item) {
    case kFieldMenuProperties: OpenFieldProperties(&box, field); break;
    case kFieldMenuInvisible:
      if (FieldType(d, field) == kFieldSubtable || !LockTableDescriptor(d)) break;
      SetFieldFlags(d, field, uint16_t(FieldFlagsOf(d, field) ^ kFlagInvisible));
      MarkDescriptorChanged(d);
      UnlockTableDescriptor(d);
      break;
    // Asks for the opposite of the present state, so the same item adds the index and removes it.
    case kFieldMenuIndexed: SetFieldIndexed(&box, field, !(FieldFlagsOf(d, field) & kFlagIndexed)); break;
    case kFieldMenuRebuildIndex:
      // The menu already disables this item for a field without an index; the test holds for
      // callers that come here directly. The flag is checked first, so no lock is left behind.
      if (!(FieldFlagsOf(d, field) & kFlagIndexed) || !LockTableDescriptor(d)) break;
      ChangeFieldIndex(d, field, true, 50, true);
      UnlockTableDescriptor(d);
      break;
    default: break;
  }
  // The box is measured again after every item, including a refused one, and before the window is
  // invalidated, so that the next drawing uses the new size.
  ComputeBoxSize(box, false);
  InvalidateStructure();
}
