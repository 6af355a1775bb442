// The language's value stream form in a ByteBuffer: the type tag, then the payload of that type in
// host order (or swapped when the buffer asks), reals always as 10-byte big-endian extended reals.
// Arrays carry their last element number n, their current element and n + 1 elements. Reading
// bounds every count by the bytes that remain, and every block by what 32 bits can tell, in 64-bit
// arithmetic, so damaged data never sizes an allocation.
#include <cstring>
#include <vector>

#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/ByteSwap.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/ReadBounds.h"

namespace {
constexpr int32_t kExtendedSize = 10;
constexpr int32_t kPictureHeadSize = 10;
constexpr int32_t kPictureHeadWords = 5;

// The bytes of a handle, the picture head swapped word by word in what is written when asked.
int16_t WriteHandleBytes(ByteBuffer* buffer, TbHandle handle, int32_t count, bool pictureHead) {
  if (count <= 0 || !handle) return buffer->error;
  HandleStateSaver saver(handle);
  if (pictureHead && buffer->swap && count >= kPictureHeadSize + 1) {
    uint8_t head[kPictureHeadSize];
    std::memcpy(head, *handle, sizeof head);
    SwapWordsInPlace(head, kPictureHeadWords);
    WriteBufferBytes(buffer, head, sizeof head);
    return WriteBufferBytes(buffer, *handle + kPictureHeadSize, count - kPictureHeadSize);
  }
  return WriteBufferBytes(buffer, *handle, count);
}

int16_t WriteExtended(ByteBuffer* buffer, double value) {
  uint8_t extended[kExtendedSize];
  DoubleToExtended80(&value, extended);
  return WriteBufferBytes(buffer, extended, kExtendedSize);
}

// The packed Booleans of elements 0 to n.
int64_t BooleanBytes(int32_t n) { return (int64_t(n) + 8) / 8; }

template <typename T>
T ElementAt(TbHandle block, int32_t i) {
  T value{};
  if (block && int64_t(i + 1) * int64_t(sizeof(T)) <= TbGetHandleSize(block)) std::memcpy(&value, *block + i * sizeof(T), sizeof(T));
  return value;
}

int16_t WriteArray(ByteBuffer* buffer, const LangValue& value) {
  int32_t n = value.array.count;
  int32_t count = n + 1;
  WriteBufferLong(buffer, n);
  WriteBufferLong(buffer, value.array.current);
  TbHandle block = value.array.handle;
  HandleStateSaver saver(block);
  switch (value.tag) {
    case kLangRealArray:
      for (int32_t i = 0; i < count; ++i) WriteExtended(buffer, ElementAt<double>(block, i));
      break;
    case kLangIntegerArray:
      for (int32_t i = 0; i < count; ++i) WriteBufferWord(buffer, ElementAt<int16_t>(block, i));
      break;
    case kLangLongArray:
      for (int32_t i = 0; i < count; ++i) WriteBufferLong(buffer, ElementAt<int32_t>(block, i));
      break;
    case kLangDateArray:
      for (int32_t i = 0; i < 3 * count; ++i) WriteBufferWord(buffer, ElementAt<int16_t>(block, i));
      break;
    case kLangTextArray:
      for (int32_t i = 0; i < count; ++i) {
        LangTextElement e = ElementAt<LangTextElement>(block, i);
        int16_t length = e.text ? e.length : 0;
        WriteBufferWord(buffer, length);
        WriteHandleBytes(buffer, e.text, length, false);
      }
      break;
    case kLangPictureArray:
      for (int32_t i = 0; i < count; ++i) {
        TbHandle picture = ElementAt<TbHandle>(block, i);
        int32_t size = picture ? TbGetHandleSize(picture) : 0;
        WriteBufferLong(buffer, size);
        WriteHandleBytes(buffer, picture, size, true);
      }
      break;
    case kLangStringArray: {
      int16_t size = ElementAt<int16_t>(block, 0);
      WriteBufferWord(buffer, size);
      int32_t bytes = size * count;
      if (block && bytes > 0 && 2 + bytes <= TbGetHandleSize(block)) WriteBufferBytes(buffer, *block + 2, bytes);
      break;
    }
    case kLangBooleanArray: {
      int64_t bytes = BooleanBytes(n);
      if (block && bytes > 0 && bytes <= TbGetHandleSize(block)) WriteBufferBytes(buffer, *block, int32_t(bytes));
      break;
    }
    default: break;
  }
  return buffer->error;
}
}  // namespace

