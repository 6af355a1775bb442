// The dialog keeps no copy of the lines: every step stores the value typed into the selected line
// first, changes the model, then shows the model again (the four line arrays, the controls of the
// selected line and the query buttons' state).
#include "app/dataentry/QueryEditor.h"

#include <algorithm>
#include <cstring>

#include "app/dataentry/DataEntryState.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "forms/runtime/FormResources.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/QueryCommands.h"
#include "language/core/DocumentChoosers.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/grids/HierLists.h"

namespace {

constexpr const char* kEditorForm = "Search Form";
constexpr int16_t kFieldItemKind = 1;
constexpr int16_t kOperatorItemKind = 2;
constexpr int16_t kTableItemKind = 3;
constexpr int32_t kStepNameSize = 32;

// The selection counts from 1, so selected 1 is lines[0]; 0 and a number past the end both mean
// that no line is selected.
bool HasSelection(const QueryEditorState& state) {
  return state.selected >= 1 && state.selected <= int32_t(state.lines.size());
}

// The pointer leads into the vector: adding, inserting, deleting or loading lines makes it stale,
// so callers fetch it again after such a step.
QueryLine* Selected(QueryEditorState& state) {
  return HasSelection(state) ? &state.lines[size_t(state.selected - 1)] : nullptr;
}

// Lines and paths are parallel vectors, so each insertion goes into both at the same index. The
// first line has conjunction 0 and a later one needs 1 to 3: inserting at 0 before a single line
// clears the new line's "and" and gives one to the old first line, which had none.
void InsertAt(QueryEditorState& state, size_t at) {
  const uint8_t conjunction = at == 0 && state.lines.empty() ? 0 : kQueryConjunctionAnd;
  state.lines.insert(state.lines.begin() + std::ptrdiff_t(at), EmptyQueryLine(conjunction));
  state.paths.insert(state.paths.begin() + std::ptrdiff_t(at), QueryLinePath{});
  // A line moved to the top joins nothing.
  state.lines.front().conjunction = 0;
  if (state.lines.size() > 1 && state.lines[1].conjunction == 0) state.lines[1].conjunction = kQueryConjunctionAnd;
}

bool Is(const unsigned char* name, const char* text) { return EqualPascalToCString(name, text); }

// "[Table]Field", cut at 255 characters.
void QualifyFieldName(const unsigned char* table, unsigned char* field) {
  // The text is put together apart from the buffers because field is both the source of the name
  // and the place the result goes; its buffer must hold 256 bytes.
  std::string text = "[" + std::string(reinterpret_cast<const char*>(table + 1), table[0]) + "]" +
                     std::string(reinterpret_cast<const char*>(field + 1), field[0]);
  if (text.size() > 255) text.resize(255);
  field[0] = uint8_t(text.size());
  std::memcpy(field + 1, text.data(), text.size());
}

void ListItem(int16_t list, int16_t item, unsigned char* text) { TbGetIndString(text, list, item); }

}  // namespace

void AddQueryLine(QueryEditorState& state) {
  InsertAt(state, state.lines.size());
  state.selected = int32_t(state.lines.size());
}

void InsertQueryLine(QueryEditorState& state) {
  // Without a selected line there is no place to insert before, so the new line goes to the end.
  if (!HasSelection(state)) {
    AddQueryLine(state);
    return;
  }
  const int32_t before = int32_t(state.lines.size());
  InsertAt(state, size_t(state.selected - 1));
  state.selected = before;
}

void DeleteQueryLine(QueryEditorState& state) {
  if (!HasSelection(state)) return;
  const size_t at = size_t(state.selected - 1);
  state.lines.erase(state.lines.begin() + std::ptrdiff_t(at));
  state.paths.erase(state.paths.begin() + std::ptrdiff_t(at));
  // The line that moves up to the top may carry a conjunction with the deleted one, and a first
  // line joins nothing.
  if (!state.lines.empty()) state.lines.front().conjunction = 0;
  const int32_t count = int32_t(state.lines.size());
  state.selected = count == 0 ? 0 : state.selected > count ? count : state.selected;
}

// One empty line is left and selected, so a field can be chosen at once.
void ClearQueryLines(QueryEditorState& state) {
  state.lines.clear();
  state.paths.clear();
  AddQueryLine(state);
}

