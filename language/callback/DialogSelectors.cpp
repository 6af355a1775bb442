// DialogSelectors: the dialogs' variables and objects reached by name through the call-back, one
// routine a selector. Each takes the dialog at 272 (it must be a live dialog context) and the name at
// 310, calls one operation of the dialogs and puts the answer back into the block.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "language/callback/CallBackState.h"
#include "language/callback/SelectorTable.h"
#include "language/callback/StructureNumbering.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogPositions.h"
#include "toolbox/dialogs/DialogSelectorCodes.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/DialogWindowSizes.h"
#include "toolbox/dialogs/RequestDialog.h"
#include "toolbox/values/CallBackCodes.h"

namespace {


constexpr int32_t kAreaOwnerMarker = 6642;
constexpr size_t kRequestTextRoom = 80;
constexpr size_t kTitleRoom = 79;

DialogContext* DialogOf(const EngineBlock& block) {
  void* context = reinterpret_cast<void*>(block.first);
  return IsDialogContext(static_cast<const DialogContext*>(context)) ? static_cast<DialogContext*>(context) : nullptr;
}

// The name at 310: zero-ended, 81 characters at most.
struct Name {
  explicit Name(const EngineBlock& block) {
    const size_t n = std::min(strnlen(reinterpret_cast<const char*>(block.secondText), 81), size_t(81));
    std::memcpy(c, block.secondText, n);
    c[n] = 0;
    pascal[0] = uint8_t(n);
    std::memcpy(pascal + 1, c, n);
  }
  char c[82] = {};
  unsigned char pascal[82] = {};
};

// Runs the operation with the dialog and its name when the dialog is live.
template <typename Operation>
void WithDialog(EngineBlock& block, Operation operation) {
  if (DialogContext* context = DialogOf(block)) {
    const Name name(block);
    operation(context, name);
  }
}

// A copy of a handle the caller keeps: null stays null; false for an address that is no live handle or
// when memory runs short.
bool CopyOfCallersHandle(TbHandle source, TbHandle* copy) {
  *copy = nullptr;
  if (!source) return true;
  if (!TbIsHandle(source)) return false;
  const int32_t size = TbGetHandleSize(source);
  *copy = TbNewHandle(size);
  if (!*copy) return false;
  if (size > 0) std::memcpy(**copy, *source, size_t(size));
  return true;
}

void SelDialogNewOwn(int16_t selector, EngineBlock& block) {
  block.first = reinterpret_cast<intptr_t>(NewDialogContext(selector == kSelDialogNewOwn));
}

// 202 and 336 alike.
void SelDialogClose(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) CloseDialog(context, false);
}

// ---- Variables by name

void SelDialogGetLong(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { block.fifth = GetDialogVariableLong(context, name.c); });
}

void SelDialogSetLong(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    SetDialogVariableLong(context, name.c, int32_t(block.fifth));
  });
}

void SelDialogGetReal(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { block.real = GetDialogVariableReal(context, name.c); });
}

void SelDialogSetReal(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { SetDialogVariableReal(context, name.c, block.real); });
}

void SelDialogGetText(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { GetDialogVariableText(context, name.c, block.text); });
}

void SelDialogSetText(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { SetDialogVariableText(context, name.c, block.text); });
}

void SelDialogGetLongText(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    block.handle = reinterpret_cast<intptr_t>(GetDialogVariableLongText(context, name.c));
  });
}

// The caller keeps its handle: the variable gets a copy of the characters.
void SelDialogSetLongText(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    TbHandle copy = nullptr;
    if (CopyOfCallersHandle(reinterpret_cast<TbHandle>(block.handle), &copy)) SetDialogVariableLongText(context, name.c, copy);
  });
}

void SelDialogNameEquals(int16_t, EngineBlock& block) {
  const Name name(block);
  block.flag = MatchPascalName(block.text, name.c) ? 1 : 0;
}

void SelDialogRetain(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) RetainDialog(context);
}

void SelDialogRelease(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) ReleaseDialog(context);
}

// ---- Objects by variable or object name

// Runs the operation with the dialog and the name, length-prefixed, when the dialog is live.
template <typename Operation>
void WithObjects(EngineBlock& block, Operation operation) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { operation(context, name.pascal); });
}

void SelDialogEnableObject(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) { EnableDialogObject(context, n, block.flag != 0); });
}

