// ADialOrderBy: the criteria list is owner-drawn: the criterion's text (a field as [Table]Field, bold when
// indexed) and the order mark in the strip 21 to 5 pixels left of the line's right edge, where a click
// turns the direction. There is no formula editor in this program yet: "bAdd" and "bEdit" ask the
// formula editor hook, whose standard declines, so that those buttons change nothing.
#include "toolbox/dialogs/ADialOrderBy.h"

#include <cstring>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DesignDialogProcedures.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr const char* kFieldsList = "tFields";
constexpr const char* kSortedList = "tSortedFields";
constexpr int16_t kTitles = 1480;
constexpr int16_t kFieldKindBase = 1150;
constexpr int16_t kMarkLeft = 21;   // the order mark's strip, from the line's right edge
constexpr int16_t kMarkRight = 5;
constexpr int16_t kMarkHalfWidth = 5;
constexpr uint8_t kBold = 1;
// Used both as the width limit given to the lists and as the cut for a criterion's text.
constexpr int16_t kCriterionTextLimit = 80;

// Appends to a Pascal string, counting in its length byte; what would go beyond 255 characters is
// dropped.
void Append(unsigned char* text, const unsigned char* part, int length) {
  for (int i = 0; i < length && text[0] < 255; ++i) text[++text[0]] = part[i];
}

// An owner of 0 stands for the context's own table, and a listed field whose table is 0 matches
// whichever owner is asked for. The result points into the context's field list.
const OrderByField* FieldOf(const OrderByContext& table, int16_t field, int16_t owner) {
  const int16_t wanted = owner == 0 ? table.table : owner;
  for (const OrderByField& f : table.fields)
    if (f.field == field && (f.table == wanted || f.table == 0)) return &f;
  return nullptr;
}

void CriterionText(const OrderByContext& table, const OrderByLine& line, unsigned char* text, uint8_t* style) {
  static const unsigned char kFormula[] = "(formula)";
  text[0] = 0;
  *style = 0;
  // A field that is not in the context's list falls through to the same text as a formula.
  const OrderByField* f = line.isField ? FieldOf(table, line.field, line.table) : nullptr;
  if (!f) {
    Append(text, kFormula, int(sizeof kFormula - 1));
    return;
  }
  const unsigned char open = '[', close = ']';
  Append(text, &open, 1);
  Append(text, table.tableName + 1, table.tableName[0]);
  Append(text, &close, 1);
  Append(text, f->name + 1, f->name[0]);
  // Bold needs both an index and a sortable type.
  if (f->indexed && !IsUnsortableFieldType(f->type)) *style = kBold;
}

// The criterion's direction is kept in the item's reference: 1 ascending, 0 descending.
void DrawCriterionLine(const HierListDrawParams& params, VPainter& painter) {
  unsigned char text[256];
  GetHierListItemText(params.item, text);
  VStr<255> shown;
  shown.FromPString(text, kCharSetMac);
  const TbRect& line = params.lineRect;
  // The text ends 2 pixels before the mark's strip, so a long criterion cannot run under the
  // triangle: with a right edge of 200 it stops at 177.
  const TbRect textRect{line.top, int16_t(params.textPosition.h + 2), line.bottom, int16_t(line.right - kMarkLeft - 2)};
  DrawHierListText(painter, shown, textRect, params.list, 1);
  const bool ascending = GetHierListItemReference(params.item) != 0;
  // The middle of the strip: for a right edge of 200 it is 187, and the mark spans 182 to 192.
  const int32_t middle = line.right - (kMarkLeft + kMarkRight) / 2;
  const int32_t top = line.top + 3, bottom = line.bottom - 4;
  for (int32_t y = top; y <= bottom; ++y) {
    // The triangle is drawn as horizontal lines that widen evenly from 0 to 5 pixels either side.
    // For a line from 0 to 16, y runs from 3 to 12: ascending gives reach 0 at 3 and 5 at 12, so
    // the point is up; descending is the reverse. The test on the height avoids a division by zero
    // in a very low line.
    const int32_t reach = bottom > top ? (ascending ? (y - top) : (bottom - y)) * kMarkHalfWidth / (bottom - top) : 0;
    painter.DrawLineCoords(middle - reach, y, middle + reach, y);
  }
}



}  // namespace

