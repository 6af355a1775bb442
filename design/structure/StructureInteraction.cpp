// StructureInteraction: a press is followed while the button is down (the layer's StillDown and
// GetMouse), so a move, a resize or a relation is one press; a press that moves less than 5 pixels is
// a click. What the press changes is stored under the table's edit lock as the mouse moves, and the
// descriptor is marked changed (sent to the server) once, on release.
#include "design/structure/StructureInteraction.h"

#include <algorithm>
#include <cstdlib>

#include "design/structure/DesignExport.h"
#include "design/structure/FieldProperties.h"
#include "design/structure/ObjectInUseAlert.h"
#include "design/structure/RelationPropertiesDialog.h"
#include "design/structure/TablePropertiesDialog.h"
#include "design/structure/RelationLines.h"
#include "design/structure/StructureDrops.h"
#include "design/structure/StructureMenus.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbUserSettings.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/UpdateRecords.h"

namespace {

constexpr int16_t kDragThreshold = 5;
constexpr int16_t kBottomBand = 4;
constexpr int16_t kLeastBoxHeight = 55;
constexpr uint32_t kPhaseTicks = 16;

// The larger of the two offsets, not the diagonal: 4 across and 4 down is 4, still a click under
// the threshold of 5.
int16_t Distance(TbPoint a, TbPoint b) { return int16_t(std::max(std::abs(a.h - b.h), std::abs(a.v - b.v))); }

TbPoint LocalMouse() {
  TbPoint p{};
  TbGetMouse(&p);
  return p;
}

// Follows the press until the button comes up, calling `moved` with each new point once the mouse
// went 5 pixels from the press; the point of release, and whether it ever moved that far.
template <typename Moved>
bool TrackPress(TbPoint start, TbPoint* end, Moved moved) {
  // Once set, this stays set for the whole press, so a mouse brought back to its starting point
  // still counts as dragged. A true result also means that `moved` ran at least once.
  bool dragging = false;
  TbPoint last = start;
  for (;;) {
    // The button is read before the mouse, so the last pass still takes the point of release and
    // hands it to `moved` before the loop ends.
    const bool down = TbStillDown();
    const TbPoint p = LocalMouse();
    if (!dragging && Distance(p, start) >= kDragThreshold) dragging = true;
    if (dragging && (p.h != last.h || p.v != last.v)) {
      moved(p);
      last = p;
    }
    if (!down) {
      *end = p;
      return dragging;
    }
  }
}

// Each call also records the press for the next one, so it must be called once per press. Calling
// it twice for one event would make a double click out of a single press.
bool IsDoubleClick(const TbEventRecord& event, TbPoint at) {
  StructureView& view = TheStructureView();
  const bool twice = view.lastClick != 0 && event.when - view.lastClick <= TbGetDoubleClickTime() &&
                     Distance(at, view.lastClickAt) < kDragThreshold;
  // A completed double click is forgotten, so a third quick press starts a new pair. A press at
  // time 0 is kept as 1, since 0 is the mark for none.
  view.lastClick = twice ? 0 : (event.when == 0 ? 1 : event.when);  // 0 tells that none is kept
  view.lastClickAt = at;
  return twice;
}

// Climbs from a subtable's box to the box of the table that holds it. Null goes in and comes out
// as null, which the Tab key relies on when no table is selected.
TableBox* TopOf(TableBox* box) {
  while (box && box->parent) box = box->parent;
  return box;
}

// Draws at once instead of waiting for an update event, since TrackPress keeps control until the
// button comes up.
void StoreBox(TableBox& box, const TbRect& r) {
  SetDescriptorBox(box.descriptor, r);
  InvalidateStructure();
  DrawStructure();
}

// Only the bottom edge follows the mouse. Every step starts from the box as it was at the press,
// so rounding or clamping in one step never adds up in the next.
void ResizeBox(TableBox& box, TbPoint start) {
  if (!LockTableDescriptor(box.descriptor)) return;
  const TbRect from = DescriptorBox(box.descriptor);
  TbPoint end{};
  const bool moved = TrackPress(start, &end, [&](TbPoint p) {
    TbRect r = from;
    // The height cannot fall below 55. With top 100 and bottom 200, a pull of 80 upwards would
    // give 120, and the box stops at 155.
    r.bottom = int16_t(std::max<int32_t>(from.top + kLeastBoxHeight, from.bottom + (p.v - start.v)));
    StoreBox(box, r);
    ComputeBoxSize(box, false);
  });
  // A press that stayed a click changes nothing, so the descriptor is not marked; the lock is
  // released either way.
  if (moved) {
    SelectTable(&box);
    MarkDescriptorChanged(box.descriptor);
  }
  UnlockTableDescriptor(box.descriptor);
}

void MoveBox(TableBox& box, TbPoint start) {
  if (!LockTableDescriptor(box.descriptor)) return;
  const TbRect from = DescriptorBox(box.descriptor);
  TbPoint end{};
  const bool moved = TrackPress(start, &end, [&](TbPoint p) {
    // The box cannot leave the structure at the left or the top: with left 30, a drag of 50 to the
    // left is cut to 30 and left becomes 0. There is no limit to the right or downwards. Both
    // edges get the same offset, so the size is kept.
    const int16_t dh = int16_t(std::max<int32_t>(p.h - start.h, -from.left));
    const int16_t dv = int16_t(std::max<int32_t>(p.v - start.v, -from.top));
    TbRect r = from;
    r.left = int16_t(r.left + dh), r.right = int16_t(r.right + dh);
    r.top = int16_t(r.top + dv), r.bottom = int16_t(r.bottom + dv);
    StoreBox(box, r);
  });
  if (moved) MarkDescriptorChanged(box.descriptor);
  UnlockTableDescriptor(box.descriptor);
}

// The path of subtable fields from the top table down to a field of a subtable box.
void PathTo(const TableBox& box, int16_t field, std::vector<int16_t>* path) {
  // Built from the inside out. Field 3 of a subtable that hangs on field 5 of the top table gives
  // {5, 3}; a field of the top table itself gives a path of one.
  path->clear();
  path->push_back(field);
  for (const TableBox* at = &box; at->parent; at = at->parent) path->insert(path->begin(), at->parentField);
}

void DrawRelationFrom(TableBox& source, int16_t field, TbPoint start) {
  if (!LockTableDescriptor(source.descriptor)) return;
  // The field's old relation goes as soon as the drag begins. A release on empty ground or on an
  // unsuitable field therefore leaves the field without a relation.
  if (FieldWord(source.descriptor, field, kFieldEntryRelatedTable) != 0) RemoveRelation(source.descriptor, field);
  TbPoint end{};
  // In this pen mode a line drawn a second time over itself disappears, so the line can follow the
  // mouse without redrawing the window.
  TbPenMode(10);
  TbPoint drawnTo = start;
  auto line = [&](TbPoint to) {
    TbMoveTo(start.h, start.v);
    TbLineTo(to.h, to.v);
  };
  TrackPress(start, &end, [&](TbPoint p) {
    // The line of the previous step is taken away first, then the new one is drawn and remembered.
    line(drawnTo);
    line(p);
    drawnTo = p;
  });
  // Takes the last line away before the target is looked up and the window is drawn again.
  line(drawnTo);
  TbPenNormal();
  TableBox* target = TableAt(end);
  const int16_t targetField = target ? FieldAt(*target, end) : 0;
  const uint8_t type = FieldType(source.descriptor, field);
  // A table a component keeps takes no relation.
  if (target && targetField > 0 && FieldType(target->descriptor, targetField) == type && TopOf(target)->table >= 1 &&
      !IsTableProtected(TopOf(target)->table)) {
    std::vector<int16_t> path;
    PathTo(*target, targetField, &path);
    SetFieldWord(source.descriptor, field, kFieldEntryRelatedTable, TopOf(target)->table);
    // The first step of the path is the field in the top table, and the rest is stored apart. {5,
    // 3} is stored as related field 5, path length 1 and a first path word of 3.
    SetFieldWord(source.descriptor, field, kFieldEntryRelatedField, path.front());
    SetFieldWord(source.descriptor, field, kFieldEntryPathLength, int16_t(path.size() - 1));
    for (size_t i = 1; i < path.size() && i <= size_t(kMostRelationPath); ++i)
      SetFieldWord(source.descriptor, field, int32_t(kFieldEntryPath + 2 * (i - 1)), path[i]);
    // Both automatic flags are set anew for the new relation: the window's defaults apply between
    // two tables, while a relation within one table gets neither.
    uint16_t flags = uint16_t(FieldFlagsOf(source.descriptor, field) & ~(kFlagAutoOneToMany | kFlagAutoManyToOne));
    if (TopOf(target) != TopOf(&source))
      flags = uint16_t(flags | (TheStructureView().relationDefaults & (kFlagAutoOneToMany | kFlagAutoManyToOne)));
    SetFieldFlags(source.descriptor, field, flags);
    CommitRelation(source.descriptor, field);
    SelectRelation(&source, field);
  }
  // Marked even when no target was found, because the old relation may have been removed above.
  MarkDescriptorChanged(source.descriptor);
  UnlockTableDescriptor(source.descriptor);
  InvalidateStructure();
}

void ScrollFieldList(TableBox& box, int16_t rows) {
  const int16_t fields = DescriptorFieldCount(box.descriptor);
  // The first row stays between 0 and the last position that still fills the box. With 12 fields,
  // 5 visible rows and first row 5, a page down stops at 7, not 10. A list shorter than the box
  // stays at 0.
  box.firstRow = int16_t(std::clamp<int32_t>(box.firstRow + rows, 0, std::max(0, fields - box.visibleRows)));
  InvalidateStructure();
}

// The order of the tests decides what a press means: the bottom band resizes, then come the
// title's arrows and its double click, then a field's row, and what is left of the box moves it.
void PressInBox(TableBox& box, const TbEventRecord& event, TbPoint at) {
  StructureView& view = TheStructureView();
  const TbRect r = BoxRect(box);
  // Asked before any of the returns below, so that every press in a box is remembered, whatever it
  // turns out to do.
  const bool twice = IsDoubleClick(event, at);
  if (at.v >= r.bottom - kBottomBand) return ResizeBox(box, at);
  if (view.current != &box) SelectTable(&box);
  const int16_t title = view.metrics.titleHeight;
  if (at.v < r.top + title) {
    // The arrows at the ends of the title band scroll the list.
    if (at.h < r.left + 14 && box.firstRow > 0) return ScrollFieldList(box, (event.modifiers & kTbShiftKey) ? int16_t(-box.visibleRows) : -1);
    // With no rows left below, the press is not taken as an arrow and goes on as a press on the
    // title. Shift scrolls by a whole box of rows instead of one.
    if (at.h > r.right - 14 && box.firstRow + box.visibleRows < DescriptorFieldCount(box.descriptor))
      return ScrollFieldList(box, (event.modifiers & kTbShiftKey) ? box.visibleRows : 1);
    // A double click on a table's name shows its properties.
    if (twice && (event.modifiers & kTbControlKey) == 0 && !box.parent) return (void)OpenTableProperties(&box);
  }
  const bool contextual = (event.modifiers & kTbControlKey) != 0;
  if (const int16_t field = FieldAt(box, at)) {
    SelectField(&box, field);
    if (contextual) return (void)ShowFieldMenu(box, field, event.where);
    if (twice) return (void)OpenFieldProperties(&box, field);
    if (IsRelationSourceType(FieldType(box.descriptor, field))) {
      // Only a drag starts a relation: a click leaves the field selected.
      bool far = false;
      for (;;) {
        const bool down = TbStillDown();
        // The distance is tested before the button state, so a drag that is released very quickly
        // is still seen as one.
        if (Distance(LocalMouse(), at) >= kDragThreshold) {
          far = true;
          break;
        }
        if (!down) break;
      }
      // The original point of the press is handed on, so the line starts there and the distance
      // already covered counts.
      if (far) DrawRelationFrom(box, field, at);
    }
    return;
  }
  SelectTable(&box);
  if (contextual) return (void)ShowTableMenu(box, event.where);
  // The second press of a double click must not start a move.
  if (twice) return;
  MoveBox(box, at);
}

// Relations are tried first, and only a press that hits none clears the selection. The Control key
// opens the menu that fits what was hit.
void PressOutside(const TbEventRecord& event, TbPoint at) {
  TableBox* box = nullptr;
  int16_t field = 0;
  if (RelationAt(at, &box, &field)) {
    SelectRelation(box, field);
    const bool twice = IsDoubleClick(event, at);
    if (event.modifiers & kTbControlKey) ShowRelationMenu(*box, field, event.where);
    else if (twice) OpenRelationProperties(box, field);
    return;
  }
  ClearSelection();
  if (event.modifiers & kTbControlKey) ShowBackgroundMenu(event.where, at);
}

void RemoveSelectedRelation() {
  StructureView& view = TheStructureView();
  if (view.selection != SelectionKind::kRelation || !view.relationBox) return;
  // The lock is taken before anything changes, so when another user holds it the relation and the
  // selection both stay. The selection is cleared last because it names the relation just removed.
  TableBox* box = view.relationBox;
  if (!LockTableDescriptor(box->descriptor)) return;
  RemoveRelation(box->descriptor, view.relationField);
  UnlockTableDescriptor(box->descriptor);
  ClearSelection();
}

// A table in the trash carries its name in parentheses.
bool TableInTrash(int16_t table) {
  unsigned char name[256] = {0};
  TableNameOf(table, name);
  // The length byte is also the index of the last character: "(Old)" has length 5, with the
  // brackets at 1 and 5. The test for 2 keeps a lone bracket from matching.
  return name[0] >= 2 && name[1] == '(' && name[name[0]] == ')';
}

void Key(const TbEventRecord& event) {
  StructureView& view = TheStructureView();
  const uint8_t key = uint8_t(event.message & 0xFF);
  TableBox* box = view.current;
  const int16_t fields = box ? DescriptorFieldCount(box->descriptor) : 0;
  // Selects a field after clamping its number to the list, and scrolls just far enough to show it.
  // With first row 0 and 5 visible rows, field 8 makes the first row 3, so that fields 4 to 8
  // show.
  auto show = [&](int16_t field) {
    if (!box || fields == 0) return;
    field = int16_t(std::clamp<int32_t>(field, 1, fields));
    if (field - 1 < box->firstRow) box->firstRow = int16_t(field - 1);
    if (field - 1 >= box->firstRow + box->visibleRows) box->firstRow = int16_t(field - box->visibleRows);
    SelectField(box, field);
  };
  if ((event.modifiers & kTbCmdKey) && key == '9') return ChooseFolderAndExportDesignResources();
  switch (key) {
    case kKeyHome: return show(1);
    case kKeyEnd: return show(fields);
    case kKeyUp: return show(int16_t(view.currentField - 1));
    case kKeyDown: return show(int16_t(view.currentField + 1));
    case kKeyPageUp: if (box) ScrollFieldList(*box, int16_t(-box->visibleRows)); return;
    case kKeyPageDown: if (box) ScrollFieldList(*box, box->visibleRows); return;
    case kKeyTab: {
      // The previous table of the order, wrapping from the first to the last; those in the trash are passed.
      const size_t count = view.order.size();
      if (count == 0) return;
      const TableBox* top = TopOf(box);
      auto at = top ? std::find(view.order.begin(), view.order.end(), top->table) : view.order.end();
      // Without a selected table the search starts at index 0, so the first step wraps to the last
      // table of the order.
      size_t index = at == view.order.end() ? 0 : size_t(at - view.order.begin());
      // At most one full round, ending on the starting table itself; if every table is in the
      // trash, the loop ends and the selection stays.
      for (size_t step = 0; step < count; ++step) {
        index = index == 0 ? count - 1 : index - 1;
        if (TableInTrash(view.order[index])) continue;
        if (TableBox* next = BoxOfTable(view.order[index])) {
          SelectTable(next);
          ScrollToTable(*next);
          return;
        }
      }
      return;
    }
    case kKeyBackspace:
    case kKeyDelete: return RemoveSelectedRelation();
    default: return;
  }
}

}  // namespace

