// HierLists: the outline lists of the system: a tree of text items, each with a reference, kind, icon,
// style, colour, children and an expanded state, kept in a list record; and the lines that show it (the
// top level in order, each expanded item followed by its children's lines), its selection and sorting.
// A list is valid while it is in the chain of live lists; the language holds a list by a 32-bit reference
// from the chain's table, never its address, and every operation refuses a list outside the chain.
// Items are relocatable handles, locked while a pointer into them is kept.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VPainter;

using HierItem = TbHandle;
struct HierList;
// What an owner-drawn line is drawn from: the line's rectangle across the content, and its text
// position (the baseline and where the text starts).
struct HierListDrawParams {
  HierList* list;
  HierItem item;
  uint8_t selected;
  TbRect lineRect;
  TbPoint textPosition;
};
// Draws an item's line in place of its text: the painter set to the line's style and text colour, the
// background (and the highlight of a selected line) already painted.
using HierDrawProc = void (*)(const HierListDrawParams& params, VPainter& painter);

constexpr uint32_t kHierListSignature = 0x44AA41BB;
constexpr int16_t kAnyHierKind = int16_t(0x8018);
constexpr int32_t kHierTextRoom = 35;  // an item's handle holds at least this many characters

struct HierListItem {
  int16_t annotation;
  int32_t reference;
  int16_t kind;
  int32_t icon;
  void* data;
  HierDrawProc drawProc;
  HierItem next;
  HierItem firstChild;
  HierItem parent;
  struct HierList* subList;
  uint8_t style;
  uint8_t openEnabled;
  uint8_t enterable;
  uint8_t thirdButtonEnabled;
  int16_t depth;
  uint8_t levelHasParents;
  uint8_t expanded;
  uint8_t proxy;
  uint8_t selected;
  int32_t colour;
  int32_t itemNumber;  // the number its owner gave it (the design-object lists count their items)
  unsigned char text[1];  // length byte and characters, room for at least kHierTextRoom
};

struct HierList {
  uint32_t signature = 0;
  uint8_t displayMode = 0;  // 1 a scrolling list, 0 a pop-up menu: every item counts as expanded
  uint8_t hasParents = 0;
  HierList* nextList = nullptr;
  HierList* previousList = nullptr;
  HierItem firstItem = nullptr;
  HierItem lastAdded = nullptr;
  int16_t textLimit = 0;
  uint8_t keepSubLists = 0;
  uint8_t inToolboxDialog = 0;
  int16_t openButton = 0;
  int16_t thirdButton = 0;
  int16_t expandButton = 0;
  int16_t lineCount = 0;
  int16_t topLine = 0;
  int16_t selectedLine = 0;
  HierItem lastRevealed = nullptr;
  uint8_t multiSelectAllowed = 0;
  uint8_t multiSelectActive = 0;
  TbHandle lineIndex = nullptr;
  int32_t rebuildCount = 0;
  uint8_t needsRebuild = 0;
  uint8_t enabled = 0;
  uint8_t doubleClickExpands = 0;
  // How methods asked the list to look: appearance 1 or 2 (0 until a method chose one), the node icon
  // (0 the appearance's own) and the least line height, which the layout honours.
  uint8_t appearance = 0;
  uint8_t appearanceChosen = 0;
  int32_t nodeIcon = 0;
  int16_t minimumLineHeight = 0;
  // In-place editing: whether enterable items may be edited, and by a double click; a press or a key
  // that asks for an edit of the selected item leaves editRequested for the host, which edits it.
  uint8_t editable = 0;
  uint8_t doubleClickEdits = 0;
  uint8_t editRequested = 0;
  uint8_t editPending = 0;     // a press on the selected item waits for the double-click time
  int16_t editedLine = 0;      // the line whose edited text was stored, for the host to report
  uint32_t editClickTick = 0;
  int32_t foreColour = 0;
  int32_t backColour = 0;
  uint8_t centreSelection = 0;
  uint8_t collapsedEvent = 0;
  uint8_t expandedEvent = 0;
  uint8_t selectionEvent = 0;
  uint8_t useDatabaseResources = 0;
  uint32_t reference = 0;  // the list's reference in the chain's table
  const void* formObject = nullptr;  // the form's list area that shows the list, null when none
  TbHandle viewStates = nullptr;  // a view's own states of the items it shows (HierListViewState)
  TbHandle views = nullptr;       // the lists that are views of this one (HierList*)
  // Where a host shows the list and how its lines are measured (HierListView.cpp): the rectangle the
  // host gives, the content inside its 1-pixel frame, the font and its metrics, the lines that fit.
  TbRect boundsRect{};
  TbRect contentRect{};
  int16_t fontId = 0;
  int16_t fontSize = 12;
  int16_t lineHeight = 0;
  int16_t fontAscent = 0;
  int16_t fontDescent = 0;
  int16_t fontLeading = 0;
  int16_t pageLines = 0;
  int16_t nodeIconWidth = 0;
  // The vertical scroll bar along the right edge of boundsRect, as wide as the host asks (0: none): its
  // rectangle, and its value (topLine), maximum and page as UpdateHierListScrollBar last set them.
  int16_t scrollBarWidth = 0;
  TbRect scrollBarRect{};
  int16_t scrollBarMaximum = 0;
  int16_t scrollBarPage = 0;
  uint8_t laidOut = 0;
  uint8_t touched = 0;
  uint8_t reordered = 0;  // lines moved by hand: the design dialogs' order numbers no longer apply
  uint32_t lastClickTick = 0;
};

