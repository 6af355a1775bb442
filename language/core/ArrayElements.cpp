/*
 * Reads and writes single elements of the language's arrays, and single bytes of a blob,
 * converting between the packed form in the array's block and a tagged LangValue. GetArrayElement
 * and SetArrayElement check the range and treat blobs and boolean arrays themselves; other kinds
 * go to a switch on the array's tag. A row of a 2D array is itself a stored value, so it is read
 * out, handled through the same public functions and, after a change, written back. Reading takes
 * its indexes as arguments, whereas writing takes them from the current LanguageTask.
 */
#include "language/core/ArrayElements.h"

#include <cstring>

#include "toolbox/values/ArrayLayouts.h"
#include "language/core/LanguageTask.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/ValueCopies.h"
#include "language/core/ValueTexts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/NumericUtilities.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

// Copies bytes because an element's address in the packed block need not be aligned for T.
template <typename T>
T Load(const char* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

template <typename T>
void Save(char* at, const T& v) {
  std::memcpy(at, &v, sizeof v);
}

// Overwrites without freeing, so a handle the value owned before must be dealt with by the caller.
void Undefined(LangValue& value) {
  value.tag = kLangUndefined;
  value.array = LangArrayPayload{0, nullptr, 0};
}

TbHandle Copy(TbHandle h) {
  TbHandle copy = nullptr;
  if (h) DuplicateMemHandle(h, &copy);
  return copy;
}

int32_t SizeOf(TbHandle h) { return h ? TbGetHandleSize(h) : 0; }

void GetBlobByte(const LangValue& blob, int32_t position, LangValue& value) {
  // The smaller of the recorded size and the block's real size is the limit, so neither can lead a
  // read past the other.
  int32_t size = blob.sized.size < SizeOf(blob.sized.handle) ? blob.sized.size : SizeOf(blob.sized.handle);
  if (position < 0 || position >= size) {
    // The error is raised only if value came in undefined. Otherwise it keeps what it held and the
    // caller sees no error.
    if (value.tag == kLangUndefined) {
      Undefined(value);
      RaiseMethodError(kErrorElementOutOfRange);
    }
    return;
  }
  value.tag = kLangLong;
  // Read as unsigned, so a byte 0xFF gives 255 and not -1.
  value.longValue = uint8_t((*blob.sized.handle)[position]);
}

// With copyHandles the value gets handles of its own. Without it, text, picture and blob values
// borrow the array's handle, which the caller must not dispose of.
void GetElementAt(const LangValue& array, const char* at, int32_t secondElement, bool copyHandles, LangValue& value) {
  switch (array.tag) {
    case kLang2DArray: {
      LangValue row;
      ReadStoredValue(at, row);
      if (!IsLangArrayType(row.tag)) {
        if (copyHandles) CopyValue(row, value);
        else CopyValueRecord(row, value);
      } else if (secondElement == -1) {
        CopyValueRecord(row, value);
      } else {
        // The second index becomes the only one, and the -1 ends the recursion at the row.
        GetArrayElement(row, secondElement, -1, copyHandles, value);
      }
      return;
    }
    case kLangRealArray: value.tag = kLangReal; value.real = Load<double>(at); return;
    case kLangIntegerArray: value.tag = kLangLong; value.longValue = Load<int16_t>(at); return;
    case kLangLongArray: value.tag = kLangLong; value.longValue = Load<int32_t>(at); return;
    case kLangTimeArray: value.tag = kLangTime; value.longValue = Load<int32_t>(at); return;
    case kLangDateArray: value.tag = kLangDate; value.date = Load<LangDatePayload>(at); return;
    case kLangLong8Array: value.tag = kLangLong8; value.long8 = Load<int64_t>(at); return;
    case kLangTextArray: {
      LangTextElement e = Load<LangTextElement>(at);
      value.tag = kLangText;
      value.text.length = e.text ? e.length : 0;
      value.text.handle = e.text;
      // An element without text yields a new empty handle, so a caller that asked for copies
      // normally has a handle to own. If none could be made, the length is set to 0 to match.
      if (copyHandles) value.text.handle = e.text ? Copy(e.text) : NewMemHandle(0);
      if (copyHandles && !value.text.handle) value.text.length = 0;
      return;
    }
    case kLangPictureArray:
    case kLangBlobArray: {
      TbHandle h = Load<TbHandle>(at);
      value.tag = array.tag == kLangPictureArray ? kLangPicture : kLangBlob;
      value.sized.handle = copyHandles ? Copy(h) : h;
      value.sized.size = SizeOf(value.sized.handle);
      return;
    }
    case kLangPointerArray:
      value.tag = kLangPointer;
      value.pointer = nullptr;
      // The array holds the pointer record itself and not a handle to it, so there is nothing to
      // borrow: without copyHandles the pointer stays null.
      if (copyHandles && (value.pointer = NewMemHandle(kPointerRecordSize))) std::memcpy(*value.pointer, at, kPointerRecordSize);
      return;
    case kLangStringArray: {
      int32_t size = ArrayElementSize(array);
      unsigned char text[256];
      // Keeps a stored length inside the element: with a size of 11, a length byte of 40 is cut to
      // 10. A size of 0 gives -1, which the next line turns into 0.
      int32_t n = uint8_t(at[0]) < size ? uint8_t(at[0]) : size - 1;
      text[0] = uint8_t(n < 0 ? 0 : n);
      std::memcpy(text + 1, at + 1, text[0]);
      if (copyHandles) {
        SetValueText(text, value);
      } else {
        value.tag = kLangFixedString;
        value.fixed.capacity = int16_t(size);
        std::memcpy(value.fixed.string, text, size_t(text[0]) + 1);
      }
      return;
    }
    default: Undefined(value); return;
  }
}

// Delivers the number in both forms, so each array kind can pick the one it stores. For any other
// tag it answers false and leaves both outputs alone.
bool NumberInto(const LangValue& v, double* real, int64_t* whole) {
  switch (v.tag) {
    case kLangReal: *real = v.real; *whole = TruncateRealToLong8(v.real); return true;
    case kLangInteger: *real = v.integer; *whole = v.integer; return true;
    case kLangLong:
    case kLangTime: *real = v.longValue; *whole = v.longValue; return true;
    case kLangLong8: *real = Long8ToReal(&v.long8); *whole = v.long8; return true;
    default: return false;
  }
}

void ReplaceTextElement(char* at, const LangValue& value) {
  LangTextElement e = Load<LangTextElement>(at);
  // The old text goes before the new one is fetched, so value must not borrow this element's own
  // handle.
  if (e.text) DisposeMemHandle(e.text);
  unsigned char text[256];
  TbHandle h = value.tag == kLangText ? GetValueTextHandle(value) : nullptr;
  int32_t length = value.tag == kLangText ? (h ? TbGetHandleSize(h) : 0) : 0;
  if (value.tag == kLangFixedString) {
    GetValueText255(value, text);
    length = text[0];
    // An empty string allocates nothing and is stored as length 0 with a null handle, the form
    // GetElementAt reads as empty text.
    if (length > 0 && (h = NewMemHandle(length))) std::memcpy(*h, text + 1, size_t(length));
  }
  Save(at, LangTextElement{int16_t(h ? length : 0), h});
}

void ReplaceHandleElement(char* at, TbHandle source, int32_t size) {
  TbHandle old = Load<TbHandle>(at);
  if (old) DisposeMemHandle(old);
  // The size only decides between a copy and null; the copy takes the whole source block.
  Save(at, size > 0 ? Copy(source) : TbHandle(nullptr));
}

// Each refusal comes before the first write, so a value of the wrong kind leaves the element as it
// was.
bool SetElementAt(LangValue& array, char* at, const LangValue& value) {
  double real = 0;
  int64_t whole = 0;
  bool number = NumberInto(value, &real, &whole);
  switch (array.tag) {
    case kLangRealArray:
      // Values tagged kLangInteger are accepted by integer arrays only; the real, long, time and
      // 64-bit arrays refuse them.
      if (!number || value.tag == kLangInteger) return false;
      Save(at, real);
      return true;
    case kLangIntegerArray:
      if (!number || value.tag == kLangTime) return false;
      // Keeps the low 16 bits without a range check: 70000 is stored as 4464 and 40000 as -25536.
      Save(at, int16_t(uint16_t(uint64_t(whole))));
      return true;
    case kLangLongArray:
    case kLangTimeArray:
      if (!number || value.tag == kLangInteger) return false;
      Save(at, int32_t(uint32_t(uint64_t(whole))));
      return true;
    case kLangLong8Array:
      if (!number || value.tag == kLangInteger) return false;
      Save(at, whole);
      return true;
    case kLangDateArray:
      if (value.tag != kLangDate) return false;
      Save(at, value.date);
      return true;
    case kLangTextArray:
      if (value.tag != kLangText && value.tag != kLangFixedString) return false;
      ReplaceTextElement(at, value);
      return true;
    case kLangPictureArray:
      if (value.tag != kLangPicture) return false;
      ReplaceHandleElement(at, value.sized.handle, value.sized.size);
      return true;
    case kLangBlobArray:
      if (value.tag != kLangBlob) return false;
      ReplaceHandleElement(at, value.sized.handle, value.sized.size);
      return true;
    case kLangPointerArray:
      if (value.tag != kLangPointer) return false;
      // A null or too short pointer record clears the element to zeros, so no bytes of the old
      // pointer remain.
      if (value.pointer && TbGetHandleSize(value.pointer) >= kPointerRecordSize) std::memcpy(at, *value.pointer, kPointerRecordSize);
      else std::memset(at, 0, kPointerRecordSize);
      return true;
    case kLangStringArray: {
      if (value.tag != kLangText && value.tag != kLangFixedString) return false;
      unsigned char text[256];
      GetValueText255(value, text);
      int32_t size = ArrayElementSize(array);
      // One byte of the element holds the length, so a size of 11 keeps 10 characters.
      if (text[0] > size - 1) text[0] = uint8_t(size - 1);
      std::memcpy(at, text, size_t(text[0]) + 1);
      return true;
    }
    default: return false;
  }
}

void SetRow(char* at, const LangValue& value, int32_t secondElement) {
  LangValue row;
  ReadStoredValue(at, row);
  // The stored value is not an array yet: a whole array given without a second index takes its
  // place, and anything else is copied in as a plain value.
  if (!IsLangArrayType(row.tag)) {
    if (IsLangArrayType(value.tag) && secondElement == -1) {
      DisposeValue(row);
      CopyValueRecord(value, row);
    } else {
      CopyValue(value, row);
    }
    WriteStoredValue(row, at);
    return;
  }
  if (secondElement == -1) {
    if (IsLangArrayType(value.tag)) {
      DisposeValue(row);
      CopyValueRecord(value, row);
      WriteStoredValue(row, at);
    } else if (!CurrentLanguageTask()->suppressNonArrayError) {
      RaiseMethodError(kErrorNotAnArray);
    }
    return;
  }
  LanguageTask* task = CurrentLanguageTask();
  // SetArrayElement reads its index from the task, so the second index is put in the first one's
  // place for the nested call. Both fields are restored afterwards, since the caller's statement
  // may still use them.
  int32_t saved = task->element;
  task->element = secondElement;
  task->secondElement = -1;
  SetArrayElement(row, value);
  task->element = saved;
  task->secondElement = secondElement;
  // The nested call worked on a local record of the row, so any change to that record has to be
  // stored again.
  WriteStoredValue(row, at);
}

}  // namespace