// Each element is one OrderByLine held by value. The list shows one top item per criterion in the
// same order, so list line n, counted from 1, is criterion n - 1; the dialog's conversions all
// rest on this.
ATriArray::ATriArray(HierList* list, const OrderByContext* table)
    : VArray(int16_t(sizeof(OrderByLine)), 5, 0), fList(list), fTable(table) {}

OrderByLine ATriArray::At(int32_t index) const {
  OrderByLine line;
  GetAt(index, &line);
  return line;
}

// Replaces the element byte for byte, so OrderByLine has to remain plain data. The refill carries
// the new text and direction into the list.
void ATriArray::Put(int32_t index, const OrderByLine& line) {
  if (index < 0 || index >= fCount) return;
  std::memcpy(ElementAt(index), &line, sizeof line);
  FillList();
}

void ATriArray::AddLine(const OrderByLine& line, HierItem before) {
  unsigned char text[256];
  uint8_t style = 0;
  CriterionText(*fTable, line, text, &style);
  // Shortening the length byte is enough to cut a Pascal string.
  if (text[0] > kCriterionTextLimit) text[0] = kCriterionTextLimit;
  HierItem item = NewHierListItem(fList, text, 0, 0, nullptr, DrawCriterionLine, false, false, style);
  if (!item) return;
  // DrawCriterionLine sees only the item, not the criterion, so the direction travels in this
  // reference.
  SetHierListItemReference(item, line.ascending ? 1 : 0);
  if (before) {
    InsertHierListItemBefore(fList, before, item);
  } else {
    // Appending is done by linking the item by hand: it becomes the first item of an empty list,
    // or the next of the last top item.
    HierItem first = fList->firstItem, last = GetHierListLastTopItem(fList);
    if (!first) {
      fList->firstItem = item;
    } else if (last) {
      reinterpret_cast<HierListItem*>(*last)->next = item;
    }
    fList->lastAdded = item;
    MarkHierListChanged(fList);
  }
}

// The overrides that change the array refill the list afterwards. Code that makes several changes
// calls the VArray versions directly and refills once at the end.
int32_t ATriArray::Add(const void* element) {
  const int32_t index = VArray::Add(element);
  if (index >= 0) FillList();
  return index;
}

bool ATriArray::InsertAt(const void* element, int32_t index) {
  if (!VArray::InsertAt(element, index)) return false;
  FillList();
  return true;
}

void ATriArray::DeleteAt(int32_t index) {
  if (index < 0 || index >= fCount) return;
  VArray::DeleteAt(index);
  FillList();
}

void ATriArray::DeleteAll() {
  VArray::DeleteAll();
  FillList();
}

// Compares the table number exactly, without the special meaning of 0 that FieldOf gives it.
// Formulas are skipped.
int32_t ATriArray::FindField(int16_t field, int16_t table) const {
  for (int32_t i = 0; i < fCount; ++i) {
    const OrderByLine line = At(i);
    if (line.isField && line.field == field && line.table == table) return i;
  }
  return -1;
}

// Only fields are checked for their type; a formula is taken as it is. A negative index appends,
// as does one equal to the count.
bool ATriArray::InsertCriterion(const OrderByLine& criterion, int32_t index) {
  if (fCount >= kMostOrderByCriteria) return false;
  if (criterion.isField) {
    const OrderByField* f = FieldOf(*fTable, criterion.field, criterion.table);
    if (!f || IsUnsortableFieldType(f->type)) return false;
  }
  if (index < 0 || index >= fCount) return Add(&criterion) >= 0;
  return InsertAt(&criterion, index);
}

// Moves the element so that it lands before the one that stood at index to; a to equal to the
// count means the end.
void ATriArray::MoveItem(int32_t from, int32_t to) {
  if (from < 0 || from >= fCount || to < 0 || from == to) return;
  const OrderByLine moved = At(from);
  VArray::DeleteAt(from);
  // The target was counted with the element still in place.
  const int32_t target = to > from ? to - 1 : to;
  if (target >= fCount) {
    VArray::Add(&moved);
  } else {
    VArray::InsertAt(&moved, target);
  }
  FillList();
  // FillList has put the selection back on the old line number, which may now show another
  // criterion, so the moved one is selected instead.
  SelectHierListItem(fList, GetHierListLineItem(fList, (target >= fCount ? fCount : target + 1)), false,
                     reinterpret_cast<HierItem>(-1));
}