// A number outside the lines clears the selection; 0 comes in when a list has no current element.
void SelectQueryLine(QueryEditorState& state, int32_t line) {
  state.selected = line >= 1 && line <= int32_t(state.lines.size()) ? line : 0;
}

// Table 0 stands for the queried table.
bool SetQueryLineField(QueryEditorState& state, int16_t field) { return SetQueryLineField(state, 0, field); }

// Everything is checked before the line is touched, so a refusal (false) leaves its field, value
// and path as they were. The queried table is stored as 0 even when the caller names it by number;
// the code that shows or runs a line puts the real number back.
bool SetQueryLineField(QueryEditorState& state, int16_t table, int16_t field) {
  QueryLine* line = Selected(state);
  const int16_t of = table == 0 || table == state.table ? state.table : table;
  TbHandle d = GetTableDescriptor(of);
  if (!line || !d || field < 1 || field > DescriptorFieldCount(d)) return false;
  if (of != state.table) {
    // Another table is accepted only when one relation joins it to the queried table, in either
    // direction.
    const std::vector<int16_t> related = QueryRelatedTables(state.table);
    if (std::find(related.begin(), related.end(), of) == related.end()) return false;
  }
  const uint8_t type = FieldType(d, field);
  if (type == kFieldSubtable || type == kFieldPicture || type == kFieldBlob) return false;
  // The old value is turned into text while the line still has its old type, then read again by
  // the new field's type. A text value "12" thus becomes the number 12 when an integer field is
  // chosen, and the user need not type it again.
  unsigned char text[256];
  QueryValueToText(*line, text);
  line->field = field;
  line->table = of == state.table ? 0 : of;
  // The line now names its field directly. A path left from a loaded file would break the rule
  // DecodeQueryFile checks, that only a line with a negative field has path steps, and the saved
  // query could not be loaded again.
  state.paths[size_t(state.selected - 1)] = QueryLinePath{};
  TextToQueryValue(text, type, line);
  return true;
}

std::vector<int16_t> QueryRelatedTables(int16_t table) {
  std::vector<int16_t> related;
  // A table reached by several relation fields is listed once. The queried table itself and
  // numbers without a descriptor are left out.
  auto add = [&related, table](int16_t t) {
    if (t > 0 && t != table && GetTableDescriptor(t) && std::find(related.begin(), related.end(), t) == related.end())
      related.push_back(t);
  };
  TbHandle d = GetTableDescriptor(table);
  for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f)
    if (FieldType(d, f) != kFieldSubtable) add(DescriptorRelatedTable(d, f));
  // The second pass looks for relations pointing the other way, so it reads the fields of each
  // other table. The tables it finds come after those of the first pass, and the field list shows
  // them in that order.
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    TbHandle other = t == table ? nullptr : GetTableDescriptor(t);
    for (int16_t f = 1; other && f <= DescriptorFieldCount(other); ++f)
      if (FieldType(other, f) != kFieldSubtable && DescriptorRelatedTable(other, f) == table) add(t);
  }
  return related;
}

// Operator 0 is accepted too and makes the line incomplete again; a number above
// kQueryOperatorCount changes nothing.
void SetQueryLineOperator(QueryEditorState& state, uint8_t op) {
  if (QueryLine* line = Selected(state); line && op <= kQueryOperatorCount) line->op = op;
}

// The first line is refused because it has no line before it to join.
void SetQueryLineConjunction(QueryEditorState& state, uint8_t conjunction) {
  if (QueryLine* line = Selected(state); line && state.selected > 1 && conjunction >= 1 && conjunction <= 3)
    line->conjunction = conjunction;
}

// The text can be read only by a field's type, so it is ignored until a field has been chosen.
void SetQueryLineText(QueryEditorState& state, const unsigned char* text) {
  if (QueryLine* line = Selected(state); line && line->type != kQueryTypeNone) TextToQueryValue(text, line->type, line);
}

// Only the first line has to be complete; PerformQuery leaves out later lines that lack a field or
// an operator.
bool QueryCanBePerformed(const QueryEditorState& state) {
  return !state.lines.empty() && state.lines.front().field != 0 && state.lines.front().op != 0;
}

