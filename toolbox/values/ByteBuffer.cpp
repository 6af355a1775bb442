#include "toolbox/values/ByteBuffer.h"

#include <cstdio>
#include <cstring>

#include "toolbox/values/ByteSwap.h"
#include "toolbox/values/RecordOrderServices.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScript.h"
#include "toolbox/values/VString.h"

namespace {
constexpr int32_t kScratchText = 260;
constexpr int32_t kRecordWordsOffset = 2;
constexpr int32_t kRecordWords = 8;

enum EntityClass : uint8_t { kCopied, kDropped, kEscaped };

EntityClass ClassOf(uint8_t c) {
  if (c == 9 || c == '"' || c == '&' || c == '\'' || c == '<' || c == '>') return kEscaped;
  if (c == 10 || c == 13 || c >= 32) return kCopied;
  return kDropped;
}

const char* EntityOf(uint8_t c) {
  switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
  }
}

int32_t RoundUp(int64_t n) { return int32_t((n + kByteBufferStep - 1) / kByteBufferStep * kByteBufferStep); }
}  // namespace

void InitWriteBuffer(ByteBuffer* buffer, bool swap, bool shortage) {
  *buffer = ByteBuffer{};
  buffer->swap = swap;
  buffer->shortage = shortage;
  buffer->block = shortage ? NewMemHandle(kByteBufferStep) : NewMemHandleQuiet(kByteBufferStep);
  buffer->capacity = buffer->block ? kByteBufferStep : 0;
  buffer->error = LastMemError;
}

void InitReadBuffer(ByteBuffer* buffer, bool swap, TbHandle handle) {
  *buffer = ByteBuffer{};
  buffer->block = handle;
  buffer->swap = swap;
  buffer->shortage = 1;
  buffer->capacity = buffer->end = handle ? TbGetHandleSize(handle) : 0;
}

void InitReadBufferSized(ByteBuffer* buffer, bool swap, TbHandle handle, int32_t end) {
  InitReadBuffer(buffer, swap, handle);
  buffer->end = end < 0 ? 0 : (end > buffer->capacity ? buffer->capacity : end);
}

void InitReadBufferAt(ByteBuffer* buffer, bool swap, TbHandle handle, int32_t start) {
  InitReadBuffer(buffer, swap, handle);
  if (start < 0 || start > buffer->end) {
    buffer->error = kBufferOutOfData;
    return;
  }
  buffer->readPosition = start;
}

void SetBufferSwap(ByteBuffer* buffer, bool swap) { buffer->swap = swap; }

int32_t GetWriteBufferPosition(const ByteBuffer* buffer) { return buffer->end; }

int32_t GetReadBufferPosition(const ByteBuffer* buffer) { return buffer->readPosition; }

int32_t ReadBufferRemaining(const ByteBuffer* buffer) {
  return buffer->readPosition < buffer->end ? buffer->end - buffer->readPosition : 0;
}

TbHandle TrimWriteBuffer(ByteBuffer* buffer) {
  if (buffer->block && SetMemHandleSize(buffer->block, buffer->end) == 0) buffer->capacity = buffer->end;
  return buffer->block;
}

void* GetWriteBufferData(ByteBuffer* buffer) {
  if (!buffer->block) return nullptr;
  LockMemHandle(buffer->block);
  return *buffer->block;
}

void DisposeWriteBuffer(ByteBuffer* buffer) {
  if (buffer->block) DisposeMemHandle(buffer->block);
  buffer->block = nullptr;
  buffer->capacity = buffer->end = buffer->readPosition = 0;
}

int16_t WriteBufferBytes(ByteBuffer* buffer, const void* source, int32_t length) {
  if (buffer->error != 0 || !buffer->block || length <= 0) return buffer->error;
  if (int64_t(buffer->end) + length > buffer->capacity) {
    int32_t size = RoundUp(int64_t(buffer->capacity) + length);
    int16_t error = buffer->shortage ? SetMemHandleSize(buffer->block, size) : SetMemHandleSizeQuiet(buffer->block, size);
    if (error != 0) return buffer->error = error;
    buffer->capacity = size;
  }
  TbBlockMove(source, *buffer->block + buffer->end, length);
  buffer->end += length;
  return 0;
}

int16_t WriteBufferByte(ByteBuffer* buffer, uint8_t value) { return WriteBufferBytes(buffer, &value, 1); }

int16_t WriteBufferWord(ByteBuffer* buffer, int16_t value) {
  if (buffer->swap) SwapBytes16(&value);
  return WriteBufferBytes(buffer, &value, 2);
}

int16_t WriteBufferLong(ByteBuffer* buffer, int32_t value) {
  if (buffer->swap) SwapBytes32(&value);
  return WriteBufferBytes(buffer, &value, 4);
}

int16_t WriteBufferPString(ByteBuffer* buffer, const unsigned char* text) {
  return WriteBufferBytes(buffer, text, text[0] + 1);
}

int16_t WriteBufferCString(ByteBuffer* buffer, const char* text) {
  return WriteBufferBytes(buffer, text, text ? int32_t(std::strlen(text)) : 0);
}