void SelDialogIsObjectEnabled(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    block.flag = IsDialogObjectEnabled(context, n) ? 1 : 0;
  });
}

void SelDialogShowObject(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    SetDialogObjectVisible(context, n, (block.second & 0xFF) != 0);
  });
}

void SelDialogShowNamedObject(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    SetDialogObjectVisibleByName(context, n, (block.second & 0xFF) != 0);
  });
}

void SelDialogSetEnterable(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    SetDialogObjectEnterable(context, n, block.flag != 0);
  });
}

void SelDialogRedrawObject(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) { InvalidateDialogObject(context, n); });
}

void SelDialogSetObjectState(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    SetDialogObjectOption(context, n, uint8_t(block.second));
  });
}

void SelDialogSetEntryFilter(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) { SetDialogObjectFilter(context, n, block.text); });
}

void SelDialogSetFormat(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) { SetDialogObjectFormat(context, n, block.text); });
}

void SelDialogSetWords(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    SetDialogObjectWords(context, n, int16_t(block.second), int16_t(block.third));
  });
}

void SelDialogSetTitle(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    if (DialogFormFields* fields = DialogFields(context); !fields || !fields->closing)
      SetDialogObjectTitle(context, n, block.flag == 0, block.text);
  });
}

// The value must be a token the dialog's area call-backs gave out (or 0): the forms runtime calls what
// the token names, so a number made up by a plug-in or a method is refused.
void SelDialogBindArea(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    auto* owner = block.second == kAreaLayoutEditorMarker ? reinterpret_cast<VObject*>(block.handle) : nullptr;
    if (!BindDialogAreaCallback(context, n, int32_t(block.fifth), owner)) block.error = kBadParameterBlock;
  });
}

void SelDialogCurrentObjectName(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) GetDialogCurrentObjectName(context, block.text);
}

// The entry object bound to the variable first; a name that is only an object name gives that object.
void SelDialogGetObjectRect(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    if (auto* out = reinterpret_cast<TbRect*>(block.second)) {
      TbRect r = GetDialogObjectRect(context, n);
      if (r.bottom <= r.top && r.right <= r.left) r = GetDialogObjectRectByName(context, n);
      *out = r;
    }
  });
}

void SelDialogSetObjectRect(int16_t, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    if (auto* in = reinterpret_cast<const TbRect*>(block.second)) SetDialogObjectRect(context, n, *in);
  });
}

// The limit's kind at 276: 1 real and 11 time (at 288), 4 date (at 298), 5 no value; 253 writes the
// first slot, 252 the second.
void SetEntryLimit(int16_t slot, EngineBlock& block) {
  WithObjects(block, [&](DialogContext* context, const unsigned char* n) {
    const uint8_t kind = uint8_t(block.second);
    if (kind != 1 && kind != 4 && kind != 5 && kind != 11) return;
    SetDialogObjectLimit(context, n, slot, kind, block.real, block.small[1], block.small[2], block.small[3]);
  });
}

void SelDialogSetEntryLimitLow(int16_t, EngineBlock& block) { SetEntryLimit(2, block); }
void SelDialogSetEntryLimitHigh(int16_t, EngineBlock& block) { SetEntryLimit(1, block); }

void SelDialogReserved341(int16_t, EngineBlock&) {}

// The form's name at 10 and the window's title at 310; the rectangle at the address at 266, when given
// and not empty, else the dialog is placed as its form says.
struct Placement {
  explicit Placement(const EngineBlock& block) {
    std::memcpy(formName, block.text, size_t(block.text[0]) + 1);
    const size_t n = std::min(strnlen(reinterpret_cast<const char*>(block.secondText), kTitleRoom), kTitleRoom);
    title[0] = uint8_t(n);
    std::memcpy(title + 1, block.secondText, n);
    if (auto* r = reinterpret_cast<const TbRect*>(block.handle); r && r->right > r->left && r->bottom > r->top) {
      rect = *r;
      position = &rect;
    }
  }
  unsigned char formName[256] = {};
  unsigned char title[kTitleRoom + 1] = {};
  TbRect rect{};
  const TbRect* position = nullptr;
};

int16_t WindowKindOf(const EngineBlock& block) {
  const int16_t kind = int16_t(block.third);
  return kind < 0 || kind > int16_t(kDialogMovable) ? int16_t(kDialogModal) : kind;
}

