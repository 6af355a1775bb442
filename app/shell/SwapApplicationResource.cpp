// SwapApplicationResource: a table of types and templates, a list form for 'CUST', and the syntax
// resource walked field by field with its counts read in host order.
#include "app/shell/SwapApplicationResource.h"

#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/SwapWalker.h"

namespace {

// Converts a resource in place, in either direction, choosing one of three ways by its type. A
// table type is taken as one record, 'CUST' as records whose converted lengths lead from one to
// the next, and 'SYNT' as counted groups walked by offset. Convert picks the template routine for
// the direction, while the 'SYNT' path hands the direction to its walker.
struct TypeTemplate {
  TbTypeCode type;
  int16_t number;
};

constexpr TypeTemplate kTemplates[] = {
    {TbFourCC("QBNX"), 53},  {TbFourCC("CALC"), 112}, {TbFourCC("ENQ9"), 21},  {TbFourCC("FGS#"), 125},
    {TbFourCC("FGa#"), 137}, {TbFourCC("FGb#"), 134}, {TbFourCC("FGdl"), 129}, {TbFourCC("FGlp"), 128},
    {TbFourCC("FGls"), 126}, {TbFourCC("FGpp"), 127}, {TbFourCC("FGps"), 123}, {TbFourCC("FOCU"), 111},
    {TbFourCC("Item"), 110}, {TbFourCC("MENQ"), 35},  {TbFourCC("SCD#"), 118}, {TbFourCC("StyS"), 116},
    {TbFourCC("TAB#"), 120},
};
constexpr TbTypeCode kTypeCustom = TbFourCC("CUST");
constexpr int16_t kCustomTemplate = 51;
constexpr TbTypeCode kTypeSyntax = TbFourCC("SYNT");
constexpr int32_t kSyntaxItemSize = 12;

int16_t Convert(uint8_t direction, int16_t number, uint8_t* record, int32_t* converted, int32_t length) {
  return direction == kSwapToHost ? ByteSwapRecordByTemplate(number, record, 0, converted, length)
                                  : ByteSwapRecordByTemplateFromHost(number, record, 0, converted, length);
}

// Records one after another while whole records remain.
void SwapCustomList(uint8_t direction, int32_t size, uint8_t* data) {
  int32_t at = 0;
  while (at < size) {
    int32_t length = 0;
    // A length of zero or less must end the loop, since the offset would not advance and the same
    // record would be converted again without end.
    if (Convert(direction, kCustomTemplate, data + at, &length, size - at) != 0 || length <= 0) return;
    at += length;
  }
}

void SwapSyntax(uint8_t direction, int32_t size, void* data) {
  SwapWalker w(direction, data, size);
  const int32_t count = w.Count32(0);
  for (int32_t i = 0; i < count && 4 + 4 * int64_t(i) < size; ++i) w.Long(4 + 4 * int64_t(i));
  // The groups start behind the count and its longs: a count of 3 puts the first at 4 + 12 = 16. A
  // negative count is taken as 0.
  int64_t at = 4 + 4 * int64_t(count > 0 ? count : 0);
  for (int32_t group = 0; group < count && at < size; ++group) {
    // Each group has a 4-byte head, then its 12-byte items, so 2 items make 28 bytes in all.
    const int32_t items = w.Count16(at);
    w.Short(at + 2);
    at += 4;
    for (int32_t i = 0; i < items && at < size; ++i, at += kSyntaxItemSize) {
      w.Short(at + 2);
      w.Short(at + 8);
      w.Short(at + 10);
    }
  }
}

}  // namespace

int32_t SwapApplicationResource(uint8_t direction, TbTypeCode type, int32_t size, void* data) {
  if (!data || size <= 0) return 0;
  auto* bytes = static_cast<uint8_t*>(data);
  if (type == kTypeCustom) {
    SwapCustomList(direction, size, bytes);
    return 1;
  }
  if (type == kTypeSyntax) {
    SwapSyntax(direction, size, data);
    return 1;
  }
  for (const TypeTemplate& entry : kTemplates) {
    if (entry.type == type) {
      // The result is dropped: the 1 returned says that the type is known, not that its record
      // converted.
      Convert(direction, entry.number, bytes, nullptr, size);
      return 1;
    }
  }
  return 0;
}
