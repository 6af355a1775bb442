// LineStream: the 88-byte token record and the compact line stream that tokenised lines are stored,
// run and written back from: a handle with the capacity word (0 in a finished line), the count of
// token bytes, 12 bytes the tokeniser leaves alone, the records one after the other and 4 spare
// bytes. Every record takes an even number of bytes; a real is stored as its 10-byte extended form.
#pragma once

#include <climits>
#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int32_t kTokenRecordSize = 88;
constexpr int32_t kLineHeadSize = 16;
constexpr int32_t kLineSpare = 4;
constexpr int32_t kLineGrowth = 1024;
constexpr int32_t kTokenNameLimit = 31;  // the longest name of the language, as a token holds it

struct TokenRecord {
  uint8_t bytes[kTokenRecordSize] = {0};
  uint8_t Kind() const { return bytes[0]; }
  int16_t Word(int32_t at) const;
  void SetWord(int32_t at, int16_t value);
  int32_t Long(int32_t at) const;
  double Real() const;
};

TokenRecord SimpleToken(uint8_t kind);
TokenRecord OperatorToken(uint8_t code);
TokenRecord CommandToken(int16_t number);
TokenRecord ParameterToken(int16_t number);
// Kinds 9, 11, 22, 26, 35, 36: the name from byte 2, cut to 31 bytes (a 5-byte reference kept).
TokenRecord NamedToken(uint8_t kind, const unsigned char* name);
// Kinds 23 and 27: the text from byte 4, cut to 81 bytes.
TokenRecord TextToken(uint8_t kind, const unsigned char* text);
TokenRecord TextConstant(const unsigned char* text);
TokenRecord RealConstant(double value);
TokenRecord DateConstant(int16_t day, int16_t month, int16_t year);
TokenRecord LongConstant(uint8_t constantKind, int32_t value);
TokenRecord FieldToken(int16_t table, int16_t field, int16_t depth, const int16_t* path);

// The bytes the record takes in a line; 0 for an invalid kind.
int32_t StoredSize(const TokenRecord& record);

// A new line handle of 1024 bytes (24 when that fails), empty; null without memory.
TbHandle NewLineStream();
// The most token bytes a line holds: its head word of used bytes, with room for one more growth.
constexpr int32_t kLineTokenLimit = INT16_MAX - kLineHeadSize - kLineSpare - kLineGrowth;

// Appends the record; false when it was dropped: the line would pass kLineTokenLimit, or the handle
// could not grow. The handle grows by 1024 bytes, or exactly to its tokens, the record and 20 bytes.
bool AppendRecord(TbHandle line, const TokenRecord& record, bool exactly = false);
// The handle sized to its tokens and 20 bytes, the capacity word 0.
void FinishLineStream(TbHandle line);
int32_t LineUsed(TbHandle line);

// Reads the record at the position (from 0, after the head) and advances; kind 8 at the end and
// for a record that is invalid or runs past the used bytes.
TokenRecord ReadRecord(TbHandle line, int32_t* position);