// Turns the lines into typed criteria and runs them. The lines themselves stay unchanged,
// including those left out, so the caller can still remember or show them.
int32_t PerformQuery(QueryEditorState& state, int16_t* error) {
  *error = 0;
  std::vector<CriterionLine> criteria;
  for (size_t i = 0; i < state.lines.size(); ++i) {
    const QueryLine& q = state.lines[i];
    if (q.field == 0 || q.op == 0) continue;
    CriterionLine c;
    c.field = q.field;
    // The 0 that stands for the queried table is replaced by its number here, so each criterion
    // names its table.
    c.table = q.table != 0 ? q.table : state.table;
    c.op = uint8_t(q.op);
    c.kind = q.type;
    c.conjunction = criteria.empty() ? 0 : q.conjunction;
    const uint8_t* v = q.value;
    switch (q.type) {
      case kFieldAlpha:
      case kFieldText:
        c.value.tag = kLangShortString;
        std::memcpy(c.value.string, v, size_t(v[0] > kQueryLineTextLimit ? kQueryLineTextLimit : v[0]) + 1);
        break;
      // The value is a plain byte array holding the number in host order, so it is copied bytewise
      // and needs no alignment.
      case kFieldReal: c.value.tag = kLangReal; std::memcpy(&c.value.real, v, 8); break;
      case kFieldDate: c.value.tag = kLangDate; std::memcpy(&c.value.date, v, 6); break;
      // The flag fills a 16-bit word; testing both bytes finds it wherever the nonzero byte lies.
      case kFieldBoolean: c.value.tag = kLangBoolean; c.value.boolean = v[0] != 0 || v[1] != 0; break;
      case kFieldInteger: c.value.tag = kLangInteger; std::memcpy(&c.value.integer, v, 2); break;
      case kFieldLong: c.value.tag = kLangLong; std::memcpy(&c.value.longValue, v, 4); break;
      case kFieldTime: c.value.tag = kLangTime; std::memcpy(&c.value.longValue, v, 4); break;
      case kFieldLong8: c.value.tag = kLangLong8; std::memcpy(&c.value.long8, v, 8); break;
      // This continues the loop over the lines, not the switch: a line whose type has no language
      // value adds no criterion.
      default: continue;
    }
    criteria.push_back(c);
  }
  state.performed = true;
  return RunQueryLines(state.table, criteria, state.queryInSelection, error);
}

namespace {

// The dialog's side of the editor.
class EditorDialog {
 public:
  // Only a reference is kept, so the state must outlive this object; each step changes the
  // caller's model directly.
  explicit EditorDialog(QueryEditorState& state) : fState(state) {}
  // The lists are disposed only when Fill has made them, since a dialog that could not run may
  // never have called it.
  ~EditorDialog() {
    for (HierList* list : {&fFields, &fOperators})
      if (fMade) DisposeHierList(list);
  }

  // The order matters: the lists are made and filled before their references go into the dialog's
  // variables, and Show comes last because it selects items in them.
  void Fill(DialogContext* c) {
    fState.dialog = c;
    InitHierList(&fFields, false, 31);
    InitHierList(&fOperators, false, 80);
    fMade = true;
    AppendFields(fState.table, nullptr);
    for (int16_t related : QueryRelatedTables(fState.table)) {
      unsigned char name[256];
      StructureTableName(related, name);
      // Without its parent item a related table's fields must be skipped: AppendFields takes a
      // null parent to mean the top level, where they would look like the queried table's own.
      if (HierItem parent = AppendHierListTopItem(&fFields, name, kTableItemKind)) AppendFields(related, parent);
    }
    for (uint8_t op = 1; op <= kQueryOperatorCount; ++op) {
      unsigned char text[256];
      ListItem(kQueryOperatorList, int16_t(op + 1), text);
      // The reference is the operator's number, which ChooseOperator reads back and ShowControls
      // searches for.
      if (HierItem item = AppendHierListTopItem(&fOperators, text, kOperatorItemKind)) SetHierListItemReference(item, op);
    }
    SetDialogVariableLong(c, "lfields", int32_t(HierListReference(&fFields)));
    SetDialogVariableLong(c, "lcomp", int32_t(HierListReference(&fOperators)));
    Show(c);
  }

