// The typed get and set operations on a dialog's variables by name, over the variable table the dialog's
// scope makes current.
#include "toolbox/dialogs/DialogVariables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/PStrings.h"

namespace {

// The most characters a length byte can count.
constexpr int32_t kTextLimit = 255;
// Below 32767, so a capped length still fits the 16-bit length of a text value.
constexpr int32_t kLongTextLimit = 32000;

// The characters of a text, a text or string array's selected element, or a fixed string; false else.
bool ValueCharacters(const LangValue& value, const uint8_t** chars, int32_t* length) {
  *chars = nullptr;
  *length = 0;
  if (value.tag == kLangTextArray || value.tag == kLangStringArray) {
    // No element selected counts as an empty text, not as a failure: with 3 elements, a current of
    // 0 or 4 answers true with length 0.
    if (value.array.current < 1 || value.array.current > value.array.count) return true;
    const char* at = ArrayElementAddress(value, value.array.current);
    if (!at) return true;
    // A string array holds its characters in the element itself, behind a length byte; a text
    // array's element only refers to a handle, whose size bounds the length read from it.
    if (value.tag == kLangStringArray) {
      *chars = reinterpret_cast<const uint8_t*>(at + 1);
      *length = uint8_t(at[0]);
      return true;
    }
    LangTextElement text;
    std::memcpy(&text, at, sizeof text);
    if (text.text && text.length > 0) {
      *chars = reinterpret_cast<const uint8_t*>(*text.text);
      *length = std::min<int32_t>(text.length, TbGetHandleSize(text.text));
    }
    return true;
  }
  return LangValueText(value, chars, length);
}

// Null both for an empty text and when memory runs out, so a caller that records a length must set
// it to 0 on null.
TbHandle HandleOf(const uint8_t* chars, int32_t length) {
  if (length <= 0) return nullptr;
  TbHandle h = TbNewHandle(length);
  if (h) std::memcpy(*h, chars, size_t(length));
  return h;
}

// Replaces the whole value: the old one is read and disposed before the new one is stored. Not for
// a value that still uses the old one's storage, such as an array read to change its selection.
void StoreScalar(const unsigned char* name, LangValue& value) {
  LangValue old;
  ReadScopeVariable(name, old);
  DisposeValue(old);
  StoreScopeVariable(name, value);
}

}  // namespace

// Reads from gCurrentVariables, so the dialog's scope must be entered first. A name not found
// gives the undefined tag, which the typed getters answer with their zero or empty result.
void ReadScopeVariable(const unsigned char* name, LangValue& value) {
  value = LangValue{};
  if (!Installed<DialogFormServices>().getVariable(gCurrentVariables, name, &value)) value.tag = kLangUndefined;
}

void StoreScopeVariable(const unsigned char* name, const LangValue& value) {
  Installed<DialogFormServices>().setVariable(gCurrentVariables, name, &value);
}

// The target needs room for 256 bytes. Null gives an empty string, and a text of 300 characters is
// cut to its first 255.
void CopyCStringToPascal(const char* from, unsigned char* to) {
  const size_t n = from ? std::min<size_t>(std::strlen(from), kTextLimit) : 0;
  to[0] = uint8_t(n);
  if (n) std::memcpy(to + 1, from, n);
}

// Answers the byte after the Pascal string, so strings packed one after another can be walked: a
// length of 3 gives from + 4. The target needs the length plus one byte for the closing zero, 256
// at most.
const unsigned char* CopyPascalToCString(const unsigned char* from, char* to) {
  std::memcpy(to, from + 1, from[0]);
  to[from[0]] = 0;
  return from + 1 + from[0];
}

// The C text is cut to 255 characters before the comparison, and CompareNames decides what counts
// as equal.
bool EqualPascalToCString(const unsigned char* pascal, const char* text) {
  unsigned char other[256];
  CopyCStringToPascal(text, other);
  return CompareNames(pascal, other) == 0;
}

bool MatchPascalName(const unsigned char* pascal, const char* text) { return EqualPascalToCString(pascal, text); }

// A real loses its fraction toward zero (2.9 gives 2, -2.9 gives -2) and a non-finite one gives 0.
// An array answers the number of its selected element, and other types give 0.
int32_t GetDialogVariableLong(DialogContext* context, const char* name) {
  int32_t result = 0;
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue value;
    ReadScopeVariable(n, value);
    if (value.tag == kLangLong) result = value.longValue;
    else if (value.tag == kLangReal) result = std::isfinite(value.real) ? int32_t(std::trunc(value.real)) : 0;
    else if (IsLangArrayType(value.tag)) result = value.array.current;
  });
  return result;
}

