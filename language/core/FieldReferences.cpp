// Two sets of conversion rules meet here: the one of field parameters of commands (a value that
// cannot go into the field answers non-zero) and the one of assignments in method lines (error 18),
// which also replace single characters of alpha and text fields and single bytes of BLOBs.
#include "language/core/FieldReferences.h"

#include <cstring>

#include "language/core/EvalCursor.h"
#include "language/core/LanguageTask.h"
#include "language/core/NumberResults.h"
#include "language/core/RecordAccessServices.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/ValueCopies.h"
#include "language/core/ValueTexts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/NumericUtilities.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

// Callers test this only for being non-zero; RawForAssignment replaces it with its own error code.
constexpr int16_t kRefused = -1;
constexpr int16_t kMemoryMessage = 54;
constexpr int16_t kShortTextLimit = 80;
// A picture or BLOB above this size is recorded with size -1, and Held then takes the size from
// the handle itself.
constexpr int32_t kLargeSizeMark = 32767;

// A null handle gives null without a copy being tried. Callers recognise a failed copy by testing
// both sides: the source is set and the copy is null.
TbHandle Duplicate(TbHandle h) {
  TbHandle copy = nullptr;
  if (h) DuplicateMemHandle(h, &copy);
  return copy;
}

// Limits a recorded size to what the handle really holds. For a handle of 100 bytes, a recorded 40
// stays 40, while -1 and 300 both give 100. A null handle gives 0 whatever was recorded.
int32_t Held(TbHandle h, int32_t size) {
  int32_t in = h ? TbGetHandleSize(h) : 0;
  return size < 0 || size > in ? in : size;
}

// Builds the value shown when a field has no current record. Integer and long fields give a real
// 0, the same kind they give when read without keepKind. The old contents are overwritten and not
// released, so the caller must dispose of the value first.
void EmptyOfType(uint8_t type, LangValue& value) {
  switch (type) {
    case kFieldAlpha:
    case kFieldText:
      value.tag = kLangText;
      value.text = LangTextPayload{0, NewMemHandle(0)};
      return;
    case kFieldReal:
    case kFieldInteger:
    case kFieldLong:
      value.tag = kLangReal;
      value.real = 0;
      return;
    case kFieldDate:
      value.tag = kLangDate;
      value.date = LangDatePayload{0, 0, 0};
      return;
    case kFieldTime:
      value.tag = kLangTime;
      value.longValue = 0;
      return;
    case kFieldBoolean:
      value.tag = kLangBoolean;
      value.boolean = 0;
      return;
    case kFieldLong8:
      value.tag = kLangLong8;
      value.long8 = 0;
      return;
    case kFieldPicture:
      value.tag = kLangPicture;
      value.sized = LangSizedPayload{0, nullptr};
      return;
    case kFieldBlob:
      value.tag = kLangBlob;
      value.sized = LangSizedPayload{0, nullptr};
      return;
    default: value.tag = kLangUndefined; return;
  }
}

// A number kept in the value's present kind (16-bit, long or 64-bit), else a real.
void NumberKeepingKind(double x, int64_t whole, const LangValue& before, bool keepKind, LangValue& value) {
  // The test looks at before, not at value, because the caller may already have disposed of value.
  // Anything but the three integer kinds becomes a real.
  if (keepKind && before.tag == kLangInteger) {
    // Going through unsigned types keeps the low 16 bits: 70000 becomes 4464 and 65535 becomes -1.
    value.integer = int16_t(uint16_t(uint64_t(whole)));
  } else if (keepKind && before.tag == kLangLong) {
    value.longValue = int32_t(uint32_t(uint64_t(whole)));
  } else if (keepKind && before.tag == kLangLong8) {
    value.long8 = whole;
  } else {
    value.tag = kLangReal;
    value.real = x;
  }
}

// Keeps a fixed or short string in its own kind when keepKind is set; otherwise the value becomes
// a text. In that last case the tag is replaced, so the caller must have released the old contents
// beforehand.
void TextIntoValue(const unsigned char* text, bool keepKind, LangValue& value) {
  if (keepKind && value.tag == kLangFixedString) {
    SetValueText(text, value);
  } else if (keepKind && value.tag == kLangShortString) {
    std::memcpy(value.string, text, size_t(text[0]) + 1);
    if (value.string[0] > kShortTextLimit) TruncatePString(value.string, kShortTextLimit);
  } else {
    value.tag = kLangText;
    SetValueText(text, value);
  }
}