  // The line arrays set by Fill still hold, so only the controls are set again.
  void Opened(DialogContext* c) {
    fState.dialog = c;
    ShowControls(c);
  }

  void Step(DialogContext* c, const unsigned char* name) {
    fState.dialog = c;
    // This has to come before the step. After a click on another line the dialog's arrays already
    // show the new one, while fState.selected still names the line the typed value belongs to.
    StoreTypedValue(c);
    if (Is(name, "badd")) AddQueryLine(fState);
    else if (Is(name, "bins")) InsertQueryLine(fState);
    else if (Is(name, "bdel")) DeleteQueryLine(fState);
    else if (Is(name, "bClearAll")) ClearQueryLines(fState);
    else if (Is(name, "bload")) LoadQueryFile();
    else if (Is(name, "bsave")) SaveQueryFile();
    else if (Is(name, "lfields")) ChooseField();
    else if (Is(name, "lcomp")) ChooseOperator();
    else if (Is(name, "llogic")) SetQueryLineConjunction(fState, uint8_t(ArrayCurrent(c, "llogic")));
    else if (Is(name, "sfields") || Is(name, "slogic") || Is(name, "scomp") || Is(name, "sval"))
      SelectQueryLine(fState, ArrayCurrent(c, CName(name)));
    else if (Is(name, "bOK2")) {
      // While the first line is incomplete the button does nothing and the dialog stays open.
      if (!QueryCanBePerformed(fState)) return;
      fState.queryInSelection = true;
      EndDialogFromCode(c, false);
      return;
    }
    // A full redisplay after each step keeps the arrays, lists and buttons in agreement with the
    // model, whichever step ran.
    Show(c);
  }

  // Takes in a value typed since the last step, which would otherwise be lost because no later
  // step stores it.
  void Read(DialogContext* c) { StoreTypedValue(c); }

 private:
  // The text lies in fName until the next call. The buffer is short, which suffices because Step
  // passes only names it has already matched with one of the four line arrays.
  const char* CName(const unsigned char* name) {
    CopyPascalToCString(name, fName);
    return fName;
  }

  // The table's fields that a line can test, as items whose reference is the table and the field
  // (a related table's under its own item).
  void AppendFields(int16_t table, HierItem parent) {
    TbHandle d = GetTableDescriptor(table);
    for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f) {
      const uint8_t type = FieldType(d, f);
      // These are the types SetQueryLineField refuses, so the list offers none of them.
      if (type == kFieldSubtable || type == kFieldPicture || type == kFieldBlob) continue;
      unsigned char name[256];
      DescriptorFieldName(d, f, name);
      HierItem item = parent ? AppendHierListChild(&fFields, parent, name, kFieldItemKind)
                             : AppendHierListTopItem(&fFields, name, kFieldItemKind);
      if (item) SetHierListItemReference(item, FieldReference(table, f));
    }
  }
  // The table fills the upper 16 bits and the field the lower: table 2, field 5 gives 131077, and
  // ChooseField takes it apart by a shift and a mask.
  static int32_t FieldReference(int16_t table, int16_t field) { return int32_t(table) << 16 | field; }


  // The chosen item's field for the selected line (a related table's own item names none); a field
  // chosen, the operators come next; an operator chosen, the value.
  void ChooseField() {
    HierItem item = GetHierListSelectedItem(&fFields);
    if (!item || reinterpret_cast<const HierListItem*>(*item)->kind != kFieldItemKind) return;
    const int32_t reference = GetHierListItemReference(item);
    // The focus moves on only when the field was accepted.
    if (SetQueryLineField(fState, int16_t(reference >> 16), int16_t(reference & 0xFFFF)))
      FocusByName(fState.dialog, "lcomp");
  }
  void ChooseOperator() {
    const int32_t op = ChosenReference(&fOperators);
    // A reference of 0 means that no operator is chosen; without a selected line there is nothing
    // to give it to.
    if (op < 1 || !Selected(fState)) return;
    SetQueryLineOperator(fState, uint8_t(op));
    const QueryLine* line = Selected(fState);
    // A Boolean line is answered by its buttons and the others by the text box, so the focus goes
    // to the control that is visible.
    FocusByName(fState.dialog, line->type == kFieldBoolean ? "xboolrechval1" : "rechval");
  }
  static void FocusByName(DialogContext* c, const char* name) {
    unsigned char pascal[64];
    CopyCStringToPascal(name, pascal);
    FocusDialogObject(c, pascal);
  }