// A view's state of one item: wherever a list with a state table reads or writes an item's expanded
// state, depth or colour, the entry of the item wins over the item's own fields.
struct HierListViewState {
  HierItem item;
  uint8_t expanded;
  int16_t depth;
  int32_t colour;
};

// The chain of live lists.
void InitHierList(HierList* list, bool centreSelection, int16_t textLimit);
bool IsValidHierList(const HierList* list);
void DisposeHierList(HierList* list);
void ClearHierList(HierList* list);
// The list a reference names while it is live; null for a disposed or never issued reference.
HierList* HierListFromReference(uint32_t reference);
uint32_t HierListReference(const HierList* list);

// Items.
HierItem NewHierListItem(HierList* list, const unsigned char* text, int16_t kind, int16_t annotation, void* data,
                         HierDrawProc drawProc, bool openEnabled, bool thirdButtonEnabled, uint8_t style);
HierItem AppendHierListItem(HierList* list, const unsigned char* text, int16_t kind, int16_t annotation,
                            void* data, HierDrawProc drawProc, bool openEnabled, bool thirdButtonEnabled,
                            uint8_t style, HierItem* first, HierItem* last);
// Appends at the top level (first and last the list's), or as the last child of a parent.
HierItem AppendHierListTopItem(HierList* list, const unsigned char* text, int16_t kind);
HierItem AppendHierListChild(HierList* list, HierItem parent, const unsigned char* text, int16_t kind);
void InsertHierListItemBefore(HierList* list, HierItem existing, HierItem item);
void RemoveHierListItem(HierList* list, HierItem item, bool disposeAttachedLists);
void DeleteHierListItem(HierList* list, HierItem item);
void DeleteHierListSelectedItem(HierList* list);
HierItem GetHierListLastTopItem(HierList* list);
HierItem GetHierListItemByRef(HierList* list, int32_t reference, bool search);
HierItem FindHierListItemByKindAndData(HierList* list, void* data, int16_t kind);
HierItem FindHierListItemByKind(HierList* list, int16_t kind);
HierItem GetHierListItemChildren(HierItem item);
// The item whose next is the given one, searched depth first from first (children as
// GetHierListItemChildren gives them); null when it is first of its chain. *parent is the chain's
// owner (null at the top level) and *found whether the item lies in the tree at all.
HierItem FindHierListItemPredecessor(HierItem first, HierItem item, HierItem* parent, bool* found);
bool IsHierListItemExpanded(HierItem item, HierList* list);
void SetHierListItemExpanded(HierItem item, HierList* list, bool expanded);
int16_t GetHierListItemDepth(HierItem item, HierList* list);
void SetHierListItemDepth(HierItem item, HierList* list, int16_t depth);
int32_t GetHierListItemColour(HierItem item, HierList* list);
// The colour the item is drawn in (the item of the line when the item is null): its own, else the list's.
int32_t GetHierListItemEffectiveColour(HierItem item, HierList* list, int32_t line);
void SetHierListItemColour(HierItem item, HierList* list, int32_t colour);
void SetHierListItemText(HierList* list, HierItem item, const unsigned char* text);
void GetHierListItemText(HierItem item, unsigned char* text);
void SetHierListItemReference(HierItem item, int32_t reference);
int32_t GetHierListItemReference(HierItem item);
int32_t CountHierListItems(HierList* list);
void MarkHierListChanged(HierList* list);
bool ExpandHierListPath(HierItem first, HierItem item, bool* changed, HierList* list);
// Attaches a list as an item's children (null detaches). An attached list is made with new: a list that does not
// keep its attached lists deletes them with the items that carry them.
void AttachHierListToItem(HierItem item, HierList* subList);
// A list is shown by one form object at a time: attaching records the object when the list is live
// and no other object shows it (true then; null detaches); detaching answers the recorded object and
// clears it when it is the one given, or whichever it is with kAnyFormObject.
bool AttachHierListToFormObject(HierList* list, const void* object);
inline const void* const kAnyFormObject = reinterpret_cast<const void*>(intptr_t(-1));
const void* DetachHierListFromFormObject(HierList* list, const void* object);
// Clears the destination and gives it independent copies of the source's whole tree; attached lists
// are copied as plain children, an item that cannot be copied is left out with its children.
void CopyHierList(HierList* source, HierList* destination);