// 201 opens the form found by name, 381 builds one of a number already known; both into the live context
// at 272 or a new one, answered at 272 (0 when the form was not found).
// 201 opens the form found by name, 381 builds the dialog from a form already loaded.
void SelDialogOpenForm(int16_t selector, EngineBlock& block) {
  DialogContext* given = block.first ? DialogOf(block) : nullptr;
  if (block.first && !given) return;
  const Placement place(block);
  // 0 is a window type of its own (the document window with a size box); a negative one asks the default.
  const int16_t type = block.second >= 0 ? int16_t(block.second) : 5;
  DialogContext* opened =
      selector == kSelDialogOpenForm
          ? OpenDialogByPascalName(place.formName, place.title, place.position, WindowKindOf(block), type,
                                   block.flag != 0, given, false)
          : BuildDialog(place.title, place.formName, block.table, block.field, place.position, WindowKindOf(block),
                        type, block.flag != 0, given, false);
  block.first = reinterpret_cast<intptr_t>(opened);
}

// One pass of the modal loop: closing at 8, cancelled at 9, the name that ended the step at 10. A
// call-back at 266 hears of every form event of the step (DialogStepCallback: the event, the dialog, the
// object's variable name, the form event code and whether the object is an active object in use).
void SelDialogRunStep(int16_t, EngineBlock& block) {
  DialogContext* context = DialogOf(block);
  if (!context) return;
  bool cancelled = false;
  const bool closing = RunDialogStep(context, block.text, &cancelled, reinterpret_cast<DialogStepCallback>(block.handle));
  block.flag = closing ? 1 : 0;
  block.secondFlag = cancelled ? 1 : 0;
}

// The event record at 266 given to the dialog: taken at 8, ending the step at 9, the name at 10.
void SelDialogDispatchEvent(int16_t, EngineBlock& block) {
  DialogContext* context = DialogOf(block);
  auto* event = reinterpret_cast<TbEventRecord*>(block.handle);
  if (!context || !event) return;
  bool done = false;
  block.flag = DispatchDialogEvent(context, event, block.text, &done, nullptr) ? 1 : 0;
  block.secondFlag = done ? 1 : 0;
}

// 358 ends the dialog and keeps its context for reading; 359 saves where its window was, then closes it
// with the window; 448 closes it and leaves the window to the caller.
void SelDialogEnd(int16_t selector, EngineBlock& block) {
  DialogContext* context = DialogOf(block);
  if (!context) return;
  if (selector == kSelDialogEnd) {
    EndDialog(context);
    return;
  }
  if (selector == kSelDialogCloseAndDispose && TbIsWindow(GetDialogWindow(context)))
    SaveDialogWindowBounds(context, nullptr);
  CloseDialog(context, selector == kSelDialogForget);
}

// Save areas are handed out and taken back here only: one given back by a caller that this side never
// made, or already took back, is refused.
std::set<DialogScopeSave*>& LiveSaveAreas() { return TheCallBackState().liveSaveAreas; }

void SelDialogEnter(int16_t, EngineBlock& block) {
  DialogContext* context = DialogOf(block);
  if (!context) return;
  auto* save = new DialogScopeSave;
  LiveSaveAreas().insert(save);
  EnterDialogContext(context, *save);
  block.second = reinterpret_cast<intptr_t>(save);
}

void SelDialogLeave(int16_t, EngineBlock& block) {
  DialogContext* context = DialogOf(block);
  if (!context) return;
  auto* save = reinterpret_cast<DialogScopeSave*>(block.second);
  if (!LiveSaveAreas().erase(save)) return;
  LeaveDialogContext(context, *save);
  delete save;
}

// A whole value: 205 copies the record into the one at 266 (its handles stay the variable's); 206 stores
// the record at 266 with a copy of its text or picture, whose handle must be live. Kinds that hold
// handles of other shapes are not taken from outside.
bool TakesValueFromOutside(const LangValue& value, LangValue& copy) {
  copy = value;
  switch (value.tag) {
    case kLangShortString: case kLangReal: case kLangDate: case kLangBoolean: case kLangInteger:
    case kLangLong: case kLangTime: case kLangLong8: case kLangFixedString:
      return true;
    case kLangText:
    case kLangPicture: {
      // The record is packed: its handle goes through a local.
      TbHandle handle = nullptr;
      if (!CopyOfCallersHandle(value.tag == kLangText ? value.text.handle : value.sized.handle, &handle)) return false;
      if (value.tag == kLangText) copy.text.handle = handle;
      else copy.sized.handle = handle;
      return true;
    }
    default: return false;
  }
}

