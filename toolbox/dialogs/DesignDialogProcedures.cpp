// DesignDialogProcedures: the item links are walked by next-sibling and first-child links, as the lists
// keep them; every unlink clears the moved item's own next link so that it never drags its old chain
// along. Resources read here ('SCD#') are bounded by their size before any entry is read.
#include "toolbox/dialogs/DesignDialogProcedures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/values/NumberTexts.h"

// Supplies design dialogs with their field and table lists, list editing, formula editing, menus
// and small text and hit-test helpers. What is known of the tables comes through Structure(),
// whose empty defaults stand here. The list builders append items, store a field or table number
// as each item's reference, and then rebuild the lines; the field list callers also get the table
// number in each item's data. Functions that take a line number bring the lines up to date first,
// because numbers mean nothing after a change of links. MoveLine marks the list as reordered,
// which switches the line numbering functions off.
template <>
const FormulaEditorServices ServiceHook<FormulaEditorServices>::kStandard = {
    .editFormula = [](int16_t, TbHandle) { return false; },
    .fieldFormula = [](int16_t, int16_t) -> TbHandle { return nullptr; },
    .singleField = [](TbHandle, int16_t*, int16_t*) { return false; },
};

// Answers for an empty structure: no tables ends the loops over tables at once, a null descriptor
// stops the loops over fields, and names come back as empty length-prefixed strings.
template <>
const DesignStructureServices ServiceHook<DesignStructureServices>::kStandard = {
    .tableCount = [] { return int16_t(0); },
    .tableDescriptor = [](int16_t) -> TbHandle { return nullptr; },
    .tableName = [](int16_t, unsigned char* name) { name[0] = 0; },
    .fieldCount = [](TbHandle) { return int16_t(0); },
    .fieldName = [](TbHandle, int16_t, unsigned char* name) { name[0] = 0; },
    .fieldType = [](TbHandle, int16_t) { return uint8_t(255); },
    .fieldFlags = [](TbHandle, int16_t) { return uint16_t(0); },
    .relatedTable = [](TbHandle, int16_t) { return int16_t(0); },
    .subtable = [](TbHandle, int16_t) -> TbHandle { return nullptr; },
};

