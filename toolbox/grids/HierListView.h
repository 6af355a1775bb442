// HierListView: a hierarchical list shown as a scrolling list in a host's rectangle: laid out from its
// font (line height, node boxes, the lines that fit), drawn line by line with its tree part, item texts
// in their styles and colours, the selection and the annotations, and driven by the host's clicks and
// keys, which answer whether they were taken and leave the list's report flags (touched, selection,
// expanded, collapsed) for the host to turn into its events. The Windows appearance: one indent per
// level as wide as the node box, a box with a plus or minus before an item with children.
#pragma once

#include <cstdint>

#include "toolbox/grids/HierLists.h"

class VPainter;
class VString;

// Modifier bits of the keys and clicks handed in.
enum : uint16_t { kHierCommandKey = 0x0100, kHierShiftKey = 0x0200, kHierOptionKey = 0x0800 };

// Places the list in boundsRect (set by the host): metrics, content (left of the scroll bar when the
// host asks for one), lines; with selectFirst and no selection the first line is selected. Scrolls back
// when fewer lines than fit remain below the top.
void LayoutHierList(HierList* list, VPainter& painter, bool selectFirst);
// The rectangle of a line (top to bottom of the line, across the content) and where its text starts;
// false for a line outside 1 to the line count.
bool GetHierListLineGeometry(HierList* list, int32_t line, TbRect* lineRect, int16_t* textStart);
int16_t GetHierListIndent(const HierList* list);
// An item's icon by its reference (HierListIcons.cpp): its size, 0 by 0 for none; drawn with its
// top-left corner at the point.
void GetHierListIconSize(int32_t icon, int16_t* height, int16_t* width);
void DrawHierListIcon(VPainter& painter, int32_t icon, int32_t left, int32_t top, bool selected);
// The looks' drawing of an icon reference at the rectangle's top-left in the current port, with the
// standard colours: enabled as it is; disabled with the mode or-ed over the ground, without it dimmed.
void DrawIconRefInPort(int32_t icon, const TbRect& rect, bool enabled, bool withMode);
// The whole content: each line that shows, the selected ones highlighted.
void DrawHierList(HierList* list, VPainter& painter);
void DrawHierListLine(HierList* list, VPainter& painter, int32_t line, bool selected);
// The text part of one shown line drawn again after its selection changed (an owner-drawn line erased
// and drawn whole); icons and tree lines are left. Nothing for a disabled list or a line not shown.
void RedrawHierListLine(HierList* list, VPainter& painter, int32_t line, bool selected);
// One line filled in the list's background, clipped to the content.
void EraseHierListLine(HierList* list, VPainter& painter, int32_t line);
// What a press or a key may change of a list's look, taken before it.
struct HierListLook {
  bool valid = false;
  int16_t topLine = 0, lineCount = 0, selectedLine = 0;
  int32_t rebuildCount = 0;
  bool multiSelect = false, needsRebuild = false;
};
HierListLook LookAtHierList(const HierList* list);
bool operator==(const HierListLook& a, const HierListLook& b);
// When all that changed since the look is which single line is selected, those two lines are drawn
// again (nothing when the selection stayed) and the answer is true; false when the whole list must be.
bool RedrawHierListSelectionChange(HierList* list, VPainter& painter, const HierListLook& before);
// The pen's pattern of alternate pixels: 0xAA55... for an odd phase, 0x55AA... for an even one.
void SetHierListDotPattern(VPainter& painter, int32_t phase);
// The line's text part (from the text start to the content's right) filled in the list's background, or
// painted as selected.
void DrawHierListLineBackground(HierList* list, VPainter& painter, int32_t line, bool selected);
// The rectangle filled in the look's selection colour; clipped to itself when asked.
void DrawHierListHighlight(VPainter& painter, const TbRect& rect, bool clip);
// Text in the rectangle, centred on its height: alignment 1 left, 2 right, 3 centre.
void DrawHierListText(VPainter& painter, const VString& text, const TbRect& rect, const HierList* list,
                      int16_t alignment);

// A press at (v, h) of the host at that tick: selection, expansion by the node box, double clicks.
// The answer is true for a double click on the selected line. On an enterable item of an editable
// list, a double click (with doubleClickEdits, when the item does not expand) or an option-click asks
// for its in-place edit (editRequested). While an item is edited, a press in the editor stays with it
// (false) and any other press ends the edit first, keeping the text.
bool ClickHierList(HierList* list, int16_t v, int16_t h, uint32_t ticks, uint16_t modifiers);
// A key by its character code: arrows, Home, End, Page Up and Down, left and right to collapse and
// expand, command-Return to edit the selected enterable item of an editable list, and type-ahead for
// printable characters at that tick; false for keys the list does not use. While an item is edited,
// Return ends the edit keeping the text, Escape drops it, and the editing, arrow and printable keys go
// to the editor.
bool KeyHierList(HierList* list, uint8_t character, uint16_t modifiers, uint32_t ticks);
// Positive counts scroll towards the top, negative ones towards the end; the top line stays within
// the lines.
void ScrollHierListBy(HierList* list, int32_t count);
// The scroll bar's page (the whole lines of the content), maximum (the lines beyond them) and value
// (topLine); nothing for a list without a bar.
void UpdateHierListScrollBar(HierList* list);
// A press on a part of the scroll bar by the porting layer's part codes: 20 and 21 a line up or down, 22
// and 23 a page less a line, 129 the thumb released at thumbValue; the value kept within the bar's range.
void HierListScrollAction(HierList* list, int16_t part, int32_t thumbValue);
// One line towards the top (Up) or the end (Down), while lines remain that way.
void ScrollHierListUp(HierList* list);
void ScrollHierListDown(HierList* list);
// After lines went away (a collapse, a removal): the top line moves back so that the last line shows at
// the bottom, never above the first line.
void ScrollHierListBackIfPastEnd(HierList* list);
// After the list's area changed size: when the top line is not the first and fewer lines remain from it
// to the end than the area's bounds hold whole, the list scrolls back by one line; true when it did,
// and its host draws it again. Nothing for a list never laid out.
bool FitHierListTopLine(HierList* list);
// Scrolls the least needed to show the selected line whole; false when it was already shown.
bool ScrollHierListToSelection(HierList* list);
void ClearHierListReports(HierList* list);
// The idle pass at that tick: a press on the selected enterable item of an editable list that edits
// without double clicks starts its edit once the double-click time passed with no second press; true
// when it started.
bool HierListIdle(HierList* list, uint32_t ticks);

// In-place editing of the selected item, in the editor of the host that shows the list
// (HierListEditorServices). Ending it with the text kept stores the text in the item and sets
// editedLine to the selected line, for the host to report; Abort drops the text, Save stores it and
// keeps the editor open.
bool BeginHierListEdit(HierList* list);
bool EndHierListEdit(HierList* list);
bool SaveHierListEdit(HierList* list);
bool AbortHierListEdit(HierList* list);
bool IsHierListEditing(const HierList* list);
// An event of the list's host while an item is edited: a mouse-down in the content outside the editor's
// rectangle outset by 2, or a Return or Enter key, ends the edit keeping the text and is consumed (true).
bool HierListEditorEventFilter(HierList* list, const TbEventRecord& event);
// The rectangle in which the selected line's text is edited: from its text start to the content's
// right edge, the line's height; false without a selected line.
bool GetHierListEditRect(HierList* list, TbRect* rect);
