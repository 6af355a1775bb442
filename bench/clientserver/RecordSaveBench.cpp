// RecordSaveBench: the client's side of saving and loading many records, as its database access
// does them: a save fills a new record buffer field by field, then measures and packs it into the
// bytes the request carries; a load unpacks such bytes into a buffer and reads every field. A table
// of 12 fields of every fixed kind, two alphanumeric fields and a text; 10^5 records, the best of
// five rounds, in nanoseconds per record.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/connection/RecordForm.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int32_t kRecords = 100000;
constexpr int kRounds = 5;
constexpr int16_t kFields = 12;
const uint8_t kTypes[kFields] = {kFieldLong, kFieldAlpha, kFieldReal,    kFieldDate, kFieldText,  kFieldLong,
                                 kFieldAlpha, kFieldInteger, kFieldBoolean, kFieldTime, kFieldLong8, kFieldReal};

using Clock = std::chrono::steady_clock;

LangValue ValueFor(uint8_t type, int32_t i, TbHandle text) {
  LangValue v{};
  switch (type) {
    case kFieldAlpha:
      v.tag = kLangFixedString;
      v.fixed.capacity = 255;
      v.fixed.string[0] = uint8_t(std::snprintf(reinterpret_cast<char*>(v.fixed.string + 1), 200, "name %d", i));
      break;
    case kFieldText: v.tag = kLangText; v.text = LangTextPayload{int16_t(TbGetHandleSize(text)), text}; break;
    case kFieldReal: v.tag = kLangReal; v.real = i * 0.5; break;
    case kFieldDate: v.tag = kLangDate; v.date = LangDatePayload{int16_t(1 + i % 28), 3, 2026}; break;
    case kFieldInteger: v.tag = kLangInteger; v.integer = int16_t(i); break;
    case kFieldBoolean: v.tag = kLangBoolean; v.boolean = i & 1; break;
    case kFieldLong8: v.tag = kLangLong8; v.long8 = int64_t(i) << 20; break;
    default: v.tag = kLangLong; v.longValue = i; break;
  }
  return v;
}

// What a save sends for one new record: its buffer filled, measured and packed.
std::vector<uint8_t> Save(TbHandle d, int32_t i, TbHandle text) {
  TbHandle b = NewRecordBuffer(d, true);
  for (int16_t f = 1; f <= kFields; ++f) SetBufferField(d, b, f, ValueFor(kTypes[f - 1], i, text));
  const int32_t length = PackedRecordLength(d, b);
  std::vector<uint8_t> packed(static_cast<size_t>(length));
  if (!PackRecordBuffer(d, b, packed.data(), length)) std::fprintf(stderr, "the record did not pack\n");
  DisposeRecordBuffer(d, b);
  return packed;
}

// A loaded record read whole; answers a sum of what was read, so that nothing is left out.
int64_t Load(TbHandle d, const std::vector<uint8_t>& packed) {
  TbHandle b = UnpackRecordBuffer(d, packed.data(), int32_t(packed.size()));
  int64_t seen = 0;
  for (int16_t f = 1; f <= kFields; ++f) {
    LangValue v{};
    if (!GetBufferField(d, b, f, &v)) continue;
    seen += v.tag;
    DisposeValue(v);
  }
  DisposeRecordBuffer(d, b);
  return seen;
}

}  // namespace

int main() {
  TbHandle d = NewTableDescriptor(1, kFields);
  for (int16_t f = 1; f <= kFields; ++f) SetFieldType(d, f, kTypes[f - 1]);
  SetFieldWord(d, 2, kFieldEntryAlphaLength, 20);
  SetFieldWord(d, 7, kFieldEntryAlphaLength, 40);
  SetTableDescriptor(1, d);
  TbHandle text = NewMemHandle(200);
  std::memset(*text, 'x', 200);
  double bestSave = 1e300;
  double bestLoad = 1e300;
  int64_t seen = 0;
  std::vector<std::vector<uint8_t>> records(kRecords);
  for (int round = 0; round < kRounds; ++round) {
    const Clock::time_point start = Clock::now();
    for (int32_t i = 0; i < kRecords; ++i) records[size_t(i)] = Save(d, i, text);
    const Clock::time_point saved = Clock::now();
    for (int32_t i = 0; i < kRecords; ++i) seen += Load(d, records[size_t(i)]);
    const Clock::time_point loaded = Clock::now();
    const double save = std::chrono::duration<double>(saved - start).count();
    const double load = std::chrono::duration<double>(loaded - saved).count();
    if (save < bestSave) bestSave = save;
    if (load < bestLoad) bestLoad = load;
  }
  std::printf("record save (fill, measure, pack) %8.1f ns per record\n", bestSave / kRecords * 1e9);
  std::printf("record load (unpack, read)        %8.1f ns per record\n", bestLoad / kRecords * 1e9);
  std::printf("(%lld values read)\n", static_cast<long long>(seen));
  return 0;
}