namespace {

// An item is a handle, so this goes through its master pointer each time. The result should be
// used at once and not kept over a call that may move the block; the item must not be null.
HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

constexpr int16_t kFirstIconPicture = 652;
constexpr int16_t kLastIconPicture = 676;
constexpr int16_t kChoiceStrings = 868;
constexpr int16_t kScreenSizes = 852;
constexpr int16_t kOtherScreenSize = 29;
// An entry is 68 bytes: a length-prefixed name at the start, the height at 64 and the width at 66.
constexpr int32_t kScreenEntry = 68;
constexpr int16_t kScreenTolerance = 5;
constexpr TbTypeCode kPictureType = TbFourCC("PICT");
constexpr TbTypeCode kScreenSizeType = TbFourCC("SCD#");

// Resource words are big-endian whatever the machine, and the result is signed: bytes FF FE give
// -2.
int16_t Big16(const uint8_t* at) { return int16_t((at[0] << 8) | at[1]); }

HierItem TopOf(HierList* list) { return list->firstItem; }

constexpr uint8_t kStyleBold = 1, kStyleItalic = 2;
// Bounds the recursion of both AddFields and ContainsSubtable, so a structure whose subtables lead
// back to themselves still ends.
constexpr int32_t kMostSubtableDepth = 16;

const DesignStructureServices& Structure() { return Installed<DesignStructureServices>(); }

// The name between the language's table marks.
void Marked(const unsigned char* name, unsigned char* out) {
  // The output must be another buffer of 256 bytes, since its length is cleared before the name is
  // read. Copying stops at 254 so that the closing mark still fits: a name of 255 characters keeps
  // 253 of them.
  out[0] = 0;
  out[++out[0]] = '[';
  for (int i = 1; i <= name[0] && out[0] < 254; ++i) out[++out[0]] = name[i];
  out[++out[0]] = ']';
}

// Each flag hides one type only; a type without a flag here is always listed.
bool LeftOut(uint8_t type, int32_t flags) {
  return (type == kDesignTypeText && (flags & kListNoText)) || (type == kDesignTypePicture && (flags & kListNoPictures)) ||
         (type == kDesignTypeBlob && (flags & kListNoBlobs)) || (type == kDesignTypeSubtable && (flags & kListNoSubtables));
}

HierItem AddItem(HierList* list, HierItem parent, const unsigned char* text, int16_t kind) {
  return parent ? AppendHierListChild(list, parent, text, kind) : AppendHierListTopItem(list, text, kind);
}

// The fields as items under the parent (the top level without one); the first item added.
HierItem AddFields(TbHandle descriptor, int32_t flags, HierList* list, HierItem parent, int32_t depth) {
  const DesignStructureServices& s = Structure();
  HierItem first = nullptr;
  // A null descriptor lists nothing. Field numbers start at 1.
  for (int16_t f = 1; descriptor && f <= s.fieldCount(descriptor); ++f) {
    const uint8_t type = s.fieldType(descriptor, f);
    if (LeftOut(type, flags)) continue;
    unsigned char name[256];
    s.fieldName(descriptor, f, name);
    const bool subtable = type == kDesignTypeSubtable;
    unsigned char text[256];
    if (subtable) Marked(name, text);
    HierItem item = AddItem(list, parent, subtable ? text : name, int16_t(kFieldItemKindBase + type));
    if (!item) continue;
    // The reference keeps the field's number with the item, so the field can still be told after
    // sorting or when some types were left out.
    SetHierListItemReference(item, f);
    if (subtable) {
      P(item)->style = kStyleItalic;
      // A subtable at the depth limit is still listed, but without fields under it.
      if (depth < kMostSubtableDepth) AddFields(s.subtable(descriptor, f), flags, list, item, depth + 1);
    } else if (s.fieldFlags(descriptor, f) & kDesignFieldIndexed) {
      P(item)->style = kStyleBold;
    }
    if (!first) first = item;
  }
  return first;
}

// Searches depth first and compares handles, not names or contents. Beyond the depth limit the
// answer is false.
bool ContainsSubtable(TbHandle table, TbHandle other, int32_t depth) {
  const DesignStructureServices& s = Structure();
  if (!table || depth > kMostSubtableDepth) return false;
  for (int16_t f = 1; f <= s.fieldCount(table); ++f) {
    if (s.fieldType(table, f) != kDesignTypeSubtable) continue;
    TbHandle sub = s.subtable(table, f);
    if (sub == other || ContainsSubtable(sub, other, depth + 1)) return true;
  }
  return false;
}

}  // namespace

// Appends to whatever the list holds; clearing it is the caller's part. The item returned is the
// first in field order, which need not be the first line once the list is sorted.
HierItem BuildFieldList(TbHandle descriptor, int32_t flags, HierList* list) {
  if (!IsValidHierList(list)) return nullptr;
  HierItem first = AddFields(descriptor, flags, list, nullptr, 0);
  // Sorting changes the links, so it has to come before the lines are built from them.
  if (flags & kListSorted) SortHierList(list, true);
  RebuildHierListLines(list);
  return first;
}

int32_t BuildStructureList(int16_t table, int16_t kind, int32_t flags, HierList* list) {
  if (!IsValidHierList(list)) return 0;
  ClearHierList(list);
  const DesignStructureServices& s = Structure();
  // One table's fields stand at the top level and the result is 1; in the other case tables stand
  // at the top with their fields below, and the result is the number of tables.
  if (kind == 1 && table > 0) {
    BuildFieldList(s.tableDescriptor(table), flags, list);
    return 1;
  }
  const int16_t count = s.tableCount();
  for (int16_t t = 1; t <= count; ++t) {
    unsigned char name[256], text[256];
    s.tableName(t, name);
    Marked(name, text);
    HierItem item = AppendHierListTopItem(list, text, kTableItemKind);
    if (!item) continue;
    SetHierListItemReference(item, t);
    AddFields(s.tableDescriptor(t), flags & ~kListSorted, list, item, 0);
  }
  if (flags & kListSorted) SortHierList(list, true);
  RebuildHierListLines(list);
  return count;
}

