// FormCommandServices: what the form-object and page commands ask of the form their method runs
// in. The forms runtime owns the forms and installs the answers; without it no method runs in a
// form, so the commands change nothing and answer as outside a form.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/values/ServiceHook.h"

// The objects a command means: every object whose name matches (the wildcard "@" standing for any
// characters), or every object that shows the variable or the field.
struct FormObjectDesignation {
  bool byName = false;
  unsigned char name[32] = {};  // the object's or the variable's name
  bool field = false;
  int16_t table = 0, fieldNumber = 0;
};

enum FormObjectChangeKind : int16_t {
  kChangeFont = 1,
  kChangeFontSize,
  kChangeFontStyle,
  kChangeColors,     // values: foreground and background colour numbers
  kChangeFormat,     // text
  kChangeEnterable,  // flag
  kChangeEnabled,    // flag
  kChangeRect,       // values: left, top, right, bottom; flag: absolute, else offsets
  kChangeRedraw,     // nothing but drawn again
  kChangeRGBColors,  // values: foreground, background and alternate background as 0xRRGGBB
  kChangeScrollTo,   // values: the item (negative: the current element); flag: even when shown
  kChangeScrollBars, // values: horizontal and vertical bar shown (1) or not (0)
  kChangeTitle,      // text: an active object's title (a bevel button keeps its other parts), a text's text
  kChangeToggleState,  // an enterable or display-only variable's display state turned over: shown disabled or not
};

// What a form of a table says of itself, measured as it would open.
struct FormProperties {
  int16_t width = 0, height = 0;
  int16_t pages = 0;
  bool fixedWidth = false, fixedHeight = false;
  unsigned char title[256] = {};
};

struct FormObjectChange {
  int16_t kind = 0;
  int32_t values[4] = {};
  bool flag = false;
  bool resize = false;  // a move that gives right and bottom too
  unsigned char text[256] = {};
};

// What the list-box commands ask of the form's list boxes (record type 22); setters act on every
// matching list box, questions on the first one.
enum ListBoxOperation : int16_t {
  kListBoxRemoveColumns = 1,  // values: first column, count
  kListBoxColumnCount,
  kListBoxSetColumnWidth,     // values: width, to the designated columns (every column for the list box)
  kListBoxColumnWidth,        // the first designated column's
  kListBoxSetRowHeight,       // values: the default row height
  kListBoxRowHeight,
  kListBoxRowMove,            // answers: the old and new place of the row last dragged
  kListBoxLastCell,           // answers: the column and row of the cell last clicked
  kListBoxShowGridLines,      // values: horizontal, vertical shown (1) or not (0)
  kListBoxGridLineColor,      // values: colour (0xRRGGBB), to horizontal lines, to vertical lines
  kListBoxSelectRow,          // values: row (0 every row), mode (0 only it, 1 added, 2 removed)
  kListBoxInsertRow,          // values: position
  kListBoxDeleteRow,          // values: row
  kListBoxRowCount,
  kListBoxProperty,           // values: the property number (kListBoxProperty... below)
  kListBoxColumnArrays,       // columns: one entry per column of the first list box
  kListBoxInsertColumn,       // values: position; names: column, column array, header, header variable
};

// A list box column as 832 lists it: names as length-prefixed texts of at most 31 characters; a
// variable's scope 1 (process) or 2 (interprocess), 0 with no variable. The picture variable is the
// header's when its picture comes from a variable.
struct ListBoxColumnEntry {
  unsigned char columnName[32] = {};
  unsigned char headerName[32] = {};
  unsigned char columnVariable[32] = {};
  uint8_t columnScope = 0;
  unsigned char headerVariable[32] = {};
  uint8_t headerScope = 0;
  unsigned char pictureVariable[32] = {};
  uint8_t pictureScope = 0;
  bool visible = true;
};

// The list box's properties by number, as 917 answers them (0, 2 and 4 are Booleans, 1 or 0); any other
// number answers 0.
enum ListBoxPropertyNumber : int32_t {
  kListBoxPropertySortable = 0,       // a header click sorts
  kListBoxPropertySelectionMode = 1,  // the grid's: 0 none, 1 one row, 3 several rows
  kListBoxPropertyMovableRows = 2,    // rows move by dragging
  kListBoxPropertyLockedColumns = 3,  // columns that stay while the others scroll
  kListBoxPropertyHorizontalBar = 4,  // the horizontal scroll bar is shown
  kListBoxPropertySortedColumn = 5,   // the column last sorted, 0 none
  kListBoxPropertyHeaderHeight = 6,   // pixels, 0 without headers
  kListBoxPropertySelectedRows = 7,   // how many rows are selected
};