void SelDialogGetValue(int16_t, EngineBlock& block) {
  auto* value = reinterpret_cast<LangValue*>(block.handle);
  if (!value) return;
  WithDialog(block, [&](DialogContext* context, const Name& name) { GetDialogVariableValue(context, name.c, value); });
}

void SelDialogSetValue(int16_t, EngineBlock& block) {
  auto* value = reinterpret_cast<LangValue*>(block.handle);
  if (!value) return;
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    LangValue copy;
    if (TakesValueFromOutside(*value, copy)) SetDialogVariableValue(context, name.c, copy, true);
  });
}

// The picture at 266 copied into the variable; the caller keeps its handle.
void SelDialogSetPicture(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    TbHandle copy = nullptr;
    if (CopyOfCallersHandle(reinterpret_cast<TbHandle>(block.handle), &copy)) SetDialogVariablePicture(context, name.c, copy);
  });
}

// Dates at 298 (day, month, year), times in seconds at 304.
void SelDialogSetDate(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    SetDialogVariableDate(context, name.c, LangDatePayload{block.small[1], block.small[2], block.small[3]});
  });
}

void SelDialogGetDate(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    const LangDatePayload date = GetDialogVariableDate(context, name.c);
    block.small[1] = date.day;
    block.small[2] = date.month;
    block.small[3] = date.year;
  });
}

void SelDialogSetTime(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    SetDialogVariableTime(context, name.c, int32_t(block.fifth));
  });
}

void SelDialogGetTime(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { block.fifth = GetDialogVariableTime(context, name.c); });
}

// A handle a caller gives for the dialog to read or fill: null, or a live handle.
bool IsNullOrLiveHandle(intptr_t address) { return !address || TbIsHandle(reinterpret_cast<TbHandle>(address)); }

// New arrays and element sets. Element numbers at 276 are 16-bit; the number sets, pictures, dates and
// Booleans reach the zero element, texts and long integers append below 1.
void SelDialogNewStringArray(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { NewDialogStringArray(context, name.c, 80); });
}

void SelDialogNewTextArray(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { NewDialogTextArray(context, name.c); });
}

void SelDialogNewLongArray(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { NewDialogLongArray(context, name.c); });
}

void SelDialogNewRealArray(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { NewDialogRealArray(context, name.c); });
}

void SelDialogNewPictureArray(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { NewDialogPictureArray(context, name.c); });
}

void SelDialogNewDateArray(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { NewDialogDateArray(context, name.c); });
}

void SelDialogNewBooleanArray(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { NewDialogBooleanArray(context, name.c); });
}

// Runs the operation with the dialog, the name and the 16-bit element number at 276.
template <typename Operation>
void WithElement(EngineBlock& block, Operation operation) {
  WithDialog(block, [&](DialogContext* context, const Name& name) { operation(context, name.c, int16_t(block.second)); });
}

void SelDialogSetTextElement(int16_t, EngineBlock& block) {
  WithElement(block, [&](DialogContext* context, const char* name, int16_t element) {
    SetDialogArrayElementText(context, name, element, block.text);
  });
}

void SelDialogSetLongElement(int16_t, EngineBlock& block) {
  WithElement(block, [&](DialogContext* context, const char* name, int16_t element) {
    SetDialogArrayElementNumber(context, name, element, int32_t(block.third));
  });
}

void SelDialogSetRealElement(int16_t, EngineBlock& block) {
  WithElement(block, [&](DialogContext* context, const char* name, int16_t element) {
    SetDialogArrayElementFromZero(context, name, element, block.real);
  });
}

void SelDialogSetDateElement(int16_t, EngineBlock& block) {
  WithElement(block, [&](DialogContext* context, const char* name, int16_t element) {
    SetDialogArrayElementFromZero(context, name, element, LangDatePayload{block.small[1], block.small[2], block.small[3]});
  });
}

void SelDialogSetBooleanElement(int16_t, EngineBlock& block) {
  WithElement(block, [&](DialogContext* context, const char* name, int16_t element) {
    SetDialogArrayElementFromZero(context, name, element, block.lastFlag != 0);
  });
}

