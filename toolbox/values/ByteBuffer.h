// ByteBuffer: the small writer and reader of raw bytes in a memory handle that the older code
// assembles and parses blocks with: HTML and XML output (raw or with the entities escaped), request
// data, and the language's values and variables in its own value stream form (one-byte type tags
// of the language's types; not the 'VVAL' form of the value objects). Its error is sticky: after a
// failure every write and read does nothing and answers it. Reads never pass the data available.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"
#include "platform/porting/TbTypes.h"

class VString;

struct ByteBuffer {
  TbHandle block = nullptr;
  int32_t capacity = 0;
  int32_t end = 0;           // written bytes, or the bytes available for reading
  int32_t readPosition = 0;
  uint8_t swap = 0;          // 16- and 32-bit values (and records by template) are byte-swapped
  uint8_t shortage = 0;      // grow with the memory operations that may call the shortage procedure
  int16_t error = 0;
};

constexpr int32_t kByteBufferStep = 4096;
constexpr int16_t kBufferOutOfData = -1;
constexpr int16_t kBufferCannotWrite = -108;  // a value of type 13, or no memory for what is read

void InitWriteBuffer(ByteBuffer* buffer, bool swap, bool shortage);
void InitReadBuffer(ByteBuffer* buffer, bool swap, TbHandle handle);
// The end is kept within the handle's size.
void InitReadBufferSized(ByteBuffer* buffer, bool swap, TbHandle handle, int32_t end);
// A start outside the data stores -1: every read then answers it.
void InitReadBufferAt(ByteBuffer* buffer, bool swap, TbHandle handle, int32_t start);
void SetBufferSwap(ByteBuffer* buffer, bool swap);
int32_t GetWriteBufferPosition(const ByteBuffer* buffer);
int32_t GetReadBufferPosition(const ByteBuffer* buffer);
// The bytes left to read, never negative.
int32_t ReadBufferRemaining(const ByteBuffer* buffer);
TbHandle TrimWriteBuffer(ByteBuffer* buffer);
void* GetWriteBufferData(ByteBuffer* buffer);
void DisposeWriteBuffer(ByteBuffer* buffer);

int16_t WriteBufferBytes(ByteBuffer* buffer, const void* source, int32_t length);
int16_t WriteBufferByte(ByteBuffer* buffer, uint8_t value);
int16_t WriteBufferWord(ByteBuffer* buffer, int16_t value);
int16_t WriteBufferLong(ByteBuffer* buffer, int32_t value);
int16_t WriteBufferPString(ByteBuffer* buffer, const unsigned char* text);
int16_t WriteBufferCString(ByteBuffer* buffer, const char* text);
// The XML and HTML entities escaped, control characters other than tab, line feed and carriage
// return dropped.
int16_t WriteBufferEscaped(ByteBuffer* buffer, const void* text, int32_t length);
int16_t WriteBufferEscapedCString(ByteBuffer* buffer, const char* text);
// The string's characters in the Macintosh set, raw or escaped.
int16_t WriteBufferValueText(ByteBuffer* buffer, const VString& text, bool raw);
int16_t WriteBufferRecord(ByteBuffer* buffer, const void* record, int32_t length, int16_t templateNumber);
int16_t WriteBufferWords16(ByteBuffer* buffer, const void* record);
int16_t WriteBufferValue(ByteBuffer* buffer, const LangValue& value);
int16_t WriteBufferVariable(ByteBuffer* buffer, const VariableRecord& record, const LangValue* value);

int16_t ReadBufferBytes(ByteBuffer* buffer, void* destination, int32_t length);
int16_t ReadBufferWord(ByteBuffer* buffer, int16_t* error);
int32_t ReadBufferLong(ByteBuffer* buffer, int16_t* error);
int16_t ReadBufferPString(ByteBuffer* buffer, unsigned char* destination);
int16_t ReadBufferRecord(ByteBuffer* buffer, void* destination, int32_t length, int16_t templateNumber);
// Every count read is bounded by the bytes that remain before anything is allocated for it.
int16_t ReadBufferValue(ByteBuffer* buffer, LangValue* value);
int16_t ReadBufferVariable(ByteBuffer* buffer, VariableRecord* record, LangValue* value);

uint8_t HexPairToByte(const char* pair);
void ByteToHexPString(uint8_t byte, unsigned char* destination);