void ATriArray::FillList() {
  if (!fList) return;
  const int32_t selected = fList->selectedLine;
  ClearHierList(fList);
  for (int32_t i = 0; i < fCount; ++i) AddLine(At(i), nullptr);
  // The line count tested below is that of the rebuilt lines, so this has to come first.
  RebuildHierListLines(fList);
  if (selected >= 1 && selected <= fList->lineCount)
    SelectHierListItem(fList, GetHierListLineItem(fList, selected), false, reinterpret_cast<HierItem>(-1));
}

ADialOrderBy::ADialOrderBy(OrderByContext& context)
    : ADialQ9("Order By"), fTable(context), fCriteria(&fSorted, &context) {
  // fCriteria already holds the address of fSorted, but nothing may fill that list before it is
  // initialized here.
  InitHierList(&fFields, false, kCriterionTextLimit);
  InitHierList(&fSorted, false, kCriterionTextLimit);
  // The inherited Add leaves the list alone; BeforeOpen fills it once for all the criteria.
  for (const OrderByLine& line : context.lines)
    if (fCriteria.GetCount() < kMostOrderByCriteria) fCriteria.VArray::Add(&line);
}

ADialOrderBy::~ADialOrderBy() {
  // The form lets go of the lists before they go; what was edited is the table's, whatever the answer.
  Close();
  // If the form never opened, the caller's criteria stay untouched and its own dialog can start
  // from them.
  if (fOpened) {
    fTable.lines.clear();
    for (int32_t i = 0; i < fCriteria.GetCount(); ++i) fTable.lines.push_back(fCriteria.At(i));
  }
  DisposeHierList(&fFields);
  DisposeHierList(&fSorted);
}

void ADialOrderBy::BeforeOpen() {
  DialogContext* c = GetContext();
  // The table's fields as the design dialogs list them; the caller's list where no structure is loaded.
  if (TbHandle descriptor = Installed<DesignStructureServices>().tableDescriptor(fTable.table)) {
    BuildFieldList(descriptor, kListNoSubtables, &fFields);
  } else {
    for (const OrderByField& f : fTable.fields) {
      HierItem item = AppendHierListTopItem(&fFields, f.name, int16_t(kFieldKindBase + f.type));
      if (!item) continue;
      // The reference carries the field number, which is what AddSelectedField and a drop read
      // back from the selected item.
      SetHierListItemReference(item, f.field);
      if (f.indexed) reinterpret_cast<HierListItem*>(*item)->style = kBold;
    }
  }
  RebuildHierListLines(&fFields);
  // The form's variable holds a reference to the list, not its contents, so fFields and fSorted
  // must live as long as the form is open. This is why the destructor closes the form first.
  SetDialogVariableLong(c, kFieldsList, int32_t(HierListReference(&fFields)));
  fCriteria.FillList();
  SetDialogVariableLong(c, kSortedList, int32_t(HierListReference(&fSorted)));
  unsigned char title[256];
  TbGetIndString(title, kTitles, 1);
  SetDialogVariableText(c, "tFieldsTitle", title);
  TbGetIndString(title, kTitles, 2);
  SetDialogVariableText(c, "tSortedTitle", title);
}

void ADialOrderBy::AfterOpen() {
  // Marks that the form really ran; both the destructor's hand-back and RunOrderByDialog's answer
  // depend on it.
  fOpened = true;
  EnableObject("bEdit", false);
  EnableObject("bRemoveAll", false);
  // An order without criteria cannot be confirmed.
  EnableObject("bOK", fCriteria.GetCount() > 0);
}

void ADialOrderBy::UpdateButtons() {
  // Lines count from 1, so 0 means no selection.
  const bool selected = fSorted.selectedLine >= 1 && fSorted.selectedLine <= fSorted.lineCount;
  EnableObject("bEdit", selected);
  EnableObject("bRemoveOne", selected);
  EnableObject("bRemoveAll", fSorted.lineCount > 0);
  EnableObject("bOK", fCriteria.GetCount() > 0);
}

