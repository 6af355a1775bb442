// DialogFormServices: what a dialog context asks of the form that it runs. A dialog's form is an entry form
// context of data entry, built over the forms runtime's form context, both above this folder; the dialog
// reaches it only through this table: it makes the context, has it load a form by number, attaches the
// dialog's window to it, sends it events and the numbered form events, and reads and writes the variables
// of the dialog's table by name. The fields of the form context that the dialog code reads and writes are
// one record (DialogFormFields) kept inside the form context. Without the forms runtime there is no form:
// a form context cannot be made, so a dialog is never built, and its variables read as undefined.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/ServiceHook.h"

class saisierec;
class VQ9Variables;
struct DialogContext;

// The call-back a caller of a modal step may give: the form calls it with every form event it sends,
// wanted by a method or not: the window's event being handled (null when none), the dialog, the
// object's variable name (length-prefixed, empty for the form itself), the form event code, and
// whether the object is an active object in use.
using DialogStepCallback = void (*)(TbEventRecord* event, DialogContext* context, const unsigned char* objectName,
                                    int16_t code, bool enabledActive);

// The form context's fields that the dialog code reads or writes; the form context owns the record.
struct DialogFormFields {
  int16_t mode = 0;                  // 1 from the dialog's creation
  uint8_t behaviour[4] = {0, 0, 0, 0};  // 1, 0, 0, 1 from building
  int32_t buildWord = 0;             // -1 from building
  int32_t clearedWords[2] = {0, 0};  // cleared at creation
  uint8_t closing = 0;
  uint8_t cancelled = 0;
  uint8_t endKind = 0;               // kDialogEndCancelled or kDialogEndAccepted
  int16_t pendingPage = 0;           // 0: none
  int16_t firstPage = 0;             // the page shown first, set before building
  unsigned char lastObject[32] = {0};  // the variable of the object that ended the step, length-prefixed
  DialogStepCallback eventCallback = nullptr;
  TbEventRecord* currentEvent = nullptr;
  DialogContext* dialog = nullptr;   // back pointer to the dialog that owns the form
  TbWindowPtr window = nullptr;      // the form's window
  int16_t windowLayer = 0;
  int32_t timerPeriod = 0;           // ticks
  uint32_t timerStart = 0;
  uint8_t fixedWidthMark = 0;        // set by code: the window keeps its width whatever the form says
  uint8_t fixedHeightMark = 0;
};

// What a form's record says of its size and title.
struct DialogFormGeometry {
  int16_t width = 0;           // the record's; 0 or less: the objects' extent is used
  int16_t height = 0;
  int16_t objectsWidth = 1;    // the extent the form's objects need, at least 1
  int16_t objectsHeight = 1;
  bool fixedWidth = false;
  bool fixedHeight = false;
  bool hasSizeLimits = false;  // the form gives the sizes its window may take
  int16_t minWidth = 0, maxWidth = 32000, minHeight = 0, maxHeight = 32000;
  unsigned char title[256] = {0};  // the form's own window title, length-prefixed; empty: none
};

