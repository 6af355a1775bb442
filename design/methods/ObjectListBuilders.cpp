// ObjectListBuilders: each design-object list filled from its source: the structure's tables, fields and
// form lists, the method list, the choice-list index, the menu bars, the picture library, the macros,
// the constant lists, the command catalogue and the loaded plug-ins. What a source holds is read within
// the bytes it has; a missing source gives an empty list, never an error.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "design/methods/CodeNames.h"
#include "design/methods/DesignMethodsState.h"
#include "design/methods/MacroFiles.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/PictureIndexEntries.h"
#include "design/methods/VObjectsLists.h"
#include "language/callback/ModuleMgr.h"
#include "language/callback/PluginCommands.h"
#include "language/core/CommandCatalogue.h"
#include "language/core/MenuDefinitionFormat.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedConstants.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/PluginTable.h"

namespace {

constexpr TbTypeCode kTableType = TbFourCC("FIQ9");
constexpr TbTypeCode kFormType = TbFourCC("FOQ9");
constexpr TbTypeCode kMethodType = TbFourCC("CCQ9");
constexpr TbTypeCode kChoiceListType = TbFourCC("List");
constexpr TbTypeCode kChoiceIndexType = TbFourCC("LEQ9");
constexpr TbTypeCode kCommandOrderType = TbFourCC("TR2#");
constexpr TbTypeCode kPlugInThemesType = TbFourCC("THM#");
constexpr int16_t kFormMarksList = 19;
constexpr int16_t kMenuBarPrefixList = 71;
// The second form's entry starts at 6 + 270 = 276, so its number is at 308 and its flags at 483.
constexpr int32_t kFormListHead = 6, kFormEntryBytes = 270, kFormNumberAt = 32, kFormFlagsAt = 207;
// An entry is a 32-byte name followed by the id: the second entry starts at 44 and its id is at
// 76.
constexpr int32_t kChoiceIndexHead = 10, kChoiceEntryBytes = 34, kChoiceIdAt = 32;
// Constant lists numbered from here on are all listed even when two share an id; below it only the
// first one of an id is kept.
constexpr int16_t kSharedConstantIds = 15000;
constexpr int16_t kRepeatedPlugIn = 14900;
constexpr int32_t kLongestName = 31;

HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

// With no module manager nothing is restricted: these three answers are then true for any object.
bool Listed(TbTypeCode type, int16_t id) { return !TheModuleMgr() || TheModuleMgr()->IsObjectListed(type, id); }
bool Viewable(TbTypeCode type, int16_t id) { return !TheModuleMgr() || TheModuleMgr()->IsObjectViewable(type, id); }
bool Editable(TbTypeCode type, int16_t id) { return !TheModuleMgr() || TheModuleMgr()->IsObjectEditable(type, id); }

const ObjectListServices& Services() { return ServiceHook<ObjectListServices>::Installed(); }

int16_t Word(TbHandle h, int64_t at) {
  int16_t w = 0;
  // Bytes outside the block read as 0, so a missing or short block gives a count of 0 and the
  // loops over it do not run. In a block of 5 bytes, offset 3 can be read and offset 4 cannot.
  if (h && *h && at >= 0 && at + 2 <= TbGetHandleSize(h)) std::memcpy(&w, *h + at, 2);
  return w;
}

// A length-prefixed name at that place, cut to the room and to what the block holds.
void NameAt(TbHandle h, int64_t at, int32_t room, unsigned char* name) {
  name[0] = 0;
  const int64_t size = h && *h ? TbGetHandleSize(h) : 0;
  if (at < 0 || at >= size) return;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*h + at);
  // The room includes the length byte. With a room of 32, a stored length of 40 is cut to 31; if
  // only 5 bytes follow the length byte, it is cut to 5.
  const int64_t n = std::min<int64_t>({p[0], room - 1, size - at - 1});
  name[0] = uint8_t(std::max<int64_t>(0, n));
  std::memcpy(name + 1, p + 1, name[0]);
}

void Pascal(const std::string& text, unsigned char* out, size_t most = 255) {
  out[0] = uint8_t(std::min(text.size(), most));
  std::memcpy(out + 1, text.data(), out[0]);
}

