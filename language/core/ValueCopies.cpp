// Arrays are copied by their element layouts: rows of two-dimensional arrays are stored values
// copied one by one, text arrays hold a handle per element, picture and BLOB arrays a handle per
// element, and the other arrays are plain blocks duplicated whole.
#include "language/core/ValueCopies.h"

#include <cstring>

#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Copies language values either as records that share handles or as deep copies with duplicated
// handles, and adds up the bytes those handles hold. CopyValue disposes its target, chooses by the
// source's tag and hands arrays to CopyArray, which picks a helper by element layout. The helpers
// undo their partial work when a duplicate fails and set the target's handle only at the end;
// CopyValue then turns their false into an undefined target. CopyRows calls CopyValue again for
// each row, so the same rules hold inside two-dimensional arrays.
void CopyRaw(const LangValue& source, LangValue& target) { WriteStoredValue(source, &target); }

// A duplicate of h, or null for a null h; false when h was not null and could not be copied.
// It is answered, not stored through a pointer: the handles of a value's payload lie on 2-byte
// boundaries.
TbHandle DuplicateOrNull(TbHandle h, bool* ok) {
  TbHandle copy = nullptr;
  if (h) DuplicateMemHandle(h, &copy);
  *ok = !h || copy;
  return copy;
}

// Clears the payload along with the tag, so that no stale handle is left for a later dispose to
// find.
void MakeUndefined(LangValue& value) {
  value.tag = kLangUndefined;
  value.array = LangArrayPayload{0, nullptr, 0};
}

bool CopyRows(const LangValue& source, LangValue& target) {
  TbHandle rows = NewMemHandle(TbGetHandleSize(source.array.handle));
  if (!rows) return false;
  int32_t n = ElementsInBlock(source, kStoredValueSize);
  std::memset(*rows, 0, size_t(TbGetHandleSize(rows)));
  for (int32_t i = 0; i < n; ++i) {
    LangValue from, to;
    ReadStoredValue(*source.array.handle + int64_t(i) * kStoredValueSize, from);
    CopyValue(from, to);
    // CopyValue has no result and shows a failed copy by an undefined target. A row that was
    // already undefined in the source is therefore no failure.
    if (from.tag != kLangUndefined && to.tag == kLangUndefined) {
      // Row i owns nothing after its failed copy, so only the rows before it are disposed: a
      // failure at row 2 frees rows 0 and 1.
      for (int32_t k = 0; k < i; ++k) {
        LangValue made;
        ReadStoredValue(*rows + int64_t(k) * kStoredValueSize, made);
        DisposeValue(made);
      }
      DisposeMemHandle(rows);
      return false;
    }
    WriteStoredValue(to, *rows + int64_t(i) * kStoredValueSize);
  }
  target.array.handle = rows;
  return true;
}

bool CopyTextElements(const LangValue& source, LangValue& target) {
  bool ok = true;
  // The duplicated block still holds the source's text handles; the loop replaces them one by one
  // with copies.
  TbHandle block = DuplicateOrNull(source.array.handle, &ok);
  if (!ok) return false;
  int32_t n = ElementsInBlock(source, int32_t(sizeof(LangTextElement)));
  for (int32_t i = 0; i < n; ++i) {
    LangTextElement e;
    std::memcpy(&e, *block + int64_t(i) * sizeof e, sizeof e);
    TbHandle copy = DuplicateOrNull(e.text, &ok);
    if (!ok) {
      // Only the elements below i have handles of their own. Those from i on still name the
      // source's texts and must not be disposed here.
      for (int32_t k = 0; k < i; ++k) {
        std::memcpy(&e, *block + int64_t(k) * sizeof e, sizeof e);
        if (e.text) DisposeMemHandle(e.text);
      }
      DisposeMemHandle(block);
      return false;
    }
    e.text = copy;
    std::memcpy(*block + int64_t(i) * sizeof e, &e, sizeof e);
  }
  target.array.handle = block;
  return true;
}

bool CopyHandleElements(const LangValue& source, LangValue& target) {
  bool ok = true;
  TbHandle block = DuplicateOrNull(source.array.handle, &ok);
  if (!ok) return false;
  int32_t n = ElementsInBlock(source, int32_t(sizeof(TbHandle)));
  for (int32_t i = 0; i < n; ++i) {
    TbHandle h;
    std::memcpy(&h, *block + int64_t(i) * sizeof h, sizeof h);
    // A null element stays null and counts as copied.
    TbHandle copy = DuplicateOrNull(h, &ok);
    if (!ok) {
      for (int32_t k = 0; k < i; ++k) {
        std::memcpy(&h, *block + int64_t(k) * sizeof h, sizeof h);
        if (h) DisposeMemHandle(h);
      }
      DisposeMemHandle(block);
      return false;
    }
    std::memcpy(*block + int64_t(i) * sizeof copy, &copy, sizeof copy);
  }
  target.array.handle = block;
  return true;
}

bool CopyArray(const LangValue& source, LangValue& target) {
  // The count and the selected element are taken over with a null handle before anything can fail;
  // an array without a block is complete at this point.
  target.array = LangArrayPayload{source.array.count, nullptr, source.array.current};
  if (!source.array.handle) return true;
  switch (source.tag) {
    case kLang2DArray: return CopyRows(source, target);
    case kLangTextArray: return CopyTextElements(source, target);
    case kLangPictureArray:
    case kLangBlobArray: return CopyHandleElements(source, target);
    default: {
      bool ok = true;
      target.array.handle = DuplicateOrNull(source.array.handle, &ok);
      return ok;
    }
  }
}