struct ListBoxRequest {
  int16_t operation = 0;
  int32_t values[3] = {};
  int32_t answers[2] = {};
  std::vector<ListBoxColumnEntry>* columns = nullptr;  // filled by kListBoxColumnArrays
  unsigned char names[4][32] = {};                      // length-prefixed, at most 31 characters
};

enum FormPageRequest : int16_t { kPageGoTo = 1, kPageNext, kPagePrevious, kPageCurrent };

// What the list-form commands ask of the list form the method runs in.
enum ListFormOperation : int16_t {
  kListFormValues = 1,   // name (empty: none) and values
  kListFormGroupOne,     // flag: shown; count: how many of the values are given
  kListFormGroupTwo,
  kListFormPrintBreak,   // flag: with values
  kListFormPrintedPage,  // the answer: the page being printed, 0 when none
};

struct ListFormRequest {
  int16_t operation = 0;
  unsigned char name[32] = {};
  int16_t values[2] = {};
  int16_t count = 0;
  bool flag = false;
  int32_t answer = 0;
};

struct FormCommandServices {
  // Applies the change to every matching object of the form; the number of objects changed.
  int32_t (*change)(void* form, const FormObjectDesignation& objects, const FormObjectChange& change);
  // The union of the matching objects' rectangles (left, top, right, bottom); false when none.
  bool (*rect)(void* form, const FormObjectDesignation& objects, int32_t rect[4]);
  // The first matching object's title; false when none.
  bool (*title)(void* form, const FormObjectDesignation& objects, unsigned char* title);
  // Moves the focus to the first matching object that takes it, keeping the item (-1 none) with it.
  bool (*focus)(void* form, const FormObjectDesignation& objects, int32_t item);
  // Pages: the page shown after the request (the current one for kPageCurrent), 0 outside a form.
  int16_t (*page)(void* form, int16_t request, int32_t page);
  void (*accept)(void* form);
  // Calls visit with the name and page of each object of the form, in page and chain order (with
  // currentOnly, of page 0 and the current page only).
  void (*listObjects)(void* form, bool currentOnly, void (*visit)(void* data, const unsigned char* name, int16_t page),
                      void* data);
  // The text being typed in the entry area that has the focus; false when none has it.
  bool (*enteredText)(void* form, unsigned char* text);
  // The last matching object's alignment: 1 default, 2 left, 3 right, 4 centre; 0 when none matched.
  int16_t (*alignment)(void* form, const FormObjectDesignation& objects);
  // The form's one-character setting, first set to character when that is 0 to 255.
  uint8_t (*character)(void* form, int16_t character);
  // The form's table, 0 when it has none.
  int16_t (*table)(void* form);
  // What the focused object shows (a variable with its scope, or a field) and the item kept with
  // the focus (-1 none); false when no object has the focus.
  bool (*focused)(void* form, FormObjectDesignation& object, uint8_t* scope, int32_t* item);
  // The selection (0-based, end excluded) of the entry area that has the focus, read or set; read
  // with objects, that of the first of them being entered when one is. False when no entry area is
  // being entered.
  bool (*entrySelection)(void* form, const FormObjectDesignation* objects, bool set, int32_t* start, int32_t* end);
  // Sorts the rows of every matching list object by the columns, each with its order (1 ascending,
  // 2 descending); the number of objects sorted.
  int32_t (*sortList)(void* form, const FormObjectDesignation& objects, const int32_t* columns, const int32_t* orders,
                      int32_t count);
  // A list-box operation on the matching list boxes (and, for column widths, the columns the
  // designation names); the answer of a question, 0 when nothing matched.
  int32_t (*listBox)(void* form, const FormObjectDesignation& objects, ListBoxRequest& request);
  // The form's timer period in ticks (-1 every idle pass, 0 none), counted from now.
  void (*timer)(void* form, int32_t ticks);
  // The size the matching objects would need (the last one's), their text wrapped at maxWidth
  // (0 none) and never wider; false when none matched.
  bool (*bestSize)(void* form, const FormObjectDesignation& objects, int32_t maxWidth, int32_t* width, int32_t* height);
  // The table's form of that name; false when it has none that loads.
  bool (*formProperties)(int16_t table, const unsigned char* name, FormProperties* properties);
  // A list-form operation; false when the form is no list form.
  bool (*listForm)(void* form, ListFormRequest& request);
};
template <>
const FormCommandServices ServiceHook<FormCommandServices>::kStandard;
