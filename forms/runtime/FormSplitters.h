// FormSplitters: how a form's objects follow when the area around them changes: the object-shift
// rule across a line (objects before it that move or grow follow it, objects after it move unless
// anchored to the far edge, a splitter between an object and the line holding it back), the panes a
// page's splitters cut the form into, the range a splitter may move in as its neighbours' sizes allow,
// and the moving and dragging of splitters. Coordinates are the form's.
#pragma once

#include <cstdint>

#include "forms/runtime/ObjectFilter.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "toolbox/values/VArray.h"

class VFormContext;
class VFormObject;

// The identities of the form's own sides in a pane; any other identity is a splitter's number.
enum : int16_t { kPaneFormLeft = 1000, kPaneFormTop = 1001, kPaneFormRight = 1002, kPaneFormBottom = 1003 };

// The resize cursors of a drag.
constexpr int32_t kCursorVerticalSplitter = 500, kCursorHorizontalSplitter = 352;

// Taller than wide.
bool IsVerticalSplitter(const RuntimeObjectRecord& record);

struct Pane {
  ObjectRect rect;
  int16_t topSide = kPaneFormTop, leftSide = kPaneFormLeft, bottomSide = kPaneFormBottom, rightSide = kPaneFormRight;
};
static_assert(sizeof(Pane) == 16);

class VPanesArray : public VArray {
 public:
  explicit VPanesArray(int16_t growStep = 8) : VArray(int16_t(sizeof(Pane)), growStep, 0) {}
  Pane* GetPane(int32_t index) const { return reinterpret_cast<Pane*>(ElementAt(index)); }
  // The room around a side: the panes after it lower the maximum to their far edge, the panes before
  // it raise the minimum to their near edge.
  void EdgeExtent(int16_t side, bool vertical, int16_t* minimum, int16_t* maximum) const;
  // Every pane the rectangle (widened by the margin) overlaps is replaced by its parts around it, the
  // sides they share with the rectangle taking its identity.
  bool CutPanes(int16_t margin, const ObjectRect& rect, bool vertical, int16_t identity);
};

// The rule for one object across a vertical line (the amount added to horizontal coordinates) or a
// horizontal one; `before` lets the objects before the line follow, `after` those after it.
void ShiftObjectAcrossVerticalLine(RuntimeObjectRecord& object, VFormContext& context, const RuntimeObjectRecord* splitter,
                                   const ObjectRect& line, int16_t page, int16_t amount, bool force, bool before, bool after);
void ShiftObjectAcrossHorizontalLine(RuntimeObjectRecord& object, VFormContext& context, const RuntimeObjectRecord* splitter,
                                     const ObjectRect& line, int16_t page, int16_t amount, bool force, bool before, bool after);
// The rule for every object of the current page across the splitter's line (and of every other page
// when the splitter is on page 0).
void ShiftAllObjects(VFormContext& context, const RuntimeObjectRecord& splitter, const ObjectRect& line, bool vertical,
                     bool force, int16_t amount, bool before, bool after);
// The rule with every flag set across the line at x (y), for the objects of the page's own chain that
// the object filter takes (ObjectFilter); an amount of 0 shifts nothing.
void ShiftObjectsAcrossVerticalLine(VFormContext& context, int16_t x, int16_t page, int16_t amount,
                                    int32_t filter = kFilterEveryObject);
void ShiftObjectsAcrossHorizontalLine(VFormContext& context, int16_t y, int16_t page, int16_t amount);
// A form area that grew or shrank by amount across the line at x (y): the objects of the current
// page, then of every other page from the last down, shift across it. Below the form's own width
// (height) `limit` nothing follows: an area growing from inside it shifts only by what passes it, a
// shrink stops there (limit 0: no such bound).
// In a list form shown in a window of its own, the width's shift moves the footer's objects apart
// (ShiftHeaderObjects) and the others across the line.
void ShiftObjectsForWidth(VFormContext& context, int16_t x, int16_t amount, int16_t limit = 0);
void ShiftObjectsForHeight(VFormContext& context, int16_t y, int16_t amount, int16_t limit = 0);
// The first pixels of a list's width are a fixed margin for its footer's objects.
constexpr int16_t kListFooterMargin = 20;
// A list form's area grew or shrank by amount across the line at x: its footer's objects (filter 8)
// shift across it, on the current page and then on every other; a line inside the margin moves to
// the margin's edge and the shift keeps only what passes it, a shrink stops at the margin.
void ShiftHeaderObjects(int16_t x, int16_t amount, VFormContext& context);
// Whether another splitter of that orientation lies in the area.
bool IsBlockedBySplitter(int16_t page, const VFormContext& context, const ObjectRect& area, bool vertical, bool strict,
                         const RuntimeObjectRecord* splitter);

// The panes between the page's visible splitters of that orientation; answers their count.
int32_t CollectPanes(const VFormContext& context, int16_t page, VPanesArray& panes, bool vertical);
// The splitter's identity in the panes: its 1-based place among the page's objects (page 0 first).
int16_t SplitterIdentity(const VFormContext& context, int16_t page, const RuntimeObjectRecord& splitter);
// The range of the splitter's near edge (minimum) and far edge (maximum).
void SplitterLimits(const VFormContext& context, int16_t page, const VPanesArray& panes, const RuntimeObjectRecord& splitter,
                    bool ignoreAnchors, int16_t* minimum, int16_t* maximum);
// The offset a move of `wanted` is limited to.
int16_t LimitSplitterOffset(const VFormContext& context, const RuntimeObjectRecord& splitter, int16_t wanted);

// Moves the splitter and what follows it by the amount, then draws the form again.
void MoveSplitter(VFormContext& context, int16_t page, int16_t amount, RuntimeObjectRecord& splitter, bool vertical);
// A move a method asks for, limited like a drag; the amount moved.
int16_t MoveSplitterBy(VFormContext& context, RuntimeObjectRecord& splitter, int16_t amount);
// Follows the mouse while its button is down; false when the drag does not start (the entry refuses
// to let the focus go).
bool DragSplitter(VFormContext& context, VFormObject& splitter);
