// ByteSwapTemplates: the numbered byte-order templates that say, field by field, how a record that
// crosses between machines of different byte order is converted in place. Both programs read them
// once at start-up from "ByteSwap.txt" in the extensions folder and keep them for the whole run;
// the directive keywords are the program's string list 10132.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Node kinds; the keyword of kind k is item k + 1 of string list 10132.
enum : int32_t {
  kSwapHeader = 0,       // a line that begins with no keyword: a template or group header
  kSwapBytes = 1,        // [n] bytes left alone
  kSwapWords = 2,        // [n] 16-bit words
  kSwapLongs = 3,        // [n] 32-bit longs
  kSwapPString = 4,      // a length byte and that many characters
  kSwapFiller = 5,       // n bytes left alone
  kSwapCountedArray = 6, // as many elements as an earlier field's last value
  kSwapFixedArray = 7,   // n elements
  kSwapEndTemplate = 8,
  kSwapGroup = 9,        // a template or group, as held in memory
  kSwapEndOfText = 10,
  kSwapTenBytes = 11,    // [n] items of 10 bytes left alone
  kSwapSwitch = 12,
  kSwapCase = 13,
  kSwapEndSwitch = 14,
  kSwapEndCase = 15,
  kSwapPad2 = 16,
  kSwapPad4 = 17,
};

constexpr int16_t kSwapKeywordList = 10132;
constexpr int32_t kSwapMaxChildren = 60;
constexpr int32_t kSwapMaxLine = 255;
constexpr int16_t kSwapEndOfFile = -39;
constexpr int16_t kSwapOverrun = -193;
constexpr int16_t kSwapNoMemory = -108;
constexpr int32_t kSwapHostOrder = -1;  // the order mark of a record already in host order
constexpr char kByteSwapFileName[] = "ByteSwap.txt";

// One node of a template tree, a block of the toolbox's heap followed by its child pointers.
struct ByteSwapTemplate {
  int32_t kind;
  unsigned char* name;         // length-prefixed, in a block of the heap; null when none
  int32_t parameter;           // count, byte count, number, field position or case value
  int32_t lastValue;           // the last 16- or 32-bit item this node converted, in host order
  ByteSwapTemplate* element;   // the element template of the array kinds
  int32_t childCount;

  ByteSwapTemplate** Children() { return reinterpret_cast<ByteSwapTemplate**>(this + 1); }
  ByteSwapTemplate* Child(int32_t i) { return Children()[i]; }
};

// Set when a conversion ran past the record length given; cleared at the start of each.
extern bool& SwapOverrunFlag;

// Reads "ByteSwap.txt" from the extensions folder: 0 when the text was read to its end, -1 when the
// folder cannot be found, the file error (208 when it does not exist) when it cannot be read.
int16_t LoadByteSwapTemplates();
// The loading of a text already in memory; the handle is kept for the rest of the run.
int16_t LoadByteSwapTemplatesFromText(TbHandle text);

// A record in the other byte order into host order, and one in host order out of it. Nothing is
// done (0) for number 0, the host-order mark or a number without a template. -193 when the walk
// ended beyond recordLength (-1: unbounded); convertedLength receives where the walk ended.
int16_t ByteSwapRecordByTemplate(int16_t number, void* record, int32_t orderMark, int32_t* convertedLength,
                                 int32_t recordLength);
int16_t ByteSwapRecordByTemplateFromHost(int16_t number, void* record, int32_t orderMark,
                                         int32_t* convertedLength, int32_t recordLength);

// The first template in number order whose name equals the length-prefixed name exactly.
ByteSwapTemplate* FindByteSwapTemplate(const unsigned char* name);
ByteSwapTemplate* GetByteSwapTemplate(int16_t number);  // null when none is defined
int32_t CountByteSwapTemplates();                       // the highest number defined