namespace {

// Writes the table number into the data of this item, its later siblings and everything below
// them. The number is stored as a pointer value and must never be followed as an address. A null
// item ends the recursion.
void MarkTable(HierItem first, int16_t table) {
  for (HierItem item = first; item; item = P(item)->next) {
    P(item)->data = reinterpret_cast<void*>(intptr_t(table));
    MarkTable(P(item)->firstChild, table);
  }
}

// The table's fields in order; a field that relates to a table not listed yet carries its fields.
void AddRelatedFields(int16_t table, int32_t flags, HierList* list, std::vector<bool>& listed) {
  const DesignStructureServices& s = Structure();
  TbHandle descriptor = s.tableDescriptor(table);
  // The table itself counts as listed, so a field relating back to it does not unfold it again.
  listed[size_t(table)] = true;
  for (int16_t f = 1; descriptor && f <= s.fieldCount(descriptor); ++f) {
    const uint8_t type = s.fieldType(descriptor, f);
    if (type == kDesignTypeSubtable || LeftOut(type, flags)) continue;
    unsigned char name[256];
    s.fieldName(descriptor, f, name);
    HierItem item = AppendHierListTopItem(list, name, int16_t(kFieldItemKindBase + type));
    if (!item) continue;
    SetHierListItemReference(item, f);
    P(item)->data = reinterpret_cast<void*>(intptr_t(table));
    if (s.fieldFlags(descriptor, f) & kDesignFieldIndexed) P(item)->style = kStyleBold;
    const int16_t related = s.relatedTable(descriptor, f);
    // The range is tested before the number is used as an index. A table already listed leaves
    // this field as a plain item.
    if (related < 1 || related > s.tableCount() || listed[size_t(related)]) continue;
    listed[size_t(related)] = true;
    // The related fields go one level down and their own relations are not followed. AddFields
    // returns the first new child, from which MarkTable reaches the others; they get the related
    // table's number, not the outer one's.
    MarkTable(AddFields(s.tableDescriptor(related), flags | kListNoSubtables, list, item, 0), related);
  }
}

}  // namespace

void FillFieldList(int16_t table, int16_t kind, int32_t flags, HierList* list) {
  if (!IsValidHierList(list)) return;
  const DesignStructureServices& s = Structure();
  const bool known = table >= 1 && table <= s.tableCount();
  // An unknown table falls back to the whole structure, whatever kind was asked for.
  if (!known || kind == kFieldListOfStructure) {
    // Table 0 makes BuildStructureList take its branch for all tables.
    BuildStructureList(0, kFieldListOfStructure, flags, list);
    for (HierItem item = list->firstItem; item; item = P(item)->next) {
      // A top item is a table here and its reference is the table's number, which is passed on to
      // all its fields.
      P(item)->data = reinterpret_cast<void*>(intptr_t(GetHierListItemReference(item)));
      MarkTable(P(item)->firstChild, int16_t(GetHierListItemReference(item)));
    }
    return;
  }
  ClearHierList(list);
  if (kind == kFieldListWithRelated) {
    // One place more than there are tables, because the numbers start at 1 and place 0 stays
    // unused.
    std::vector<bool> listed(size_t(s.tableCount()) + 1, false);
    AddRelatedFields(table, flags, list, listed);
    RebuildHierListLines(list);
    return;
  }
  BuildFieldList(s.tableDescriptor(table), flags, list);
  MarkTable(list->firstItem, table);
}

