// TypedTableFixture: table 1 with fields of every key type, some of them indexed (real B-trees in
// the data file), records written through the test record form, and a copy of every record's values
// kept by the test, against which the engine's answers are checked.
#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include "server/engine/FieldIndexes.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/tests/TestRecordForm.h"

// The fields of table 1.
enum : int16_t {
  kNumber = 1,   // long integer, indexed
  kAmount = 2,   // real, indexed
  kName = 3,     // alphanumeric 20, indexed
  kDay = 4,      // date, indexed
  kBig = 5,      // 64-bit integer, indexed
  kPlain = 6,    // long integer, not indexed
  kCode = 7,     // alphanumeric 10, not indexed
  kSmall = 8,    // integer, indexed
  kFieldCount = 8,
};

struct TypedRow {
  int32_t number = 0;
  double amount = 0;
  std::string name;
  int16_t day = 1, month = 1, year = 2000;
  int64_t big = 0;
  int32_t plain = 0;
  std::string code;
  int16_t small = 0;
};

// An index record for the field of the table, the field marked indexed with its number.
inline int16_t MakeIndex(int16_t table, int16_t field) {
  TbHandle d = GetTableDescriptor(table);
  IndexDescription description{};
  description.words[0] = 3;
  description.words[1] = field;
  description.words[2] = table;
  const int16_t index = CreateIndexRecord(FieldType(d, field), description, FieldWord(d, field, kFieldEntryAlphaLength));
  SetFieldWord(d, field, kFieldEntryFlags, int16_t(uint16_t(FieldWord(d, field, kFieldEntryFlags)) | kFieldFlagIndexed));
  SetFieldWord(d, field, kFieldEntryIndex, index);
  SetTableFieldList(table, d);
  return index;
}

class TypedTableFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TbDisposeHandle(GetTableDescriptor(1));
    TbHandle d = NewTableDescriptor(1, kFieldCount);
    const uint8_t types[kFieldCount] = {kFieldLong, kFieldReal, kFieldAlpha, kFieldDate,
                                        kFieldLong8, kFieldLong, kFieldAlpha, kFieldInteger};
    for (int16_t f = 1; f <= kFieldCount; ++f) {
      SetFieldType(d, f, types[f - 1]);
      SetFieldWord(d, f, kFieldEntryAlphaLength, f == kName ? 20 : f == kCode ? 10 : 30);
    }
    test_records::LayOut(d);
    SetTableDescriptor(1, d);
    SetTableFieldList(1, d);
    for (int16_t f : {kNumber, kAmount, kName, kDay, kBig, kSmall}) indexes[f] = MakeIndex(1, f);
    test_records::Install();
  }

  void TearDown() override {
    InstallHook<RecordFormServices>(RecordFormServices{});
    EngineFixture::TearDown();
  }

  static std::vector<uint8_t> RowBytes(const TypedRow& r) {
    using namespace test_records;
    return Make(1, {Long(r.number), Real(r.amount), Alpha(r.name), Date(r.day, r.month, r.year), Long8(r.big),
                    Long(r.plain), Alpha(r.code), Integer(r.small)});
  }

  int32_t Add(const TypedRow& r) {
    const int32_t n = SaveNew(1, RowBytes(r));
    if (n >= 0) rows[n] = r;
    return n;
  }

  void Remove(int32_t record) {
    ASSERT_TRUE(DeleteRecord(1, record, false, false)) << "record " << record;
    rows.erase(record);
  }

  // Rows of varied values: few distinct numbers and names, so that equal keys abound.
  void AddRows(int32_t count, uint32_t seed) {
    std::mt19937 random(seed);
    const char* names[] = {"alpha", "Alpha", "albert", "bravo", "BRAVO", "charlie", "delta", "", "al", "zulu"};
    for (int32_t i = 0; i < count; ++i) {
      TypedRow r;
      r.number = int32_t(random() % 200) - 50;
      r.amount = (int32_t(random() % 2000) - 1000) / 8.0 + (random() % 2 ? 0.00001 : 0);
      r.name = std::string(names[random() % 10]) + (random() % 3 ? "" : std::to_string(random() % 10));
      r.day = int16_t(1 + random() % 28);
      r.month = int16_t(1 + random() % 12);
      r.year = int16_t(1990 + random() % 30);
      const int64_t big = int64_t(random()) << 31 | int64_t(random());
      r.big = random() % 2 ? big : -big;
      r.plain = int32_t(random() % 1000);
      r.code = std::string(1, char('a' + random() % 5)) + std::string(1, char('A' + random() % 5));
      r.small = int16_t(int32_t(random() % 100) - 50);
      ASSERT_GE(Add(r), 0);
    }
  }

  std::map<int16_t, int16_t> indexes;
  std::map<int32_t, TypedRow> rows;  // what each live record holds
};