HierList* NewSubList() {
  auto* list = new HierList{};
  InitHierList(list, false, kObjectListTextLimit);
  list->displayMode = 1;
  return list;
}

void SortList(HierList* list) { SortHierList(list, true); }

// Fields of a descriptor into a list; a subtable's fields in a sub-list of its field.
void FillFields(VObjectsLists& lists, HierList* list, TbHandle descriptor, int depth) {
  const int16_t count = DescriptorFieldCount(descriptor);
  const int16_t table = DescriptorTableNumber(descriptor);
  const bool viewable = Viewable(kTableType, table);
  for (int16_t f = 1; f <= count; ++f) {
    unsigned char name[256];
    DescriptorFieldName(descriptor, f, name);
    const uint8_t type = FieldType(descriptor, f);
    TbHandle subtable = type == kFieldSubtable ? DescriptorSubtable(descriptor, f) : nullptr;
    // An ordinary field carries its number and its table's descriptor; a subtable field carries 0
    // and the subtable's descriptor. ObjectItemInsertion depends on this pair to find the full
    // name. The item numbers come from one counter for the slot, so they run on through nested
    // lists.
    HierItem item = AppendObjectItem(list, name, subtable ? 0 : f, subtable ? subtable : descriptor,
                                     kIconListFieldBase + type, lists.NextItemNumber(kSlotTableFields), viewable);
    // A subtable nested in itself would never end: the depth bounds what a damaged structure can ask.
    if (subtable && depth < 8) {
      HierList* sub = NewSubList();
      FillFields(lists, sub, subtable, depth + 1);
      AttachHierListToItem(item, sub);
    }
  }
}

void BuildTableFields(VObjectsLists& lists, HierList* list) {
  const int16_t tables = DescriptorTableCount();
  for (int16_t t = 1; t <= tables; ++t) {
    TbHandle descriptor = TableDescriptor(t);
    if (!descriptor || !Services().isObjectAvailable(kTableType, t)) continue;
    unsigned char name[256];
    StructureTableName(t, name);
    HierItem item = AppendObjectItem(list, name, 0, descriptor, kIconListTable, lists.NextItemNumber(kSlotTableFields),
                                     Viewable(kTableType, t));
    HierList* fields = NewFieldSubList(lists, descriptor);
    AttachHierListToItem(item, fields);
    // Indexed by table number, so a table skipped above leaves its place untouched and sorting the
    // list changes nothing here; a table past the array is still listed.
    if (t <= kObjectListArray) lists.TableFieldLists[size_t(t - 1)] = fields;
  }
  SortList(list);
}

void FillForms(VObjectsLists& lists, int16_t slot, HierList* list, TbHandle descriptor, int depth) {
  TbHandle forms = TableFormList(descriptor);
  const int16_t count = TableFormCount(forms);
  // These two words are positions in the form list, counted from 1, not form numbers.
  const int16_t input = Word(forms, 2), output = Word(forms, 4);
  for (int16_t position = 1; position <= count; ++position) {
    const int64_t at = kFormListHead + int64_t(position - 1) * kFormEntryBytes;
    const uint8_t flags = uint8_t(*(*forms + at + kFormFlagsAt));
    const int16_t number = Word(forms, at + kFormNumberAt);
    // A skipped form still uses up its position, which keeps the comparison with the input and
    // output positions right.
    if ((flags & 1) || !Listed(kFormType, number)) continue;
    unsigned char name[256];
    NameAt(forms, at, 32, name);
    HierItem item = AppendObjectItem(list, name, number, descriptor,
                                     Viewable(kFormType, number) ? kIconListForm : kIconListFormProtected,
                                     lists.NextItemNumber(kSlotTableForms), Editable(kFormType, number));
    // With input 2 and output 2, form 2 gets item 17; with input 1 and output 3, form 1 gets item
    // 2, form 3 item 1 and form 2 no mark.
    const int16_t markItem = position == input && position == output ? 17 : position == output ? 1 : position == input ? 2 : 0;
    if (markItem) {
      const std::string mark = TbIndText(kFormMarksList, markItem);
      // The mark's first character is stored as a negative code. Going through an unsigned byte
      // matters above 127: byte 200 gives -200, where a signed char would give 56.
      if (!mark.empty()) P(item)->annotation = int16_t(-int16_t(uint8_t(mark[0])));
    }
  }
  const int16_t fields = DescriptorFieldCount(descriptor);
  // The depth test bounds the recursion for a subtable nested in itself; at depth 8 the subtable
  // items are left out too, while FillFields still lists the field.
  for (int16_t f = 1; f <= fields && depth < 8; ++f) {
    if (FieldType(descriptor, f) != kFieldSubtable) continue;
    TbHandle subtable = DescriptorSubtable(descriptor, f);
    if (!subtable) continue;
    unsigned char field[256], text[256];
    DescriptorFieldName(descriptor, f, field);
    text[0] = uint8_t(std::min(field[0] + 1, 255));
    text[1] = '\t';
    std::memcpy(text + 2, field + 1, size_t(text[0] - 1));
    // The negative field number marks the item as a subtable heading; field 3 gives -3.
    HierItem item = AppendObjectItem(list, text, -f, subtable, kIconListSubtableForms, lists.NextItemNumber(kSlotTableForms), false);
    HierList* sub = NewSubList();
    FillForms(lists, slot, sub, subtable, depth + 1);
    AttachHierListToItem(item, sub);
  }
}