int16_t WriteBufferValue(ByteBuffer* buffer, const LangValue& value) {
  WriteBufferByte(buffer, value.tag);
  switch (value.tag) {
    case kLangReal: return WriteExtended(buffer, value.real);
    case kLangText:
      WriteBufferWord(buffer, value.text.length);
      return WriteHandleBytes(buffer, value.text.handle, value.text.length, false);
    case kLangDate:
      WriteBufferWord(buffer, value.date.day);
      WriteBufferWord(buffer, value.date.month);
      return WriteBufferWord(buffer, value.date.year);
    case kLangBoolean: return WriteBufferByte(buffer, value.boolean);
    case kLangLong:
    case kLangTime: return WriteBufferLong(buffer, value.longValue);
    case kLangPicture:
      WriteBufferLong(buffer, value.sized.size);
      return WriteHandleBytes(buffer, value.sized.handle, value.sized.size, true);
    case kLangBlob:
      WriteBufferLong(buffer, value.sized.size);
      return WriteHandleBytes(buffer, value.sized.handle, value.sized.size, false);
    case kLangFixedString:
      WriteBufferWord(buffer, value.fixed.capacity);
      return WriteBufferPString(buffer, value.fixed.string);
    case kLangPointer: return buffer->error != 0 ? buffer->error : kBufferCannotWrite;
    default: return IsLangArrayType(value.tag) ? WriteArray(buffer, value) : buffer->error;
  }
}