void GetFieldNameText(int16_t table, int16_t field, unsigned char* text, int16_t room) {
  // The text is emptied first, so an unknown table or field gives an empty name.
  text[0] = 0;
  const DesignStructureServices& s = Structure();
  TbHandle d = s.tableDescriptor(table);
  if ((uint16_t(field) & 0x8000) || !d || field < 1 || field > s.fieldCount(d)) return;
  s.fieldName(d, field, text);
  if (text[0] > room) text[0] = uint8_t(std::max<int16_t>(room, 0));
}

// True when other lies somewhere below table, directly or inside nested subtables.
bool IsSubtableOf(TbHandle table, TbHandle other) { return ContainsSubtable(table, other, 0); }

// Finds the listed table that a descriptor belongs to: itself if it is one of the tables, else the
// first table that contains it as a subtable, or null when none does.
TbHandle TopTableOf(TbHandle table) {
  const DesignStructureServices& s = Structure();
  if (!table) return nullptr;
  // The plain comparison runs over all tables before the recursive search, so a top table is
  // returned as itself.
  for (int16_t t = 1; t <= s.tableCount(); ++t)
    if (s.tableDescriptor(t) == table) return table;
  for (int16_t t = 1; t <= s.tableCount(); ++t)
    if (TbHandle top = s.tableDescriptor(t); ContainsSubtable(top, table, 0)) return top;
  return nullptr;
}

// Tries three things in turn: the full label in the present face, the full label condensed and
// without bold, then a shorter name with dots. The face returned is the one the label was measured
// in. The port keeps a changed face, so the caller has to set back the old one.
uint8_t FitFieldLabel(unsigned char* out, int16_t room, const unsigned char* name, const unsigned char* suffix,
                      int16_t width) {
  constexpr uint8_t kBoldFace = 1, kCondensedFace = 32;
  constexpr uint8_t kShortestName = 3;
  // Each call starts from the original name, so shortening never cuts an earlier result with its
  // dots. "Customer" kept to 5 gives "[Custo...]", followed by the suffix.
  auto compose = [&](uint8_t nameLength, bool cut) {
    unsigned char shown[256] = {0};
    std::memcpy(shown + 1, name + 1, nameLength);
    shown[0] = nameLength;
    if (cut) {
      for (int i = 0; i < 3 && shown[0] < 255; ++i) shown[++shown[0]] = '.';
    }
    Marked(shown, out);
    for (int i = 1; suffix && i <= suffix[0] && out[0] < 255; ++i) out[++out[0]] = suffix[i];
    // Room is applied last, to the whole label, so a small room may cut the suffix or the closing
    // mark.
    if (out[0] > room) out[0] = uint8_t(std::max<int16_t>(room, 0));
  };
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  TbGetPortText(TbGetPort(), &font, &size, &face);
  compose(name[0], false);
  if (TbStringWidth(out) <= width) return face;
  // Bold is bit 1 and condensed is 32: bold italic, 3, becomes 34.
  face = uint8_t((face & ~kBoldFace) | kCondensedFace);
  TbTextFace(face);
  // The condition measures the condensed full name before anything is cut. At three characters it
  // stops, so a very narrow width can still be exceeded.
  for (uint8_t kept = name[0]; TbStringWidth(out) > width && kept > kShortestName;) compose(--kept, true);
  return face;
}

DialogContext* OpenDialogFor(const char* formName, const TbRect* position, int16_t windowKind, int16_t windowType,
                             bool titleFlag, DialogContext* context, bool dontActivate) {
  return OpenDialog(formName, position, windowKind, windowType, titleFlag, context, dontActivate);
}

