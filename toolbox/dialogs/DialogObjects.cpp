/*
 * Carries out requests made from code on the objects of a running dialog's form: showing,
 * formatting, measuring, moving and selecting. Most functions fill a DialogObjectRequest, and
 * Apply hands it to the installed form services, which run it over the objects of a name and leave
 * results and a match count in it. Others call a form service directly for the object being
 * edited, or enter the dialog's scope first because they work on its variables. The list functions
 * read a long variable of the dialog, turn its number into a hierarchical list and check that list
 * before using it. A missing context or form generally ends in a neutral answer such as false,
 * zero or an empty rectangle.
 */
#include "toolbox/dialogs/DialogObjects.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"

#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/dialogs/DialogFormServices.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/LanguageCurrentState.h"

namespace {

// The target needs room for limit + 1 bytes, and limit may not exceed 255 because the length goes
// into one byte. A null source gives an empty text. A text of 40 characters copied with limit 31
// keeps its first 31 and gets 31 as its length byte.
void CopyPascal(const unsigned char* from, unsigned char* to, size_t limit) {
  const size_t n = from ? std::min<size_t>(from[0], limit) : 0;
  to[0] = uint8_t(n);
  if (n) std::memcpy(to + 1, from + 1, n);
}

// Runs the request over the form's objects; answers how many it reached.
int32_t Apply(DialogContext* context, const unsigned char* name, DialogObjectRequest& request) {
  // Nothing is sent on this path, so the request keeps its initial values; a caller that reads
  // results back tells the case by the count of 0.
  if (!context || !context->form || !name) return 0;
  Installed<DialogFormServices>().objectsByName(context->form, name, &request);
  return request.matched;
}

// Without byObjectName the name given to Apply is a variable's, which several objects may share;
// with it, the object's own. The meaning of the general fields depends on the operation: words
// carries two flags for drag and drop, but an offset in and a result out for a splitter.
DialogObjectRequest Request(DialogObjectOperation operation, bool byObjectName = false) {
  DialogObjectRequest r;
  r.operation = operation;
  r.byObjectName = byObjectName;
  return r;
}

}  // namespace

// An unknown variable answers false, the same as a disabled one.
bool IsDialogObjectEnabled(DialogContext* context, const unsigned char* name) {
  if (!context || !name) return false;
  bool found = false;
  uint16_t flags = 0;
  char c[256];
  CopyPascalToCString(name, c);
  InDialogScope(context, c, [&](const unsigned char* n) {
    // gCurrentVariables is read inside the callback because only there is the dialog's scope the
    // current one.
    found = Installed<DialogFormServices>().variableFlags(gCurrentVariables, n, &flags);
  });
  return found && !(flags & kVariableDisabledBit);
}

void SetDialogObjectVisible(DialogContext* context, const unsigned char* name, bool visible) {
  DialogObjectRequest r = Request(kObjectSetVisible);
  r.visible = visible;
  Apply(context, name, r);
}

void SetDialogObjectLanguage(DialogContext* context, const unsigned char* name, int32_t languageId) {
  DialogObjectRequest r = Request(kObjectSetLanguage);
  r.language = languageId;
  Apply(context, name, r);
}

void SetDialogObjectVisibleByName(DialogContext* context, const unsigned char* objectName, bool visible) {
  DialogObjectRequest r = Request(kObjectSetVisible, true);
  r.visible = visible;
  Apply(context, objectName, r);
}

void SetDialogPageDisabled(DialogContext* context, int16_t page, bool disabled) {
  // The service itself is tested as well as the form, so where none is installed the call does
  // nothing.
  if (!context || !context->form || !Installed<DialogFormServices>().setPageDisabled) return;
  DialogScopeSave save;
  EnterDialogContext(context, save);
  Installed<DialogFormServices>().setPageDisabled(context->form, page, disabled);
  LeaveDialogContext(context, save);
}

void SetDialogObjectLimit(DialogContext* context, const unsigned char* name, int16_t limit, uint8_t kind,
                          double value, int16_t day, int16_t month, int16_t year) {
  DialogObjectRequest r = Request(kObjectSetLimit);
  // Out-of-range arguments are folded, not refused: any limit but 2 becomes 1, and any kind but 1,
  // 4 or 11 becomes 5. Limit 0 with kind 9 is thus sent as limit 1 with kind 5. The number and the
  // date both travel in the request, whatever the kind.
  r.limit = limit == 2 ? 2 : 1;
  r.limitKind = (kind == 1 || kind == 4 || kind == 11) ? kind : 5;
  r.limitValue = value;
  r.day = day, r.month = month, r.year = year;
  Apply(context, name, r);
}

