/*
 * Fills an outline list by walking a table descriptor field by field and going down into subtables
 * and related tables when the options ask for them. The options also choose which fields appear,
 * under what names and with what pictures. One Walk is passed through the whole recursion and
 * carries the list, the options and the descriptors now being listed. The functions at the end
 * answer a table's visible fields without any list.
 */
#include "language/commands/FieldHierLists.h"

#include <algorithm>
#include <set>
#include <vector>

#include "language/commands/DatabaseAccess.h"
#include "language/commands/LanguageCommandsState.h"
#include "language/commands/TitleSets.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/grids/HierListView.h"

namespace {

constexpr int16_t kFieldItemKind = 1;
// The pictures of the field kinds: 1150 + kind, among the program's pictures.
constexpr int16_t kFirstKindPicture = 1150;
constexpr int16_t kLastKindPicture = 1180;
constexpr int32_t kProgramPictureIcon = 0x10000;
constexpr int16_t kIconLineMargin = 3;
constexpr uint16_t kFlagShownExpanded = 0x8000;  // bit 7 of the attribute byte

// The visited set holds the descriptors on the path from the top to the current item, not every
// one listed so far.
struct Walk {
  HierList* list;
  const FieldListOptions& options;
  std::set<TbHandle> visited;
};

// The filter stores each kind one higher, so kind 0 is looked up as character 1 and not as a zero
// byte.
bool Filtered(const FieldListOptions& options, uint8_t type) {
  return options.typeFilter.find(char(type + 1)) != std::string::npos;
}

std::vector<int16_t> FieldsToList(TbHandle d, const FieldListOptions& options) {
  std::vector<int16_t> fields;
  const int16_t count = DescriptorFieldCount(d);
  if (options.displaySettings) {
    switch (DescriptorTitleEntry(d, options.second)) {
      case TitleEntry::kWithFields: {
        // The titles' own order is kept, and numbers outside 1 to the field count are dropped
        // before they can index the descriptor.
        const std::vector<int16_t> titled = TitledFields(d, options.second).value_or(std::vector<int16_t>{});
        for (int16_t f : titled)
          if (f >= 1 && f <= count) fields.push_back(f);
        return fields;
      }
      case TitleEntry::kNone:
        // A numbered table without an entry lists nothing; a descriptor without a positive table
        // number goes on to list all its fields.
        if (DescriptorTableNumber(d) > 0) return fields;
        break;
      default:
        break;
    }
  }
  for (int16_t f = 1; f <= count; ++f) fields.push_back(f);
  return fields;
}

// The descriptor whose fields become the item's children, or null.
TbHandle ChildrenOf(TbHandle d, int16_t f, const FieldListOptions& options) {
  const uint8_t type = FieldType(d, f);
  if (type == kFieldSubtable) return options.subtables ? DescriptorSubtable(d, f) : nullptr;
  if (!options.relatedTables || type == kFieldPicture || type == kFieldBlob) return nullptr;
  // Both the related table and the related field must be set, otherwise the item stays without
  // children.
  const int16_t table = DescriptorRelatedTable(d, f);
  const int16_t field = FieldWord(d, f, kFieldEntryRelatedField);
  return table > 0 && field > 0 ? DescriptorOf(table) : nullptr;
}

bool Append(Walk& walk, TbHandle d, HierItem parent) {
  // A null descriptor or one already on the path adds nothing and still counts as success; false
  // is kept for an item that could not be made.
  if (!d || !walk.visited.insert(d).second) return true;
  for (int16_t f : FieldsToList(d, walk.options)) {
    const uint8_t type = FieldType(d, f);
    if (IsFieldInvisible(d, f) || Filtered(walk.options, type)) continue;
    unsigned char name[32];
    if (walk.options.displaySettings) GetDescriptorFieldDisplayName(d, f, name, walk.options.second);
    else DescriptorFieldName(d, f, name);
    HierItem item = parent ? AppendHierListChild(walk.list, parent, name, kFieldItemKind)
                           : AppendHierListTopItem(walk.list, name, kFieldItemKind);
    if (!item) return false;
    SetHierListItemReference(item, f);
    reinterpret_cast<HierListItem*>(*item)->data = d;
    // The flag is or-ed onto the picture number: kind 2 gives 1152, or 0x480, and the icon
    // 0x10480.
    if (walk.options.icons) reinterpret_cast<HierListItem*>(*item)->icon = kProgramPictureIcon | (kFirstKindPicture + type);
    TbHandle children = ChildrenOf(d, f, walk.options);
    if (children && !walk.visited.count(children) && !Append(walk, children, item)) return false;
    // The flag can open an item that has no children, except for a subtable field, which opens
    // only when it has some.
    const bool shownExpanded = type != kFieldSubtable && (uint16_t(FieldWord(d, f, kFieldEntryFlags)) & kFlagShownExpanded);
    if (GetHierListItemChildren(item) || shownExpanded) SetHierListItemExpanded(item, walk.list, true);
  }
  // Taken off on the way up so that another branch may list the same table: with two fields
  // related to one table, its fields appear under both.
  walk.visited.erase(d);
  return true;
}

// The lines fit the tallest of the kinds' pictures (the program's own, measured once).
void FitLinesToIcons(HierList* list) {
  // A negative height means not measured yet. It is set to 0 before the loop, so later calls skip
  // the measuring even when no picture has a height.
  int16_t& tallest = CurrentLanguageCommandsState().kindPictureHeight;
  if (tallest < 0) {
    tallest = 0;
    for (int16_t picture = kFirstKindPicture; picture <= kLastKindPicture; ++picture) {
      int16_t height = 0, width = 0;
      GetHierListIconSize(kProgramPictureIcon | picture, &height, &width);
      tallest = std::max(tallest, height);
    }
  }
  // The line height is only ever raised; a taller minimum already in the list stays.
  list->minimumLineHeight = std::max<int16_t>(list->minimumLineHeight, int16_t(tallest + kIconLineMargin));
}

}  // namespace

bool BuildFieldHierList(TbHandle descriptor, HierList* list, HierItem parent, const FieldListOptions& options) {
  if (options.icons) FitLinesToIcons(list);
  Walk walk{list, options, {}};
  return Append(walk, descriptor, parent);
}

std::vector<int16_t> ListVisibleFields(int16_t table) {
  std::vector<int16_t> fields;
  // A table number below 1 or a table without a descriptor answers an empty list, and so a count
  // of 0.
  TbHandle d = table >= 1 ? TableDescriptor(table) : nullptr;
  if (!d) return fields;
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f)
    if (!IsFieldInvisible(d, f)) fields.push_back(f);
  return fields;
}

int16_t CountVisibleFields(int16_t table) { return int16_t(ListVisibleFields(table).size()); }