// Searches depth first for a chain of relations and returns the field of the start table that
// begins it, or -1. If field 3 of table 1 leads to table 2, and table 2 leads to table 5, asking
// for 5 from 1 gives 3. Fields are tried in order, so a longer chain from an early field wins over
// a direct relation in a later one.
int16_t FindRelationField(int16_t start, int16_t target, std::vector<int16_t>* visited) {
  // Tables already tried are not entered again, which ends circular relations. The vector is
  // shared by the whole recursion and should be empty at the first call.
  if (std::find(visited->begin(), visited->end(), start) != visited->end()) return -1;
  visited->push_back(start);
  const DesignStructureServices& s = Structure();
  TbHandle d = s.tableDescriptor(start);
  for (int16_t f = 1; d && f <= s.fieldCount(d); ++f) {
    const uint8_t type = s.fieldType(d, f);
    if (type == kDesignTypeText || type == kDesignTypeSubtable || type == kDesignTypeBlob) continue;
    const int16_t to = s.relatedTable(d, f);
    if (to <= 0) continue;
    // The target is compared before the recursion, so it is found even if it has been visited.
    if (to == target || FindRelationField(to, target, visited) >= 0) return f;
  }
  return -1;
}

bool EditFormulaWithRestore(int16_t table, FormulaCriterion* criterion) {
  const FormulaEditorServices& editor = Installed<FormulaEditorServices>();
  // Remembers who owns the formula: one made here must be disposed of on cancel, while the
  // criterion's own handle must stay alive.
  const bool made = criterion->isField || !criterion->formula;
  TbHandle formula = criterion->isField ? editor.fieldFormula(table, criterion->field) : criterion->formula;
  if (!formula) formula = TbNewHandleClear(0);
  if (!formula) return false;
  TbHandle kept = made ? nullptr : formula;
  // TbHandToHand replaces the handle in kept by a copy, so formula and kept are separate blocks
  // from here on. If the copy fails nothing has been changed yet.
  if (kept && TbHandToHand(&kept) != 0) return false;
  if (!editor.editFormula(table, formula)) {
    if (made) {
      TbDisposeHandle(formula);
    } else {
      // The editor may have changed it before the cancel: the kept copy goes back.
      TbSetHandleSize(formula, TbGetHandleSize(kept));
      // The contents are restored inside the same handle, so the criterion's pointer to it stays
      // valid.
      std::memcpy(*formula, *kept, size_t(TbGetHandleSize(kept)));
    }
    if (kept) TbDisposeHandle(kept);
    return false;
  }
  if (kept) TbDisposeHandle(kept);
  int16_t ownerTable = 0, field = 0;
  if (editor.singleField(formula, &ownerTable, &field)) {
    // A formula that is just one field is kept as that field's number. The handle goes in either
    // case of ownership, and the criterion is overwritten right after, so it holds no disposed
    // handle.
    TbDisposeHandle(formula);
    *criterion = FormulaCriterion{true, field, ownerTable, nullptr};
    return true;
  }
  // An empty formula is stored as null, which the next call takes as having none.
  if (TbGetHandleSize(formula) == 0) {
    TbDisposeHandle(formula);
    formula = nullptr;
  }
  *criterion = FormulaCriterion{false, 0, table, formula};
  return true;
}

// MoveLine sets this mark. While it is set the numbering functions change nothing and count 0.
bool IsHierListReordered(const HierList* list) { return list && list->reordered != 0; }
void SetHierListReordered(HierList* list, bool reordered) {
  if (list) list->reordered = reordered ? 1 : 0;
}

int32_t CountNumberedLines(HierList* list) {
  if (!IsValidHierList(list) || list->reordered) return 0;
  // The line count and the items of the lines are read next, so pending changes must be worked in
  // first.
  UpdateHierListLines(list);
  int32_t count = 0;
  for (int32_t line = 1; line <= list->lineCount; ++line)
    if (HierItem item = GetHierListLineItem(list, line); item && P(item)->annotation != 0) ++count;
  return count;
}

void ClearLineNumbers(HierList* list) {
  if (!IsValidHierList(list) || list->reordered) return;
  UpdateHierListLines(list);
  for (int32_t line = 1; line <= list->lineCount; ++line)
    if (HierItem item = GetHierListLineItem(list, line)) P(item)->annotation = 0;
  MarkHierListChanged(list);
}

