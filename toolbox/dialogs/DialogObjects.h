// DialogObjects: how a dialog's objects look and behave, changed by the code that runs the dialog. Objects
// are found on every page by the variable they are bound to (or by their object name where the operation
// says so); a name that matches nothing changes nothing. Names are length-prefixed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/DialogContexts.h"

class VObject;
struct HierList;

bool IsDialogObjectEnabled(DialogContext* context, const unsigned char* name);
void SetDialogObjectVisible(DialogContext* context, const unsigned char* name, bool visible);
void SetDialogObjectVisibleByName(DialogContext* context, const unsigned char* objectName, bool visible);
// Every variable object of the page (0 to the last; others change nothing) made unusable or usable again.
void SetDialogPageDisabled(DialogContext* context, int16_t page, bool disabled);
// Entry fields: limit 1 or 2 of a kind (5 none, 1 a number, 11 a time in seconds, 4 a date).
void SetDialogObjectLimit(DialogContext* context, const unsigned char* name, int16_t limit, uint8_t kind,
                          double value, int16_t day = 0, int16_t month = 0, int16_t year = 0);
void SetDialogObjectFilter(DialogContext* context, const unsigned char* name, const unsigned char* filter);
void SetDialogObjectFormat(DialogContext* context, const unsigned char* name, const unsigned char* format);
void SetDialogObjectTitle(DialogContext* context, const unsigned char* name, bool byName,
                          const unsigned char* title);
// False when no object has that variable name.
bool GetDialogObjectFont(DialogContext* context, const unsigned char* name, int16_t* font, uint8_t* style,
                         int16_t* size, int16_t* color);
void SetDialogObjectFont(DialogContext* context, const unsigned char* name, int16_t font, uint8_t style,
                         int16_t size, int16_t color);
void SetDialogObjectOption(DialogContext* context, const unsigned char* name, uint8_t option);
void SetDialogObjectWords(DialogContext* context, const unsigned char* name, int16_t first, int16_t second);
// The object of that variable (else of that object name) offered as the source of drags of form
// objects, and taking them.
void SetDialogObjectDragDrop(DialogContext* context, const unsigned char* name, bool draggable, bool droppable);
// How the object of that variable follows a splitter or the window's far edge (the resizing bits).
void SetDialogObjectResizing(DialogContext* context, const unsigned char* name, uint8_t resizing);
// The splitter of that variable moved by the offset, within what its neighbours allow, and the objects
// around it shifted; the offset moved.
int16_t MoveDialogSplitter(DialogContext* context, const unsigned char* name, int16_t offset);
// The column of that object name of the list box of that object name shows its numbers as the
// choices (the n-th for n) and offers them in a pop-up in its cells; false when there is no such column.
bool SetDialogColumnPopup(DialogContext* context, const unsigned char* listBoxName, const unsigned char* columnName,
                          const std::vector<std::string>& choices);
// The objects of that variable keep their text in the character set of the language identifier (0:
// the program's own): what they show, what is typed into them and what their variable then holds.
void SetDialogObjectLanguage(DialogContext* context, const unsigned char* name, int32_t languageId);
// The empty rectangle when no object is bound to the variable.
TbRect GetDialogObjectRect(DialogContext* context, const unsigned char* variableName);
void SetDialogObjectRect(DialogContext* context, const unsigned char* variableName, const TbRect& rect);
// By object name; when that is empty, the object bound to a variable of that name.
TbRect GetDialogObjectRectByName(DialogContext* context, const unsigned char* objectName);
void InvalidateDialogObject(DialogContext* context, const unsigned char* variableName);
// The text being entered in the form's current object.
void SetDialogTextSelection(DialogContext* context, int32_t start, int32_t end);
// The selection of the text being entered (false without one), and that selection replaced by a
// length-prefixed Macintosh text with the caret after it (false when no text is being entered).
bool GetDialogTextSelection(DialogContext* context, int32_t* start, int32_t* end);
bool ReplaceDialogTextSelection(DialogContext* context, const unsigned char* text);
// A new handle of the current entry object's text; null without one or without text.
TbHandle GetDialogCurrentText(DialogContext* context);
// What the edit menu may do with the text being edited (the kDialogEdit bits), and an item of the
// edit menu done on it; false when nothing was done.
int32_t GetDialogEditState(DialogContext* context);
bool DoDialogEditCommand(DialogContext* context, int16_t item);
// The variable name of the current object, length-prefixed, 31 characters at most; empty without one.
void GetDialogCurrentObjectName(DialogContext* context, unsigned char* name);
// Stores the value into the long variable named by the object name followed by "#": 0 unbinds, any other
// value must be a token the area call-backs gave out for this dialog (false, nothing stored, otherwise).
// With an owner, the owner is recorded as the area's layout editor.
bool BindDialogAreaCallback(DialogContext* context, const unsigned char* objectName, int32_t value,
                            VObject* owner = nullptr);

// The selected item of the hierarchical list whose reference the long variable of that name holds: its
// reference, its line and its text (length-prefixed, 80 characters at most). False, with zeros and an
// empty text, when the variable holds no live list or no line of it is selected.
constexpr int16_t kDialogListTextLimit = 80;
bool GetDialogListSelection(DialogContext* context, const unsigned char* name, int32_t* reference,
                            int32_t* number, unsigned char* text);
// A list of multiple selection: the number of its selected items, and true; any other list: 1 when a line
// is selected, 0 when not, and false.
bool CountDialogListSelection(DialogContext* context, const unsigned char* name, int32_t* count);
// The selected items of a list of multiple selection, in line order: their references, their lines
// and their texts (81 bytes each, length-prefixed); any array may be null. Answers how many.
int32_t GetDialogListSelectedItems(DialogContext* context, const unsigned char* name, int32_t* references,
                                   int32_t* numbers, unsigned char (*texts)[kDialogListTextLimit + 1]);
// The focus given to the object of that name, then the in-place editor opened over the selected item of
// the hierarchical list the form's current object shows; false when no edit began.
bool BeginDialogListEdit(DialogContext* context, const unsigned char* name);
// The editor's text stored into the item and the editor closed, inside the dialog's context; false when
// the list edited nothing.
bool EndDialogListEdit(DialogContext* context, HierList* list);