  static int32_t ChosenReference(HierList* list) {
    HierItem item = GetHierListSelectedItem(list);
    return item ? GetHierListItemReference(item) : 0;
  }

  // Answers the current element's number, or 0 when the variable is missing or no array. Both uses
  // take 0 well: as a line it clears the selection, as a conjunction it is refused.
  static int32_t ArrayCurrent(DialogContext* c, const char* name) {
    LangValue array;
    if (!GetDialogVariableValue(c, name, &array) || !IsLangArrayType(array.tag)) return 0;
    return array.array.current;
  }

  // What the controls hold goes into the selected line before any line changes.
  void StoreTypedValue(DialogContext* c) {
    QueryLine* line = Selected(fState);
    if (!line || line->type == kQueryTypeNone) return;
    if (line->type == kFieldBoolean) {
      // The first button alone decides, as the second is shown as its opposite. The value is
      // stored as a 16-bit word, the form the other readers of a Boolean line expect.
      const int16_t on = GetDialogVariableLong(c, "xboolrechval1") != 0 ? 1 : 0;
      std::memcpy(line->value, &on, 2);
      return;
    }
    unsigned char text[256];
    GetDialogVariableText(c, "rechval", text);
    SetQueryLineText(fState, text);
  }

  void LoadQueryFile() {
    unsigned char path[256] = {0};
    // A cancelled choice leaves the lines being edited untouched.
    if (ChooseDocumentToOpen(path, kQueryFileType, false, nullptr, nullptr, false) != 0 || path[0] == 0) return;
    std::vector<QueryLine> lines;
    std::vector<QueryLinePath> paths;
    const std::string native(reinterpret_cast<const char*>(path + 1), path[0]);
    // A file that fails to load empties the editor: no line is left selected, and building starts
    // again with "badd" or "bins".
    if (const int16_t e = ReadQueryFile(native, fState.table, &lines, &paths); e != 0) {
      ReportErrorWithText(kQueryLoadFailedMessage, e, path);
      fState.lines.clear();
      fState.paths.clear();
      fState.selected = 0;
      return;
    }
    // Lines and paths are exchanged together, so they still match index for index.
    fState.lines.swap(lines);
    fState.paths.swap(paths);
    fState.selected = fState.lines.empty() ? 0 : 1;
  }

  // All lines are written, incomplete ones too, so an unfinished query can be saved and taken up
  // later. The model is not changed.
  void SaveQueryFile() {
    unsigned char path[256] = {0};
    unsigned char proposed[256];
    ListItem(kQuerySaveNameList, 1, proposed);
    int16_t result = 0;
    if (ChooseDocumentToSave(path, proposed, true, kQueryFileType, false, nullptr, false, &result) != 0 ||
        path[0] == 0)
      return;
    const std::string native(reinterpret_cast<const char*>(path + 1), path[0]);
    if (const int16_t e = WriteQueryFile(native, fState.table, fState.lines, fState.paths); e != 0)
      ReportErrorWithText(kQuerySaveFailedMessage, e, path);
  }

  void LineTexts(const QueryLine& line, unsigned char* field, unsigned char* logic, unsigned char* op,
                 unsigned char* value) {
    // Each text starts as an empty Pascal string, because a part the line lacks is not written
    // below.
    field[0] = logic[0] = op[0] = value[0] = 0;
    const int16_t table = line.table != 0 ? line.table : fState.table;
    // A field number of 0 (none chosen) or below 0 (reached through a path) has no name to look up
    // in the descriptor.
    if (TbHandle d = GetTableDescriptor(table); d && line.field > 0) DescriptorFieldName(d, line.field, field);
    if (table != fState.table) {
      unsigned char name[256];
      StructureTableName(table, name);
      QualifyFieldName(name, field);
    }
    if (line.conjunction != 0) ListItem(kQueryConjunctionList, int16_t(line.conjunction + 1), logic);
    if (line.op != 0) ListItem(kQueryOperatorList, int16_t(line.op + 1), op);
    QueryValueToText(line, value);
  }