// Gives the selected line the next number, or takes its number away, and returns how many lines
// are numbered afterwards. Without a selection only the count is returned.
int32_t ToggleSelectedNumber(HierList* list) {
  if (!IsValidHierList(list) || list->reordered) return CountNumberedLines(list);
  HierItem selected = GetHierListSelectedItem(list);
  if (!selected) return CountNumberedLines(list);
  const int16_t number = P(selected)->annotation;
  if (number != 0) {
    // Closes the gap: taking 2 away from 1, 2, 3, 4 leaves 1, 2, 3. This keeps the numbers running
    // from 1 without holes.
    for (int32_t line = 1; line <= list->lineCount; ++line)
      if (HierItem item = GetHierListLineItem(list, line); item && P(item)->annotation > number) --P(item)->annotation;
    P(selected)->annotation = 0;
  } else {
    // With no holes in the numbers, the count plus one is the next free number.
    P(selected)->annotation = int16_t(1 + CountNumberedLines(list));
  }
  MarkHierListChanged(list);
  return CountNumberedLines(list);
}

// The result tells whether the item was found at all; a true result with a null previous means it
// is the first among its siblings.
bool FindPreviousSibling(HierItem first, HierItem item, HierItem* previous) {
  *previous = nullptr;
  for (HierItem at = first, before = nullptr; at; before = at, at = P(at)->next) {
    if (at == item) {
      *previous = before;
      return true;
    }
    if (P(at)->firstChild && FindPreviousSibling(P(at)->firstChild, item, previous)) return true;
  }
  return false;
}

// Walks the links themselves rather than the items, so the head of a chain, a first child and a
// middle item are removed in the same way. The item keeps its own children.
bool UnlinkItem(HierItem* first, HierItem item) {
  for (HierItem* link = first; *link; link = &P(*link)->next) {
    if (*link == item) {
      *link = P(item)->next;
      P(item)->next = nullptr;
      return true;
    }
    if (P(*link)->firstChild && UnlinkItem(&P(*link)->firstChild, item)) return true;
  }
  return false;
}

// Takes the item out of the list without disposing of it; it then belongs to the caller.
void RemoveItemFromList(HierList* list, HierItem item) {
  if (!IsValidHierList(list) || !item) return;
  // The predecessor has to be found before the unlinking, which destroys the chain it is found by.
  if (list->lastAdded == item) {
    HierItem previous = nullptr;
    FindPreviousSibling(list->firstItem, item, &previous);
    list->lastAdded = previous;
  }
  UnlinkItem(&list->firstItem, item);
  // An item that was first among its siblings has no predecessor, so the last top item takes its
  // place; an empty list leaves null.
  if (!list->lastAdded) list->lastAdded = GetHierListLastTopItem(list);
  MarkHierListChanged(list);
}

void ResetHierList(HierList* list) {
  if (!IsValidHierList(list)) return;
  HierItem first = list->firstItem, last = list->lastAdded;
  const int16_t lineHeight = list->lineHeight;
  const uint8_t keep = list->keepSubLists, inDialog = list->inToolboxDialog;
  // The items are detached first so that disposing of the list does not take them along.
  list->firstItem = nullptr;
  list->lastAdded = nullptr;
  DisposeHierList(list);
  InitHierList(list, false, 31);
  // Items and kept settings go back only after InitHierList, which would otherwise overwrite them;
  // the rest of the list's state starts anew.
  list->firstItem = first;
  list->lastAdded = last;
  list->lineHeight = lineHeight;
  list->keepSubLists = keep;
  list->inToolboxDialog = inDialog;
  MarkHierListChanged(list);
}

void DeleteLine(HierList* list, int32_t line, bool refresh) {
  if (!IsValidHierList(list)) return;
  UpdateHierListLines(list);
  if (line < 1 || line > list->lineCount) return;
  HierItem item = GetHierListLineItem(list, line);
  if (!item) return;
  // The item must be out of the chain before its handle is disposed of, or the list would link to
  // a dead block.
  RemoveItemFromList(list, item);
  TbDisposeHandle(item);
  if (!refresh) return;
  RebuildHierListLines(list);
  // The selection is a line number: it is dropped only when it now lies past the end.
  if (list->selectedLine > list->lineCount) list->selectedLine = 0;
}