void SetDialogVariableLong(DialogContext* context, const char* name, int32_t number) {
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue value;
    ReadScopeVariable(n, value);
    // For an array the number selects an element and the elements stay. The value just read is
    // stored back directly, because StoreScalar would dispose it first.
    if (IsLangArrayType(value.tag)) {
      value.array.current = int16_t(number);
      StoreScopeVariable(n, value);
      return;
    }
    LangValue fresh;
    fresh.tag = kLangLong;
    fresh.longValue = number;
    StoreScalar(n, fresh);
  });
}

// A long is widened to a real.
double GetDialogVariableReal(DialogContext* context, const char* name) {
  double result = 0;
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue value;
    ReadScopeVariable(n, value);
    if (value.tag == kLangLong) result = value.longValue;
    else if (value.tag == kLangReal) result = value.real;
  });
  return result;
}

void SetDialogVariableReal(DialogContext* context, const char* name, double number) {
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue value;
    ReadScopeVariable(n, value);
    if (IsLangArrayType(value.tag)) {
      // The fraction is dropped, so 4.7 selects element 4; a number that is not finite selects
      // none.
      value.array.current = std::isfinite(number) ? int16_t(std::trunc(number)) : 0;
      StoreScopeVariable(n, value);
      return;
    }
    LangValue fresh;
    fresh.tag = kLangReal;
    fresh.real = number;
    StoreScalar(n, fresh);
  });
}

// The 256 bytes hold the longest Pascal name, 255 characters, and its closing zero.
void GetDialogVariableText(DialogContext* context, const unsigned char* name, unsigned char* text) {
  char c[256];
  CopyPascalToCString(name, c);
  GetDialogVariableText(context, c, text);
}

void SetDialogVariableText(DialogContext* context, const unsigned char* name, const unsigned char* text) {
  char c[256];
  CopyPascalToCString(name, c);
  SetDialogVariableText(context, c, text);
}

// The buffer must hold 256 bytes. It starts empty and stays so when the variable holds no kind of
// text; for a text array or string array it receives the selected element.
void GetDialogVariableText(DialogContext* context, const char* name, unsigned char* text) {
  text[0] = 0;
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue value;
    ReadScopeVariable(n, value);
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    if (value.tag == kLangText || value.tag == kLangFixedString || value.tag == kLangTextArray ||
        value.tag == kLangStringArray) {
      ValueCharacters(value, &chars, &length);
    }
    // Cut before the length goes into one byte: 300 characters are stored as 255, where a plain
    // cast would give 44.
    length = std::min(length, kTextLimit);
    text[0] = uint8_t(length);
    if (length > 0) std::memcpy(text + 1, chars, size_t(length));
  });
}

// The variable becomes a text whatever it was before, an array included. The characters are copied
// into a new handle, so the caller keeps its buffer; a null text stores an empty one.
void SetDialogVariableText(DialogContext* context, const char* name, const unsigned char* text) {
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue fresh;
    fresh.tag = kLangText;
    fresh.text.length = text ? text[0] : 0;
    fresh.text.handle = text ? HandleOf(text + 1, text[0]) : nullptr;
    // When the handle could not be made, the length must not promise characters that are not
    // there.
    if (!fresh.text.handle) fresh.text.length = 0;
    StoreScalar(n, fresh);
  });
}

// The handle itself goes into the value, with no copy made here, so it must not be the one the
// variable already holds, whose value is disposed first. Null stores a picture of size 0.
void SetDialogVariablePicture(DialogContext* context, const char* name, TbHandle picture) {
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue fresh;
    fresh.tag = kLangPicture;
    fresh.sized.size = picture ? TbGetHandleSize(picture) : 0;
    fresh.sized.handle = picture;
    StoreScalar(n, fresh);
  });
}

void SetDialogVariableDate(DialogContext* context, const char* name, const LangDatePayload& date) {
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue fresh;
    fresh.tag = kLangDate;
    fresh.date = date;
    StoreScalar(n, fresh);
  });
}

// All three parts are 0 when the variable holds anything but a date.
LangDatePayload GetDialogVariableDate(DialogContext* context, const char* name) {
  LangDatePayload date{0, 0, 0};
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue value;
    ReadScopeVariable(n, value);
    if (value.tag == kLangDate) date = value.date;
  });
  return date;
}

// Seconds share the field of a long and only the tag tells them apart: after 3600 is stored here,
// GetDialogVariableTime gives 3600 but GetDialogVariableLong gives 0.
void SetDialogVariableTime(DialogContext* context, const char* name, int32_t seconds) {
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue fresh;
    fresh.tag = kLangTime;
    fresh.longValue = seconds;
    StoreScalar(n, fresh);
  });
}

