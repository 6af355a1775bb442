// StructureDrops: the element of a drop names a field row by the place of its box among the window's
// boxes and the field's number; the drop is handled from the design loop's idle turn, after the drag's
// loop has ended, so that Relation Properties opens as after any other change.
#include "design/structure/StructureDrops.h"

#include <string>

#include "design/structure/ExplorerDragItems.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/RelationPropertiesDialog.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/TablePropertiesDialog.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/grids/HierLists.h"

namespace {

// Compared with the drop's source object; a drop from another object makes no relation and beeps.
constexpr char kExplorerFieldList[] = "explo_lh_file";
constexpr int16_t kDropPen = 2;
// Drawing the same outline twice in this mode restores the pixels, which is how InvertOutline both
// shows and erases.
constexpr int16_t kPenXor = 10;

// Climbs from a subtable's box to the box of the table that holds it; a top box returns itself.
TableBox* TopOf(TableBox* box) {
  while (box && box->parent) box = box->parent;
  return box;
}

int16_t IndexOfBox(const TableBox* box) {
  const auto& boxes = TheStructureView().boxes;
  for (size_t n = 0; n < boxes.size(); ++n)
    if (boxes[n].get() == box) return int16_t(n);
  // StructureDropElement turns this into element 0.
  return -1;
}

TableBox* BoxOfElement(int32_t element, int16_t* field) {
  const auto& boxes = TheStructureView().boxes;
  // Undoes StructureDropElement: 0x00030002 gives index 2 and field 2.
  const int32_t index = (element >> 16) - 1;
  *field = int16_t(element & 0xFFFF);
  // Box and field are checked against the present boxes because a kept element is decoded only
  // after the drag has ended.
  if (element <= 0 || index < 0 || size_t(index) >= boxes.size()) return nullptr;
  TableBox* box = boxes[size_t(index)].get();
  return *field >= 1 && *field <= DescriptorFieldCount(box->descriptor) ? box : nullptr;
}

bool SameRect(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

void InvertOutline(const TbRect& r) {
  // An empty rectangle draws nothing, so callers can pass one to mean no row.
  if (r.right <= r.left || r.bottom <= r.top) return;
  TbPenState saved{};
  TbGetPenState(&saved);
  TbPenSize(kDropPen, kDropPen);
  TbPenMode(kPenXor);
  TbFrameRect(&r);
  TbSetPenState(&saved);
}

void DrawFeedback(DesignWindowDropRecord* record) {
  // Holds the outline now on the screen, so it must change only together with the drawing.
  TbRect& shown = TheStructureView().dropOutline;
  int16_t field = 0;
  TableBox* box = record->mode == kDropFeedbackEnd ? nullptr : BoxOfElement(record->element, &field);
  const TbRect wanted = box ? FieldRowRect(*box, field) : TbRect{0, 0, 0, 0};
  // An unchanged row is left alone, since inverting it again would erase it. On a move from row A
  // to row B, A is inverted back and then B is drawn; at the end of the feedback the wanted
  // rectangle is empty, so the last row is only erased.
  if (!SameRect(wanted, shown)) {
    InvertOutline(shown);
    InvertOutline(wanted);
    shown = wanted;
  }
  record->feedback = wanted;
}

bool Droppable(uint8_t type) {
  return type != kFieldText && type != kFieldPicture && type != kFieldSubtable && type != kFieldBlob;
}

// The relation from the source field to the related field of a table, committed under the source
// table's lock; false when it cannot be made.
bool MakeRelation(TableBox& source, int16_t sourceField, TableBox& related, int16_t relatedField) {
  // The source may be a subtable's field, so protection is looked up on its top table; the related
  // box must itself be a table.
  if (related.parent || related.table < 1 || IsTableProtected(TopOf(&source)->table) || IsTableProtected(related.table))
    return false;
  const uint8_t type = FieldType(source.descriptor, sourceField);
  // Testing one type is enough for both ends, because the two must be equal.
  if (!Droppable(type) || FieldType(related.descriptor, relatedField) != type) return false;
  if (&source == &related && sourceField == relatedField) return false;
  // True here means only that no beep is due; HandleStructureDrop looks at the selection to learn
  // whether a relation was made.
  if (!LockTableDescriptor(source.descriptor)) return true;  // the alert said why
  // The field holds one relation, so an earlier one is removed before its target words are
  // overwritten.
  if (FieldWord(source.descriptor, sourceField, kFieldEntryRelatedTable) != 0)
    RemoveRelation(source.descriptor, sourceField);
  SetFieldWord(source.descriptor, sourceField, kFieldEntryRelatedTable, related.table);
  SetFieldWord(source.descriptor, sourceField, kFieldEntryRelatedField, relatedField);
  SetFieldWord(source.descriptor, sourceField, kFieldEntryPathLength, 0);
  // Old automatic bits are dropped and the other flags kept. The remembered defaults are added
  // only when the target is another table; a subtable's field related to the table above it counts
  // as its own table.
  uint16_t flags = uint16_t(FieldFlagsOf(source.descriptor, sourceField) & ~(kFlagAutoOneToMany | kFlagAutoManyToOne));
  if (TopOf(&source) != &related)
    flags = uint16_t(flags | (TheStructureView().relationDefaults & (kFlagAutoOneToMany | kFlagAutoManyToOne)));
  SetFieldFlags(source.descriptor, sourceField, flags);
  CommitRelation(source.descriptor, sourceField);
  MarkDescriptorChanged(source.descriptor);
  UnlockTableDescriptor(source.descriptor);
  // HandleStructureDrop relies on this selection to open the properties.
  SelectRelation(&source, sourceField);
  InvalidateStructure();
  return true;
}

}  // namespace

bool RelateDroppedField(TableBox& dropped, int16_t field, TableBox& row, int16_t rowField, bool shift) {
  return shift ? MakeRelation(row, rowField, dropped, field) : MakeRelation(dropped, field, row, rowField);
}

int32_t StructureDropElement(int16_t boxIndex, int16_t field) {
  // Box index 2 and field 5 give (3 << 16) | 5, which is 196613. Adding 1 to the index keeps the
  // high word above 0 for every real row, even in the first box.
  return boxIndex < 0 || field < 1 ? 0 : ((int32_t(boxIndex) + 1) << 16) | field;
}

DesignWindowDropRecord* StructureDropRecordOf(HWND window) {
  StructureView& view = TheStructureView();
  if (!view.window || TbGetWindowHWND(view.window) != window) return nullptr;
  DesignWindowDropRecord& record = view.dropRecord;
  record.window = view.window;
  record.procedure = StructureWindowProc;
  // Only while the explorer is open can its fields be dragged here.
  record.allowsDrops = TheExplorer() != nullptr;
  return &record;
}

int32_t StructureWindowProc(DesignWindowDropRecord* record, int16_t message) {
  if (!record) return 0;
  if (message == kDesignMsgElementAt) {
    TableBox* box = TableAt(record->point);
    // A point inside a box but on no field row gives 0 too, as StructureDropElement refuses a
    // field below 1.
    record->element = box ? StructureDropElement(IndexOfBox(box), FieldAt(*box, record->point)) : 0;
    return record->element;
  }
  if (message == kDesignMsgDropFeedback) DrawFeedback(record);
  if (message == kDesignMsgIdle) HandleStructureDrop();
  return 0;
}

bool HandleStructureDrop() {
  StructureView& view = TheStructureView();
  DesignWindowDropRecord::Drop& drop = view.dropRecord.drop;
  if (!drop.pending) return false;
  // Cleared before anything else, so an idle message that arrives while Relation Properties is
  // open does not handle the same drop twice.
  drop.pending = false;
  // Only forgets the outline; erasing it is left to DrawFeedback.
  view.dropOutline = TbRect{0, 0, 0, 0};
  if (!view.window) return true;
  int16_t rowField = 0, table = 0, field = 0;
  TableBox* row = BoxOfElement(drop.keptElement, &rowField);
  TableBox* dropped = nullptr;
  if (drop.sourceObject == kExplorerFieldList && ExplorerDraggedField(&table, &field)) dropped = BoxOfTable(table);
  // Both ends must still be found and the dragged field must exist in its table before a relation
  // is tried.
  const bool made = row && dropped && field <= DescriptorFieldCount(dropped->descriptor) &&
                    RelateDroppedField(*dropped, field, *row, rowField, drop.shift);
  if (!made) TbSysBeep(1);
  // The relation made is the selection (a lock another user held left it as it was): its properties
  // open on it.
  else if (TableBox* source = drop.shift ? row : dropped; view.selection == SelectionKind::kRelation &&
                                                          view.relationBox == source &&
                                                          view.relationField == (drop.shift ? rowField : field))
    OpenRelationProperties(source, view.relationField);
  // Says that a drop was taken, even one that only beeped.
  return true;
}