void GetArrayElement(const LangValue& array, int32_t element, int32_t secondElement, bool copyHandles,
                     LangValue& value) {
  if (array.tag == kLangBlob) {
    GetBlobByte(array, element, value);
    return;
  }
  if (array.tag == kLangBooleanArray) {
    // Booleans are packed 16 to a two-byte word: element 16 lies in word 1 and needs a block of at
    // least 4 bytes. Index 0 is valid and so is count itself, as for the other arrays.
    if (element < 0 || element > array.array.count || int64_t(element / 16) * 2 + 2 > SizeOf(array.array.handle)) {
      Undefined(value);
      RaiseMethodError(kErrorElementOutOfRange);
      return;
    }
    value.tag = kLangBoolean;
    value.boolean = GetBooleanElement(array, element) ? 1 : 0;
    return;
  }
  const char* at = ArrayElementAddress(array, element);
  if (!IsLangArrayType(array.tag)) {
    Undefined(value);
    return;
  }
  if (!at || element > array.array.count) {
    Undefined(value);
    RaiseMethodError(kErrorElementOutOfRange);
    return;
  }
  GetElementAt(array, at, secondElement, copyHandles, value);
}

void SetArrayElement(LangValue& array, const LangValue& value) {
  LanguageTask* task = CurrentLanguageTask();
  int32_t element = task->element;
  if (array.tag == kLangBlob) {
    // Blob positions start at 0 and end before the size. The byte stored is the low one of the
    // value, so 300 becomes 44.
    int32_t size = array.sized.size < SizeOf(array.sized.handle) ? array.sized.size : SizeOf(array.sized.handle);
    if (element < 0 || element >= size) {
      RaiseMethodError(kErrorElementOutOfRange);
      return;
    }
    (*array.sized.handle)[element] = char(ValueToLong(value));
    return;
  }
  if (array.tag == kLangBooleanArray) {
    if (element < 0 || element > array.array.count || int64_t(element / 16) * 2 + 2 > SizeOf(array.array.handle)) {
      RaiseMethodError(kErrorElementOutOfRange);
      return;
    }
    // Unlike numbers, booleans are not converted: a number given to a boolean array is an error.
    if (value.tag != kLangBoolean) {
      RaiseMethodError(kErrorWrongKind);
      return;
    }
    SetBooleanElement(array, element, value.boolean != 0);
    return;
  }
  char* at = ArrayElementAddress(array, element);
  if (!at || element > array.array.count) {
    RaiseMethodError(kErrorElementOutOfRange);
    return;
  }
  if (array.tag == kLang2DArray) {
    SetRow(at, value, task->secondElement);
    return;
  }
  if (!SetElementAt(array, at, value)) RaiseMethodError(kErrorWrongKind);
}