int32_t GetDialogVariableTime(DialogContext* context, const char* name) {
  int32_t seconds = 0;
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue value;
    ReadScopeVariable(n, value);
    if (value.tag == kLangTime) seconds = value.longValue;
  });
  return seconds;
}

// Stores the given handle, not a copy, under the same condition as a picture's. Only the recorded
// length is capped: a handle of 40000 bytes keeps its size and gets the length 32000.
void SetDialogVariableLongText(DialogContext* context, const char* name, TbHandle text) {
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue fresh;
    fresh.tag = kLangText;
    fresh.text.handle = text;
    fresh.text.length = text ? int16_t(std::min(TbGetHandleSize(text), kLongTextLimit)) : 0;
    StoreScalar(n, fresh);
  });
}

// Answers a new handle of the caller's own, apart from the variable's storage. Null means an empty
// text, a variable of another type or no memory.
TbHandle GetDialogVariableLongText(DialogContext* context, const char* name) {
  TbHandle result = nullptr;
  InDialogScope(context, name, [&](const unsigned char* n) {
    LangValue value;
    ReadScopeVariable(n, value);
    if (value.tag != kLangText && value.tag != kLangFixedString && value.tag != kLangTextArray &&
        value.tag != kLangStringArray)
      return;
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    ValueCharacters(value, &chars, &length);
    result = HandleOf(chars, length);
  });
  return result;
}

// Enters the scope by hand, since the name is already length-prefixed; each entry must be matched
// by LeaveDialogContext before returning. A missing variable gives false and the undefined tag.
bool GetDialogVariableValueByPascalName(DialogContext* context, const unsigned char* name, LangValue* value) {
  DialogScopeSave save;
  EnterDialogContext(context, save);
  *value = LangValue{};
  const bool found = Installed<DialogFormServices>().getVariable(gCurrentVariables, name, value);
  if (!found) value->tag = kLangUndefined;
  LeaveDialogContext(context, save);
  return found;
}

bool GetDialogVariableValue(DialogContext* context, const char* name, LangValue* value) {
  unsigned char pascal[256];
  CopyCStringToPascal(name, pascal);
  return GetDialogVariableValueByPascalName(context, pascal, value);
}

// With clearFirst the old value is disposed before the new one is stored; leave it false when the
// new value still uses the old one's storage. Answers what setVariable said, unlike the typed
// setters, which drop it.
bool SetDialogVariableValue(DialogContext* context, const char* name, const LangValue& value, bool clearFirst) {
  bool stored = false;
  InDialogScope(context, name, [&](const unsigned char* n) {
    if (clearFirst) {
      LangValue old;
      ReadScopeVariable(n, old);
      DisposeValue(old);
    }
    stored = Installed<DialogFormServices>().setVariable(gCurrentVariables, n, &value);
  });
  return stored;
}

void FlagDialogVariable(DialogContext* context, const char* name) {
  InDialogScope(context, name, [&](const unsigned char* n) {
    Installed<DialogFormServices>().changeVariableFlags(gCurrentVariables, n, 0, kVariableFlaggedBit, false);
  });
}

// The first mask names the bits to clear and the second those to set, so enabling clears the
// disabled bit and disabling sets it.
void EnableDialogObject(DialogContext* context, const char* name, bool enabled) {
  InDialogScope(context, name, [&](const unsigned char* n) {
    Installed<DialogFormServices>().changeVariableFlags(gCurrentVariables, n, enabled ? kVariableDisabledBit : 0,
                                                        enabled ? 0 : kVariableDisabledBit, true);
  });
}

void EnableDialogObject(DialogContext* context, const unsigned char* name, bool enabled) {
  char c[256];
  CopyPascalToCString(name, c);
  EnableDialogObject(context, c, enabled);
}

// Works on the form's objects rather than on the variable table, so it needs a form but enters no
// scope.
void SetDialogObjectEnterable(DialogContext* context, const unsigned char* name, bool enterable) {
  if (!context || !context->form) return;
  Installed<DialogFormServices>().setObjectsEnterable(context->form, name, enterable);
}

void SetDialogVariableString(DialogContext* context, const char* name, const std::string& text) {
  unsigned char pascal[256];
  ToPString(text, pascal);
  SetDialogVariableText(context, name, pascal);
}

std::string DialogVariableString(DialogContext* context, const char* name) {
  unsigned char text[256] = {0};
  GetDialogVariableText(context, name, text);
  // The length byte sets the size, so a zero byte inside the text does not end it.
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}