// The running method call supplies the default table and the record context. Outside a call the
// task's default table is used, with no record context. Reads, writes and assignments all pass
// through here, so one reference means the same field to each of them.
bool Resolve(const ValueReference& field, FieldAccess* access) {
  const MethodCall* call = CurrentLanguageTask()->currentCall;
  int16_t defaultTable = call ? call->defaultTable : CurrentLanguageTask()->defaultTable;
  void* recordContext = call ? call->recordContext : nullptr;
  return Installed<RecordAccessServices>().resolveField(field, defaultTable, recordContext, access);
}

// The characters of an alpha or text raw value.
void RawText(const LangValue& raw, unsigned char* text) {
  if (raw.tag == kLangShortString) std::memcpy(text, raw.string, size_t(raw.string[0]) + 1);
  else GetValueText255(raw, text);
}

}  // namespace

// The value is input as well as output: its kind on entry is what keepKind preserves. A branch
// that changes the kind disposes of the old contents first, because a handle overwritten in place
// would be lost. Handles are duplicated, so raw stays the caller's to dispose of. A non-zero
// answer is the memory error of a failed copy.
int16_t FieldValueFromRaw(uint8_t type, const LangValue* raw, LangValue& value, bool keepKind) {
  LangValue before;
  WriteStoredValue(value, &before);
  if (!raw) {
    // Without a record keepKind has no effect: a long variable also comes back as the empty value
    // of the field's type.
    DisposeValue(value);
    EmptyOfType(type, value);
    return 0;
  }
  switch (type) {
    case kFieldAlpha: {
      unsigned char text[256];
      RawText(*raw, text);
      if (!(keepKind && (value.tag == kLangFixedString || value.tag == kLangShortString))) DisposeValue(value);
      TextIntoValue(text, keepKind, value);
      return 0;
    }
    case kFieldText: {
      // Of the string kinds only a fixed string is kept for a text field. A short string is
      // replaced by a text, unlike in the alpha case above.
      if (keepKind && value.tag == kLangFixedString) {
        unsigned char text[256];
        RawText(*raw, text);
        SetValueText(text, value);
        return 0;
      }
      DisposeValue(value);
      value.tag = kLangText;
      int32_t n = Held(raw->text.handle, raw->text.length);
      value.text = LangTextPayload{int16_t(n), Duplicate(raw->text.handle)};
      // A set source with a null copy means the duplication failed. The length is cleared so that
      // the value is a consistent empty text when the error goes back.
      if (raw->text.handle && !value.text.handle) {
        value.text.length = 0;
        return LastMemError;
      }
      return 0;
    }
    case kFieldReal:
      if (!(keepKind && (value.tag == kLangInteger || value.tag == kLangLong || value.tag == kLangLong8))) DisposeValue(value);
      // Both forms are passed: the whole number for a kept integer kind, the real itself for
      // everything else.
      NumberKeepingKind(raw->real, TruncateRealToLong8(raw->real), before, keepKind, value);
      return 0;
    case kFieldInteger:
    case kFieldLong: {
      // Both widths are widened to 64 bits, so one call serves them. Without keepKind the result
      // is a real: a stored 7 reads as 7.0.
      int64_t n = type == kFieldInteger ? int64_t(raw->integer) : int64_t(raw->longValue);
      if (!(keepKind && (value.tag == kLangInteger || value.tag == kLangLong || value.tag == kLangLong8))) DisposeValue(value);
      NumberKeepingKind(double(n), n, before, keepKind, value);
      return 0;
    }
    case kFieldLong8:
      if (keepKind && (value.tag == kLangInteger || value.tag == kLangLong)) {
        // The 0 fills the place of the real, which is used only when no integer kind is kept; the
        // condition above has ruled that out.
        NumberKeepingKind(0, raw->long8, before, true, value);
      } else if (keepKind && value.tag == kLangLong8) {
        value.long8 = raw->long8;
      } else {
        DisposeValue(value);
        value.tag = kLangReal;
        // A real holds whole numbers exactly only up to 2 to the power 53, so larger 64-bit values
        // can lose their lowest digits unless the kind is kept.
        value.real = Long8ToReal(&raw->long8);
      }
      return 0;
    case kFieldDate:
      DisposeValue(value);
      value.tag = kLangDate;
      value.date = raw->date;
      return 0;
    case kFieldTime:
      DisposeValue(value);
      value.tag = kLangTime;
      value.longValue = raw->longValue;
      return 0;
    case kFieldBoolean:
      DisposeValue(value);
      value.tag = kLangBoolean;
      // The raw value may be a Boolean or an integer. Of the integers only 1 counts as true, so 2
      // reads as false.
      value.boolean = raw->tag == kLangBoolean ? raw->boolean : raw->integer == 1;
      return 0;
    case kFieldPicture:
    case kFieldBlob: {
      DisposeValue(value);
      value.tag = type == kFieldPicture ? kLangPicture : kLangBlob;
      // A recorded -1 becomes the real byte count here, so the value handed out carries the true
      // size even for large blocks.
      int32_t size = Held(raw->sized.handle, raw->sized.size);
      value.sized = LangSizedPayload{size, Duplicate(raw->sized.handle)};
      if (raw->sized.handle && !value.sized.handle) {
        value.sized.size = 0;
        return LastMemError;
      }
      return 0;
    }
    default:
      DisposeValue(value);
      value.tag = kLangUndefined;
      return 0;
  }
}