// An operation on a dialog's objects found by name: what it changes, or reads from the last object
// that matches. Variable objects are found by their variable name, or every kind by object name.
enum DialogObjectOperation : int16_t {
  kObjectSetVisible,
  kObjectSetFormat,
  kObjectSetOption,
  kObjectSetWords,
  kObjectGetFont,
  kObjectSetFont,
  kObjectGetRect,
  kObjectSetRect,
  kObjectSetLimit,
  kObjectSetFilter,
  kObjectInvalidate,
  kObjectSetDragDrop,  // words[0]: offered as a drag's source; words[1]: takes drops
  kObjectSetResizing,  // option: how the object follows a splitter or the window's far edge
  kObjectMoveSplitter,  // words[0]: the offset asked; words[1]: the offset moved
  // A list box's column, named in text, shows its numbers as the choices of items and offers them in
  // a pop-up: a number n is the n-th choice.
  kObjectSetColumnPopup,
  // The object's text and keys go through the character set of the language identifier in language
  // (0: the program's own).
  kObjectSetLanguage,
};
struct DialogObjectRequest {
  DialogObjectOperation operation = kObjectInvalidate;
  bool byObjectName = false;
  bool visible = true;
  uint8_t option = 0;
  int16_t words[2] = {0, 0};
  int16_t font = 0, size = 0, color = 0;
  uint8_t style = 0;
  TbRect rect{};
  int16_t limit = 1;      // the first or the second limit of an entry field
  uint8_t limitKind = 5;  // 5 none, 1 a number, 4 a date, 11 a time
  double limitValue = 0;  // a number, or a time in seconds
  int16_t day = 0, month = 0, year = 0;
  int32_t language = 0;
  unsigned char text[256] = {0};  // length-prefixed: a format, an entry filter or a column's name
  const std::vector<std::string>* items = nullptr;  // a column's choices
  int32_t matched = 0;            // how many objects the operation reached
};

struct DialogFormServices {
  // A new entry form context owned by the dialog, null when none can be made.
  saisierec* (*newFormContext)(DialogContext* owner);
  void (*deleteFormContext)(saisierec* form);
  DialogFormFields* (*fields)(saisierec* form);
  // Loads the form of that number with the method of that number (0 none); writes the resource file that
  // held the form. Answers an error, 0 when loaded.
  int16_t (*loadForm)(saisierec* form, int16_t formId, int16_t methodId, int16_t* resourceFile);
  bool (*hasForm)(saisierec* form);
  void (*geometry)(saisierec* form, DialogFormGeometry* out);
  // Attaches a form window over the window (null detaches and deletes the form window).
  void (*attachWindow)(saisierec* form, TbWindowPtr window);
  // Gives an event or a numbered form event to the form; answers whether it was handled.
  bool (*sendFormEvent)(saisierec* form, TbEventRecord* event);
  // The focus given to the object of that variable or object name; answers whether the form has a focus
  // object afterwards.
  bool (*focusObject)(saisierec* form, const unsigned char* name);
  bool (*hasFocusObject)(saisierec* form);
  int16_t (*currentPage)(saisierec* form);
  void (*updateMenuBar)(saisierec* form);
  // The variable tables: a new empty one, and the counted references to one.
  VQ9Variables* (*newVariableTable)();
  void (*retainVariables)(VQ9Variables* table);
  void (*releaseVariables)(VQ9Variables* table);
  // Reads a variable of the table by name: a shallow copy, undefined when missing (answer false).
  bool (*getVariable)(VQ9Variables* table, const unsigned char* name, LangValue* value);
  // Stores the value by name, making the variable when missing; the value's handles belong to the
  // variable afterwards. False when it could not be stored.
  bool (*setVariable)(VQ9Variables* table, const unsigned char* name, const LangValue* value);
  // Clears, then sets bits of the flags word of the variable's entry; with markChange, a word that changed
  // also gets kVariableChangedBit and the entry's change counter goes up (so that form event 32 redraws its
  // objects). False when the variable is missing.
  bool (*changeVariableFlags)(VQ9Variables* table, const unsigned char* name, uint16_t clear, uint16_t set,
                              bool markChange);
  // Sorts an array value in place (direction: true ascending).
  void (*sortArray)(LangValue* value, bool ascending);
  // Each object of the form bound to that variable name made enterable or not, without redrawing.
  void (*setObjectsEnterable)(saisierec* form, const unsigned char* name, bool enterable);
  // The title of every object bound to that variable name (byName: with that object name): a static
  // text's or group box's text, another object's format (a button's title); the objects are redrawn.
  void (*setObjectTitle)(saisierec* form, const unsigned char* name, bool byName, const unsigned char* title);
  // Applies the request to every matching object of every page, the last page first.
  void (*objectsByName)(saisierec* form, const unsigned char* name, DialogObjectRequest* request);
  // The form's current entry object: its text as a new handle (null without one or without text), the
  // selection of the text being edited, the name of its variable (empty without one).
  TbHandle (*currentText)(saisierec* form);
  void (*selectCurrentText)(saisierec* form, int32_t start, int32_t end);
  // The selection of the text being edited (false without one), and that selection replaced by a
  // length-prefixed Macintosh text, the caret after it (false when nothing is being edited).
  bool (*currentSelection)(saisierec* form, int32_t* start, int32_t* end);
  bool (*replaceCurrentSelection)(saisierec* form, const unsigned char* text);
  void (*currentObjectName)(saisierec* form, unsigned char* name);
  // The flags word of the variable's entry; false when the variable is missing.
  bool (*variableFlags)(VQ9Variables* table, const unsigned char* name, uint16_t* flags);
  // Every variable object of the page (0 to the last) disabled or enabled, then redrawn.
  void (*setPageDisabled)(saisierec* form, int16_t page, bool disabled);
  // The text being edited in the current entry object: what the edit menu may do with it (the
  // kDialogEdit bits, 0 without one), and that command done (the edit menu's item numbers).
  int32_t (*editState)(saisierec* form);
  bool (*editCommand)(saisierec* form, int16_t item);
  // The line (the row) of the list the last drop on the form went to; -1 for none or below the lines.
  int32_t (*dropElement)(saisierec* form);
};
template <>
const DialogFormServices ServiceHook<DialogFormServices>::kStandard;