  // Builds the four arrays from nothing: element n of each belongs to line n, and all four get the
  // same current element so that they show one selected row.
  void Show(DialogContext* c) {
    const char* names[4] = {"sfields", "slogic", "scomp", "sval"};
    LangValue arrays[4];
    for (LangValue& a : arrays) InitTextArray(a);
    for (const QueryLine& line : fState.lines) {
      unsigned char texts[4][256];
      LineTexts(line, texts[0], texts[1], texts[2], texts[3]);
      for (int k = 0; k < 4; ++k) AppendTextToArray(arrays[k], texts[k]);
    }
    for (int k = 0; k < 4; ++k) {
      arrays[k].array.current = int16_t(fState.selected);
      SetDialogVariableValue(c, names[k], arrays[k], true);
    }
    ShowControls(c);
  }

  // The controls show the selected line; the query buttons wait for a first line with a field and an
  // operator.
  void ShowControls(DialogContext* c) {
    const QueryLine* line = Selected(fState);
    const bool boolean = line && line->type == kFieldBoolean;
    fState.booleanButtons = boolean;
    unsigned char value[256] = {0};
    if (line && !boolean) QueryValueToText(*line, value);
    SetDialogVariableText(c, "rechval", value);
    // The whole word is tested, so a nonzero value other than 1 also shows as true.
    int16_t on = 0;
    if (boolean) std::memcpy(&on, line->value, 2);
    // A Boolean line has exactly one of the two buttons on; for other lines both are off and
    // hidden, and the text box takes their place.
    SetDialogVariableLong(c, "xboolrechval1", boolean && on ? 1 : 0);
    SetDialogVariableLong(c, "xboolrechval2", boolean && !on ? 1 : 0);
    for (const char* n : {"xboolrechval1", "xboolrechval2"}) SetVisible(c, n, boolean);
    SetVisible(c, "rechval", !boolean);
    ShowConjunctions(c, line && fState.selected > 1 ? line->conjunction : 0);
    // The reference is built from the real table number, as AppendFields built the items'; the
    // stored 0 would find none.
    if (line && line->field > 0)
      SelectReference(&fFields, FieldReference(line->table != 0 ? line->table : fState.table, line->field));
    if (line && line->op > 0) SelectReference(&fOperators, line->op);
    const bool can = QueryCanBePerformed(fState);
    // For a query in the selection only "bOK2" is enabled; otherwise both buttons become available
    // together.
    EnableDialogObject(c, "Bok", can && !fState.forSelection);
    EnableDialogObject(c, "bOK2", can);
    EnableDialogObject(c, "bdel", line != nullptr);
    for (const char* n : {"sfields", "slogic", "scomp", "sval", "lfields", "lcomp", "llogic"}) InvalidateByName(c, n);
  }

  // The conjunctions' pop-up, showing the selected line's (none for the first line).
  static void ShowConjunctions(DialogContext* c, uint8_t conjunction) {
    LangValue logic;
    if (!InitTextArray(logic)) return;
    // The elements are items 2 to 4 of the text list, so an element's position is the
    // conjunction's own number and Step can store it as it is.
    for (int16_t n = 1; n <= 3; ++n) {
      unsigned char text[256];
      ListItem(kQueryConjunctionList, int16_t(n + 1), text);
      AppendTextToArray(logic, text);
    }
    logic.array.current = conjunction;
    SetDialogVariableValue(c, "llogic", logic, true);
  }

  // When no item has the reference, the list keeps the selection it had.
  static void SelectReference(HierList* list, int32_t reference) {
    if (HierItem item = GetHierListItemByRef(list, reference, false)) SelectHierListItem(list, item, false, nullptr);
  }

  static void SetVisible(DialogContext* c, const char* name, bool visible) {
    unsigned char pascal[64];
    CopyCStringToPascal(name, pascal);
    SetDialogObjectVisible(c, pascal, visible);
  }

  static void InvalidateByName(DialogContext* c, const char* name) {
    unsigned char pascal[64];
    CopyCStringToPascal(name, pascal);
    InvalidateDialogObject(c, pascal);
  }