void SetDialogObjectFilter(DialogContext* context, const unsigned char* name, const unsigned char* filter) {
  DialogObjectRequest r = Request(kObjectSetFilter);
  // A null filter is sent as an empty text.
  CopyPascal(filter, r.text, 255);
  Apply(context, name, r);
}

void SetDialogObjectFormat(DialogContext* context, const unsigned char* name, const unsigned char* format) {
  DialogObjectRequest r = Request(kObjectSetFormat);
  CopyPascal(format, r.text, 255);
  Apply(context, name, r);
}

void SetDialogObjectTitle(DialogContext* context, const unsigned char* name, bool byName,
                          const unsigned char* title) {
  // Unlike a filter or a format, a null title is not turned into an empty one: the title stays as
  // it is.
  if (!context || !context->form || !name || !title) return;
  Installed<DialogFormServices>().setObjectTitle(context->form, name, byName, title);
}

// The four outputs are written even when no object was reached, so they mean something only when
// the answer is true.
bool GetDialogObjectFont(DialogContext* context, const unsigned char* name, int16_t* font, uint8_t* style,
                         int16_t* size, int16_t* color) {
  DialogObjectRequest r = Request(kObjectGetFont);
  const bool found = Apply(context, name, r) > 0;
  *font = r.font, *style = r.style, *size = r.size, *color = r.color;
  return found;
}

void SetDialogObjectFont(DialogContext* context, const unsigned char* name, int16_t font, uint8_t style,
                         int16_t size, int16_t color) {
  DialogObjectRequest r = Request(kObjectSetFont);
  r.font = font, r.style = style, r.size = size, r.color = color;
  // With no object reached the variable is left unmarked.
  if (Apply(context, name, r) == 0) return;
  // The variable marked changed, so that the form shows its objects again at the next show of changes.
  char c[256];
  CopyPascalToCString(name, c);
  InDialogScope(context, c, [&](const unsigned char* n) {
    Installed<DialogFormServices>().changeVariableFlags(gCurrentVariables, n, kVariableChangedBit, kVariableChangedBit,
                                                        true);
  });
}

void SetDialogObjectOption(DialogContext* context, const unsigned char* name, uint8_t option) {
  DialogObjectRequest r = Request(kObjectSetOption);
  r.option = option;
  Apply(context, name, r);
}

void SetDialogObjectWords(DialogContext* context, const unsigned char* name, int16_t first, int16_t second) {
  DialogObjectRequest r = Request(kObjectSetWords);
  r.words[0] = first, r.words[1] = second;
  Apply(context, name, r);
}

void SetDialogObjectDragDrop(DialogContext* context, const unsigned char* name, bool draggable, bool droppable) {
  DialogObjectRequest r = Request(kObjectSetDragDrop);
  r.words[0] = draggable ? 1 : 0, r.words[1] = droppable ? 1 : 0;
  if (Apply(context, name, r) > 0) return;
  // No object had a variable of that name, so the name is tried as an object's own. The request is
  // built anew so that nothing left by the first run, its match count included, enters the second.
  r = Request(kObjectSetDragDrop, true);
  r.words[0] = draggable ? 1 : 0, r.words[1] = droppable ? 1 : 0;
  Apply(context, name, r);
}

void SetDialogObjectResizing(DialogContext* context, const unsigned char* name, uint8_t resizing) {
  DialogObjectRequest r = Request(kObjectSetResizing);
  r.option = resizing;
  Apply(context, name, r);
}

// The offset goes in through the first word and the answer comes back in the second, which the
// form writes while the request runs.
int16_t MoveDialogSplitter(DialogContext* context, const unsigned char* name, int16_t offset) {
  DialogObjectRequest r = Request(kObjectMoveSplitter);
  r.words[0] = offset;
  Apply(context, name, r);
  return r.words[1];
}