// Moves the item of a line in front of the destination line. A destination of -1, or one past the
// last line, means the end of the top level, and -2 takes the item out and leaves it to the
// caller. The item is returned in each of these cases; null means nothing was moved.
HierItem MoveLine(HierList* list, int32_t line, int32_t destination, bool* removed) {
  if (removed) *removed = false;
  if (!IsValidHierList(list)) return nullptr;
  UpdateHierListLines(list);
  if (line < 1 || line > list->lineCount || line == destination) return nullptr;
  if (destination > list->lineCount) destination = -1;
  HierItem item = GetHierListLineItem(list, line);
  if (!item) return nullptr;
  if (destination == -1) {
    // An item already last needs no relinking, though the list is still marked as reordered.
    if (GetHierListLastTopItem(list) != item) {
      UnlinkItem(&list->firstItem, item);
      HierItem last = GetHierListLastTopItem(list);
      if (last) P(last)->next = item;
      else list->firstItem = item;
    }
    list->lastAdded = item;
  } else if (destination == -2) {
    RemoveItemFromList(list, item);
    if (removed) *removed = true;
  } else {
    // Line numbers refer to the order before the move, so the target is looked up before anything
    // is unlinked.
    HierItem target = GetHierListLineItem(list, destination);
    if (!target) return nullptr;
    UnlinkItem(&list->firstItem, item);
    // The predecessor is sought after the unlinking, because the moved item may itself have stood
    // before the target. Moving A in front of C in A, B, C leaves B, C first, finds B and gives B,
    // A, C.
    HierItem previous = nullptr;
    // The link that leads to the target: a sibling's next, a parent's first child, or the top chain.
    if (FindPreviousSibling(list->firstItem, target, &previous) && previous) {
      P(previous)->next = item;
    } else if (HierItem parent = P(target)->parent; parent && P(parent)->firstChild == target) {
      P(parent)->firstChild = item;
    } else {
      list->firstItem = item;
    }
    P(item)->next = target;
    // The item joins the target's level, which may be another parent than before.
    P(item)->parent = P(target)->parent;
    if (!list->lastAdded) list->lastAdded = GetHierListLastTopItem(list);
  }
  list->reordered = 1;
  RebuildHierListLines(list);
  if (destination != -2) {
    // The old selection is cleared and the item selected anew, after the rebuild has given it its
    // new line.
    list->selectedLine = 0;
    SelectHierListItem(list, item, false, reinterpret_cast<HierItem>(-1));
  }
  return item;
}

// A null result stands both for an item that is first and for one not found, since the found mark
// is not passed on. The parent may be left out.
HierItem FindItemPredecessor(HierList* list, HierItem item, HierItem* parent) {
  bool found = false;
  HierItem owner = nullptr;
  HierItem previous = FindHierListItemPredecessor(TopOf(list), item, &owner, &found);
  if (parent) *parent = owner;
  return previous;
}

void FillIconPictureMenu(DialogContext* context, const char* variable, std::vector<int16_t>* numbers,
                         int16_t current) {
  LangValue array;
  if (!InitTextArray(array)) return;
  numbers->clear();
  int32_t selected = 0;
  // With loading off, resources are looked up without reading the pictures in; only their names
  // are needed. The setting is global, so it must be turned on again after the loop.
  TbSetResLoad(false);
  for (int16_t number = kFirstIconPicture; number <= kLastIconPicture; ++number) {
    TbHandle picture = TbGetResource(kPictureType, number);
    if (!picture) continue;
    unsigned char name[256] = {0};
    int16_t id = 0;
    TbTypeCode type = 0;
    TbGetResInfo(picture, &id, &type, name);
    AppendTextToArray(array, name);
    // Numbers without a picture are skipped, so this vector is what leads from a menu place back
    // to its picture: place k is entry k - 1.
    numbers->push_back(number);
    // Places count from 1, and 0 stays when the current picture is not there. If only 652 and 654
    // exist, 654 is place 2.
    if (number == current) selected = int32_t(numbers->size());
  }
  TbSetResLoad(true);
  array.array.current = selected;
  SetDialogVariableValue(context, variable, array, true);
}