// The element gets a copy; the caller keeps its handle, which must be live.
void SelDialogSetPictureElement(int16_t, EngineBlock& block) {
  if (!IsNullOrLiveHandle(block.handle)) return;
  WithElement(block, [&](DialogContext* context, const char* name, int16_t element) {
    SetDialogArrayElementFromZero(context, name, element, reinterpret_cast<TbHandle>(block.handle));
  });
}

void SelDialogSetLongTextElement(int16_t, EngineBlock& block) {
  if (!IsNullOrLiveHandle(block.handle)) return;
  WithElement(block, [&](DialogContext* context, const char* name, int16_t element) {
    SetDialogArrayElementLongText(context, name, element, reinterpret_cast<TbHandle>(block.handle));
  });
}

void SelDialogAppendPictures(int16_t, EngineBlock& block) {
  WithElement(block, [&](DialogContext* context, const char* name, int16_t count) {
    AppendDialogPictures(context, name, count, reinterpret_cast<const int16_t*>(block.handle));
  });
}

void SelDialogDeleteElements(int16_t, EngineBlock& block) {
  WithElement(block, [&](DialogContext* context, const char* name, int16_t first) {
    DeleteDialogArrayElements(context, name, first, int16_t(block.third));
  });
}

bool IsNumberArray(uint8_t tag) { return tag == kLangRealArray || tag == kLangIntegerArray || tag == kLangLongArray; }
bool IsTextArray(uint8_t tag) { return tag == kLangTextArray || tag == kLangStringArray; }

// Reads of one element and searches: the variable read as it is (its handles stay its own). A variable
// of a kind the selector does not read leaves the block as it was, but the count (-1), the searches (-1)
// and the Boolean read (0) always answer.
template <typename Operation>
void WithValue(EngineBlock& block, Operation operation) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    LangValue value;
    GetDialogVariableValue(context, name.c, &value);
    operation(value, int32_t(block.second));
  });
}

void SelDialogGetRealElement(int16_t, EngineBlock& block) {
  WithValue(block, [&](const LangValue& value, int32_t element) {
    if (IsNumberArray(value.tag)) block.real = GetArrayElementRealFromZero(value, element);
  });
}

void SelDialogGetTextElement(int16_t, EngineBlock& block) {
  WithValue(block, [&](const LangValue& value, int32_t element) {
    if (IsTextArray(value.tag)) GetArrayElementTextFromZero(value, element, block.text, kRequestTextRoom);
  });
}

void SelDialogGetLongElement(int16_t, EngineBlock& block) {
  WithValue(block, [&](const LangValue& value, int32_t element) {
    if (IsNumberArray(value.tag)) block.third = GetArrayElementNumberFromZero(value, element);
  });
}

void SelDialogGetBooleanElement(int16_t, EngineBlock& block) {
  WithValue(block, [&](const LangValue& value, int32_t element) {
    block.third = GetArrayElementBooleanFromZero(value, element) ? 1 : 0;
  });
}

void SelDialogGetLongTextElement(int16_t, EngineBlock& block) {
  WithValue(block, [&](const LangValue& value, int32_t element) {
    if (IsTextArray(value.tag) && block.handle && IsNullOrLiveHandle(block.handle))
      GetArrayElementLongText(value, element, reinterpret_cast<TbHandle>(block.handle));
  });
}

void SelDialogGetArraySize(int16_t, EngineBlock& block) {
  WithValue(block, [&](const LangValue& value, int32_t) { block.second = GetArraySize(value); });
}

void SelDialogFindLong(int16_t, EngineBlock& block) {
  WithValue(block, [&](const LangValue& value, int32_t start) {
    block.second = FindLongInArray(value, int32_t(block.fifth), start);
  });
}

void SelDialogFindReal(int16_t, EngineBlock& block) {
  WithValue(block, [&](const LangValue& value, int32_t start) { block.second = FindRealInArray(value, block.real, start); });
}

void SelDialogFindText(int16_t, EngineBlock& block) {
  WithValue(block, [&](const LangValue& value, int32_t start) { block.second = FindTextInArray(value, block.text, start); });
}