void BuildTableForms(VObjectsLists& lists, int16_t slot, HierList* list) {
  const int16_t tables = DescriptorTableCount();
  for (int16_t t = 1; t <= tables; ++t) {
    TbHandle descriptor = TableDescriptor(t);
    if (!descriptor || !Services().isObjectAvailable(kTableType, t)) continue;
    unsigned char name[256];
    StructureTableName(t, name);
    // One builder serves both slots: the list of forms shows every table with the same icon, the
    // list of form methods tells by the icon whether the table may be viewed.
    const int32_t icon = slot == kSlotTableForms        ? kIconListTable
                         : Viewable(kTableType, t)      ? kIconListFormMethods
                                                        : kIconListFormMethodsProtected;
    HierItem item = AppendObjectItem(list, name, 0, descriptor, icon, lists.NextItemNumber(slot), false);
    AttachHierListToItem(item, NewFormSubList(lists, slot, descriptor));
  }
  SortList(list);
}

int32_t MethodIcon(uint8_t flags, bool viewable) {
  const bool published = flags & 2, described = flags & 4, noAction = flags & 8, hidden = flags & 1;
  // The order of the tests decides. For a viewable method flags 6 give 613, 2 gives 611, 0 gives
  // 612, 8 gives 602 and 9 gives 618; bit 8 counts only when bit 2 is clear, so 10 still gives
  // 611.
  if (published && described) return viewable ? 613 : 616;
  if (published) return viewable ? 611 : 614;
  if (!noAction) return viewable ? 612 : 615;
  if (hidden) return viewable ? 618 : 619;
  return viewable ? 602 : 625;
}

void BuildProjectMethods(VObjectsLists& lists, HierList* list) {
  LoadMethodNameList();
  const int16_t count = ProjectMethodCount();
  for (int16_t position = 1; position <= count; ++position) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    if ((entry.attributes & 16) || !Listed(kMethodType, entry.number)) continue;
    AppendObjectItem(list, entry.name, entry.number, nullptr, MethodIcon(entry.attributes, Viewable(kMethodType, entry.number)),
                     lists.NextItemNumber(kSlotProjectMethods), Editable(kMethodType, entry.number));
  }
  SortList(list);
}

void BuildChoiceLists(VObjectsLists& lists, HierList* list) {
  TbHandle index = Get1PseudoResource(kChoiceIndexType, 0);
  const int32_t size = index && *index ? TbGetHandleSize(index) : 0;
  const int16_t count = Word(index, 0);
  // The stored count is held to the entries wholly inside the block: with a count of 5 and 78
  // bytes, 10 + 2 * 34 = 78 lets two entries through.
  for (int16_t i = 0; i < count && kChoiceIndexHead + int64_t(i + 1) * kChoiceEntryBytes <= size; ++i) {
    const int64_t at = kChoiceIndexHead + int64_t(i) * kChoiceEntryBytes;
    const int16_t id = Word(index, at + kChoiceIdAt);
    if (!Listed(kChoiceListType, id)) continue;
    unsigned char name[256];
    NameAt(index, at, kLongestName + 1, name);
    AppendObjectItem(list, name, id, nullptr, kIconListChoiceList, lists.NextItemNumber(kSlotChoiceLists), true);
  }
  SortList(list);
}