// The outer switch goes by the value's kind, the inner ones by the field type, and a pair that is
// not listed is refused. The value is left untouched. Any handle placed in raw is a copy that
// belongs to the caller, who disposes of raw whatever the answer.
int16_t RawForReferenceValue(const LangValue& value, uint8_t type, int16_t declaredLength, LangValue& raw) {
  double real;
  switch (value.tag) {
    case kLangReal:
      real = value.real;
      switch (type) {
        case kFieldReal: raw.tag = kLangReal; raw.real = real; return 0;
        case kFieldInteger: raw.tag = kLangInteger; raw.integer = TruncateRealToWord(real); return 0;
        case kFieldLong: raw.tag = kLangLong; raw.longValue = TruncateRealToLong(real); return 0;
        case kFieldTime: raw.tag = kLangTime; raw.longValue = TruncateRealToLong(real); return 0;
        case kFieldLong8: raw.tag = kLangLong8; raw.long8 = RealToLong8(&real); return 0;
        default: return kRefused;
      }
    case kLangShortString:
    case kLangText:
    case kLangFixedString: {
      if (type != kFieldAlpha && type != kFieldText) return kRefused;
      // Copying the handle keeps the full length of a text; the path below goes through a buffer
      // of 255 characters.
      if (type == kFieldText && value.tag == kLangText) {
        raw.tag = kLangText;
        raw.text = LangTextPayload{value.text.length, Duplicate(value.text.handle)};
        return 0;
      }
      unsigned char text[256];
      if (value.tag == kLangShortString) std::memcpy(text, value.string, size_t(value.string[0]) + 1);
      else GetValueText255(value, text);
      // Short strings and texts are limited to 80 characters, fixed strings are not. An alpha
      // field then applies its declared length as well: a text of 120 characters for a field of 20
      // is cut to 80 and then to 20. A negative declared length counts as 0.
      if (value.tag != kLangFixedString && text[0] > kShortTextLimit) TruncatePString(text, kShortTextLimit);
      if (type == kFieldAlpha) {
        if (text[0] > declaredLength) TruncatePString(text, declaredLength < 0 ? 0 : declaredLength);
        raw.tag = kLangShortString;
        std::memcpy(raw.string, text, size_t(text[0]) + 1);
      } else {
        raw.tag = kLangText;
        SetValueText(text, raw);
      }
      return 0;
    }
    case kLangDate:
      if (type != kFieldDate) return kRefused;
      raw.tag = kLangDate;
      raw.date = value.date;
      return 0;
    case kLangBoolean:
      // Booleans fit Boolean and integer fields only, and any non-zero byte is stored as exactly
      // 1.
      if (type == kFieldBoolean) {
        raw.tag = kLangBoolean;
        raw.boolean = value.boolean ? 1 : 0;
      } else if (type == kFieldInteger) {
        raw.tag = kLangInteger;
        raw.integer = value.boolean ? 1 : 0;
      } else {
        return kRefused;
      }
      return 0;
    case kLangInteger:
    case kLangLong:
    case kLangTime: {
      int32_t n = value.tag == kLangInteger ? value.integer : value.longValue;
      switch (type) {
        case kFieldReal: raw.tag = kLangReal; raw.real = n; return 0;
        case kFieldInteger:
          // An integer field refuses a time, but takes a long and keeps its low 16 bits.
          if (value.tag == kLangTime) return kRefused;
          raw.tag = kLangInteger;
          raw.integer = int16_t(uint16_t(uint32_t(n)));
          return 0;
        case kFieldLong: raw.tag = kLangLong; raw.longValue = n; return 0;
        case kFieldTime: raw.tag = kLangTime; raw.longValue = n; return 0;
        case kFieldLong8: raw.tag = kLangLong8; raw.long8 = LongToLong8(n); return 0;
        case kFieldBoolean:
          // Only a 16-bit integer converts to a Boolean, any non-zero number being true; a long or
          // a time is refused.
          if (value.tag != kLangInteger) return kRefused;
          raw.tag = kLangBoolean;
          raw.boolean = n != 0;
          return 0;
        default: return kRefused;
      }
    }
    case kLangLong8:
      switch (type) {
        case kFieldReal: raw.tag = kLangReal; raw.real = Long8ToReal(&value.long8); return 0;
        case kFieldInteger: raw.tag = kLangInteger; raw.integer = Long8ToShort(&value.long8); return 0;
        case kFieldLong: raw.tag = kLangLong; raw.longValue = Long8ToLong(&value.long8); return 0;
        case kFieldTime: raw.tag = kLangTime; raw.longValue = Long8ToLong(&value.long8); return 0;
        case kFieldLong8: raw.tag = kLangLong8; raw.long8 = value.long8; return 0;
        default: return kRefused;
      }
    case kLangPicture:
    case kLangBlob: {
      // The first test rejects a picture for a non-picture field and a BLOB for a picture field. A
      // BLOB aimed at a date field passes it, since neither side is a picture, and is caught by
      // the second test.
      if ((value.tag == kLangPicture) != (type == kFieldPicture) || (type != kFieldPicture && type != kFieldBlob)) {
        return kRefused;
      }
      raw.tag = value.tag;
      TbHandle copy = Duplicate(value.sized.handle);
      int32_t size = copy ? TbGetHandleSize(copy) : 0;
      // A copy of 40000 bytes is recorded as -1, one of 30000 bytes as 30000.
      raw.sized = LangSizedPayload{size > kLargeSizeMark ? -1 : size, copy};
      return 0;
    }
    default: return kRefused;
  }
}

