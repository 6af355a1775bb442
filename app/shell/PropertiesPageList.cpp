// PropertiesPageList: the list lives in the shell's state so that a group keeps its current page
// from one opening of the dialog to the next.
#include "app/shell/PropertiesPageList.h"

#include <algorithm>
#include <cstdlib>

#include "app/shell/AppShellState.h"
#include "platform/porting/TbResources.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kTitleLimit = 255;
constexpr int kLongestList = 200;  // more strings than any page list holds

// Takes an optional minus and then digits, at most six characters with the sign; an empty suffix
// or a lone "-" is no number.
bool IsNumber(const std::string& s) {
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  if (i >= s.size() || s.size() > 6) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Refills the same HierList object, so a pointer from GetPropertiesPageList outlives a rebuild,
// while the items in the list do not.
void Build(PropertiesPageListState& state, bool withDesignPages) {
  if (!state.list) {
    state.list = std::make_unique<HierList>();
    InitHierList(state.list.get(), false, kTitleLimit);
  } else {
    ClearHierList(state.list.get());
  }
  // The map is keyed by items of the old list, which are gone by now.
  state.currentPages.clear();
  state.built = true;
  state.withDesignPages = withDesignPages;
  HierList* list = state.list.get();
  HierItem group = nullptr;
  for (int16_t index = 1; index <= kLongestList; ++index) {
    const std::string text = TbIndText(kPropertiesPageListTexts, index);
    if (text.empty()) break;
    const PropertiesPageEntry e = ParsePropertiesPageEntry(text);
    // A group skipped here leaves the variable group unchanged, so later pages that are not
    // skipped themselves go under the group before it.
    if (e.neverShown || (e.designOnly && !withDesignPages)) continue;
    unsigned char title[256];
    ToPString(e.title == "Web" ? e.title + " (Client)" : e.title, title);
    if (e.IsGroup()) {
      // A group none of whose pages is listed is left out.
      if (group && !GetHierListItemChildren(group)) DeleteHierListItem(list, group);
      group = AppendHierListTopItem(list, title, 0);
      // Page 0 gives 1300 and page -3 gives 1303. PropertiesPageOfItem takes a reference below
      // 1300 as a page, so page numbers must stay below that.
      if (group) SetHierListItemReference(group, kPropertiesGroupReferenceBase - e.page);
      continue;
    }
    HierItem item = group ? AppendHierListChild(list, group, title, 0) : AppendHierListTopItem(list, title, 0);
    if (item) SetHierListItemReference(item, e.page);
  }
  // The loop drops an empty group only when the next one starts, so the last group is checked
  // here.
  if (group && !GetHierListItemChildren(group)) DeleteHierListItem(list, group);
}

}  // namespace

PropertiesPageListState::PropertiesPageListState(PropertiesPageListState&& other) noexcept
    : list(std::move(other.list)),
      built(other.built),
      withDesignPages(other.withDesignPages),
      currentPages(std::move(other.currentPages)) {}

PropertiesPageListState& PropertiesPageListState::operator=(PropertiesPageListState&& other) noexcept {
  if (this == &other) return *this;
  // As in the destructor, the old list is disposed of before the unique_ptr deletes it. Without
  // the self-assignment test above, this would dispose of the very list that is to be kept.
  if (list) DisposeHierList(list.get());
  list = std::move(other.list);
  built = other.built;
  withDesignPages = other.withDesignPages;
  currentPages = std::move(other.currentPages);
  return *this;
}

PropertiesPageListState::~PropertiesPageListState() {
  if (list) DisposeHierList(list.get());
}

// Strips suffixes from the end until one is not known. "Users:d:12" gives page 12, design-only,
// with the title "Users"; in "A:3:5" the 5 is the page and, as a second number is not taken, the
// title is "A:3".
PropertiesPageEntry ParsePropertiesPageEntry(const std::string& text) {
  PropertiesPageEntry e;
  std::string rest = text;
  for (size_t colon = rest.rfind(':'); colon != std::string::npos; colon = rest.rfind(':')) {
    const std::string suffix = rest.substr(colon + 1);
    if (suffix == "d") e.designOnly = true;
    else if (suffix == "m") e.neverShown = true;
    else if (IsNumber(suffix) && !e.hasPage) {
      e.page = int16_t(std::atoi(suffix.c_str()));
      e.hasPage = true;
    } else break;
    rest.erase(colon);
  }
  e.title = rest;
  return e;
}

// A change of the flag also forgets the groups' current pages, since Build clears them.
HierList* GetPropertiesPageList(bool withDesignPages) {
  PropertiesPageListState& state = CurrentAppShellState().propertiesPages;
  if (!state.built || state.withDesignPages != withDesignPages) Build(state, withDesignPages);
  return state.list.get();
}

int16_t PropertiesPageOfItem(HierList* list, HierItem item) {
  if (!list || !item) return 0;
  PropertiesPageListState& state = CurrentAppShellState().propertiesPages;
  const int32_t reference = GetHierListItemReference(item);
  if (reference < kPropertiesGroupReferenceBase) {
    // A page: it becomes its group's current one.
    HierItem parent = nullptr;
    bool found = false;
    FindHierListItemPredecessor(list->firstItem, item, &parent, &found);
    // A page outside a group has no parent and is not remembered.
    if (found && parent) state.currentPages[parent] = int16_t(reference);
    return int16_t(reference);
  }
  if (auto kept = state.currentPages.find(item); kept != state.currentPages.end()) return kept->second;
  HierItem first = GetHierListItemChildren(item);
  return first ? int16_t(GetHierListItemReference(first)) : 0;
}

// Looking up a page's reference has the same effect as choosing the page: it becomes its group's
// current one.
int16_t PropertiesPageOfReference(HierList* list, int32_t reference) {
  return list ? PropertiesPageOfItem(list, GetHierListItemByRef(list, reference, true)) : 0;
}

// Does not itself record the page as its group's current one; PropertiesPageOfItem does that when
// it is given the item.
void SelectPropertiesPage(HierList* list, int16_t page) {
  if (!list) return;
  HierItem item = GetHierListItemByRef(list, page, true);
  if (item) SelectHierListItem(list, item, true, nullptr);
}