namespace {
// A new handle of count bytes read from the buffer (null, with the error, when it cannot be);
// count is checked against what remains. The handle and the real are answered rather than written
// through a pointer: the value's payloads are packed, so their members' addresses are misaligned.
TbHandle ReadHandleBytes(ByteBuffer* buffer, int32_t count, bool pictureHead, int16_t* error) {
  *error = 0;
  if (!CountFits(count, 1, ReadBufferRemaining(buffer))) {
    *error = buffer->error = kBufferOutOfData;
    return nullptr;
  }
  TbHandle h = NewMemHandleQuiet(count);
  if (!h) {
    *error = buffer->error = kBufferCannotWrite;
    return nullptr;
  }
  {
    HandleStateSaver saver(h);
    *error = ReadBufferBytes(buffer, *h, count);
    if (*error == 0 && pictureHead && buffer->swap && count >= kPictureHeadSize + 1) SwapWordsInPlace(*h, kPictureHeadWords);
  }
  if (*error != 0) {
    DisposeMemHandle(h);
    return nullptr;
  }
  return h;
}

double ReadExtended(ByteBuffer* buffer, int16_t* error) {
  uint8_t extended[kExtendedSize];
  double value = 0;
  *error = ReadBufferBytes(buffer, extended, kExtendedSize);
  if (*error == 0) Extended80ToDouble(extended, &value);
  return value;
}

// The least bytes each element of an array takes in the stream.
int32_t MinimumElementBytes(uint8_t type) {
  switch (type) {
    case kLangRealArray: return kExtendedSize;
    case kLangIntegerArray:
    case kLangTextArray: return 2;
    case kLangLongArray:
    case kLangPictureArray: return 4;
    case kLangDateArray: return 6;
    default: return 0;
  }
}

template <typename T>
void PutElement(TbHandle block, int32_t i, const T& value) {
  std::memcpy(*block + i * sizeof(T), &value, sizeof(T));
}

// The bytes each element takes in the block the array is read into.
int32_t ElementBlockBytes(uint8_t type) {
  switch (type) {
    case kLangRealArray: return 8;
    case kLangIntegerArray: return 2;
    case kLangLongArray: return 4;
    case kLangDateArray: return 6;
    case kLangTextArray: return int32_t(sizeof(LangTextElement));
    case kLangPictureArray: return int32_t(sizeof(TbHandle));
    default: return 0;
  }
}

int16_t ReadSizedArray(ByteBuffer* buffer, int64_t count, LangValue* value) {
  int16_t error = 0;
  int16_t size = ReadBufferWord(buffer, &error);
  if (error) return error;
  if (size < 0 || !CountFits(count, size, ReadBufferRemaining(buffer))) return buffer->error = kBufferOutOfData;
  int64_t bytes = int64_t(size) * count;
  if (!BlockFits(2 + bytes, 1)) return kBufferCannotWrite;
  TbHandle block = NewMemHandleQuiet(int32_t(2 + bytes));
  if (!block) return kBufferCannotWrite;
  value->array.handle = block;
  HandleStateSaver saver(block);
  std::memcpy(*block, &size, 2);
  return ReadBufferBytes(buffer, *block + 2, int32_t(bytes));
}

int16_t ReadArray(ByteBuffer* buffer, LangValue* value) {
  int16_t error = 0;
  int32_t n = ReadBufferLong(buffer, &error);
  if (error) return error;
  int32_t current = ReadBufferLong(buffer, &error);
  if (error) return error;
  int64_t count = int64_t(n) + 1;
  if (!CountFits(count, MinimumElementBytes(value->tag), ReadBufferRemaining(buffer)))
    return buffer->error = kBufferOutOfData;
  value->array.count = n;
  value->array.current = int16_t(current);
  if (value->tag == kLangStringArray) return ReadSizedArray(buffer, count, value);
  if (value->tag == kLangBooleanArray) {
    // The stream holds the bits of elements 0 to n; the array keeps them in whole 16-bit words.
    int64_t bytes = BooleanBytes(n);
    if (!CountFits(bytes, 1, ReadBufferRemaining(buffer))) return buffer->error = kBufferOutOfData;
    const int64_t words = ArrayBlockSize(kLangBooleanArray, n, 0);
    TbHandle block = NewMemHandleQuiet(int32_t(words));
    if (!block) return kBufferCannotWrite;
    std::memset(*block, 0, size_t(words));
    value->array.handle = block;
    return ReadBufferBytes(buffer, *block, int32_t(bytes));
  }
  int32_t elementSize = ElementBlockBytes(value->tag);
  if (!BlockFits(count, elementSize)) return kBufferCannotWrite;
  TbHandle block = NewMemHandleQuiet(int32_t(count * elementSize));
  if (!block) return kBufferCannotWrite;
  std::memset(*block, 0, size_t(count * elementSize));
  value->array.handle = block;
  // The form carries only the count and the current element of the other kinds: no elements to
  // walk, however many the count names.
  if (elementSize == 0) return 0;
  for (int32_t i = 0; i < count && error == 0; ++i) {
    switch (value->tag) {
      case kLangRealArray: {
        PutElement(block, i, ReadExtended(buffer, &error));
        break;
      }
      case kLangIntegerArray: PutElement(block, i, ReadBufferWord(buffer, &error)); break;
      case kLangLongArray: PutElement(block, i, ReadBufferLong(buffer, &error)); break;
      case kLangDateArray:
        for (int k = 0; k < 3 && error == 0; ++k) {
          int16_t w = ReadBufferWord(buffer, &error);
          std::memcpy(*block + i * 6 + k * 2, &w, 2);
        }
        break;
      case kLangTextArray: {
        LangTextElement e{ReadBufferWord(buffer, &error), nullptr};
        if (error == 0 && e.length > 0) e.text = ReadHandleBytes(buffer, e.length, false, &error);
        PutElement(block, i, e);
        break;
      }
      case kLangPictureArray: {
        int32_t size = ReadBufferLong(buffer, &error);
        TbHandle picture = nullptr;
        if (error == 0 && size > 0) picture = ReadHandleBytes(buffer, size, true, &error);
        PutElement(block, i, picture);
        break;
      }
      default: break;
    }
  }
  return error;
}

int16_t ReadPayload(ByteBuffer* buffer, LangValue* value) {
  int16_t error = 0;
  switch (value->tag) {
    case kLangReal: value->real = ReadExtended(buffer, &error); return error;
    case kLangText:
      value->text.length = ReadBufferWord(buffer, &error);
      if (error) return error;
      value->text.handle = ReadHandleBytes(buffer, value->text.length, false, &error);
      return error;
    case kLangDate:
      for (int16_t* w : {&value->date.day, &value->date.month, &value->date.year}) {
        *w = ReadBufferWord(buffer, &error);
        if (error) return error;
      }
      return 0;
    case kLangBoolean: return ReadBufferBytes(buffer, &value->boolean, 1);
    case kLangLong:
    case kLangTime: value->longValue = ReadBufferLong(buffer, &error); return error;
    case kLangPicture:
    case kLangBlob:
      value->sized.size = ReadBufferLong(buffer, &error);
      if (error) return error;
      value->sized.handle = ReadHandleBytes(buffer, value->sized.size, value->tag == kLangPicture, &error);
      return error;
    case kLangFixedString:
      value->fixed.capacity = ReadBufferWord(buffer, &error);
      if (error) return error;
      return ReadBufferPString(buffer, value->fixed.string);
    default: return IsLangArrayType(value->tag) ? ReadArray(buffer, value) : 0;
  }
}
}  // namespace