// Texts, pictures and BLOBs are converted here; numbers, dates and Booleans go on to
// RawForReferenceValue. The raw value replaces the whole field when written, so changing a single
// character starts from a copy of current.
int16_t RawForAssignment(const LangValue& value, uint8_t type, int16_t declaredLength, int32_t characterIndex,
                         const LangValue& current, LangValue& raw) {
  if (value.tag == kLangShortString || value.tag == kLangText || value.tag == kLangFixedString) {
    if (type != kFieldAlpha && type != kFieldText) return kErrorFieldKind;
    unsigned char text[256];
    GetValueText80(value, text);
    if (value.tag == kLangShortString) {
      std::memcpy(text, value.string, size_t(value.string[0]) + 1);
      if (text[0] > kShortTextLimit) TruncatePString(text, kShortTextLimit);
    }
    if (type == kFieldAlpha) {
      unsigned char field[256];
      RawText(current, field);
      raw.tag = kLangShortString;
      // Replacing a character never changes the length. With "HOUSE" in the field, index 1 and the
      // text "MO" give "MOUSE", since only the first character of the text is used. Index 9 or an
      // empty text leaves "HOUSE" as it was. Index 0 goes on to the assignment of the whole text.
      if (characterIndex >= 1 && characterIndex <= kShortTextLimit) {
        std::memcpy(raw.string, field, size_t(field[0]) + 1);
        if (characterIndex <= field[0] && text[0] > 0) raw.string[characterIndex] = text[1];
        return 0;
      }
      if (text[0] > declaredLength) TruncatePString(text, declaredLength < 0 ? 0 : declaredLength);
      std::memcpy(raw.string, text, size_t(text[0]) + 1);
      return 0;
    }
    // For a text field the index has no limit of 80; only the text's length bounds it. Indexes
    // count from 1 and bytes from 0, so index 1 changes byte 0, and an index past the end changes
    // nothing.
    if (characterIndex >= 1) {
      raw.tag = kLangText;
      int32_t n = Held(current.text.handle, current.text.length);
      raw.text = LangTextPayload{int16_t(n), Duplicate(current.text.handle)};
      if (characterIndex <= n && raw.text.handle && text[0] > 0) (*raw.text.handle)[characterIndex - 1] = char(text[1]);
      return 0;
    }
    raw.tag = kLangText;
    // A text is copied by handle and so keeps its full length, while the other string kinds are
    // read again through the 255-character buffer.
    if (value.tag == kLangText) {
      int32_t n = Held(value.text.handle, value.text.length);
      raw.text = LangTextPayload{int16_t(n), Duplicate(value.text.handle)};
      if (value.text.handle && !raw.text.handle) {
        ReportError(kMemoryMessage, LastMemError);
        raw.text = LangTextPayload{0, nullptr};
      }
    } else {
      GetValueText255(value, text);
      SetValueText(text, raw);
    }
    return 0;
  }
  if (value.tag == kLangPicture || value.tag == kLangBlob) {
    if ((value.tag == kLangPicture) != (type == kFieldPicture) || (type != kFieldPicture && type != kFieldBlob)) {
      return kErrorFieldKind;
    }
    raw.tag = value.tag;
    TbHandle copy = Duplicate(value.sized.handle);
    if (value.sized.handle && !copy) ReportError(kMemoryMessage, LastMemError);
    int32_t size = copy ? TbGetHandleSize(copy) : 0;
    raw.sized = LangSizedPayload{size > kLargeSizeMark ? -1 : size, copy};
    return 0;
  }
  // Every refusal of the shared rules becomes the one error code that assignments raise.
  return RawForReferenceValue(value, type, declaredLength, raw) == 0 ? int16_t(0) : int16_t(kErrorFieldKind);
}