void BuildMenuBars(VObjectsLists& lists, HierList* list) {
  // The bar index: a count, then one 'BAQ9' number a bar.
  TbHandle index = Get1PseudoResource(kMenuBarIndexType, 0);
  const int32_t size = index && *index ? TbGetHandleSize(index) : 0;
  const int16_t count = Word(index, 0);
  // The count fills the first word, so bar n is at byte n * 2: bar 3 is at 6 and needs a block of
  // 8 bytes.
  for (int16_t n = 1; n <= count && 2 + int64_t(n) * 2 <= size; ++n) {
    const int16_t id = Word(index, int64_t(n) * 2);
    if (id == -1 || !Listed(kBarDefinitionType, id)) continue;
    unsigned char name[256];
    if (!GetPseudoResourceName(kBarDefinitionType, id, name) || name[0] == 0) {
      // An unnamed bar takes its position as its name, and keeps it.
      Pascal(TbIndText(kMenuBarPrefixList, 1) + std::to_string(n), name, kLongestName);
      SetPseudoResourceName(kBarDefinitionType, id, name);
    }
    // The item keeps the bar's position, not its id, because sorting takes it away from its place
    // in the index.
    AppendObjectItem(list, name, n, reinterpret_cast<void*>(intptr_t(n)), kIconListMenuBar,
                     lists.NextItemNumber(kSlotMenuBars), Editable(kBarDefinitionType, id));
  }
  SortList(list);
}

void BuildPictureLibrary(VObjectsLists& lists, HierList* list) {
  bool busy = false;
  TbHandle index = FetchPseudoResource(kPictureIndexType, kPictureIndexNumber, &busy, false);
  if (!index) return;
  int32_t position = 0;
  for (const PictureIndexEntry& e : PictureIndexEntries(index))
    AppendObjectItem(list, e.name, position++, reinterpret_cast<void*>(intptr_t(e.number)), kIconListPicture,
                     lists.NextItemNumber(kSlotPictureLibrary), !busy);
  // A busy index is not released here, and its items were added as not editable. The release waits
  // until the entries have been listed.
  if (!busy) ReleasePseudoResource(index);
  SortList(list);
}

int32_t ConstantIcon(const unsigned char* item) {
  int colons = 0;
  char letter = 0;
  for (int i = 1; i <= item[0]; ++i) {
    if (item[i] == ':') {
      // The letter after the second colon gives the type, and the 0x20 bit makes it lower case:
      // Pi:3.14:R gives r, the real icon. Fewer than two colons, or nothing after the second,
      // leaves 0 and the default icon.
      if (++colons == 2 && i < item[0]) letter = char(item[i + 1] | 0x20);
    }
  }
  switch (letter) {
    case 'r': return kIconConstantReal;
    case 's': return kIconConstantText;
    case 't': return kIconConstantTime;
    default: return kIconConstantLong;
  }
}

void BuildConstants(VObjectsLists& lists, HierList* list) {
  std::vector<int16_t> taken;
  const int16_t count = TbCountResources(kConstantListType);
  for (int16_t position = 1; position <= count; ++position) {
    TbHandle resource = TbGetIndResource(kConstantListType, position);
    if (!resource) continue;
    int16_t id = 0;
    TbTypeCode type = 0;
    unsigned char name[256];
    TbGetResInfo(resource, &id, &type, name);
    if (id < kSharedConstantIds) {
      if (std::find(taken.begin(), taken.end(), id) != taken.end()) continue;
      taken.push_back(id);
    }
    // Theme and constants share the resource's position as data; with the item number n as
    // reference a constant can be found again, while the theme has reference 0.
    void* data = reinterpret_cast<void*>(intptr_t(position));
    HierItem theme = AppendObjectItem(list, name, 0, data, kIconListConstantTheme, lists.NextItemNumber(kSlotConstants), false);
    HierList* sub = NewSubList();
    const int16_t items = Word(resource, 0);
    for (int16_t n = 1; n <= items; ++n) {
      unsigned char item[256], shown[256];
      TbGetListItem(item, resource, n);
      int end = 1;
      while (end <= item[0] && item[end] != ':') ++end;
      // The loop stops on the first colon or one past the text, so the name is end - 1 long:
      // Pi:3.14:R stops at 3 and gives Pi. Without a colon the whole item is the name.
      shown[0] = uint8_t(end - 1);
      std::memcpy(shown + 1, item + 1, shown[0]);
      AppendObjectItem(sub, shown, n, data, ConstantIcon(item), lists.NextItemNumber(kSlotConstants), false);
    }
    AttachHierListToItem(theme, sub);
  }
  SortList(list);
}

