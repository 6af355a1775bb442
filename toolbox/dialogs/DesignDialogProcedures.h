// DesignDialogProcedures: what the design dialogs share: moving and numbering the items of hierarchical
// lists, filling dialog arrays from resources, naming screen sizes, reading numbers typed in hexadecimal,
// hit-testing a 1-bit mask, placing a dialog in the frame, and running the formula editor on a formula with
// its old state put back on a cancel. The formula editor belongs to the language side; the dialogs reach
// it through FormulaEditorServices.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/values/ServiceHook.h"

// The formula editor as the dialogs see it: edit a tokenised formula of a table in place (true when
// accepted), make a formula of one field reference, and tell whether a formula is one field reference.
// Standard: no editor (every edit declines), as on the server.
struct FormulaEditorServices {
  bool (*editFormula)(int16_t table, TbHandle formula);
  TbHandle (*fieldFormula)(int16_t table, int16_t field);
  bool (*singleField)(TbHandle formula, int16_t* table, int16_t* field);
};
// Installed by design/methods (the formula editor).
template <>
const FormulaEditorServices ServiceHook<FormulaEditorServices>::kStandard;

// The structure as the design dialogs read it: tables by number and their fields by descriptor (a
// table's or a subtable's, the language's loaded records). Standard: no structure.
struct DesignStructureServices {
  int16_t (*tableCount)();
  TbHandle (*tableDescriptor)(int16_t table);
  void (*tableName)(int16_t table, unsigned char* name);
  int16_t (*fieldCount)(TbHandle descriptor);
  void (*fieldName)(TbHandle descriptor, int16_t field, unsigned char* name);
  uint8_t (*fieldType)(TbHandle descriptor, int16_t field);
  uint16_t (*fieldFlags)(TbHandle descriptor, int16_t field);  // kDesignField bits
  int16_t (*relatedTable)(TbHandle descriptor, int16_t field);  // 0 for none
  TbHandle (*subtable)(TbHandle descriptor, int16_t field);     // a subtable field's descriptor
};
template <>
const DesignStructureServices ServiceHook<DesignStructureServices>::kStandard;

enum : uint16_t {
  kDesignFieldIndexed = 1u << 0,
  kDesignFieldInvisible = 1u << 1,
};
enum : uint8_t {
  kDesignTypeText = 2,
  kDesignTypePicture = 3,
  kDesignTypeSubtable = 7,
  kDesignTypeBlob = 30,
};
// Flags of the structure lists.
enum : int32_t {
  kListSorted = 1 << 0,
  kListNoSubtables = 1 << 1,
  kListNoBlobs = 1 << 2,
  kListNoText = 1 << 4,
  kListNoPictures = 1 << 5,
};
constexpr int16_t kFieldItemKindBase = 1150;
constexpr int16_t kTableItemKind = 500;

// One item per field of the descriptor (text the name, reference the number, kind 1150 + type); an indexed
// field in style 1; a subtable field (unless kListNoSubtables) as [name] in style 2 over its own fields.
// Answers the first item added.
HierItem BuildFieldList(TbHandle descriptor, int32_t flags, HierList* list);
// Kind 1: the table's fields; kind 3 (or no table): the tables, each over its fields. Answers the count
// of tables used.
int32_t BuildStructureList(int16_t table, int16_t kind, int32_t flags, HierList* list);
// The list emptied and filled with the table's fields for a kind of list: 1 its fields (BuildFieldList);
// 2 its fields in order, each field that relates to another table over that table's fields (each table
// listed once); 3, or no table, every table over its fields. Each field item's data is the number of the
// table it belongs to, a table item's reference and data its number.
void FillFieldList(int16_t table, int16_t kind, int32_t flags, HierList* list);
constexpr int16_t kFieldListOfTable = 1, kFieldListWithRelated = 2, kFieldListOfStructure = 3;
// Empty for bit 15 set or a number past the fields; the name cut to the room.
void GetFieldNameText(int16_t table, int16_t field, unsigned char* text, int16_t room);
bool IsSubtableOf(TbHandle table, TbHandle other);
// The table itself when it is one of the structure's tables, else the table that holds it as a subtable
// at any depth; null when none does.
TbHandle TopTableOf(TbHandle table);
// Out: "[" name "]" suffix, in the current port; when wider than the width the face is condensed (bold
// taken off), and then the name is shortened from its end with "..." (3 characters of it kept at least)
// until it fits. Answers the port's face.
uint8_t FitFieldLabel(unsigned char* out, int16_t room, const unsigned char* name, const unsigned char* suffix,
                      int16_t width);
// The dialog opened by name as OpenDialog does.
DialogContext* OpenDialogFor(const char* formName, const TbRect* position, int16_t windowKind, int16_t windowType,
                             bool titleFlag, DialogContext* context, bool dontActivate);
// The first field of the start table (other than text, subtable and blob) leading to the target table,
// directly or through the tables it points to; -1 when none. A relation cycle is walked once.
int16_t FindRelationField(int16_t start, int16_t target, std::vector<int16_t>* visited);

// A criterion the formula editor edits: a field (isField) or a formula handle the caller owns.
struct FormulaCriterion {
  bool isField = false;
  int16_t field = 0;
  int16_t table = 0;
  TbHandle formula = nullptr;
};
// Runs the editor on the criterion (a field becomes a formula of that field first). Accepted: a formula
// of one field reference becomes a field again, an empty formula leaves formula null; cancelled: the
// criterion as it was, and false. A formula made here and not kept is freed.
bool EditFormulaWithRestore(int16_t table, FormulaCriterion* criterion);

// Numbered items: an item whose annotation is not 0 carries its order number. A list marked reordered
// (its lines moved by hand) keeps no numbers.
int32_t CountNumberedLines(HierList* list);
void ClearLineNumbers(HierList* list);
int32_t ToggleSelectedNumber(HierList* list);

// Item links.
bool FindPreviousSibling(HierItem first, HierItem item, HierItem* previous);
bool UnlinkItem(HierItem* first, HierItem item);
void RemoveItemFromList(HierList* list, HierItem item);
void ResetHierList(HierList* list);
void DeleteLine(HierList* list, int32_t line, bool refresh);
// Destination: a line (the item goes before it), -1 the end of the top chain, -2 only unlinked (removed
// set). Null when nothing moved.
HierItem MoveLine(HierList* list, int32_t line, int32_t destination, bool* removed);
HierItem FindItemPredecessor(HierList* list, HierItem item, HierItem* parent);
// Whether the list's lines were moved by hand.
bool IsHierListReordered(const HierList* list);
void SetHierListReordered(HierList* list, bool reordered);

// Dialog arrays.
void FillIconPictureMenu(DialogContext* context, const char* variable, std::vector<int16_t>* numbers,
                         int16_t current);
void FillChoicesFromStrings(DialogContext* context, const char* variable, int16_t selection);
void ScreenSizeName(int16_t width, int16_t height, unsigned char* name, int16_t room);

// "0x1F" and "0X1f" read as hexadecimal, any other text as a decimal number.
int32_t ParseNumberText(const unsigned char* text);
// The mask (1-bit rows, bit 7 the leftmost pixel) placed with its bounds' top-left corner at left, top.
bool PointInMask(TbPoint point, const uint8_t* bits, int16_t rowBytes, const TbRect& bounds, int16_t left,
                 int16_t top);