// What the edit menu may do with the text being edited.
enum : int32_t {
  kDialogEditUndo = 1,
  kDialogEditCut = 4,
  kDialogEditCopy = 8,
  kDialogEditPaste = 16,
  kDialogEditClear = 32,
  kDialogEditSelectAll = 64,
};
// The edit menu's items, numbered as in its menus.
enum : int16_t {
  kDialogEditUndoItem = 1,
  kDialogEditCutItem = 3,
  kDialogEditCopyItem = 4,
  kDialogEditPasteItem = 5,
  kDialogEditClearItem = 6,
  kDialogEditSelectAllItem = 7,
};
// The state bit an edit item needs, 0 for an item that is none of them.
constexpr int32_t DialogEditStateFor(int16_t item) {
  switch (item) {
    case kDialogEditUndoItem: return kDialogEditUndo;
    case kDialogEditCutItem: return kDialogEditCut;
    case kDialogEditCopyItem: return kDialogEditCopy;
    case kDialogEditPasteItem: return kDialogEditPaste;
    case kDialogEditClearItem: return kDialogEditClear;
    case kDialogEditSelectAllItem: return kDialogEditSelectAll;
    default: return 0;
  }
}

// Bits of the flags word of a variable's entry.
constexpr uint16_t kVariableFlaggedBit = 0x2000;
constexpr uint16_t kVariableChangedBit = 0x4000;
constexpr uint16_t kVariableDisabledBit = 0x8000;

constexpr uint8_t kDialogEndCancelled = 1;
constexpr uint8_t kDialogEndAccepted = 2;
// The error the standard's form loading answers: no form context can load a form.
constexpr int16_t kDialogNoForm = -1;

// The numbered form events a dialog sends its form (the first 16 bits of the record sent); a numbering of
// their own, apart from the events list boxes report to methods.
enum : int16_t {
  kFormEventLoad = 16,          // load and first display
  kFormEventUnload = 17,
  kFormEventIdle = 18,
  kFormEventShowChanges = 32,   // show the objects whose variables changed
  kFormEventAccept = 33,        // validate the form
  kFormEventEndEntry = 34,      // end the entry of the object being edited; message 1 when it could
  kFormEventFitWindow = 35,     // fit the form to its window's size
  kFormEventMenuCommand = 36,   // message: menu in the high 16 bits, item in the low
  kFormEventGotoPage = 37,      // switch to the pending page and set the focus
  kFormEventActivate = 38,      // message 1 activate, 0 deactivate
};