void BuildCommandThemes(VObjectsLists& lists, HierList* list) {
  const CommandCatalogue& catalogue = TheCommandCatalogue();
  // The catalogue's own order is shown, so this list is not sorted, and a theme number outside the
  // catalogue is passed over.
  for (const int16_t t : catalogue.themeOrder) {
    if (t < 1 || size_t(t) > catalogue.themeCommands.size()) continue;
    unsigned char name[256];
    TbGetIndString(name, kThemeNamesList, t);
    // Themes are negative and commands positive, so the reference tells them apart: CommandName
    // gives an empty name for a number below 1, and such a command is passed over.
    HierItem theme = AppendObjectItem(list, name, -t, nullptr, kIconListTheme, lists.NextItemNumber(kSlotCommandThemes), false);
    HierList* sub = NewSubList();
    for (const int16_t c : catalogue.themeCommands[size_t(t - 1)]) {
      unsigned char command[256];
      CommandName(c, command);
      if (command[0] == 0) continue;
      AppendObjectItem(sub, command, c, nullptr, kIconListCommand, lists.NextItemNumber(kSlotCommandThemes), false);
    }
    AttachHierListToItem(theme, sub);
  }
}

void BuildCommands(VObjectsLists& lists, HierList* list) {
  std::vector<int16_t> numbers;
  if (TbHandle order = TbGetResource(kCommandOrderType, kCommandNamesList)) {
    const int16_t count = Word(order, 0);
    for (int16_t i = 1; i <= count && 2 + int64_t(i) * 2 <= TbGetHandleSize(order); ++i) numbers.push_back(Word(order, int64_t(i) * 2));
  } else {
    // Without the stored order the commands go in name order, as the language core sorts its index.
    CommandCount();
    // The count asked for above is not used; the call fills the shared name table, without which
    // the sorted index could still be empty here.
    for (const CommandEntry& e : TheDesignMethodsState().commandNames.sorted) numbers.push_back(e.number);
  }
  for (int16_t c : numbers) {
    unsigned char name[256];
    CommandName(c, name);
    if (name[0] == 0 || name[1] == '@') continue;
    AppendObjectItem(list, name, c, nullptr, kIconListCommand, lists.NextItemNumber(kSlotCommands), false);
  }
}