void ADialOrderBy::RefreshCriteria() {
  DialogContext* c = GetContext();
  // Holds the dialog's context until the last call below is done with it.
  RetainDialog(c);
  UpdateHierListLines(&fSorted);
  UpdateButtons();
  unsigned char name[32];
  ToPString(kSortedList, name);
  InvalidateDialogObject(c, name);
  // The field list is redrawn too, since adding a field moves its selection.
  ToPString(kFieldsList, name);
  InvalidateDialogObject(c, name);
  ReleaseDialog(c);
}

// Adds the selected field at the end, ascending. A field that is already a criterion, or that
// InsertCriterion refuses, leaves both lists and the selection as they are.
void ADialOrderBy::AddSelectedField() {
  HierItem item = GetHierListSelectedItem(&fFields);
  if (!item) return;
  const int16_t field = int16_t(GetHierListItemReference(item));
  if (fCriteria.FindField(field, fTable.table) >= 0) return;
  if (!fCriteria.InsertCriterion(OrderByLine{1, 1, field, fTable.table, nullptr}, -1)) return;
  // The selection steps to the next field, so that pressing the button repeatedly adds one field
  // after another.
  const int32_t next = fFields.selectedLine + 1;
  if (next <= fFields.lineCount) {
    SelectHierListItem(&fFields, GetHierListLineItem(&fFields, next), false, reinterpret_cast<HierItem>(-1));
  } else {
    fFields.selectedLine = 0;
    if (HierItem last = GetHierListLineItem(&fFields, fFields.lineCount))
      reinterpret_cast<HierListItem*>(*last)->selected = 0;
  }
}

// An accepted edit has three outcomes: the criterion becomes a field, is removed because neither
// field nor formula came back, or takes the new formula. Its direction is kept.
void ADialOrderBy::EditCriterion() {
  const int32_t index = fSorted.selectedLine - 1;
  if (index < 0 || index >= fCriteria.GetCount()) return;
  OrderByLine line = fCriteria.At(index);
  // The editor works on a copy: the criterion's formula stays its owner's until a new one replaces it.
  TbHandle copy = line.formula;
  // TbHandToHand puts the new handle into copy. If the copy fails, the edit is given up before
  // anything has changed.
  if (copy && TbHandToHand(&copy) != 0) return;
  FormulaCriterion formula{line.isField != 0, line.field, line.table, copy};
  if (!EditFormulaWithRestore(fTable.table, &formula)) {
    // When the edit is declined only the copy is disposed of; the criterion still has its own
    // handle.
    if (copy) TbDisposeHandle(copy);
    return;
  }
  if (formula.isField) {
    line.isField = 1;
    line.field = formula.field;
    line.table = formula.table;
    line.formula = nullptr;
  } else if (!formula.formula) {
    fCriteria.DeleteAt(index);
    return;
  } else {
    line.isField = 0;
    line.formula = formula.formula;
  }
  fCriteria.Put(index, line);
}

int32_t ADialOrderBy::HandleObject(int16_t, const unsigned char*, bool, bool*) {
  // The second half of a double click: HandleDialogEvent only sets the flag, and the editor opens
  // when the list's own object event arrives. The flag is cleared first, so one double click opens
  // it once.
  if (fEditNext && IsEventObject(kSortedList)) {
    fEditNext = false;
    EditCriterion();
  } else if (IsEventObject("bOne")) {
    AddSelectedField();
  } else if (IsEventObject("bRemoveOne")) {
    const int32_t index = fSorted.selectedLine - 1;
    // Without a selection the index is -1 and nothing is deleted.
    if (index >= 0 && index < fCriteria.GetCount()) fCriteria.DeleteAt(index);
  } else if (IsEventObject("bRemoveAll")) {
    fCriteria.DeleteAll();
  } else if (IsEventObject("bAdd")) {
    FormulaCriterion formula{false, 0, fTable.table, nullptr};
    // The new criterion is appended only if the edit was accepted and gave a field or a formula.
    // It starts ascending.
    if (EditFormulaWithRestore(fTable.table, &formula) && (formula.isField || formula.formula))
      fCriteria.InsertCriterion(
          OrderByLine{1, uint8_t(formula.isField ? 1 : 0), formula.field, formula.table, formula.formula}, -1);
  } else if (IsEventObject("bEdit")) {
    EditCriterion();
  }
  RefreshCriteria();
  return 1;
}