bool SetDialogColumnPopup(DialogContext* context, const unsigned char* listBoxName, const unsigned char* columnName,
                          const std::vector<std::string>& choices) {
  DialogObjectRequest r = Request(kObjectSetColumnPopup, true);
  CopyPascal(columnName, r.text, sizeof r.text - 1);
  // The request only points to the caller's vector, which must stay alive until Apply returns. The
  // name given to Apply finds the list box; the text of the request names the column.
  r.items = &choices;
  Apply(context, listBoxName, r);
  return r.words[1] != 0;
}

// An empty rectangle can mean that no object was reached or that the object's own rectangle is
// empty.
TbRect GetDialogObjectRect(DialogContext* context, const unsigned char* variableName) {
  DialogObjectRequest r = Request(kObjectGetRect);
  return Apply(context, variableName, r) > 0 ? r.rect : TbRect{};
}

void SetDialogObjectRect(DialogContext* context, const unsigned char* variableName, const TbRect& rect) {
  DialogObjectRequest r = Request(kObjectSetRect);
  r.rect = rect;
  Apply(context, variableName, r);
}

TbRect GetDialogObjectRectByName(DialogContext* context, const unsigned char* objectName) {
  DialogObjectRequest r = Request(kObjectGetRect, true);
  // One positive dimension is enough: top 10, bottom 10, left 5, right 40 is accepted. A rectangle
  // with neither height nor width counts as not found, and the same name is then tried as a
  // variable's.
  if (Apply(context, objectName, r) > 0 && (r.rect.bottom > r.rect.top || r.rect.right > r.rect.left)) return r.rect;
  return GetDialogObjectRect(context, objectName);
}

void InvalidateDialogObject(DialogContext* context, const unsigned char* variableName) {
  DialogObjectRequest r = Request(kObjectInvalidate);
  Apply(context, variableName, r);
}

void SetDialogTextSelection(DialogContext* context, int32_t start, int32_t end) {
  if (context && context->form) Installed<DialogFormServices>().selectCurrentText(context->form, start, end);
}

// Both ends are set to 0 first, so they hold defined values even when there is no form to ask.
bool GetDialogTextSelection(DialogContext* context, int32_t* start, int32_t* end) {
  *start = *end = 0;
  return context && context->form && Installed<DialogFormServices>().currentSelection(context->form, start, end);
}

bool ReplaceDialogTextSelection(DialogContext* context, const unsigned char* text) {
  return context && context->form && text && Installed<DialogFormServices>().replaceCurrentSelection(context->form, text);
}

TbHandle GetDialogCurrentText(DialogContext* context) {
  return context && context->form ? Installed<DialogFormServices>().currentText(context->form) : nullptr;
}

int32_t GetDialogEditState(DialogContext* context) {
  return context && context->form ? Installed<DialogFormServices>().editState(context->form) : 0;
}

bool DoDialogEditCommand(DialogContext* context, int16_t item) {
  return context && context->form && Installed<DialogFormServices>().editCommand(context->form, item);
}

void GetDialogCurrentObjectName(DialogContext* context, unsigned char* name) {
  name[0] = 0;
  if (context && context->form) Installed<DialogFormServices>().currentObjectName(context->form, name);
  // The length is held to 31, which matches the 32-byte buffer BeginDialogListEdit passes.
  if (name[0] > 31) name[0] = 31;
}

bool BindDialogAreaCallback(DialogContext* context, const unsigned char* objectName, int32_t value, VObject* owner) {
  // The limit is 30 because a "#" is added below, giving a variable name of 31 characters at most.
  if (!context || !objectName || objectName[0] > 30) return false;
  AreaBinding* binding = value != 0 ? FindAreaCallback(value, context) : nullptr;
  // The lookup is checked before anything is stored, so a number with no callback for this dialog
  // leaves the earlier binding in place. Zero skips the lookup and is stored, which removes the
  // binding.
  if (value != 0 && !binding) return false;
  if (binding && owner) binding->layoutEditor = owner;
  char c[256];
  CopyPascalToCString(objectName, c);
  std::strcat(c, "#");
  // The number is kept in a variable named after the object: for an object "Plan" it goes into
  // "Plan#".
  SetDialogVariableLong(context, c, value);
  return true;
}

