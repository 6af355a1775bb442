// SwapToolboxResource: one layout per type, in a table: the record's own fields, the items that
// follow a count (for some types each item ends with a counted list of its own), and for the
// character tables a walk of their own after the fields. Counts are read in host order, so that a
// count swapped into host order is read after its swap and one swapped out of it before; counted
// walks stop at the end of the data.
#include "toolbox/streams/SwapToolboxResource.h"

#include <array>

#include "toolbox/streams/SwapWalker.h"

namespace {

constexpr int32_t kKnown = 1;

enum Unit : uint8_t { kNoUnit, kShort, kLong };
constexpr int16_t kToEnd = -1;
constexpr int16_t kNone = -1;

// count shorts or longs one after another from the offset; kToEnd: every whole one to the end.
struct FieldRun {
  Unit unit = kNoUnit;
  int16_t offset = 0;
  int16_t count = 1;
};

constexpr FieldRun Short(int16_t offset, int16_t count = 1) { return {kShort, offset, count}; }
constexpr FieldRun Long(int16_t offset, int16_t count = 1) { return {kLong, offset, count}; }
constexpr FieldRun ShortsToEnd(int16_t offset) { return {kShort, offset, kToEnd}; }
constexpr FieldRun kViewHead = Long(0, 5);  // the longs at 0, 4, 8, 12 and 16 of every view

using Fields = std::array<FieldRun, 4>;

// Items after a 16-bit count: from `first` on, `size` bytes each (longer by the length byte at
// textLengthAt, for items that end with a text); offsets are from the start of what holds the count.
struct ItemList {
  int16_t countAt = kNone;
  int16_t first = 0;
  int16_t size = 0;
  Fields fields{};
  int16_t textLengthAt = kNone;
};

constexpr ItemList Items(int16_t countAt, int16_t first, int16_t size, Fields fields) {
  return {countAt, first, size, fields};
}

struct Layout {
  TbTypeCode type;
  Fields fields{};
  ItemList items{};
  // A list at the end of each item; the item's size is then what comes before that list.
  ItemList itemsOfEach{};
  void (*walk)(SwapWalker& w) = nullptr;  // what a character table holds after its fields
  bool known = true;
};

// The character maps: a kind at 8 tells whether 65535 shorts follow from 12 (a double-byte map) or 255.
constexpr int16_t kMapKindAt = 8;
constexpr int16_t kMapTableAt = 12;
constexpr int32_t kDoubleByteMap = 2;
constexpr int64_t kDoubleByteEntries = 65535;
constexpr int64_t kSingleByteEntries = 255;

void MapTable(SwapWalker& w, bool onlyWhenDoubleByte) {
  const int32_t kind = w.Count16(kMapKindAt);
  if (kind == kDoubleByteMap) {
    w.Shorts(kMapTableAt, kMapTableAt + 2 * kDoubleByteEntries);
  } else if (!onlyWhenDoubleByte) {
    w.Shorts(kMapTableAt, kMapTableAt + 2 * kSingleByteEntries);
  }
}

void AnyMapTable(SwapWalker& w) { MapTable(w, false); }
void DoubleByteMapTable(SwapWalker& w) { MapTable(w, true); }

int64_t Even(int64_t n) { return (n + 1) & ~int64_t(1); }

// To Unicode: a width at 0; a width of 1 is a table of 256 shorts from 2, any other a count at 2
// and from 4 entries of a short and the width's bytes, padded to an even length.
constexpr int16_t kWidthAt = 0;
constexpr int16_t kOneByteWidth = 1;
constexpr int16_t kOneByteTableAt = 2;
constexpr int64_t kOneByteEntries = 256;
constexpr int16_t kEntryCountAt = 2;
constexpr int16_t kFirstEntryAt = 4;

void ToUnicodeTable(SwapWalker& w) {
  const int32_t width = w.Count16(kWidthAt);
  if (width == kOneByteWidth) {
    w.Shorts(kOneByteTableAt, kOneByteTableAt + 2 * kOneByteEntries);
    return;
  }
  const int32_t count = w.Count16(kEntryCountAt);
  if (width < 0) return;  // entries of a negative width cannot be placed
  const int64_t entry = 2 + Even(width);
  int64_t at = kFirstEntryAt;
  for (int32_t i = 0; i < count && at < w.Size(); ++i, at += entry) w.Short(at);
}

// From Unicode: a width at 0 (rounded up to even) and a count of ranges at 2; from 4 each range is
// its first and last code, then one entry of the width per code, not converted.
constexpr int16_t kRangeHeadSize = 4;

void FromUnicodeTable(SwapWalker& w) {
  const int64_t width = Even(w.Count16(kWidthAt));
  const int32_t ranges = w.Count16(kEntryCountAt);
  if (width < 0) return;
  int64_t at = kFirstEntryAt;
  for (int32_t i = 0; i < ranges && at < w.Size(); ++i) {
    const int32_t first = w.Count16(at);
    const int32_t last = w.Count16(at + 2);
    const int64_t entries = last >= first ? int64_t(last) - first + 1 : 0;
    at += kRangeHeadSize + entries * width;
  }
}

constexpr Fields kWholeData = {ShortsToEnd(0)};
constexpr Fields kCharacterMapHead = {Long(0), Short(6), Short(10)};

constexpr Layout kLayouts[] = {
    {TbFourCC("XBUT"), {kViewHead, Short(52, 2)}},
    {TbFourCC("XCCH"), {kViewHead, Short(20, 3)}},
    {TbFourCC("XCHK"), {kViewHead, Short(52)}},
    {TbFourCC("XRAD"), {kViewHead, Short(52)}},
    {TbFourCC("XEDT"), {kViewHead, Short(52, 3)}},
    {TbFourCC("XTXT"), {kViewHead, Short(20, 2)}},
    {TbFourCC("XICO"), {kViewHead, Short(52), ShortsToEnd(54)}},
    {TbFourCC("XKLI"), {kViewHead, Short(20)}},
    {TbFourCC("XMBU"), {kViewHead, Short(52, 2), Long(56), Short(60)}},
    {TbFourCC("XDRE"), {Long(0, 2), Short(8)}},
    {TbFourCC("XDRP"), {kViewHead, Short(52, 3), Long(58)}, Items(64, 66, 66, {Short(0)})},
    {TbFourCC("XDLC"), {}, Items(0, 2, 22, {Long(0), Short(4, 5), Long(14, 2)})},
    {TbFourCC("XDLN"), {}, {.countAt = 0, .first = 2, .size = 5, .fields = {Long(0)}, .textLengthAt = 4}},
    {TbFourCC("XBAR"), {Long(2, 2)}, Items(42, 44, 6, {Long(0), Short(4)})},
    {TbFourCC("XMBA"), {Long(2, 2)}, Items(106, 108, 6, {Long(0), Short(4)})},
    {TbFourCC("XMBR"), {ShortsToEnd(64)}, {}, {}, nullptr, false},
    {TbFourCC("XMNU"), {Long(32)}, Items(36, 38, 48, {Short(32, 2), Long(36, 2), Short(46)})},
    {TbFourCC("XTHM"), {Short(32, 2)}, Items(36, 38, 10, {Long(0, 2), Short(8)})},
    {TbFourCC("XPRF"), {Long(0)}, Items(4, 6, 8, {Long(0), Short(4, 2)})},
    {TbFourCC("XPRO"), {}, Items(32, 34, 4, {Long(0)})},
    {TbFourCC("XCAT"), {}, Items(0, 2, 34, {}), Items(32, 34, 6, {Long(0), Short(4)})},
    {TbFourCC("XCOM"), {}, Items(0, 2, 36, {Long(0)})},  // the title after the command is not converted
    {TbFourCC("XKEY"), {}, Items(0, 2, 6, {Long(0)})},   // nor are the key and the modifier bytes
    {TbFourCC("XDVE"), {Long(0)}},  // a long that does not fit is never swapped: data of 4 bytes or more
    {TbFourCC("xVER"), {Long(0)}},
    {TbFourCC("TIPS"), {}, Items(0, 2, 4, {Short(0, 2)})},
    {TbFourCC("BLFI"), {}, Items(0, 2, 6, {Long(2)})},
    {TbFourCC("FMAP"), {}, Items(0, 2, 14, {Long(0, 3)})},
    {TbFourCC("FGET"), {Short(2, 2), Short(38)}, Items(40, 42, 38, {Long(32)}), Items(36, 38, 4, {Long(0)})},
    {TbFourCC("FPUT"), {Short(2, 2), Short(38)}, Items(40, 42, 44, {Long(32, 3)})},
    {TbFourCC("QSAM"), {Short(0, 2)}},
    {TbFourCC("XDOK"), kWholeData},
    {TbFourCC("XIC#"), kWholeData},
    {TbFourCC("XTH#"), kWholeData},
    {TbFourCC("char"), kWholeData},
    {TbFourCC("diac"), kWholeData},
    {TbFourCC("lowr"), kWholeData},
    {TbFourCC("lwra"), kWholeData},
    {TbFourCC("lwrn"), kWholeData},
    {TbFourCC("sort"), kWholeData},
    {TbFourCC("uppr"), kWholeData},
    {TbFourCC("upra"), kWholeData},
    {TbFourCC("uprn"), kWholeData},
    {TbFourCC("uset"), kWholeData},
    {TbFourCC("MACU"), kCharacterMapHead, {}, {}, AnyMapTable},
    {TbFourCC("WINU"), kCharacterMapHead, {}, {}, AnyMapTable},
    {TbFourCC("UMAC"), kCharacterMapHead, {}, {}, DoubleByteMapTable},
    {TbFourCC("UWIN"), kCharacterMapHead, {}, {}, DoubleByteMapTable},
    {TbFourCC("macu"), {}, {}, {}, ToUnicodeTable},
    {TbFourCC("winu"), {}, {}, {}, ToUnicodeTable},
    {TbFourCC("umac"), {}, {}, {}, FromUnicodeTable},
    {TbFourCC("uwin"), {}, {}, {}, FromUnicodeTable},
    {TbFourCC("DOCK")},
};

void SwapFields(SwapWalker& w, int64_t base, const Fields& fields) {
  for (const FieldRun& run : fields) {
    if (run.unit == kNoUnit) continue;
    const int64_t from = base + run.offset;
    const int64_t width = run.unit == kLong ? 4 : 2;
    const int64_t to = run.count == kToEnd ? w.Size() : from + width * run.count;
    if (run.unit == kLong) {
      w.Longs(from, to);
    } else {
      w.Shorts(from, to);
    }
  }
}

// The items of the list held by what starts at base, while they start inside the data.
void SwapItems(SwapWalker& w, int64_t base, const ItemList& list, const ItemList& ofEach) {
  const int32_t count = w.Count16(base + list.countAt);
  int64_t at = base + list.first;
  for (int32_t i = 0; i < count && at < w.Size(); ++i) {
    SwapFields(w, at, list.fields);
    int64_t size = list.size;
    if (list.textLengthAt != kNone) size += w.Byte(at + list.textLengthAt);
    if (ofEach.countAt != kNone) {
      const int32_t inner = w.Count16(at + ofEach.countAt);
      for (int32_t j = 0; j < inner && at + ofEach.first + int64_t(j) * ofEach.size < w.Size(); ++j) {
        SwapFields(w, at + ofEach.first + int64_t(j) * ofEach.size, ofEach.fields);
      }
      size += ofEach.size * int64_t(inner > 0 ? inner : 0);
    }
    at += size;
  }
}

}  // namespace

int32_t SwapToolboxResource(uint8_t direction, TbTypeCode type, int32_t size, void* data) {
  for (const Layout& layout : kLayouts) {
    if (layout.type != type) continue;
    SwapWalker w(direction, data, size);
    SwapFields(w, 0, layout.fields);
    if (layout.items.countAt != kNone) SwapItems(w, 0, layout.items, layout.itemsOfEach);
    if (layout.walk) layout.walk(w);
    return layout.known ? kKnown : 0;
  }
  return 0;
}