void BuildPlugInCommands(VObjectsLists& lists, HierList* list) {
  const int16_t count = PluginTableCount();
  int16_t position = 0;
  for (int16_t p = 1; p <= count && position < kObjectListArray; ++p) {
    const PluginEntry* plugin = PluginTableAt(p);
    // A later entry with the repeated number is not listed and takes no position. The search for
    // the owner below and PlugInTableNumberAt use the same test; changed in one place only, the
    // positions would point at other plug-ins.
    if (!plugin || (p > 1 && plugin->number == kRepeatedPlugIn)) continue;
    ++position;
    const std::string name(reinterpret_cast<const char*>(plugin->name + 1), std::min<size_t>(plugin->name[0], 63));
    // The first plug-in of that name gives its themes to every one of the name.
    int16_t first = position;
    // With plug-ins A, B, A, the third finds A at position 1: its item has reference 1 and shows
    // the themes of the first.
    for (int16_t q = 0; q < position - 1; ++q)
      if (lists.PlugInNames[size_t(q)] == name) {
        first = int16_t(q + 1);
        break;
      }
    lists.PlugInNames[size_t(position - 1)] = name;
    unsigned char text[256];
    Pascal(name, text);
    HierItem item = AppendObjectItem(list, text, first, nullptr, kIconListPlugIn, lists.NextItemNumber(kSlotPlugInCommands), false);
    HierList* themes = NewSubList();
    const PluginEntry* owner = plugin;
    for (int16_t q = 1, seen = 0; q <= count; ++q) {
      const PluginEntry* e = PluginTableAt(q);
      if (!e || (q > 1 && e->number == kRepeatedPlugIn)) continue;
      if (++seen == first) {
        owner = e;
        break;
      }
    }
    TbHandle themeNames = nullptr;
    if (owner->themeList) {
      // The current resource file is changed only for this read and put back, as later resource
      // reads start from it.
      const int16_t kept = TbCurResFile();
      if (owner->resFile >= 0) TbUseResFile(owner->resFile);
      // A plug-in with its own file is asked for there alone, so the same id in another open file
      // cannot answer; without one the open files are searched in turn.
      themeNames = owner->resFile >= 0 ? TbGet1Resource(kPlugInThemesType, owner->themeList) : TbGetResource(kPlugInThemesType, owner->themeList);
      TbUseResFile(kept);
    }
    for (int16_t t = 1; t <= owner->themeCount && owner->themes; ++t) {
      if (int64_t(t) * int64_t(sizeof(TbHandle)) > TbGetHandleSize(owner->themes)) break;
      TbHandle theme = nullptr;
      std::memcpy(&theme, *owner->themes + size_t(t - 1) * sizeof(TbHandle), sizeof theme);
      unsigned char themeName[256];
      TbGetListItem(themeName, themeNames, t);
      HierItem themeItem = AppendObjectItem(themes, themeName, t, nullptr, kIconListPlugInTheme,
                                            lists.NextItemNumber(kSlotPlugInCommands), false);
      HierList* commands = NewSubList();
      const int16_t n = theme && *theme ? Word(theme, 0) : 0;
      for (int16_t k = 1; k <= n && 2 + int64_t(k) * 2 <= TbGetHandleSize(theme); ++k) {
        // The word is the command's number, while the item's reference is k, its place in the
        // theme; a command that is not found leaves a gap in the references.
        const PluginCommand* command = PluginCommandAt(Word(theme, int64_t(k) * 2));
        if (!command) continue;
        AppendObjectItem(commands, command->routine.name, k, nullptr, kIconListPlugInCommand,
                         lists.NextItemNumber(kSlotPlugInCommands), false);
      }
      AttachHierListToItem(themeItem, commands);
    }
    AttachHierListToItem(item, themes);
    // Filled in table order under the same index as PlugInNames, so position - 1 finds both
    // whatever order the sorted list shows.
    lists.PlugInThemeLists[size_t(position - 1)] = themes;
  }
  SortList(list);
}

}  // namespace

// Gives the table index of the plug-in at a listed position: with a first plug-in, one of the
// repeated number and a third, position 2 gives 3. A position below 1 or past the last gives 0.
int16_t PlugInTableNumberAt(int16_t position) {
  for (int16_t p = 1, listed = 0; p <= PluginTableCount(); ++p) {
    const PluginEntry* plugin = PluginTableAt(p);
    if (!plugin || (p > 1 && plugin->number == kRepeatedPlugIn)) continue;
    if (++listed == position) return p;
  }
  return 0;
}

HierItem AppendObjectItem(HierList* list, const unsigned char* text, int32_t reference, void* data, int32_t icon,
                          int32_t itemNumber, bool editable) {
  HierItem item = AppendHierListTopItem(list, text, 0);
  if (!item) return nullptr;
  HierListItem* p = P(item);
  p->reference = reference;
  // Reference and data mean something different for each list; the icon tells ObjectItemInsertion
  // how to take them, so the three must fit together.
  p->data = data;
  p->icon = icon;
  p->itemNumber = itemNumber;
  p->enterable = editable ? 1 : 0;
  return item;
}

HierList* NewFieldSubList(VObjectsLists& lists, TbHandle descriptor) {
  HierList* fields = NewSubList();
  FillFields(lists, fields, descriptor, 0);
  return fields;
}