int16_t ReadBufferValue(ByteBuffer* buffer, LangValue* value) {
  *value = LangValue{};
  uint8_t type = 0;
  if (int16_t error = ReadBufferBytes(buffer, &type, 1)) return error;
  value->tag = type;
  int16_t error = ReadPayload(buffer, value);
  if (error != 0) {
    bool noArray = error == kBufferCannotWrite && IsLangArrayType(type) && !value->array.handle;
    DisposeValue(*value);
    if (noArray) value->tag = kLangUndefined;
  }
  return error;
}

namespace {
bool SwapsPointer(const VariableRecord& record) {
  return CompiledCodeHook && record.Kind() == kVariableKindLocal &&
         (record.SubKind() == kVariableSubKindFirstBase || record.SubKind() == kVariableSubKindSecondBase);
}

void SwapRecordFields(VariableRecord& record, bool pointerToo) {
  for (int32_t at : kVariableSwappedFields) SwapBytes32(record.bytes + at);
  if (pointerToo) SwapBytes32(record.bytes + kVariablePointerField);
}
}  // namespace

int16_t WriteBufferVariable(ByteBuffer* buffer, const VariableRecord& record, const LangValue* value) {
  VariableRecord copy = record;
  if (CompiledCodeHook && copy.Kind() == kVariableKindLocal) NormalizeVariablePointer(copy);
  if (buffer->swap) SwapRecordFields(copy, SwapsPointer(copy));
  int16_t result = WriteBufferBytes(buffer, copy.bytes, kVariableRecordSize);
  if (value) result = WriteBufferValue(buffer, *value);
  return result;
}

int16_t ReadBufferVariable(ByteBuffer* buffer, VariableRecord* record, LangValue* value) {
  if (int16_t error = ReadBufferBytes(buffer, record->bytes, kVariableRecordSize)) return error;
  if (buffer->swap) SwapRecordFields(*record, SwapsPointer(*record));
  if (CompiledCodeHook && record->Kind() == kVariableKindLocal) NormalizeVariablePointer(*record);
  return ReadBufferValue(buffer, value);
}
