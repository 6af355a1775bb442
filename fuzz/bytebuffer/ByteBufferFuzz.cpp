// ByteBufferFuzz: byte buffers read from outside (request data, and the language's values and
// variables in its value stream form, which the network will carry): the language's values read
// one after another until the data ends, variables with their values, and the plain reads of
// bytes, words, longs, strings and records by template, from a start the input gives. An input is
// a head byte (bit 0: swapped; bits 1-2: which reading), then the buffer's bytes. The seeds are
// values and variables of every type written by the buffers' own writer, in both byte orders.
#include <cstring>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartStreams.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int32_t kMostReads = 64;
constexpr int16_t kRecordTemplates[] = {1, 2, 4, 201, 202};

TbHandle HandleOf(const void* data, size_t size) {
  TbHandle handle = NewMemHandle(int32_t(size));
  if (handle && size) std::memcpy(*handle, data, size);
  return handle;
}

template <typename T>
LangValue ArrayOf(uint8_t tag, const std::vector<T>& elements) {
  LangValue value;
  value.tag = tag;
  value.array.count = int32_t(elements.size()) - 1;
  value.array.handle = HandleOf(elements.data(), elements.size() * sizeof(T));
  return value;
}

// One value of each kind the form carries.
std::vector<LangValue> SampleValues() {
  std::vector<LangValue> values(10);
  values[0].tag = kLangReal;
  values[0].real = -12.5;
  values[1].tag = kLangText;
  values[1].text.length = 5;
  values[1].text.handle = HandleOf("hello", 5);
  values[2].tag = kLangDate;
  values[2].date = {1, 5, 2024};
  values[3].tag = kLangBoolean;
  values[3].boolean = 1;
  values[4].tag = kLangLong;
  values[4].longValue = -7;
  values[5].tag = kLangPicture;
  values[5].sized.size = 14;
  values[5].sized.handle = HandleOf("\0\16\0\0\0\0\0\4\0\4\0\21\2\377", 14);
  values[6].tag = kLangBlob;
  values[6].sized.size = 3;
  values[6].sized.handle = HandleOf("xyz", 3);
  values[7].tag = kLangFixedString;
  values[7].fixed.capacity = 20;
  std::memcpy(values[7].fixed.string, "\3abc", 4);
  values[8] = ArrayOf<int32_t>(kLangLongArray, {1, 2, 3});
  values[9] = ArrayOf<double>(kLangRealArray, {0.5, 1e300});
  values.push_back(ArrayOf<int16_t>(kLangIntegerArray, {7, -8}));
  values.push_back(ArrayOf<uint8_t>(kLangBooleanArray, {0xA5, 0x01}));
  values.back().array.count = 9;
  LangTextElement texts[2] = {{2, HandleOf("ab", 2)}, {0, nullptr}};
  values.push_back(ArrayOf<LangTextElement>(kLangTextArray, {texts[0], texts[1]}));
  return values;
}

FuzzSeed Written(const char* name, uint8_t head, bool swap, bool asVariables) {
  ByteBuffer buffer;
  InitWriteBuffer(&buffer, swap, false);
  std::vector<LangValue> values = SampleValues();
  for (const LangValue& value : values) {
    if (asVariables) {
      VariableRecord record;
      record.bytes[0] = kVariableKindLocal;
      record.SetLong(32, 1234);
      WriteBufferVariable(&buffer, record, &value);
    } else {
      WriteBufferValue(&buffer, value);
    }
  }
  for (LangValue& value : values) DisposeValue(value);
  FuzzSeed seed{name, {head}};
  const auto* bytes = static_cast<const uint8_t*>(GetWriteBufferData(&buffer));
  seed.bytes.insert(seed.bytes.end(), bytes, bytes + GetWriteBufferPosition(&buffer));
  DisposeWriteBuffer(&buffer);
  return seed;
}

void ReadValues(ByteBuffer* buffer) {
  for (int32_t i = 0; i < kMostReads && buffer->error == 0 && ReadBufferRemaining(buffer) > 0; ++i) {
    LangValue value;
    ReadBufferValue(buffer, &value);
    DisposeValue(value);
  }
}

void ReadVariables(ByteBuffer* buffer) {
  for (int32_t i = 0; i < kMostReads && buffer->error == 0 && ReadBufferRemaining(buffer) > 0; ++i) {
    VariableRecord record;
    LangValue value;
    ReadBufferVariable(buffer, &record, &value);
    DisposeValue(value);
  }
}

void ReadPlain(ByteBuffer* buffer) {
  int16_t error = 0;
  uint8_t bytes[64];
  unsigned char text[256];
  for (int32_t i = 0; i < kMostReads && buffer->error == 0 && ReadBufferRemaining(buffer) > 0; ++i) {
    switch (i % 5) {
      case 0: ReadBufferBytes(buffer, bytes, i % int32_t(sizeof bytes)); break;
      case 1: ReadBufferWord(buffer, &error); break;
      case 2: ReadBufferLong(buffer, &error); break;
      case 3: ReadBufferPString(buffer, text); break;
      default: {
        const int16_t number = kRecordTemplates[size_t(i) % std::size(kRecordTemplates)];
        ReadBufferRecord(buffer, bytes, int32_t(sizeof bytes), number);
      }
    }
  }
}

}  // namespace

void FuzzStartUp() { StartStreamsForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  return {Written("values", 0, false, false), Written("values-swapped", 1, true, false),
          Written("variables", 2, false, true), Written("variables-swapped", 3, true, true)};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > size_t(INT32_MAX)) return;
  const bool swap = data[0] & 1;
  const int32_t reading = (data[0] >> 1) & 3;
  TbHandle handle = HandleOf(data + 1, size - 1);
  if (!handle) return;
  ByteBuffer buffer;
  if (reading == 3) {
    // A start from the head's top bits, which may lie outside the data.
    InitReadBufferAt(&buffer, swap, handle, int32_t(int8_t(data[0]) >> 3) * 3);
    ReadPlain(&buffer);
  } else {
    InitReadBuffer(&buffer, swap, handle);
    if (reading == 0) ReadValues(&buffer);
    if (reading == 1) ReadVariables(&buffer);
    if (reading == 2) ReadPlain(&buffer);
  }
  DisposeMemHandle(handle);
}