  QueryEditorState& fState;
  HierList fFields{};
  HierList fOperators{};
  bool fMade = false;
  char fName[kStepNameSize] = {0};
};

}  // namespace

// The callbacks hold the local dialog object by reference, which works because it lives until the
// modal run has returned.
std::optional<bool> OpenQueryEditor(QueryEditorState& state) {
  EditorDialog dialog(state);
  SystemDialogRun run;
  run.fill = [&dialog](DialogContext* c) { dialog.Fill(c); };
  run.opened = [&dialog](DialogContext* c) { dialog.Opened(c); };
  run.object = [&dialog](DialogContext* c, const unsigned char* name) { dialog.Step(c, name); };
  run.read = [&dialog](DialogContext* c) { dialog.Read(c); };
  const std::optional<bool> accepted = RunSystemDialog(kEditorForm, run);
  // The dialog has ended, so the state must not keep a pointer to it.
  state.dialog = nullptr;
  // After a cancel no query in the selection is wanted. When the dialog could not run, the flag
  // stays as the caller set it.
  if (accepted && !*accepted) state.queryInSelection = false;
  return accepted;
}

int16_t RunQuery(int16_t table, RememberedCriteria* remembered, bool freeAfter, bool inSelection) {
  QueryEditorState state;
  state.table = table;
  state.forSelection = inSelection;
  state.queryInSelection = inSelection;
  bool accepted = true;
  // A positive count skips the dialog, and the lines then pass the same check for a complete first
  // line as edited ones.
  if (remembered->count > 0) {
    state.lines = remembered->lines;
    state.paths = remembered->paths;
  } else {
    if (remembered->count < 0) {
      state.lines = remembered->lines;
      state.paths = remembered->paths;
      state.selected = state.lines.empty() ? 0 : 1;
    }
    if (state.lines.empty()) AddQueryLine(state);
    const std::optional<bool> answer = OpenQueryEditor(state);
    // OK is left as it was here, unlike after a cancel.
    if (!answer) return -1;
    accepted = *answer;
  }
  // Leaving at this point keeps the remembered criteria as they were, so a cancelled edit does not
  // replace the previous query.
  if (!accepted || state.lines.empty() || !QueryCanBePerformed(state)) {
    SetOK(false);
    return 0;
  }
  NormaliseQueryBooleans(&state.lines);
  int16_t error = 0;
  // Finding no records still counts as performed: 0 sets OK, and only a negative answer clears it.
  const bool found = PerformQuery(state, &error) >= 0;
  if (freeAfter || state.lines.empty()) {
    remembered->lines.clear();
    remembered->paths.clear();
    remembered->count = 0;
  } else {
    remembered->lines = state.lines;
    remembered->paths = state.paths;
    // Three lines are kept as -3, so the next call opens the editor on them; a positive count
    // would run them unasked. They are kept even when the query failed.
    remembered->count = -int32_t(state.lines.size());
  }
  SetOK(found);
  return found ? 1 : 0;
}

int16_t RunQueryByForm(int16_t table) {
  std::unique_ptr<FormRecord> form;
  if (LoadTableInputForm(table, &form) != 0) return -1;
  std::vector<FormSearchValue> values;
  const bool accepted = EnterSearchValuesWithForm(std::move(form), table, &values);
  QueryEditorState state;
  state.table = table;
  // The paths stay empty, which is enough here because PerformQuery reads only the lines.
  if (accepted) state.lines = BuildCriteriaFromForm(table, values);
  if (!accepted || state.lines.empty()) {
    SetOK(false);
    return 0;
  }
  NormaliseQueryBooleans(&state.lines);
  int16_t error = 0;
  const bool found = PerformQuery(state, &error) >= 0;
  SetOK(found);
  return found ? 1 : 0;
}

// Each table has its own remembered criteria, and they are kept afterwards for the next opening.
int16_t RunQueryEditorForTable(int16_t table) {
  return RunQuery(table, &CurrentDataEntryState().rememberedQueries[table], false, false);
}

// The criteria start with count 0 and are dropped on return, so the editor opens with one empty
// line.
int16_t RunQueryEditorForCommand(int16_t table, bool inSelection) {
  RememberedCriteria none;
  return RunQuery(table, &none, true, inSelection);
}
