// HierListCommands: methods hold a hierarchical list by its reference, a number of the chain of live
// lists, never an address: every command looks the reference up first, and a reference of no live list
// (0, a disposed list, a number never issued) raises runtime error 68 and does nothing more. Items are
// named by their reference number, or by "*" for the selected item; a number no item has leaves the
// command without effect. Lines are the visible lines, from 1. Lists made here are owned by the
// language and freed by the dispose command.
#include "language/commands/HierListCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/grids/HierLists.h"

namespace {

enum : int16_t {
  kCmdArrayToHierList = 287,
  kCmdHierListToArray = 288,
  kCmdNewHierList = 375,
  kCmdAppendHierListItem = 376,
  kCmdDisposeHierList = 377,
  kCmdGetHierListLine = 378,
  kCmdGetListSelection = 379,
  kCmdCountHierListItems = 380,
  kCmdSelectHierListLine = 381,
  kCmdTouchHierList = 382,
  kCmdLoadHierListByName = 383,
  kCmdSaveHierListByName = 384,
  kCmdSetHierListItem = 385,
  kCmdSetHierListItemProperties = 386,
  kCmdSetHierListProperties = 387,
  kCmdSortHierList = 391,
  kCmdDeleteHierListItem = 624,
  kCmdInsertHierListItem = 625,
  kCmdCopyHierList = 626,
  kCmdFindHierListLine = 629,
  kCmdSelectHierListItem = 630,
  kCmdGetHierListItemProperties = 631,
  kCmdGetHierListProperties = 632,
  kCmdGetHierListItemParent = 633,
};

constexpr int16_t kErrorInvalidHierList = 68;
// The largest length the leading byte of a Pascal string can hold.
constexpr int16_t kListTextLimit = 255;
constexpr uint8_t kDescendingOperator = 4;
constexpr int16_t kMessageListLoad = 62;
constexpr int16_t kMessageListSave = 77;
constexpr int16_t kListNameLimit = 31;
// The appearance the views draw when no method chose one, and each appearance's own node icons.
constexpr uint8_t kDefaultAppearance = 2;
constexpr int32_t kNodeIconOfAppearance1 = 140;
constexpr int32_t kNodeIconOfAppearance2 = 138;

// A HierItem is a handle: one dereference gives the block with the item's fields. The commands
// call P at each use and keep no pointer from it across other calls.
HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

// Turns parameter n into a live list, or raises the error and answers null. A caller that gets
// null has only to return, since the error is already raised.
HierList* ListParameter(CommandCall& call, int16_t n) {
  HierList* list = HierListFromReference(uint32_t(GetParamLong(call, n)));
  if (!list) RaiseCommandError(kErrorInvalidHierList, call);
  return list;
}

// The item a parameter names: "*" the selected item, else the item of that reference.
HierItem ItemParameter(CommandCall& call, HierList* list, int16_t n) {
  // The selection is kept as a line number, so the lines are brought up to date before it is
  // turned into an item.
  UpdateHierListLines(list);
  if (IsStarParameter(call, n)) return GetHierListSelectedItem(list);
  return GetHierListItemByRef(list, GetParamLong(call, n), true);
}

// A sublist parameter: a live list becomes the item's children, with the next parameter as its expanded
// state; -1 leaves the item as it is when keepWithMinusOne, 0 removes what it had.
void ApplySubList(CommandCall& call, HierList* list, HierItem item, int16_t n, bool keepWithMinusOne) {
  // With the parameter left out, the item keeps the children and the state it has.
  if (call.paramCount < n) return;
  const int32_t reference = GetParamLong(call, n);
  if (keepWithMinusOne && reference == -1) return;
  // A reference of no live list gives null without an error, so it clears the children just as 0
  // does. Where keepWithMinusOne is false, -1 ends here too.
  HierList* sub = reference > 0 ? HierListFromReference(uint32_t(reference)) : nullptr;
  if (sub == list) sub = nullptr;  // a list cannot be its own item's children
  AttachHierListToItem(item, sub);
  int32_t expanded = 0;
  if (sub && call.paramCount > n) expanded = GetParamLong(call, int16_t(n + 1));
  // Without a sublist the item is set collapsed, whatever the call asked for.
  SetHierListItemExpanded(item, list, sub && expanded != 0);
}

// Reads parameter n as a Pascal string and cuts it to the list's own text limit, or to 255 when
// the list sets none. Only the length byte is lowered: with a limit of 20, a text of 30 characters
// keeps its first 20.
void NewItemText(CommandCall& call, int16_t n, HierList* list, unsigned char text[256]) {
  GetParamText(call, n, text);
  const int16_t limit = list->textLimit > 0 ? std::min(list->textLimit, kListTextLimit) : kListTextLimit;
  if (text[0] > limit) text[0] = uint8_t(limit);
}

void CmdNewHierList(CommandCall& call) {
  auto* list = new HierList;
  InitHierList(list, false, kListTextLimit);
  // The pointer is kept nowhere in this routine; the method gets the reference, by which later
  // commands find the list again.
  SetResultLong(call, int32_t(HierListReference(list)));
}

// The item is made from its text alone and then receives its reference, its enterable flag and its
// sublist. When it cannot be made, the command returns without marking the list changed.
void CmdAppendHierListItem(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  unsigned char text[256];
  NewItemText(call, 2, list, text);
  HierItem item = AppendHierListTopItem(list, text, 0);
  if (!item) return;
  SetHierListItemReference(item, GetParamLong(call, 3));
  P(item)->enterable = 1;
  ApplySubList(call, list, item, 4, false);
  MarkHierListChanged(list);
}

void CmdDisposeHierList(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  // Only the presence of a second parameter counts, not its value. The flag has to be set before
  // the disposal that it governs.
  if (call.paramCount >= 2) list->keepSubLists = 1;
  DisposeHierList(list);
  // The list object itself came from new, so it is deleted apart from the disposal of what it
  // holds.
  delete list;
}

// Answers a line's item through the variables passed. When no item is found they are still
// written, with reference 0, an empty text, sublist 0 and not expanded, so no value of an earlier
// call remains in them.
void CmdGetHierListLine(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  UpdateHierListLines(list);
  const int32_t line = IsStarParameter(call, 2) ? list->selectedLine : GetParamLong(call, 2);
  HierItem item = GetHierListLineItem(list, line);
  unsigned char text[256] = {0};
  if (item) GetHierListItemText(item, text);
  SetVariableParamLong(call, 3, item ? GetHierListItemReference(item) : 0);
  if (call.paramCount >= 4) SetVariableParamText(call, 4, text);
  if (call.paramCount >= 5) SetVariableParamLong(call, 5, item && P(item)->subList ? int32_t(HierListReference(P(item)->subList)) : 0);
  if (call.paramCount >= 6) SetVariableParamBoolean(call, 6, item && IsHierListItemExpanded(item, list));
}

// The selected item's line (0 when none), or with the star last its reference. An array parameter
// receives the lines (or references) of every selected item of a list that allows several, in list
// order, else of the one selected.
void CmdGetListSelection(CommandCall& call) {
  SetResultLong(call, 0);
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  UpdateHierListLines(list);
  // The star is looked for at the last parameter, so it can follow the list directly or come after
  // an array; both forms ask for references.
  const bool references = call.paramCount >= 2 && IsStarParameter(call, call.paramCount);
  auto answer = [&](int32_t line) {
    HierItem item = GetHierListLineItem(list, line);
    return references ? (item ? GetHierListItemReference(item) : 0) : line;
  };
  HierItem selected = GetHierListSelectedItem(list);
  const int32_t line = selected ? GetHierListItemLine(list, selected) : 0;
  if (line > 0) SetResultLong(call, answer(line));
  // A star in second place means that no array was passed, and the function result is the whole
  // answer.
  if (call.paramCount < 2 || IsStarParameter(call, 2)) return;
  std::vector<int32_t> chosen;
  if (IsHierListMultiSelectAllowed(list)) {
    // Walking the lines upwards gives list order. Only visible lines are tested, so an item inside
    // a collapsed branch is not reported.
    for (int32_t l = 1; l <= list->lineCount; ++l)
      if (IsHierListLineSelected(l, list)) chosen.push_back(answer(l));
  } else if (line > 0) {
    chosen.push_back(answer(line));
  }
  // Stored even when nothing was chosen, so the array then receives an empty list.
  StoreLongListInArrayParameter(call, 2, chosen);
}

void CmdCountHierListItems(CommandCall& call) {
  SetResultLong(call, 0);
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  UpdateHierListLines(list);
  const bool every = call.paramCount >= 2 && IsStarParameter(call, 2);
  // Without the star the visible lines are counted: a single top-level item with three children
  // answers 1 while collapsed and 4 once expanded.
  SetResultLong(call, every ? CountHierListItems(list) : list->lineCount);
}

void CmdSelectHierListLine(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  UpdateHierListLines(list);
  const int32_t line = GetParamLong(call, 2);
  std::vector<int32_t> marked;
  // The array is read only for a list that allows several selected items; for others the third
  // parameter is ignored and the line alone is selected.
  const bool several = call.paramCount >= 3 && IsHierListMultiSelectAllowed(list) && ReadLongListParameter(call, 3, &marked);
  // Ended before the range check, so even a line out of range ends a multiple selection, while
  // selectedLine stays as it was.
  SetHierListMultiSelectActive(list, false);
  // 0 is accepted and leaves no line selected. In a list of 5 lines, 0 to 5 pass, while -1 and 6
  // are turned away.
  if (line < 0 || line > list->lineCount) return;
  // The mark is moved before selectedLine is overwritten, because the move needs the old line as
  // well as the new one.
  MoveHierListSelectionMark(list, list->selectedLine, line);
  list->selectedLine = int16_t(line);
  if (several) {
    // The line given stays the anchor; the array's lines are marked beside it.
    SetHierListMultiSelectActive(list, true);
    // Lines outside the list are skipped. Passing 0 as the old line adds a mark without naming one
    // to be taken away.
    for (int32_t other : marked)
      if (other >= 1 && other <= list->lineCount) MoveHierListSelectionMark(list, 0, other);
  }
  MarkHierListChanged(list);
}

// Alters no item: the visible lines are built anew and the list is marked changed.
void CmdTouchHierList(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  RebuildHierListLines(list);
  MarkHierListChanged(list);
}

void CmdSetHierListItem(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  HierItem item = ItemParameter(call, list, 2);
  if (!item) return;
  unsigned char text[256];
  NewItemText(call, 3, list, text);
  SetHierListItemText(list, item, text);
  SetHierListItemReference(item, GetParamLong(call, 4));
  // Because -1 is honoured here, a method can change an item's text and reference without touching
  // its branch, as it also can by leaving the parameter out.
  ApplySubList(call, list, item, 5, true);
  MarkHierListChanged(list);
}

void CmdSortHierList(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  // Only the descending sign reverses the order; a missing second parameter, or one that is
  // another sign, sorts ascending.
  const bool descending = call.paramCount >= 2 && IsSignParameter(call, 2) && SignOperator(call, 2) == kDescendingOperator;
  SortHierListStable(list, !descending);
  MarkHierListChanged(list);
}

void CmdDeleteHierListItem(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  HierItem item = ItemParameter(call, list, 2);
  if (!item) return;
  // The third parameter acts by being present; its value is not read.
  RemoveHierListItem(list, item, call.paramCount >= 3);
  MarkHierListChanged(list);
}

void CmdInsertHierListItem(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  HierItem before = ItemParameter(call, list, 2);
  // Checked before the new item is made, so a missing neighbour leaves no unattached item behind.
  if (!before) return;
  unsigned char text[256];
  NewItemText(call, 3, list, text);
  HierItem item = NewHierListItem(list, text, 0, 0, nullptr, nullptr, false, false, 0);
  if (!item) return;
  SetHierListItemReference(item, GetParamLong(call, 4));
  P(item)->enterable = 1;
  // The item is placed in the list first, so that it has its position when its children are
  // attached and its expanded state is set.
  InsertHierListItemBefore(list, before, item);
  ApplySubList(call, list, item, 5, false);
  MarkHierListChanged(list);
}

// The copy takes over the source's text limit and gets a reference of its own, so it has to be
// disposed of separately from the source. The result is set to 0 first, which is what a bad
// reference leaves.
void CmdCopyHierList(CommandCall& call) {
  SetResultLong(call, 0);
  HierList* source = ListParameter(call, 1);
  if (!source) return;
  auto* copy = new HierList;
  InitHierList(copy, false, source->textLimit);
  CopyHierList(source, copy);
  SetResultLong(call, int32_t(HierListReference(copy)));
}

void CmdFindHierListLine(CommandCall& call) {
  SetResultLong(call, 0);
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  UpdateHierListLines(list);
  HierItem item = GetHierListItemByRef(list, GetParamLong(call, 2), true);
  if (!item) return;
  int32_t line = GetHierListItemLine(list, item);
  if (line == 0) {
    // Hidden in a collapsed branch: the line it has once its parents are open, the selection kept.
    HierItem previous = GetHierListSelectedItem(list);
    // Selecting the item opens its parents and puts its line into selectedLine, which is read at
    // once and then restored.
    SelectHierListItem(list, item, false, nullptr);
    line = list->selectedLine;
    list->selectedLine = int16_t(previous ? GetHierListItemLine(list, previous) : 0);
  }
  SetResultLong(call, line);
}

void CmdSelectHierListItem(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  UpdateHierListLines(list);
  HierItem item = GetHierListItemByRef(list, GetParamLong(call, 2), true);
  // A number that no item has returns here, before the present selection is touched.
  if (!item) return;
  std::vector<int32_t> references;
  const bool several =
      call.paramCount >= 3 && IsHierListMultiSelectAllowed(list) && ReadLongListParameter(call, 3, &references);
  SetHierListMultiSelectActive(list, false);
  const int32_t old = list->selectedLine;
  SelectHierListItem(list, item, false, nullptr);
  MoveHierListSelectionMark(list, old, list->selectedLine);
  if (several) {
    // Each listed item is shown (its parents opened) first, then marked on the lines that makes; the
    // item named stays the anchor.
    std::vector<HierItem> listed;
    // References that no item has are passed over without an error.
    for (int32_t reference : references)
      if (HierItem other = GetHierListItemByRef(list, reference, true)) {
        SelectHierListItem(list, other, false, nullptr);
        listed.push_back(other);
      }
    // The loop left the last listed item selected, so the named one is selected again before the
    // marks are set.
    SelectHierListItem(list, item, false, nullptr);
    SetHierListMultiSelectActive(list, true);
    for (HierItem other : listed) MoveHierListSelectionMark(list, 0, GetHierListItemLine(list, other));
  }
  MarkHierListChanged(list);
}

void CmdGetHierListItemParent(CommandCall& call) {
  SetResultLong(call, 0);
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  HierItem item = ItemParameter(call, list, 2);
  // A top-level item has no parent and leaves the result at 0, the same answer as for an item not
  // found.
  if (!item || !P(item)->parent) return;
  SetResultLong(call, GetHierListItemReference(P(item)->parent));
}

// Style, icon and colour change only when their parameters are given, while the enterable flag is
// set by each call.
void CmdSetHierListItemProperties(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  HierItem item = ItemParameter(call, list, 2);
  if (!item) return;
  P(item)->enterable = GetParamLong(call, 3) != 0 ? 1 : 0;
  // The mask keeps the low seven bits: 0x81 is stored as 1.
  if (call.paramCount >= 4) P(item)->style = uint8_t(GetParamLong(call, 4) & 0x7F);
  if (call.paramCount >= 5) P(item)->icon = GetParamLong(call, 5);
  if (call.paramCount >= 6) SetHierListItemColour(item, list, GetParamLong(call, 6));
  MarkHierListChanged(list);
}

void CmdGetHierListItemProperties(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  HierItem item = ItemParameter(call, list, 2);
  // Unlike the command that reads a line, this one leaves the variables untouched when there is no
  // item.
  if (!item) return;
  SetVariableParamBoolean(call, 3, P(item)->enterable != 0);
  if (call.paramCount >= 4) SetVariableParamLong(call, 4, P(item)->style);
  if (call.paramCount >= 5) SetVariableParamLong(call, 5, P(item)->icon);
  if (call.paramCount >= 6) SetVariableParamLong(call, 6, GetHierListItemColour(item, list));
}

// Zero in the field means that no appearance was set; reading it through this function makes it
// count as the default.
uint8_t AppearanceOf(const HierList* list) { return list->appearance ? list->appearance : kDefaultAppearance; }

// An appearance other than 1 takes the icon of appearance 2, which is also the default appearance.
int32_t DefaultNodeIcon(uint8_t appearance) {
  return appearance == 1 ? kNodeIconOfAppearance1 : kNodeIconOfAppearance2;
}

// A choice list's name as the index keeps it: its first 31 characters.
void ListNameParameter(CommandCall& call, int16_t n, unsigned char name[256]) {
  // Loading and saving both cut the name here, so a longer name finds the entry it was saved
  // under.
  GetParamText(call, n, name);
  if (name[0] > kListNameLimit) name[0] = kListNameLimit;
}

// A new list filled from the structure's choice list of that name; 0 when no list has the name.
void CmdLoadHierListByName(CommandCall& call) {
  SetResultLong(call, 0);
  unsigned char name[256];
  ListNameParameter(call, 1, name);
  const int16_t number = FindChoiceListIdByName(name);
  // Tested before the list is made, so there is nothing to free on this path.
  if (number == kNoChoiceList) return;
  auto* list = new HierList;
  InitHierList(list, false, kListTextLimit);
  ChoiceListHead head;
  const int16_t error = LoadHierListFromResource(number, list, true, &head);
  // Only a missing resource withdraws the list. It has no reference yet that a method could
  // dispose of it by, so it is freed here.
  if (error == kChoiceListMissing) {
    DisposeHierList(list);
    delete list;
    return;
  }
  list->nodeIcon = head.nodeIcon;
  list->editable = head.editable ? 1 : 0;
  list->minimumLineHeight = head.minimumLineHeight;
  SetResultLong(call, int32_t(HierListReference(list)));
  // With any other error the method still receives the list's reference, and the error is reported
  // as well.
  if (error != 0) ReportError(kMessageListLoad, error);
}

// Writes the list as the structure's choice list of that name, a new entry of the index when the
// name is new.
void CmdSaveHierListByName(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  unsigned char name[256];
  ListNameParameter(call, 2, name);
  ChoiceListHead head;
  // The reverse of what loading does: these three settings are taken from the list so that they
  // are saved with its items.
  head.nodeIcon = list->nodeIcon;
  head.editable = list->editable != 0;
  head.minimumLineHeight = list->minimumLineHeight;
  int16_t number = FindChoiceListIdByName(name);
  // An existing entry has its resource written under the same number, and the command ends there;
  // the code below serves new names only.
  if (number != kNoChoiceList) {
    if (int16_t error = StoreListResource(number, list, &head)) ReportError(kMessageListSave, error);
    return;
  }
  const std::vector<uint8_t> bytes = WriteHierListBytes(list, head);
  TbHandle data = TbNewHandle(int32_t(bytes.size()));
  if (!data) {
    ReportError(kMessageListSave, kTbMemFullErr);
    return;
  }
  std::memcpy(*data, bytes.data(), bytes.size());
  int16_t entry = 0;
  number = 0;
  // The block is disposed of here only when the entry could not be added; after success it is left
  // to the choice lists.
  if (!AddChoiceList(data, name, &number, &entry)) {
    TbDisposeHandle(data);
    ReportError(kMessageListSave, kChoiceListDamaged);
  }
}

void CmdSetHierListProperties(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  const int32_t appearance = GetParamLong(call, 2);
  if (appearance == 1 || appearance == 2) list->appearance = uint8_t(appearance);
  // An appearance of 0 leaves both the appearance and this flag as they were.
  if (appearance != 0) list->appearanceChosen = 1;
  // With the appearance alone, the node icon returns to that appearance's own: a call with 1 sets
  // icon 140. Adding a third parameter of 0 keeps the present icon instead.
  if (call.paramCount == 2) {
    list->nodeIcon = DefaultNodeIcon(AppearanceOf(list));
  } else if (call.paramCount >= 3) {
    if (const int32_t icon = GetParamLong(call, 3)) list->nodeIcon = icon;
  }
  if (call.paramCount >= 4) {
    // Held to the range of the 16-bit field: -5 becomes 0 and 40000 becomes 32767.
    const int32_t height = std::clamp<int32_t>(GetParamLong(call, 4), 0, INT16_MAX);
    if (height != list->minimumLineHeight) {
      list->minimumLineHeight = int16_t(height);
      // The layout is given up only when the height really changes, so repeating the same value
      // does not discard it.
      list->laidOut = 0;
    }
  }
  if (call.paramCount >= 5) list->doubleClickExpands = GetParamLong(call, 5) != 0 ? 1 : 0;
  if (call.paramCount >= 6) {
    list->multiSelectAllowed = GetParamLong(call, 6) != 0 ? 1 : 0;
    // Once several items are no longer allowed, a multiple selection still in force has to end
    // too.
    if (!list->multiSelectAllowed) SetHierListMultiSelectActive(list, false);
  }
  if (call.paramCount >= 7) list->editable = GetParamLong(call, 7) != 0 ? 1 : 0;
  MarkHierListChanged(list);
}

void CmdGetHierListProperties(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  const uint8_t appearance = AppearanceOf(list);
  SetVariableParamLong(call, 2, appearance);
  // An icon of 0 means none was set, and the method is given the appearance's own, 140 or 138.
  if (call.paramCount >= 3) SetVariableParamLong(call, 3, list->nodeIcon ? list->nodeIcon : DefaultNodeIcon(appearance));
  if (call.paramCount >= 4) SetVariableParamLong(call, 4, list->minimumLineHeight);
  if (call.paramCount >= 5) SetVariableParamBoolean(call, 5, list->doubleClickExpands != 0);
  if (call.paramCount >= 6) SetVariableParamBoolean(call, 6, list->multiSelectAllowed != 0);
  if (call.paramCount >= 7) SetVariableParamBoolean(call, 7, list->editable != 0);
}

// The elements of a text array become the list's top-level items, their references those of a
// reference array (else the element numbers). Lists named by text live in the structure's resources,
// which this system does not hold: such a call fills nothing and leaves OK at 0.
void CmdArrayToHierList(CommandCall& call) {
  SetOK(false);
  const LangValue* target = ParamValueAt(call, 2);
  if (!target || target->tag == kLangText || target->tag == kLangShortString) return;
  // Looked up without ListParameter: a reference of no live list raises no error here and only
  // leaves OK at 0.
  HierList* list = HierListFromReference(uint32_t(GetParamLong(call, 2)));
  if (!list) return;
  LangValue references;
  const int32_t referenceCount = call.paramCount >= 3 ? FetchNumericArrayParameter(call, 3, &references) : -1;
  const int32_t count = FetchTextArrayParameter(call, 1);
  if (count < 0) return;
  // Emptied only once the text array has been fetched, so a parameter that is no array leaves the
  // old items in place.
  ClearHierList(list);
  for (int32_t i = 1; i <= count; ++i) {
    unsigned char text[256];
    GetFetchedTextArrayElement(i, text);
    HierItem item = AppendHierListTopItem(list, text, 0);
    if (!item) break;
    // Without a reference array the count is -1 and each item takes its element number. With two
    // references for three elements, the third item gets 3.
    SetHierListItemReference(item, i <= referenceCount ? GetNumericArrayElement(references, i) : i);
    P(item)->enterable = 1;
  }
  MarkHierListChanged(list);
  SetOK(true);
}

void CmdHierListToArray(CommandCall& call) {
  HierList* list = ListParameter(call, 1);
  if (!list) return;
  int32_t count = 0;
  // Follows the top-level chain only; children are neither counted nor copied.
  for (HierItem item = list->firstItem; item; item = P(item)->next) ++count;
  PrepareTextArrayParameter(call, 2, count);
  LangValue references;
  const bool withReferences = call.paramCount >= 3;
  // Both arrays must be ready at their full size before the first element is written; if either
  // cannot be prepared, nothing is stored.
  if (PendingRuntimeError() != 0 || (withReferences && PrepareNumericArrayParameter(call, 3, count, references))) return;
  int32_t i = 0;
  for (HierItem item = list->firstItem; item; item = P(item)->next) {
    unsigned char text[256];
    GetHierListItemText(item, text);
    // Array elements count from 1, so i is raised before it is used, and the reference below goes
    // to the same element.
    SetFetchedTextArrayElement(++i, text);
    if (withReferences) SetNumericArrayElement(references, i, GetHierListItemReference(item));
  }
  StoreTextArrayParameter(call, 2);
  if (withReferences) StoreNumericArrayParameter(call, 3, references);
}

}  // namespace

