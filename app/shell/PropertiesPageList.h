// PropertiesPageList: the list of pages on the left of the database properties dialog ("ftab"),
// built from string list 412: one item per string up to the first empty one, each a title followed
// by suffixes separated by ":" and read from the end: a number gives the page (none, zero or a
// negative number starts a group), "d" marks a design-only page, "m" one never shown. A group's
// reference is 1300 minus its page number, a page's its number. The list outlives the dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/grids/HierLists.h"

struct HierList;
struct DialogContext;

constexpr int16_t kPropertiesPageListTexts = 412;
constexpr int32_t kPropertiesGroupReferenceBase = 1300;

struct PropertiesPageEntry {
  std::string title;
  int16_t page = 0;  // 0 or below: a group
  bool hasPage = false;
  bool designOnly = false;
  bool neverShown = false;
  bool IsGroup() const { return !hasPage || page <= 0; }
};

PropertiesPageEntry ParsePropertiesPageEntry(const std::string& text);

// The list, built at the first call and built again when asked with the other flag.
HierList* GetPropertiesPageList(bool withDesignPages);
// The page an item of the list stands for: its number, or for a group the page of its current
// entry (its first until another was chosen); 0 for none. Choosing a page makes it its group's current.
int16_t PropertiesPageOfItem(HierList* list, HierItem item);
int16_t PropertiesPageOfReference(HierList* list, int32_t reference);
// The list's item of the page selected (its group expanded).
void SelectPropertiesPage(HierList* list, int16_t page);
