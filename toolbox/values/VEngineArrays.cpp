// VEngineArrays: the language's arrays as the bridge reads and writes them in place, by the layouts
// of ArrayLayouts; every access is bounded by what the array's block really holds.
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VWord.h"

namespace {

constexpr uint8_t kLangBareRealArray = 29;  // a real array without elements
constexpr int32_t kNewStringWidth = 80;     // the element size a string array without a block takes
constexpr int32_t kLangTextLimit = 32000;   // the longest text the language holds

// Element i of a tag the caller checked, null past the end.
char* Element(const LangValue& array, int32_t i) {
  if (i < 0 || i > array.array.count) return nullptr;
  return ArrayElementAddress(array, i);
}

template <typename T>
T Read(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

template <typename T>
void Write(char* at, T value) {
  std::memcpy(at, &value, sizeof(T));
}

bool IsNumberArray(uint8_t tag) {
  return tag == kLangRealArray || tag == kLangIntegerArray || tag == kLangLongArray;
}

double NumberAt(const LangValue& array, int32_t i) {
  if (!IsNumberArray(array.tag)) return 0;
  const char* at = Element(array, i);
  if (!at) return 0;
  switch (array.tag) {
    case kLangRealArray: return Read<double>(at);
    case kLangIntegerArray: return Read<int16_t>(at);
    default: return Read<int32_t>(at);
  }
}

void StoreNumber(LangValue& array, int32_t i, double real, int32_t whole, bool isReal) {
  if (!IsNumberArray(array.tag)) return;
  char* at = Element(array, i);
  if (!at) return;
  switch (array.tag) {
    case kLangRealArray: Write<double>(at, isReal ? real : double(whole)); break;
    case kLangIntegerArray: Write<int16_t>(at, int16_t(isReal ? int32_t(real) : whole)); break;
    default: Write<int32_t>(at, isReal ? int32_t(real) : whole); break;
  }
}

// The text or picture handles of elements first to first+count-1, disposed and cleared.
void DisposeElementHandles(LangValue& array, int32_t first, int32_t count) {
  if (array.tag != kLangTextArray && array.tag != kLangPictureArray) return;
  for (int32_t i = first; i < first + count; ++i) {
    char* at = Element(array, i);
    if (!at) continue;
    if (array.tag == kLangTextArray) {
      LangTextElement element = Read<LangTextElement>(at);
      if (element.text) TbDisposeHandle(element.text);
      Write(at, LangTextElement{0, nullptr});
    } else {
      TbHandle h = Read<TbHandle>(at);
      if (h) TbDisposeHandle(h);
      Write<TbHandle>(at, nullptr);
    }
  }
}

int32_t ElementSizeOrWidth(const LangValue& array) {
  if (array.tag == kLangStringArray && !array.array.handle) return kNewStringWidth;
  return ArrayElementSize(array);
}

// Reads or writes row r of a two-dimensional array as an array of its own, the rows' block locked.
template <typename Work>
void WithRow(const LangValue& array, int32_t row, bool writeBack, Work work) {
  if (array.tag != kLang2DArray || row < 1 || row > array.array.count) return;
  char* at = ArrayElementAddress(array, row);
  if (!at) return;
  TbHandle rows = array.array.handle;
  const uint8_t state = TbHGetState(rows);
  TbHLock(rows);
  at = ArrayElementAddress(array, row);
  LangValue rowValue;
  ReadStoredValue(at, rowValue);
  work(rowValue);
  if (writeBack) WriteStoredValue(rowValue, at);
  TbHSetState(rows, state);
}

}  // namespace

void VEngine::TextToLangText(const VString& value, int16_t& length, TbHandle& handle) {
  TbHandle h = handle ? handle : TbNewHandle(0);
  length = 0;
  if (!h) return;
  handle = h;
  value.ToHandle(h, kCharSetMac, false);
  int32_t size = TbGetHandleSize(h);
  if (size > kLangTextLimit) {
    TbSetHandleSize(h, kLangTextLimit);
    size = kLangTextLimit;
  }
  length = int16_t(size);
}

void VEngine::ToMacPString(const VString& text, unsigned char* string, int32_t most) {
  string[0] = 0;
  TbHandle h = TbNewHandle(0);
  if (!h) return;
  text.ToHandle(h, kCharSetMac, false);
  const int32_t size = TbGetHandleSize(h);
  const int32_t room = most < 255 ? (most > 0 ? most : 0) : 255;
  string[0] = uint8_t(size < room ? size : room);
  std::memcpy(string + 1, *h, string[0]);
  TbDisposeHandle(h);
}

void VEngine::LangTextToValue(VString& value, int16_t length, TbHandle handle) {
  value.Clear();
  if (!handle || !*handle || length <= 0) return;
  const int32_t held = TbGetHandleSize(handle);
  value.FromChars(*handle, 0, length < held ? length : held, kCharSetMac);
}

void VEngine::DisposeLangText(int16_t& length, TbHandle& handle) {
  if (handle) TbDisposeHandle(handle);
  handle = nullptr;
  length = 0;
}

double VEngine::GetArrayReal(const LangValue& array, int32_t i) { return NumberAt(array, i); }
int32_t VEngine::GetArrayLong(const LangValue& array, int32_t i) { return int32_t(NumberAt(array, i)); }
int16_t VEngine::GetArrayInteger(const LangValue& array, int32_t i) { return int16_t(int32_t(NumberAt(array, i))); }

void VEngine::GetArrayDate(const LangValue& array, int32_t i, DateRec& date) {
  date = DateRec{};
  const char* at = array.tag == kLangDateArray ? Element(array, i) : nullptr;
  if (!at) return;
  const LangDatePayload d = Read<LangDatePayload>(at);
  date = DateRec{d.day, d.month, d.year};
}

bool VEngine::GetArrayBoolean(const LangValue& array, int32_t i) {
  return array.tag == kLangBooleanArray && GetBooleanElement(array, i);
}

void VEngine::GetArrayText(const LangValue& array, int32_t i, VString& value) {
  value.Clear();
  if (array.tag != kLangTextArray && array.tag != kLangStringArray) return;
  const char* at = Element(array, i);
  if (!at) return;
  if (array.tag == kLangTextArray) {
    const LangTextElement element = Read<LangTextElement>(at);
    LangTextToValue(value, element.length, element.text);
    return;
  }
  const int32_t width = ArrayElementSize(array);
  const uint8_t length = uint8_t(at[0]);
  value.FromChars(at + 1, 0, length < width ? length : width - 1, kCharSetMac);
}

void VEngine::SetArrayReal(LangValue& array, int32_t i, double value) { StoreNumber(array, i, value, 0, true); }
void VEngine::SetArrayLong(LangValue& array, int32_t i, int32_t value) { StoreNumber(array, i, 0, value, false); }
void VEngine::SetArrayInteger(LangValue& array, int32_t i, int16_t value) { StoreNumber(array, i, 0, value, false); }

void VEngine::SetArrayDate(LangValue& array, int32_t i, const DateRec& date) {
  char* at = array.tag == kLangDateArray ? Element(array, i) : nullptr;
  if (at) Write(at, LangDatePayload{date.day, date.month, date.year});
}

void VEngine::SetArrayBoolean(LangValue& array, int32_t i, bool value) {
  if (array.tag == kLangBooleanArray) SetBooleanElement(array, i, value);
}

void VEngine::SetArrayText(LangValue& array, int32_t i, const VString& value) {
  if (array.tag != kLangTextArray && array.tag != kLangStringArray) return;
  char* at = Element(array, i);
  if (!at) return;
  if (array.tag == kLangTextArray) {
    LangTextElement element = Read<LangTextElement>(at);
    // The element's members are packed: the text is made in aligned ones.
    int16_t length = element.length;
    TbHandle text = element.text;
    TextToLangText(value, length, text);
    element.length = length;
    element.text = text;
    Write(Element(array, i), element);  // the block may have moved while the text was made
    return;
  }
  const int32_t width = ArrayElementSize(array);
  unsigned char string[256];
  ToMacPString(value, string, width - 1);
  std::memcpy(Element(array, i), string, size_t(string[0]) + 1);
}

bool VEngine::ResizeArray(LangValue& array, int32_t count) {
  if (array.tag < kLangRealArray || array.tag > kLangBooleanArray || count < 0) return false;
  const int32_t elementSize = ElementSizeOrWidth(array);
  const int64_t bytes = ArrayBlockSize(array.tag, count, elementSize);
  if (bytes > INT32_MAX) return false;
  if (count < array.array.count) {
    DisposeElementHandles(array, count + 1, array.array.count - count);
    // A Boolean array's last word would keep the bits of the elements cut off.
    if (array.tag == kLangBooleanArray)
      for (int32_t i = count + 1; i <= array.array.count; ++i) SetBooleanElement(array, i, false);
  }
  TbHandle h = array.array.handle;
  const int32_t old = h ? TbGetHandleSize(h) : 0;
  if (!h) {
    h = TbNewHandleClear(int32_t(bytes));
    if (!h) return false;
    if (array.tag == kLangStringArray) Write<int16_t>(*h, int16_t(elementSize));
  } else {
    TbSetHandleSize(h, int32_t(bytes));
    if (TbMemError() != 0) return false;
    if (bytes > old) std::memset(*h + old, 0, size_t(bytes - old));
  }
  array.array.handle = h;
  array.array.count = count;
  return true;
}

void VEngine::DeleteArrayElements(LangValue& array, int32_t first, int32_t count) {
  if (array.tag < kLangRealArray || array.tag > kLangBooleanArray || first < 0 || count <= 0) return;
  const int32_t total = array.array.count;
  if (first > total) return;
  if (count > total + 1 - first) count = total + 1 - first;
  if (array.tag == kLangBooleanArray) {
    for (int32_t i = first; i + count <= total; ++i) SetBooleanElement(array, i, GetBooleanElement(array, i + count));
  } else {
    const int32_t size = ArrayElementSize(array);
    DisposeElementHandles(array, first, count);
    char* at = Element(array, first);
    const int32_t held = ElementsInBlock(array, size);
    if (at && first + count < held) {
      std::memmove(at, at + int64_t(count) * size, size_t(held - first - count) * size);
      // The slots left at the end still name the handles just moved down: the resize must not free them.
      std::memset(at + int64_t(held - first - count) * size, 0, size_t(count) * size);
    }
  }
  ResizeArray(array, total - count);
}

void VEngine::AppendArrayReal(LangValue& array, double value) {
  if (ResizeArray(array, array.array.count + 1)) SetArrayReal(array, array.array.count, value);
}
void VEngine::AppendArrayLong(LangValue& array, int32_t value) {
  if (ResizeArray(array, array.array.count + 1)) SetArrayLong(array, array.array.count, value);
}
void VEngine::AppendArrayInteger(LangValue& array, int16_t value) {
  if (ResizeArray(array, array.array.count + 1)) SetArrayInteger(array, array.array.count, value);
}
void VEngine::AppendArrayText(LangValue& array, const VString& value) {
  if (ResizeArray(array, array.array.count + 1)) SetArrayText(array, array.array.count, value);
}

VValue* VEngine::GetArrayElementValue(const LangValue& array, int32_t i) {
  if (array.tag == kLangBooleanArray) {
    if (i < 0 || i > array.array.count) return nullptr;
    return new VBoolean(GetBooleanElement(array, i));
  }
  if (array.tag < kLangRealArray || array.tag > kLangBooleanArray || !Element(array, i)) return nullptr;
  switch (array.tag) {
    case kLangRealArray: return new VReal(GetArrayReal(array, i));
    case kLangIntegerArray: return new VWord(GetArrayInteger(array, i));
    case kLangLongArray: return new VLong(GetArrayLong(array, i));
    case kLangDateArray: {
      DateRec date;
      GetArrayDate(array, i, date);
      return new VDate(date);
    }
    case kLangTextArray:
    case kLangStringArray: {
      auto* text = new VText;
      GetArrayText(array, i, *text);
      return text;
    }
    default: return nullptr;
  }
}

int32_t VEngine::CountArrayElements(const LangValue& array) { return array.array.count; }
int16_t VEngine::GetCurrentElement(const LangValue& array) { return array.array.current; }
void VEngine::SetCurrentElement(LangValue& array, int16_t i) { array.array.current = i; }

bool VEngine::IsNumericArray(const LangValue& value) {
  return IsNumberArray(value.tag) || value.tag == kLangLong8Array || value.tag == kLangBareRealArray;
}

bool VEngine::IsArray(const LangValue& value) {
  return (value.tag >= kLangRealArray && value.tag <= kLangBooleanArray) || value.tag == kLangLong8Array ||
         value.tag == kLangBareRealArray;
}

bool VEngine::IsTextArray(const LangValue& value) {
  return value.tag == kLangTextArray || value.tag == kLangStringArray;
}

int16_t VEngine::GetRowArrayType(const LangValue& array) {
  if (array.tag != kLang2DArray) return -1;
  int16_t tag = -1;
  WithRow(array, 1, false, [&](LangValue& row) { tag = row.tag; });
  return tag;
}

double VEngine::GetRowReal(const LangValue& array, int32_t row, int32_t i) {
  double value = 0;
  WithRow(array, row, false, [&](LangValue& r) { value = GetArrayReal(r, i); });
  return value;
}

int16_t VEngine::GetRowInteger(const LangValue& array, int32_t row, int32_t i) {
  int16_t value = 0;
  WithRow(array, row, false, [&](LangValue& r) { value = GetArrayInteger(r, i); });
  return value;
}

int32_t VEngine::GetRowLong(const LangValue& array, int32_t row, int32_t i) {
  int32_t value = 0;
  WithRow(array, row, false, [&](LangValue& r) { value = GetArrayLong(r, i); });
  return value;
}

void VEngine::GetRowDate(const LangValue& array, int32_t row, int32_t i, DateRec& date) {
  date = DateRec{};
  WithRow(array, row, false, [&](LangValue& r) { GetArrayDate(r, i, date); });
}

void VEngine::GetRowText(const LangValue& array, int32_t row, int32_t i, VString& value) {
  value.Clear();
  WithRow(array, row, false, [&](LangValue& r) { GetArrayText(r, i, value); });
}

void VEngine::SetRowReal(LangValue& array, int32_t row, int32_t i, double value) {
  if (i > 0) WithRow(array, row, true, [&](LangValue& r) { SetArrayReal(r, i, value); });
}

void VEngine::SetRowLong(LangValue& array, int32_t row, int32_t i, int32_t value) {
  if (i > 0) WithRow(array, row, true, [&](LangValue& r) { SetArrayLong(r, i, value); });
}

void VEngine::SetRowInteger(LangValue& array, int32_t row, int32_t i, int16_t value) {
  if (i > 0) WithRow(array, row, true, [&](LangValue& r) { SetArrayInteger(r, i, value); });
}

void VEngine::SetRowDate(LangValue& array, int32_t row, int32_t i, const DateRec& date) {
  if (i > 0) WithRow(array, row, true, [&](LangValue& r) { SetArrayDate(r, i, date); });
}

void VEngine::SetRowBoolean(LangValue& array, int32_t row, int32_t i, bool value) {
  if (i > 0) WithRow(array, row, true, [&](LangValue& r) { SetArrayBoolean(r, i, value); });
}

void VEngine::SetRowText(LangValue& array, int32_t row, int32_t i, const VString& value) {
  if (i > 0) WithRow(array, row, true, [&](LangValue& r) { SetArrayText(r, i, value); });
}

bool VEngine::ResizeRow(LangValue& array, int32_t row, int32_t count) {
  bool done = false;
  WithRow(array, row, true, [&](LangValue& r) { done = ResizeArray(r, count); });
  return done;
}

int32_t VEngine::CountRowElements(const LangValue& array, int32_t row) {
  int32_t count = 0;
  WithRow(array, row, false, [&](LangValue& r) { count = r.array.count; });
  return count;
}