// Text arrays filled from resources (type at 276, number at 280), a text (handle at 266, mode at 276),
// the table names or one table's field names (the table in the low byte at 0, the field types left out
// at the address at 276, zero-ended). Without a virtual structure the user's numbering at 284 is the
// structure's own.
constexpr size_t kMostExcludedTypes = 255;
constexpr size_t kTableNameRoom = 31;

std::string Text(const unsigned char* pascal, size_t most) {
  return std::string(reinterpret_cast<const char*>(pascal + 1), std::min<size_t>(pascal[0], most));
}

// The structure keeps no alias lists here, so the alias flag always falls back to the tables' and
// fields' own names.
void FillDialogArrayWithTableNames(DialogContext* context, const char* arrayName, bool /*useAliases*/) {
  SyncStructureIfChanged();
  std::vector<std::string> names;
  for (int16_t table = 1; table <= DescriptorTableCount(); ++table) {
    if (!GetTableDescriptor(table) || TableListByte(table, kTableEntryInvisible) != 0) continue;
    unsigned char name[256] = {};
    StructureTableName(table, name);
    names.push_back(Text(name, kTableNameRoom));
  }
  FillDialogArrayWithTexts(context, arrayName, names);
}

void FillDialogArrayWithFieldNames(DialogContext* context, const char* arrayName, int16_t table, bool /*useAliases*/,
                                   const char* excluded) {
  SyncStructureIfChanged();
  std::vector<std::string> names;
  TbHandle d = table >= 1 && table <= DescriptorTableCount() ? GetTableDescriptor(table) : nullptr;
  const std::string leftOut = excluded ? std::string(excluded, strnlen(excluded, kMostExcludedTypes)) : "";
  for (int16_t field = 1; d && field <= DescriptorFieldCount(d); ++field) {
    if (uint16_t(FieldWord(d, field, kFieldEntryFlags)) & kFieldFlagInvisible) continue;
    if (leftOut.find(char(FieldType(d, field))) != std::string::npos) continue;
    unsigned char name[256] = {};
    DescriptorFieldName(d, field, name);
    names.push_back(Text(name, kTableNameRoom));
  }
  FillDialogArrayWithTexts(context, arrayName, names);
}

void SelDialogFillArrayFromResource(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    FillDialogArrayFromResource(context, name.c, TbTypeCode(uint32_t(block.second)), int16_t(block.third));
  });
}

void SelDialogFillArrayFromText(int16_t, EngineBlock& block) {
  if (!IsNullOrLiveHandle(block.handle)) return;
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    FillDialogArrayFromText(context, name.c, reinterpret_cast<TbHandle>(block.handle), int16_t(block.second));
  });
}

void SelDialogFillTableNames(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    FillDialogArrayWithTableNames(context, name.c, block.fourth != 0);
  });
}

void SelDialogFillFieldNames(int16_t, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    FillDialogArrayWithFieldNames(context, name.c, int16_t(block.table & 0xFF), block.fourth != 0,
                                  reinterpret_cast<const char*>(block.second));
  });
}

// ---- Pages, timer, focus and the window

void SelDialogGotoPage(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) GotoDialogPage(context, int16_t(block.second));
}

void SelDialogGetPage(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) block.second = GetDialogPage(context);
}

void SelDialogSetTimer(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) SetDialogTimer(context, int32_t(block.second), uint32_t(block.third));
}

void SelDialogFocusObject(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) FocusDialogObject(context, Name(block).pascal);
}

void SelDialogGetCurrentText(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) block.handle = reinterpret_cast<intptr_t>(GetDialogCurrentText(context));
}

void SelDialogResizeWindow(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) ResizeDialogWindow(context, int16_t(block.second), int16_t(block.third));
}

void SelDialogGetDragSource(int16_t, EngineBlock& block) {
  DialogContext* context = DialogOf(block);
  if (!context) return;
  const DialogDragSource& source = context->dragSource;
  std::memcpy(block.secondText, source.variable, sizeof block.secondText);
  block.secondText[sizeof block.secondText - 1] = 0;
  const size_t n = strnlen(source.objectName, 248);
  block.text[0] = uint8_t(std::min<size_t>(n, 255));
  std::memcpy(block.text + 1, source.objectName, block.text[0]);
  block.second = source.values[0];
  block.third = source.values[1];
  block.fifth = source.values[2];
  block.fourth = source.owner;
}