// Views: a list whose last added item (the proxy, not shown) carries the source list, so that the view
// shows the source's items with expanded states of its own.
void AttachHierListView(HierList* source, HierList* view);
void DetachHierListView(HierList* view);
void MarkHierListViewsChanged(HierList* list);
// The state table: entries for an item, or for a chain and all its children depth first; the index
// of an item's entry in a list's table (-1 when none), with the entry in *state when given.
void AddHierListViewState(HierItem item, TbHandle table);
void AddHierListViewStates(HierItem first, TbHandle table);
int32_t FindHierListViewState(HierItem item, HierList* list, HierListViewState* state);
void RemoveHierListViewState(HierItem item, TbHandle table);

// Lines, selection and sorting.
void RebuildHierListLines(HierList* list);
bool UpdateHierListLines(HierList* list);
HierItem GetHierListLineItem(HierList* list, int32_t line);
HierItem GetHierListSelectedItem(HierList* list);
int32_t GetHierListItemLine(HierList* list, HierItem item);
bool IsHierListItemSelected(HierItem item, HierList* list);
void CollapseHierListItemTree(HierItem item, HierList* list);
// Expands or collapses the item of a line (-1: the selected line); collapsing takes its whole subtree.
void ToggleHierListLine(HierList* list, int32_t line);
bool SelectHierListItem(HierList* list, HierItem item, bool expand, HierItem revealMark);
bool SelectHierListItemByText(HierList* list, const unsigned char* text, bool expand);
void SortHierList(HierList* list, bool ascending);
void SortHierListStable(HierList* list, bool ascending);
HierItem RevealHierListItemByKindAndData(HierList* list, void* data, int16_t kind);

// Multiple selection (HierListSelection.cpp): while it is active the selection is the items' selected
// flags and the selected line is the anchor, the line last clicked.
HierItem GetHierListSelectionNeighbour(HierList* list);
bool IsHierListLineSelected(int32_t line, HierList* list);
void MoveHierListSelectionMark(HierList* list, int32_t oldLine, int32_t newLine);
bool IsHierListMultiSelectAllowed(const HierList* list);
void SetHierListMultiSelectAllowed(HierList* list, bool allowed);
bool IsHierListMultiSelectActive(const HierList* list);
void SetHierListMultiSelectActive(HierList* list, bool active);
int32_t GetHierListMarkedSelectedLine(HierList* list);
int32_t GetHierListFirstMarkedLine(HierList* list);
void SelectAllHierListLines(HierList* list);
bool SelectHierListItemByKindAndData(HierList* list, void* data, int16_t kind, HierItem item, bool expand);

// Type-ahead: one buffer for the program, at most 10 characters, with the tick of its last key.
constexpr int16_t kHierTypeAheadLimit = 10;
struct HierTypeAhead {
  unsigned char text[kHierTypeAheadLimit + 1] = {0};
  uint32_t lastKeyTick = 0;
};
HierTypeAhead& HierListTypeAhead();
// The line of the current item's level whose text sorts first among those not before the buffer; 0
// when none does.
int32_t FindHierListTypeAheadLine(HierList* list, HierItem current);
// Moves the selection there when that is another line; answers whether it moved.
bool TypeAheadHierList(HierList* list);