// Only the selected line is tested, so the click must have selected its line before this is
// called.
bool ADialOrderBy::ClickedOrderMark(TbEventRecord* event) {
  if (!event || event->what != kTbMouseDown) return false;
  TbWindowPtr window = GetDialogWindow(GetContext());
  if (!window) return false;
  TbPort* saved = TbGetPort();
  // TbGlobalToLocal converts for the current port, so the dialog's port is made current for the
  // conversion and the former one put back at once.
  TbSetPort(&window->port);
  TbPoint at = event->where;
  TbGlobalToLocal(&at);
  TbSetPort(saved);
  const int32_t line = fSorted.selectedLine;
  TbRect rect{};
  if (!GetHierListLineGeometry(&fSorted, line, &rect, nullptr)) return false;
  if (at.v < rect.top || at.v >= rect.bottom) return false;
  // Both edges of the strip count as hits: for a right edge of 200, positions 179 to 195 do.
  if (at.h < rect.right - kMarkLeft || at.h > rect.right - kMarkRight) return false;
  OrderByLine criterion = fCriteria.At(line - 1);
  criterion.ascending = criterion.ascending ? 0 : 1;
  // Put refills the list, which redraws the mark from the new direction and keeps the line
  // selected.
  fCriteria.Put(line - 1, criterion);
  return true;
}

// The inherited handling runs first and its result is not used; the event is always reported as
// handled.
bool ADialOrderBy::HandleDialogEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind,
                                     bool enabledActive) {
  ADialQ9::HandleDialogEvent(event, objectName, kind, enabledActive);
  int32_t position = 0;
  bool withinTarget = false;
  bool changed = false;
  // Compares the Pascal name with the C constant, length first, so that memcmp runs only over
  // names of equal length.
  const bool onSorted = objectName && objectName[0] == std::strlen(kSortedList) &&
                        std::memcmp(objectName + 1, kSortedList, objectName[0]) == 0;
  if (HandleTwoListEvent(event, objectName, kind, kFieldsList, kSortedList, &position, &withinTarget)) {
    // As handled here, -2 removes the selected criterion and -1 adds the selected field. Otherwise
    // position is a line of the criteria list counted from 1, and anything below 1 means the end.
    if (position == -2) {
      const int32_t index = fSorted.selectedLine - 1;
      if (index >= 0 && index < fCriteria.GetCount()) fCriteria.DeleteAt(index);
    } else if (position == -1) {
      AddSelectedField();
    } else if (withinTarget) {
      fCriteria.MoveItem(fSorted.selectedLine - 1, position < 1 ? fCriteria.GetCount() : position - 1);
    } else if (HierItem item = GetHierListSelectedItem(&fFields)) {
      const int16_t field = int16_t(GetHierListItemReference(item));
      // A field brought over from the other list is inserted ascending at the place of the drop:
      // position 3 becomes index 2.
      fCriteria.InsertCriterion(OrderByLine{1, 1, field, fTable.table, nullptr}, position < 1 ? -1 : position - 1);
    }
    changed = true;
  } else if (kind == kEventDoubleClickKind && onSorted) {
    // The editor is not opened from within the event; HandleObject does it.
    fEditNext = true;
  } else if (kind == kEventClickKind && onSorted) {
    changed = ClickedOrderMark(event);
  }
  if (changed) RefreshCriteria();
  return true;
}

std::optional<bool> RunOrderByDialog(OrderByContext& context) {
  if (!gCurrentTaskUser) return std::nullopt;
  ADialOrderBy dialog(context);
  const int32_t answer = dialog.DoModal();
  if (!dialog.Opened()) return std::nullopt;
  // The answer is worked out before the dialog goes. Its destructor then writes the criteria to
  // the context, so the caller finds them there after the return, on a cancel too.
  return answer != 0;
}