// 261: the dialog whose window is the one at 266, found among the open dialogs (0 when none); 262: the
// dialog's window at 266.
void SelWindowDialog(int16_t, EngineBlock& block) {
  block.first = reinterpret_cast<intptr_t>(GetWindowDialogContext(reinterpret_cast<TbWindowPtr>(block.handle)));
}

void SelDialogWindow(int16_t, EngineBlock& block) {
  DialogContext* context = DialogOf(block);
  block.handle = context ? reinterpret_cast<intptr_t>(GetDialogWindow(context)) : 0;
}

// 394 to 396 accept no dialog: then nothing is changed and the limits are all 0.
void SetResizable(bool horizontal, EngineBlock& block) {
  if (DialogContext* context = block.first ? DialogOf(block) : nullptr) SetDialogResizable(context, horizontal, block.second != 0);
}

void SelDialogSetHorizontalResize(int16_t, EngineBlock& block) { SetResizable(true, block); }
void SelDialogSetVerticalResize(int16_t, EngineBlock& block) { SetResizable(false, block); }

void SelDialogGetSizeLimits(int16_t, EngineBlock& block) {
  DialogContext* context = block.first ? DialogOf(block) : nullptr;
  if (block.first && !context) return;
  int16_t limits[4];
  GetDialogSizeLimits(context, limits);
  block.first = limits[0];
  block.second = limits[1];
  block.third = limits[2];
  block.fourth = limits[3];
}

// The prompt at the address at 272, the answer at 276 (length-prefixed, room for 80 characters), the
// buttons' titles at 280 and 284 (empty or null: the form's own).
void SelRequestDialog(int16_t, EngineBlock& block) {
  auto cut = [](const unsigned char* in, unsigned char* out) {
    out[0] = 0;
    if (!in) return;
    out[0] = uint8_t(std::min<size_t>(in[0], kRequestTextRoom));
    std::memcpy(out + 1, in + 1, out[0]);
  };
  unsigned char prompt[256], answer[256], accept[256], cancel[256];
  cut(reinterpret_cast<const unsigned char*>(block.first), prompt);
  auto* caller = reinterpret_cast<unsigned char*>(block.second);
  cut(caller, answer);
  cut(reinterpret_cast<const unsigned char*>(block.third), accept);
  cut(reinterpret_cast<const unsigned char*>(block.fourth), cancel);
  block.flag = ShowRequestDialog(prompt, answer, accept, cancel) ? 1 : 0;
  if (caller) cut(answer, caller);
}