int32_t SizeOf(TbHandle h) { return h ? TbGetHandleSize(h) : 0; }

}  // namespace

void CopyValueRecord(const LangValue& source, LangValue& target) {
  if (&source == &target) return;
  uint8_t marker = target.marker;
  switch (source.tag) {
    // The length byte comes along: a string of 3 characters copies 4 bytes.
    case kLangShortString: std::memcpy(target.string, source.string, size_t(source.string[0]) + 1); break;
    case kLangReal:
    case kLangLong8: target.long8 = source.long8; break;
    case kLangText: target.text = source.text; break;
    case kLangDate: target.date = source.date; break;
    case kLangBoolean: target.boolean = source.boolean; break;
    case kLangInteger: target.integer = source.integer; break;
    case kLangLong:
    case kLangTime: target.longValue = source.longValue; break;
    case kLangPicture:
    case kLangBlob: target.sized = source.sized; break;
    case kLangPointer: target.pointer = source.pointer; break;
    case kLangFixedString: {
      // Bounds the bytes copied, not the capacity recorded: a capacity of 300 copies 256 bytes,
      // length byte included, and stays 300 in the target.
      int32_t capacity = source.fixed.capacity < 0 ? 0 : source.fixed.capacity > 255 ? 255 : source.fixed.capacity;
      target.fixed.capacity = source.fixed.capacity;
      std::memcpy(target.fixed.string, source.fixed.string, size_t(capacity) + 1);
      break;
    }
    case kLangUndefined: break;
    default:
      if (IsLangArrayType(source.tag)) {
        target.array = source.array;
      } else {
        CopyRaw(source, target);
        return;
      }
  }
  target.tag = source.tag;
  target.marker = marker;
}

void CopyValue(const LangValue& source, LangValue& target) {
  // Without this test the dispose below would release the very handles that are to be copied.
  if (&source == &target) return;
  DisposeValue(target);
  bool ok = true;
  switch (source.tag) {
    case kLangText:
      target.text.length = source.text.length;
      target.text.handle = DuplicateOrNull(source.text.handle, &ok);
      break;
    case kLangPicture:
    case kLangBlob:
      target.sized.size = source.sized.size;
      target.sized.handle = DuplicateOrNull(source.sized.handle, &ok);
      break;
    case kLangPointer: target.pointer = DuplicateOrNull(source.pointer, &ok); break;
    case kLangUndefined:
      // In compiled mode an undefined value with an array tag in its first byte keeps its first 6
      // bytes, so the copy still carries that tag.
      if (CompiledCodeHook && source.bytes[0] >= kLang2DArray && source.bytes[0] <= kLangBooleanArray) {
        std::memcpy(target.bytes, source.bytes, 6);
      }
      break;
    case kLangCompound:
    case kLangNoStorage:
    case kLangPlainWord:
    case 27:
    case 28:
    case 29: CopyRaw(source, target); return;
    default:
      if (IsLangArrayType(source.tag)) {
        ok = CopyArray(source, target);
      } else {
        // Numbers, dates, Booleans and strings held inside the value have no handles, so a record
        // copy is already a full one; it sets the tag itself.
        CopyValueRecord(source, target);
        return;
      }
  }
  if (ok) {
    target.tag = source.tag;
  } else {
    MakeUndefined(target);
  }
}

// Counts handle sizes, not recorded lengths. A text array with a block of 30 bytes and texts of 5
// and 7 bytes gives 42; a number gives 0.
int32_t GetValueMemorySize(const LangValue& value) {
  switch (value.tag) {
    case kLangText: return SizeOf(value.text.handle);
    case kLangPicture:
    case kLangBlob: return SizeOf(value.sized.handle);
    case kLangPointer: return SizeOf(value.pointer);
    case kLangCompound: return CompoundMemorySize(value.compound);
    default: break;
  }
  if (!IsLangArrayType(value.tag) || !value.array.handle) return 0;
  int32_t total = SizeOf(value.array.handle);
  if (value.tag == kLang2DArray) {
    int32_t n = ElementsInBlock(value, kStoredValueSize);
    for (int32_t i = 0; i < n; ++i) {
      // The row read here shares the array's handles, so it is not disposed.
      LangValue row;
      ReadStoredValue(*value.array.handle + int64_t(i) * kStoredValueSize, row);
      total += GetValueMemorySize(row);
    }
  } else if (value.tag == kLangTextArray) {
    int32_t n = ElementsInBlock(value, int32_t(sizeof(LangTextElement)));
    for (int32_t i = 0; i < n; ++i) {
      LangTextElement e;
      std::memcpy(&e, *value.array.handle + int64_t(i) * sizeof e, sizeof e);
      total += SizeOf(e.text);
    }
  } else if (value.tag == kLangPictureArray || value.tag == kLangBlobArray) {
    int32_t n = ElementsInBlock(value, int32_t(sizeof(TbHandle)));
    for (int32_t i = 0; i < n; ++i) {
      TbHandle h;
      std::memcpy(&h, *value.array.handle + int64_t(i) * sizeof h, sizeof h);
      total += SizeOf(h);
    }
  }
  return total;
}

bool CopyHandleContents(TbHandle* target, TbHandle source) {
  int32_t size = SizeOf(source);
  if (size <= 0) {
    DisposeMemHandleRef(target);
    return true;
  }
  if (*target) {
    if (SetMemHandleSize(*target, size) != 0) return false;
  } else {
    *target = NewMemHandle(size);
    if (!*target) return false;
  }
  // The handles are dereferenced only now, since a resize may move the target's block.
  std::memcpy(**target, *source, size_t(size));
  return true;
}