int16_t WriteBufferEscaped(ByteBuffer* buffer, const void* text, int32_t length) {
  const auto* bytes = static_cast<const uint8_t*>(text);
  int32_t script = TbGetScriptVariable(kTbScriptSysScript);
  int32_t runStart = 0;
  int16_t result = buffer->error;
  for (int32_t i = 0; i < length; ++i) {
    bool trail = script != kTbRomanScript &&
                 TbCharacterByteType(reinterpret_cast<const char*>(bytes), int16_t(i), int16_t(script)) == kTbLastByte;
    EntityClass kind = trail ? kCopied : ClassOf(bytes[i]);
    if (kind == kCopied) continue;
    result = WriteBufferBytes(buffer, bytes + runStart, i - runStart);
    runStart = i + 1;
    if (kind == kDropped) continue;
    char numeric[16];
    const char* entity = EntityOf(bytes[i]);
    if (!entity) {
      std::snprintf(numeric, sizeof numeric, bytes[i] <= 99 ? "&#%03d;" : "&#%d;", bytes[i]);
      entity = numeric;
    }
    result = WriteBufferCString(buffer, entity);
  }
  if (runStart < length) result = WriteBufferBytes(buffer, bytes + runStart, length - runStart);
  return result;
}

int16_t WriteBufferEscapedCString(ByteBuffer* buffer, const char* text) {
  return WriteBufferEscaped(buffer, text, text ? int32_t(std::strlen(text)) : 0);
}

int16_t WriteBufferValueText(ByteBuffer* buffer, const VString& text, bool raw) {
  int32_t size = text.GetLength() >= 256 ? 2 * text.GetLength() + 2 : kScratchText;
  TbHandle scratch = NewMemHandleQuiet(size);
  if (!scratch) return buffer->error != 0 ? buffer->error : (buffer->error = LastMemError);
  int16_t result;
  {
    HandleStateSaver saver(scratch);
    text.ToCString(*scratch, size, kCharSetMac);
    result = raw ? WriteBufferCString(buffer, *scratch) : WriteBufferEscapedCString(buffer, *scratch);
  }
  DisposeMemHandle(scratch);
  return result;
}

int16_t WriteBufferRecord(ByteBuffer* buffer, const void* record, int32_t length, int16_t templateNumber) {
  int32_t at = buffer->end;
  int16_t result = WriteBufferBytes(buffer, record, length);
  if (result == 0 && buffer->swap) {
    HandleStateSaver saver(buffer->block);
    int32_t converted = 0;
    Installed<RecordOrderServices>().swapRecordFromHost(templateNumber, *buffer->block + at, 0, &converted, length);
  }
  return result;
}

int16_t WriteBufferWords16(ByteBuffer* buffer, const void* record) {
  int16_t words[kRecordWords];
  std::memcpy(words, static_cast<const uint8_t*>(record) + kRecordWordsOffset, sizeof words);
  if (buffer->swap) SwapWordsInPlace(words, kRecordWords);
  return WriteBufferBytes(buffer, words, sizeof words);
}

int16_t ReadBufferBytes(ByteBuffer* buffer, void* destination, int32_t length) {
  if (buffer->error != 0) return buffer->error;
  if (length < 0 || int64_t(buffer->readPosition) + length > buffer->end) return buffer->error = kBufferOutOfData;
  if (length > 0) TbBlockMove(*buffer->block + buffer->readPosition, destination, length);
  buffer->readPosition += length;
  return 0;
}

int16_t ReadBufferWord(ByteBuffer* buffer, int16_t* error) {
  int16_t value = 0;
  *error = ReadBufferBytes(buffer, &value, 2);
  if (*error != 0) return 0;
  if (buffer->swap) SwapBytes16(&value);
  return value;
}

int32_t ReadBufferLong(ByteBuffer* buffer, int16_t* error) {
  int32_t value = 0;
  *error = ReadBufferBytes(buffer, &value, 4);
  if (*error != 0) return 0;
  if (buffer->swap) SwapBytes32(&value);
  return value;
}

int16_t ReadBufferPString(ByteBuffer* buffer, unsigned char* destination) {
  uint8_t length = 0;
  if (int16_t error = ReadBufferBytes(buffer, &length, 1)) return error;
  if (int16_t error = ReadBufferBytes(buffer, destination + 1, length)) return error;
  destination[0] = length;
  return 0;
}

int16_t ReadBufferRecord(ByteBuffer* buffer, void* destination, int32_t length, int16_t templateNumber) {
  int16_t result = ReadBufferBytes(buffer, destination, length);
  if (result == 0 && buffer->swap) {
    int32_t converted = 0;
    Installed<RecordOrderServices>().swapRecordToHost(templateNumber, destination, 0, &converted, length);
  }
  return result;
}

uint8_t HexPairToByte(const char* pair) {
  auto digit = [](char c) -> uint8_t {
    if (c >= '0' && c <= '9') return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
    return 0;
  };
  return uint8_t(digit(pair[0]) << 4 | digit(pair[1]));
}

void ByteToHexPString(uint8_t byte, unsigned char* destination) {
  static const char kDigits[] = "0123456789ABCDEF";
  destination[0] = 2;
  destination[1] = static_cast<unsigned char>(kDigits[byte >> 4]);
  destination[2] = static_cast<unsigned char>(kDigits[byte & 15]);
}