// A reference that cannot be resolved gives an undefined value and no error. One that resolves but
// has no record gives the empty value of the field's type, because a null raw value is passed on.
int16_t GetFieldReferenceValue(const ValueReference& field, LangValue& value) {
  FieldAccess access;
  if (!Resolve(field, &access)) {
    DisposeValue(value);
    value.tag = kLangUndefined;
    return 0;
  }
  LangValue raw;
  int16_t error = 0;
  if (access.recordContext) error = Installed<RecordAccessServices>().readField(access, raw);
  if (error == 0) error = FieldValueFromRaw(access.type, access.recordContext ? &raw : nullptr, value, gKeepKindFlag != 0);
  DisposeValue(raw);
  // The first error wins: one that is already pending is not replaced, but the caller still
  // receives this one.
  if (error != 0 && PendingRuntimeError() == 0) PendingRuntimeError() = error;
  return error;
}

// Writing needs a record, so a missing one is refused here although reading accepts it. The answer
// may also be an error from writeField. The value stays the caller's.
int16_t SetFieldReferenceValue(const ValueReference& field, const LangValue& value) {
  FieldAccess access;
  if (!Resolve(field, &access) || !access.recordContext) return kRefused;
  LangValue raw;
  int16_t error = RawForReferenceValue(value, access.type, access.declaredLength, raw);
  if (error == 0) error = Installed<RecordAccessServices>().writeField(access, raw);
  DisposeValue(raw);
  return error;
}

// The value is disposed of on every way out. When the field cannot be resolved or has no record,
// the assignment is dropped without raising an error.
void AssignField(const ValueReference& field, int32_t characterIndex, LangValue& value, EvalCursor* cursor) {
  FieldAccess access;
  if (!Resolve(field, &access) || !access.recordContext) {
    DisposeValue(value);
    return;
  }
  const RecordAccessServices& records = Installed<RecordAccessServices>();
  LangValue current;
  // The present contents are read before converting, because replacing one character or byte must
  // carry over the rest.
  records.readField(access, current);
  LangValue raw;
  int16_t error;
  // A negative element means the whole BLOB, which takes the ordinary conversion below.
  if (access.type == kFieldBlob && field.element >= 0) {
    error = 0;
    raw.tag = kLangBlob;
    int32_t size = Held(current.sized.handle, current.sized.size);
    raw.sized = LangSizedPayload{size, Duplicate(current.sized.handle)};
    // Elements count from 0. One past the end leaves the copy unchanged, and it is still written
    // back. Only the low 8 bits of the number are kept: 300 is stored as 44.
    if (field.element < size && raw.sized.handle) (*raw.sized.handle)[field.element] = char(ValueToLong(value));
  } else {
    error = RawForAssignment(value, access.type, access.declaredLength, characterIndex, current, raw);
  }
  if (error == 0) records.writeField(access, raw);
  else RaiseEvalError(cursor, error);
  // The three values own separate handles, so each one is released here, whether or not the write
  // took place.
  DisposeValue(current);
  DisposeValue(raw);
  DisposeValue(value);
}