bool LockTableDescriptor(TbHandle descriptor) {
  // A result other than 0 is a refusal. The use is given back here before the alert, so a caller
  // that gets false must not unlock; one that gets true must unlock exactly once.
  if (!UseTableDescriptor(descriptor)) return true;
  ReleaseTableDescriptor(descriptor);
  AlertResourceAlreadyEdited(descriptor);
  return false;
}

void UnlockTableDescriptor(TbHandle descriptor) { ReleaseTableDescriptor(descriptor); }

bool StructureWindowEvent(const TbEventRecord& event) {
  StructureView& view = TheStructureView();
  if (!view.window) return false;
  TbPort* saved = TbGetPort();
  // The port must be set before the event's point is converted, since local coordinates are those
  // of the current port. The caller's port is put back at the end on every path.
  TbSetPort(&view.window->port);
  bool taken = true;
  TbPoint at = event.where;
  TbGlobalToLocal(&at);
  const TbRect content = ContentRect();
  switch (event.what) {
    case kTbMouseDown:
      if (!TbPtInRect(at, &content)) {
        taken = false;
      } else if (TableBox* box = TableAt(at)) {
        PressInBox(*box, event, at);
      } else {
        PressOutside(event, at);
      }
      break;
    case kTbKeyDown:
    case kTbAutoKey:
      Key(event);
      // A key may have moved the selection, so the open property dialogs are filled again after
      // it.
      RefillPropertyDialogs();
      break;
    case kTbWheelEvent: {
      // The message holds a signed number of lines. A positive count lowers the scroll position: 3
      // lines scroll by -3 steps, sideways when Shift is held.
      const int16_t lines = int16_t(int32_t(event.message));
      if (event.modifiers & kTbShiftKey) ScrollStructureBy(int16_t(-lines * kScrollStep), 0);
      else ScrollStructureBy(0, int16_t(-lines * kScrollStep));
      break;
    }
    case kTbUpdateEvt:
      DrawStructure();
      break;
    default:
      taken = false;
  }
  TbSetPort(saved);
  return taken;
}

void StructureWindowIdle() {
  StructureView& view = TheStructureView();
  // Comes before the tests below, so a drop is handled even when nothing is selected or another
  // window is in front.
  HandleStructureDrop();
  if (!view.window || view.selection == SelectionKind::kNone || TbFrontWindow() != view.window) return;
  const uint32_t now = TbTickCount();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF8 to 8 is 16
  // ticks.
  if (now - view.lastPhaseTick < kPhaseTicks) return;
  view.lastPhaseTick = now;
  // The phase runs from 0 to 7 and starts over.
  view.phase = int16_t((view.phase + 1) & 7);
  // Only the outline is drawn again: the rest of the window stays as it is.
  TbRect r = view.selection == SelectionKind::kRelation && view.relationBox
                 ? RouteRelation(*view.relationBox, view.relationField).bounds
                 : view.selection == SelectionKind::kField && view.current ? FieldRowRect(*view.current, view.currentField)
                 : view.current ? BoxRect(*view.current)
                                : TbRect{0, 0, 0, 0};
  // The negative inset widens the rectangle by 4 pixels on each side, so an outline drawn around
  // the box or row is refreshed too.
  TbInsetRect(&r, -4, -4);
  InvalidateWindowRect(view.window, &r);
}