const SelectorRow kRows[] = {
    {kSelDialogNewOwn, SelDialogNewOwn},
    {kSelDialogNewShared, SelDialogNewOwn},
    {kSelDialogClose, SelDialogClose},
    {kSelDialogCloseAgain, SelDialogClose},
    {kSelDialogGetLong, SelDialogGetLong},
    {kSelDialogSetLong, SelDialogSetLong},
    {kSelDialogGetReal, SelDialogGetReal},
    {kSelDialogSetReal, SelDialogSetReal},
    {kSelDialogGetText, SelDialogGetText},
    {kSelDialogSetText, SelDialogSetText},
    {kSelDialogGetLongText, SelDialogGetLongText},
    {kSelDialogSetLongText, SelDialogSetLongText},
    {kSelDialogNameEquals, SelDialogNameEquals},
    {kSelDialogRetain, SelDialogRetain},
    {kSelDialogRelease, SelDialogRelease},
    {kSelDialogEnableObject, SelDialogEnableObject},
    {kSelDialogIsObjectEnabled, SelDialogIsObjectEnabled},
    {kSelDialogShowObject, SelDialogShowObject},
    {kSelDialogShowNamedObject, SelDialogShowNamedObject},
    {kSelDialogSetEnterable, SelDialogSetEnterable},
    {kSelDialogRedrawObject, SelDialogRedrawObject},
    {kSelDialogSetObjectState, SelDialogSetObjectState},
    {kSelDialogSetEntryFilter, SelDialogSetEntryFilter},
    {kSelDialogSetFormat, SelDialogSetFormat},
    {kSelDialogSetWords, SelDialogSetWords},
    {kSelDialogSetTitle, SelDialogSetTitle},
    {kSelDialogBindArea, SelDialogBindArea},
    {kSelDialogCurrentObjectName, SelDialogCurrentObjectName},
    {kSelDialogGetObjectRect, SelDialogGetObjectRect},
    {kSelDialogSetObjectRect, SelDialogSetObjectRect},
    {kSelDialogSetLimitLow, SelDialogSetEntryLimitLow},
    {kSelDialogSetLimitHigh, SelDialogSetEntryLimitHigh},
    {kSelDialogReserved, SelDialogReserved341},
    {kSelDialogOpenForm, SelDialogOpenForm},
    {kSelDialogBuild, SelDialogOpenForm},
    {kSelDialogRunStep, SelDialogRunStep},
    {kSelDialogDispatchEvent, SelDialogDispatchEvent},
    {kSelDialogEnd, SelDialogEnd},
    {kSelDialogCloseAndDispose, SelDialogEnd},
    {kSelDialogForget, SelDialogEnd},
    {kSelDialogEnter, SelDialogEnter},
    {kSelDialogLeave, SelDialogLeave},
    {kSelDialogGetValue, SelDialogGetValue},
    {kSelDialogSetValue, SelDialogSetValue},
    {kSelDialogSetPicture, SelDialogSetPicture},
    {kSelDialogSetDate, SelDialogSetDate},
    {kSelDialogGetDate, SelDialogGetDate},
    {kSelDialogSetTime, SelDialogSetTime},
    {kSelDialogGetTime, SelDialogGetTime},
    {kSelDialogNewStringArray, SelDialogNewStringArray},
    {kSelDialogNewTextArray, SelDialogNewTextArray},
    {kSelDialogSetTextElement, SelDialogSetTextElement},
    {kSelDialogNewLongArray, SelDialogNewLongArray},
    {kSelDialogNewRealArray, SelDialogNewRealArray},
    {kSelDialogNewPictureArray, SelDialogNewPictureArray},
    {kSelDialogNewDateArray, SelDialogNewDateArray},
    {kSelDialogNewBooleanArray, SelDialogNewBooleanArray},
    {kSelDialogSetLongElement, SelDialogSetLongElement},
    {kSelDialogSetRealElement, SelDialogSetRealElement},
    {kSelDialogSetDateElement, SelDialogSetDateElement},
    {kSelDialogSetBooleanElement, SelDialogSetBooleanElement},
    {kSelDialogSetPictureElement, SelDialogSetPictureElement},
    {kSelDialogSetLongTextElement, SelDialogSetLongTextElement},
    {kSelDialogAppendPictures, SelDialogAppendPictures},
    {kSelDialogDeleteElements, SelDialogDeleteElements},
    {kSelDialogGetRealElement, SelDialogGetRealElement},
    {kSelDialogGetTextElement, SelDialogGetTextElement},
    {kSelDialogGetLongElement, SelDialogGetLongElement},
    {kSelDialogGetBooleanElement, SelDialogGetBooleanElement},
    {kSelDialogGetLongTextElement, SelDialogGetLongTextElement},
    {kSelDialogGetArraySize, SelDialogGetArraySize},
    {kSelDialogFindLong, SelDialogFindLong},
    {kSelDialogFindReal, SelDialogFindReal},
    {kSelDialogFindText, SelDialogFindText},
    {kSelDialogFillArrayFromResource, SelDialogFillArrayFromResource},
    {kSelDialogFillArrayFromText, SelDialogFillArrayFromText},
    {kSelDialogFillTableNames, SelDialogFillTableNames},
    {kSelDialogFillFieldNames, SelDialogFillFieldNames},
    {kSelDialogGotoPage, SelDialogGotoPage},
    {kSelDialogGetPage, SelDialogGetPage},
    {kSelDialogSetTimer, SelDialogSetTimer},
    {kSelDialogFocusObject, SelDialogFocusObject},
    {kSelDialogGetCurrentText, SelDialogGetCurrentText},
    {kSelDialogResizeWindow, SelDialogResizeWindow},
    {kSelDialogGetDragSource, SelDialogGetDragSource},
    {kSelWindowDialog, SelWindowDialog},
    {kSelDialogWindow, SelDialogWindow},
    {kSelDialogSetHorizontalResize, SelDialogSetHorizontalResize},
    {kSelDialogSetVerticalResize, SelDialogSetVerticalResize},
    {kSelDialogGetSizeLimits, SelDialogGetSizeLimits},
    {kSelRequestDialog, SelRequestDialog},
};

}  // namespace

std::span<const SelectorRow> DialogSelectorRows() { return kRows; }