HierList* NewFormSubList(VObjectsLists& lists, int16_t slot, TbHandle descriptor) {
  HierList* forms = NewSubList();
  FillForms(lists, slot, forms, descriptor, 0);
  return forms;
}

// Numbers its items itself from 1 and hands back the last number through the counter, if there is
// one, so it works without a VObjectsLists.
void BuildMacroList(HierList* list, int32_t* itemCounter) {
  int32_t position = 0;
  for (const VSharedUniString& name : VisibleMacroNames()) {
    const std::string mac = TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(std::u16string(name.GetText(), size_t(name.GetLength()))));
    unsigned char text[256];
    Pascal(mac, text);
    ++position;
    AppendObjectItem(list, text, position, nullptr, kIconListMacro, position, false);
  }
  if (itemCounter) *itemCounter = position;
}

// The builders above append without clearing, so the list is expected to be empty when a slot is
// filled. A slot without a case leaves its list as it is.
void BuildObjectList(VObjectsLists& lists, int16_t slot) {
  HierList* list = lists.List(slot);
  switch (slot) {
    case kSlotTableFields: BuildTableFields(lists, list); break;
    case kSlotTableForms:
    case kSlotFormMethods: BuildTableForms(lists, slot, list); break;
    case kSlotProjectMethods: BuildProjectMethods(lists, list); break;
    case kSlotExplorerGroups: Services().buildObjectsHierList(list, lists.ItemCounter(slot), lists.GroupLists.data()); break;
    case kSlotChoiceLists: BuildChoiceLists(lists, list); break;
    case kSlotMenuBars: BuildMenuBars(lists, list); break;
    case kSlotPictureLibrary: BuildPictureLibrary(lists, list); break;
    case kSlotMacros: BuildMacroList(list, lists.ItemCounter(slot)); break;
    case kSlotConstants: BuildConstants(lists, list); break;
    case kSlotCommandThemes: BuildCommandThemes(lists, list); break;
    case kSlotCommands: BuildCommands(lists, list); break;
    case kSlotPlugInCommands: BuildPlugInCommands(lists, list); break;
    default: break;
  }
}

// Gives the text to insert for an item, chosen by its icon; an empty result means that nothing is
// to be inserted, as for headings.
std::u16string ObjectItemInsertion(HierItem item) {
  if (!item || !*item) return {};
  const HierListItem* p = P(item);
  unsigned char text[256];
  std::memcpy(text, p->text, size_t(p->text[0]) + 1);
  const auto u = [](const unsigned char* pascal) {
    std::u16string out;
    for (int i = 1; i <= pascal[0]; ++i) out += MacToUnicode(pascal[i]);
    return out;
  };
  const int32_t icon = p->icon;
  // Field icons are the base plus the field type, hence the range. A table, and a subtable field
  // with its reference of 0, ask for field 0 and so for the descriptor's own name.
  if (icon == kIconListTable || (icon >= kIconListFieldBase && icon <= kIconListFieldBase + 30)) {
    TbHandle descriptor = static_cast<TbHandle>(p->data);
    unsigned char full[256] = {0};
    // A subtable field's item holds the subtable, whose own name is the field's.
    FieldFullName(descriptor, icon == kIconListTable ? 0 : int16_t(std::max<int32_t>(0, p->reference)), full);
    return full[0] ? u(full) : u(text);
  }
  switch (icon) {
    case kIconListForm:
    case kIconListFormProtected:
    case kIconListChoiceList:
    case kIconListMenuBar:
    case kIconListPicture:
      return u"\"" + u(text) + u"\"";
    case kIconListMacro:
      // The reference is the place among the visible macros, so the third gives Macro:3.
      return u"Macro:" + TbUtf8ToUtf16(std::to_string(p->reference));
    case kIconListTheme:
    case kIconListPlugInTheme:
    case kIconListPlugIn:
    case kIconListConstantTheme:
    case kIconListSubtableForms:
    case kIconListFormMethods:
    case kIconListFormMethodsProtected:
    case kIconListGroup:
      return {};
    default:
      // Methods, commands, constants and plug-in commands go in under the name shown.
      return u(text);
  }
}