// The selection is a place from 1 to 3 and is passed on without a check.
void FillChoicesFromStrings(DialogContext* context, const char* variable, int16_t selection) {
  LangValue array;
  if (!InitTextArray(array)) return;
  for (int16_t index = 1; index <= 3; ++index) {
    unsigned char text[256];
    TbGetIndString(text, kChoiceStrings, index);
    AppendTextToArray(array, text);
  }
  array.array.current = selection;
  SetDialogVariableValue(context, variable, array, true);
}

void ScreenSizeName(int16_t width, int16_t height, unsigned char* name, int16_t room) {
  name[0] = 0;
  if (TbHandle sizes = TbGetResource(kScreenSizeType, kScreenSizes)) {
    const int64_t size = TbGetHandleSize(sizes);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(*sizes);
    const int32_t count = size >= 2 ? Big16(at) : 0;
    // An entry is read only if it lies wholly inside the resource, whatever the count says: 138
    // bytes hold 2 + 2 * 68, so a count of 5 still gives two entries.
    for (int32_t i = 0; i < count && 2 + int64_t(i + 1) * kScreenEntry <= size; ++i) {
      const uint8_t* entry = at + 2 + int64_t(i) * kScreenEntry;
      const int16_t entryHeight = Big16(entry + kScreenEntry - 4), entryWidth = Big16(entry + kScreenEntry - 2);
      // Width and height may each differ by up to 5 pixels: 1020 by 764 still matches an entry of
      // 1024 by 768. The first match wins.
      if (std::abs(entryWidth - width) > kScreenTolerance || std::abs(entryHeight - height) > kScreenTolerance)
        continue;
      // The name ends before the size at the entry's end: 68 bytes less the length byte and four
      // for the size leave 63.
      const uint8_t length = std::min<uint8_t>(entry[0], uint8_t(std::min<int>(room, kScreenEntry - 5)));
      name[0] = length;
      std::memcpy(name + 1, entry + 1, length);
      return;
    }
  }
  unsigned char other[256];
  // When no entry fits, or the resource is missing, a general name from the string list is used.
  TbGetIndString(other, kScreenSizes, kOtherScreenSize);
  name[0] = uint8_t(std::min<int>(other[0], room));
  std::memcpy(name + 1, other + 1, name[0]);
}

// "0x1F" gives 31. Reading stops at the first character that is no hex digit, so "0x" alone gives
// 0; of more than eight digits the last eight count, and 0xFFFFFFFF becomes -1. Texts without the
// prefix are read as decimal.
int32_t ParseNumberText(const unsigned char* text) {
  if (text[0] >= 2 && text[1] == '0' && (text[2] == 'x' || text[2] == 'X')) {
    uint32_t value = 0;
    for (int i = 3; i <= text[0]; ++i) {
      const unsigned char c = text[i];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) break;
      value = value * 16 + uint32_t(digit);
    }
    return int32_t(value);
  }
  return PStringToLong(text);
}

// The mask has one bit for each pixel, the highest bit of a byte being the leftmost. The bounds
// give only its size; left and top say where it lies. The bits must hold a full row of rowBytes
// for each line of that height.
bool PointInMask(TbPoint point, const uint8_t* bits, int16_t rowBytes, const TbRect& bounds, int16_t left,
                 int16_t top) {
  if (!bits || rowBytes <= 0) return false;
  const int32_t x = point.h - left, y = point.v - top;
  const int32_t width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (x < 0 || y < 0 || x >= width || y >= height || x / 8 >= rowBytes) return false;
  // For x 10, y 2 and 4 bytes a row this is byte 2 * 4 + 1 = 9, shifted right by 7 - 2 = 5.
  return (bits[int64_t(y) * rowBytes + x / 8] >> (7 - x % 8)) & 1;
}
