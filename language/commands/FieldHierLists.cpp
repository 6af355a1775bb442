#include "language/commands/FieldHierLists.h"

#include <algorithm>
#include <set>
#include <vector>

#include "language/commands/DatabaseAccess.h"
#include "language/commands/TitleSets.h"
#include "language/core/TableDescriptors.h"

namespace {

constexpr int16_t kFieldItemKind = 1;

struct Walk {
  HierList* list;
  const FieldListOptions& options;
  std::set<TbHandle> visited;
};

bool Filtered(const FieldListOptions& options, uint8_t type) {
  return options.typeFilter.find(char(type + 1)) != std::string::npos;
}

std::vector<int16_t> FieldsToList(TbHandle d, const FieldListOptions& options) {
  std::vector<int16_t> fields;
  const int16_t count = DescriptorFieldCount(d);
  if (options.displaySettings) {
    switch (DescriptorTitleEntry(d, options.second)) {
      case TitleEntry::kWithFields: {
        const std::vector<int16_t> titled = TitledFields(d, options.second).value_or(std::vector<int16_t>{});
        for (int16_t f : titled)
          if (f >= 1 && f <= count) fields.push_back(f);
        return fields;
      }
      case TitleEntry::kNone:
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
  const int16_t table = DescriptorRelatedTable(d, f);
  const int16_t field = FieldWord(d, f, kFieldEntryRelatedField);
  return table > 0 && field > 0 ? DescriptorOf(table) : nullptr;
}

bool Append(Walk& walk, TbHandle d, HierItem parent) {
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
    TbHandle children = ChildrenOf(d, f, walk.options);
    if (children && !walk.visited.count(children)) {
      if (!Append(walk, children, item)) return false;
      if (GetHierListItemChildren(item)) SetHierListItemExpanded(item, walk.list, true);
    }
  }
  walk.visited.erase(d);
  return true;
}

}  // namespace

bool BuildFieldHierList(TbHandle descriptor, HierList* list, HierItem parent, const FieldListOptions& options) {
  Walk walk{list, options, {}};
  return Append(walk, descriptor, parent);
}