// Ties the command numbers above to their routines. A command added to this file needs its line
// here as well, since the routines are reachable from outside only through this registration.
void RegisterHierListCommands() {
  RegisterCommandRoutine(kCmdArrayToHierList, CmdArrayToHierList);
  RegisterCommandRoutine(kCmdHierListToArray, CmdHierListToArray);
  RegisterCommandRoutine(kCmdSetHierListItemProperties, CmdSetHierListItemProperties);
  RegisterCommandRoutine(kCmdGetHierListItemProperties, CmdGetHierListItemProperties);
  RegisterCommandRoutine(kCmdNewHierList, CmdNewHierList);
  RegisterCommandRoutine(kCmdAppendHierListItem, CmdAppendHierListItem);
  RegisterCommandRoutine(kCmdDisposeHierList, CmdDisposeHierList);
  RegisterCommandRoutine(kCmdGetHierListLine, CmdGetHierListLine);
  RegisterCommandRoutine(kCmdGetListSelection, CmdGetListSelection);
  RegisterCommandRoutine(kCmdCountHierListItems, CmdCountHierListItems);
  RegisterCommandRoutine(kCmdSelectHierListLine, CmdSelectHierListLine);
  RegisterCommandRoutine(kCmdTouchHierList, CmdTouchHierList);
  RegisterCommandRoutine(kCmdSetHierListItem, CmdSetHierListItem);
  RegisterCommandRoutine(kCmdSortHierList, CmdSortHierList);
  RegisterCommandRoutine(kCmdDeleteHierListItem, CmdDeleteHierListItem);
  RegisterCommandRoutine(kCmdInsertHierListItem, CmdInsertHierListItem);
  RegisterCommandRoutine(kCmdCopyHierList, CmdCopyHierList);
  RegisterCommandRoutine(kCmdFindHierListLine, CmdFindHierListLine);
  RegisterCommandRoutine(kCmdSelectHierListItem, CmdSelectHierListItem);
  RegisterCommandRoutine(kCmdGetHierListItemParent, CmdGetHierListItemParent);
  RegisterCommandRoutine(kCmdLoadHierListByName, CmdLoadHierListByName);
  RegisterCommandRoutine(kCmdSaveHierListByName, CmdSaveHierListByName);
  RegisterCommandRoutine(kCmdSetHierListProperties, CmdSetHierListProperties);
  RegisterCommandRoutine(kCmdGetHierListProperties, CmdGetHierListProperties);
}
