// ByteSwapConversion: the walk of a template over a record in place. Items that would start at or
// after the end of a bounded record are left alone, and so is an item that starts before the end
// but does not fit: the walk still passes over it, so that the caller learns of the overrun, but no
// byte beyond the record is touched. Padding is measured on the address, as the templates say.
#include <cstdint>
#include <cstring>

#include "toolbox/values/ByteSwap.h"
#include "toolbox/streams/ByteSwapTemplates.h"

namespace {

struct Walk {
  uint8_t* end;  // null for an unbounded record
  bool toHost;

  bool Before(const uint8_t* p) const { return !end || p < end; }
  bool Fits(const uint8_t* p, int32_t length) const { return !end || (p < end && end - p >= length); }

  uint8_t* Words(ByteSwapTemplate* node, uint8_t* p) {
    for (int32_t i = 0; i < node->parameter && Before(p); ++i, p += 2) {
      if (!Fits(p, 2)) continue;
      int16_t value;
      if (toHost) SwapBytes16(p);
      std::memcpy(&value, p, 2);
      if (!toHost) SwapBytes16(p);
      node->lastValue = value;
    }
    return p;
  }

  uint8_t* Longs(ByteSwapTemplate* node, uint8_t* p) {
    for (int32_t i = 0; i < node->parameter && Before(p); ++i, p += 4) {
      if (!Fits(p, 4)) continue;
      int32_t value;
      if (toHost) SwapBytes32(p);
      std::memcpy(&value, p, 4);
      if (!toHost) SwapBytes32(p);
      node->lastValue = value;
    }
    return p;
  }

  // An element that takes no bytes converts nothing and changes no field the walk reads, so every
  // later one would end where it started: the count, however large, ends there.
  uint8_t* Elements(ByteSwapTemplate* element, int32_t count, uint8_t* p) {
    if (!element) return p;
    for (int32_t i = 0; i < count && Before(p); ++i) {
      uint8_t* next = Node(element, element, p);
      if (next == p) break;
      p = next;
    }
    return p;
  }

  static int32_t FieldValue(ByteSwapTemplate* top, int32_t position) {
    if (!top || position < 0 || position >= top->childCount) return 0;
    return top->Child(position)->lastValue;
  }

  // top: the template whose top-level fields the references of the walk name.
  uint8_t* Node(ByteSwapTemplate* node, ByteSwapTemplate* top, uint8_t* p) {
    switch (node->kind) {
      case kSwapBytes:
      case kSwapFiller: return node->parameter > 0 ? p + node->parameter : p;
      case kSwapTenBytes: return node->parameter > 0 ? p + 10 * int64_t(node->parameter) : p;
      case kSwapPString: return Fits(p, 1) ? p + 1 + *p : p + 1;
      case kSwapPad2: return (reinterpret_cast<uintptr_t>(p) & 1) ? p + 1 : p;
      case kSwapPad4: return p + ((4 - (reinterpret_cast<uintptr_t>(p) & 3)) & 3);
      case kSwapWords: return Words(node, p);
      case kSwapLongs: return Longs(node, p);
      case kSwapFixedArray: return Elements(node->element, node->parameter, p);
      case kSwapCountedArray: return Elements(node->element, FieldValue(top, node->parameter), p);
      case kSwapGroup:
      case kSwapCase:
        for (int32_t i = 0; i < node->childCount && Before(p); ++i) p = Node(node->Child(i), top, p);
        return p;
      case kSwapSwitch: {
        const int32_t tag = FieldValue(top, node->parameter);
        for (int32_t i = 0; i < node->childCount; ++i) {
          ByteSwapTemplate* option = node->Child(i);
          if (option->kind == kSwapCase && option->parameter == tag) return Node(option, top, p);
        }
        return p;
      }
      default: return p;
    }
  }
};

int16_t Convert(int16_t number, void* record, int32_t orderMark, int32_t* convertedLength, int32_t recordLength,
                bool toHost) {
  SwapOverrunFlag = false;
  if (number == 0 || orderMark == kSwapHostOrder || !record) return 0;
  ByteSwapTemplate* node = GetByteSwapTemplate(number);
  if (!node) return 0;
  uint8_t* start = static_cast<uint8_t*>(record);
  Walk walk{recordLength >= 0 ? start + recordLength : nullptr, toHost};
  uint8_t* end = walk.Node(node, node, start);
  if (convertedLength) *convertedLength = int32_t(end - start);
  if (walk.end && end > walk.end) {
    SwapOverrunFlag = true;
    return kSwapOverrun;
  }
  return 0;
}

}  // namespace

int16_t ByteSwapRecordByTemplate(int16_t number, void* record, int32_t orderMark, int32_t* convertedLength,
                                 int32_t recordLength) {
  return Convert(number, record, orderMark, convertedLength, recordLength, true);
}

int16_t ByteSwapRecordByTemplateFromHost(int16_t number, void* record, int32_t orderMark,
                                         int32_t* convertedLength, int32_t recordLength) {
  return Convert(number, record, orderMark, convertedLength, recordLength, false);
}