bool GetDialogListSelection(DialogContext* context, const unsigned char* name, int32_t* reference,
                            int32_t* number, unsigned char* text) {
  *reference = 0, *number = 0, text[0] = 0;
  if (!context || !name) return false;
  char c[256];
  CopyPascalToCString(name, c);
  // The variable is outside input: only a reference of the chain of live lists is followed.
  HierList* list = HierListFromReference(uint32_t(GetDialogVariableLong(context, c)));
  if (!IsValidHierList(list)) return false;
  UpdateHierListLines(list);
  // Lines count from 1, so a selected line of 0 means no selection. The test follows
  // UpdateHierListLines because both numbers are to be read after the update.
  if (list->selectedLine < 1 || list->selectedLine > list->lineCount) return false;
  HierItem item = GetHierListLineItem(list, list->selectedLine);
  if (!item) return false;
  unsigned char full[256] = {0};
  GetHierListItemText(item, full);
  // The text is fetched into a full-size buffer and then cut, so the caller's buffer needs only
  // kDialogListTextLimit + 1 bytes.
  CopyPascal(full, text, kDialogListTextLimit);
  *reference = GetHierListItemReference(item);
  *number = list->selectedLine;
  return true;
}

namespace {

// The live list the long variable of that name holds, null for a number that is no list's reference.
HierList* DialogVariableList(DialogContext* context, const unsigned char* name) {
  if (!context || !name) return nullptr;
  char c[256];
  CopyPascalToCString(name, c);
  HierList* list = HierListFromReference(uint32_t(GetDialogVariableLong(context, c)));
  if (!IsValidHierList(list)) return nullptr;
  // Done here so that callers read lineCount and selectedLine only after the update.
  UpdateHierListLines(list);
  return list;
}

}  // namespace

bool CountDialogListSelection(DialogContext* context, const unsigned char* name, int32_t* count) {
  *count = 0;
  HierList* list = DialogVariableList(context, name);
  if (!list) return false;
  if (!IsHierListMultiSelectAllowed(list)) {
    *count = list->selectedLine >= 1 && list->selectedLine <= list->lineCount ? 1 : 0;
    return false;
  }
  for (int32_t line = 1; line <= list->lineCount; ++line) *count += IsHierListLineSelected(line, list) ? 1 : 0;
  return true;
}

// Each array may be null when its values are not wanted; the others need room for every selected
// line, for which CountDialogListSelection gives an upper bound. A single-selection list answers 0
// even with a line selected.
int32_t GetDialogListSelectedItems(DialogContext* context, const unsigned char* name, int32_t* references,
                                   int32_t* numbers, unsigned char (*texts)[kDialogListTextLimit + 1]) {
  HierList* list = DialogVariableList(context, name);
  if (!list || !IsHierListMultiSelectAllowed(list)) return 0;
  int32_t n = 0;
  for (int32_t line = 1; line <= list->lineCount; ++line) {
    if (!IsHierListLineSelected(line, list)) continue;
    HierItem item = GetHierListLineItem(list, line);
    if (!item) continue;
    if (references) references[n] = GetHierListItemReference(item);
    if (numbers) numbers[n] = line;
    if (texts) {
      unsigned char full[256] = {0};
      GetHierListItemText(item, full);
      CopyPascal(full, texts[n], kDialogListTextLimit);
    }
    ++n;
  }
  return n;
}

bool BeginDialogListEdit(DialogContext* context, const unsigned char* name) {
  if (!context || !context->form || !name) return false;
  // The focus moves first, and the list is then found through the object the form reports as
  // current, not through the name passed in. If the focus ends up elsewhere, that object's
  // variable decides which list is edited, if any.
  FocusDialogObject(context, name);
  unsigned char current[32] = {0};
  GetDialogCurrentObjectName(context, current);
  char c[256];
  CopyPascalToCString(current, c);
  HierList* list = current[0] ? HierListFromReference(uint32_t(GetDialogVariableLong(context, c))) : nullptr;
  return IsValidHierList(list) && BeginHierListEdit(list);
}

bool EndDialogListEdit(DialogContext* context, HierList* list) {
  if (!context || !IsValidHierList(list) || !IsHierListEditing(list)) return false;
  TbPort* saved = TbGetPort();
  // The edit ends with the dialog's window as the port and its variables in scope. Both are put
  // back afterwards in reverse order, whether or not the edit ended.
  if (TbWindowPtr window = DialogWindow(context)) TbSetPort(&window->port);
  DialogScopeSave save;
  EnterDialogContext(context, save);
  const bool ended = EndHierListEdit(list);
  LeaveDialogContext(context, save);
  TbSetPort(saved);
  return ended;
}
