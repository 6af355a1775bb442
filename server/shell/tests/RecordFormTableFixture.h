// RecordFormTableFixture: a new database whose table 1 ("Items": ID long integer, Value real, Name
// text) is written through the record form the server installs, a field at a time and marked
// changed as a client marks it, and a copy of every live record kept by the test, against which
// the engine's answers (the records read back, the keys of the ID index) are checked.
#pragma once

#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/DataFileVerification.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/IndexBuilding.h"
#include "server/engine/RecordDeletion.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/Records.h"
#include "server/index/CachePool.h"
#include "server/index/CacheWriter.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/TableLayout.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "toolbox/values/ValueCodes.h"

struct ItemRow {
  int32_t id = 0;
  double value = 0;
  std::string name;
  bool operator==(const ItemRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ItemRow& r) {
  return out << "{" << r.id << ", " << r.value << ", \"" << r.name << "\"}";
}

class RecordFormTableFixture : public ServerShellFixture {
 public:
  using ItemsByRecord = std::map<int32_t, ItemRow>;

 protected:
  static constexpr int16_t kItems = 1;
  enum : int16_t { kId = 1, kValue = 2, kName = 3 };

  void MakeItems() {
    structure = SpecOf("Items.Q9B");
    ASSERT_EQ(CreateDatabase(structure, true), 0);
    const std::vector<FieldDefinition> fields = {
        {"ID", kFieldLong, 0, 0}, {"Value", kFieldReal, 0, 0}, {"Name", kFieldText, 0, 0}};
    ASSERT_EQ(DefineTable(kItems, "Items", GetTableDescriptor(kItems), fields), 0);
    ASSERT_EQ(BuildFieldIndex(kItems, kId), 0);
  }

  TbHandle Fields() const { return Runtime(kItems)->fieldList; }

  static LangValue Long(int32_t v) {
    LangValue value;
    value.tag = kLangLong;
    value.longValue = v;
    return value;
  }
  static LangValue Real(double v) {
    LangValue value;
    value.tag = kLangReal;
    value.real = v;
    return value;
  }

  // The fields of the loaded record that differ from `was` (all for a new record), set and marked.
  bool SetFields(const ItemRow& row, const ItemRow* was) {
    const RecordFormServices& form = Installed<RecordFormServices>();
    TableSelectionState* state = TableState(kItems);
    TbHandle record = state->recordData;
    if (!was || was->id != row.id)
      if (!form.setFieldValue(Fields(), record, kId, Long(row.id))) return false;
    if (!was || was->value != row.value)
      if (!form.setFieldValue(Fields(), record, kValue, Real(row.value))) return false;
    if (!was || was->name != row.name) {
      LangValue text;
      text.tag = kLangShortString;
      text.string[0] = uint8_t(row.name.size() < 255 ? row.name.size() : 255);
      std::memcpy(text.string + 1, row.name.data(), text.string[0]);
      if (!form.setFieldValue(Fields(), record, kName, text)) return false;
    }
    state->changed = 1;
    return true;
  }

  // A new record; its number, or -1 when the save answered an error (then nothing is expected of it).
  int32_t Add(const ItemRow& row) {
    EngineLoadCurrentRecord(kNewRecord, kItems, false, false);
    int32_t number = -1;
    lastError = SetFields(row, nullptr) ? SaveCurrentRecord(kItems, false) : kEngineNoMemory;
    if (lastError == 0) number = TableState(kItems)->currentRecord;
    ReleaseCurrentRecord(kItems);
    if (number >= 0) rows[number] = row;
    return number;
  }

  int16_t Change(int32_t record, const ItemRow& row) {
    if (!EngineLoadCurrentRecord(record, kItems, false, false)) return lastError = kEngineDamagedRecord;
    const int16_t err = SetFields(row, &rows.at(record)) ? SaveCurrentRecord(kItems, false) : kEngineNoMemory;
    lastError = err;
    ReleaseCurrentRecord(kItems);
    if (err == 0 && !InTransaction()) rows[record] = row;
    return err;
  }

  bool Remove(int32_t record) {
    const bool deleted = DeleteRecord(kItems, record, false, false);
    if (deleted && !InTransaction()) rows.erase(record);
    return deleted;
  }

  // The record as a client loads it; false when it cannot be loaded.
  bool Read(int32_t record, ItemRow* row) {
    if (!EngineLoadCurrentRecord(record, kItems, false, false)) return false;
    const RecordFormServices& form = Installed<RecordFormServices>();
    TbHandle buffer = TableState(kItems)->recordData;
    LangValue id, value, name;
    const bool read = form.fieldValue(Fields(), buffer, kId, &id) && form.fieldValue(Fields(), buffer, kValue, &value) &&
                      form.fieldValue(Fields(), buffer, kName, &name);
    const uint8_t* characters = nullptr;
    int32_t length = 0;
    if (read && LangValueText(name, &characters, &length)) {
      row->id = id.longValue;
      row->value = value.real;
      row->name.assign(reinterpret_cast<const char*>(characters), size_t(length));
    }
    DisposeValue(id);
    DisposeValue(value);
    DisposeValue(name);
    ReleaseCurrentRecord(kItems);
    return read;
  }

  // The records the ID index gives for a value.
  std::set<int32_t> Keyed(int32_t id) {
    struct Collect : IndexRecordVisitor {
      std::set<int32_t> records;
      bool Visit(int32_t record) override {
        records.insert(record);
        return true;
      }
    } collect;
    const LangValue key = Long(id);
    IndexKeyRange range;
    range.low = range.high = &key;
    EXPECT_EQ(IndexWalkRange(UsableFieldIndex(Fields(), kId), range, collect), 0);
    return collect.records;
  }

  int64_t KeyCount() {
    struct Count : IndexRecordVisitor {
      int64_t n = 0;
      bool Visit(int32_t) override { return ++n, true; }
    } count;
    EXPECT_EQ(IndexWalkRange(UsableFieldIndex(Fields(), kId), IndexKeyRange{}, count), 0);
    return count.n;
  }

  // Every live record reads back as the test holds it, no other is live, and the ID index holds
  // exactly one key per record, its own.
  void ExpectRecordsAsKept(const char* when) {
    EXPECT_EQ(CountLiveRecords(kItems), int32_t(rows.size())) << when;
    int32_t wrong = 0;
    for (const auto& [record, row] : rows) {
      ItemRow read;
      if (Read(record, &read) && read == row) continue;
      if (++wrong <= 5) ADD_FAILURE() << when << ": record " << record << " reads " << read << ", saved " << row;
    }
    EXPECT_EQ(wrong, 0) << when << ": records lost or damaged of " << rows.size();
    EXPECT_EQ(KeyCount(), int64_t(rows.size())) << when << ": keys of the ID index";
    std::map<int32_t, std::set<int32_t>> byId;
    for (const auto& [record, row] : rows) byId[row.id].insert(record);
    int32_t checked = 0;
    for (const auto& [id, records] : byId) {
      if (checked++ % 97 != 0 && byId.size() > 500) continue;  // a sample of a large table
      EXPECT_EQ(Keyed(id), records) << when << ": ID " << id;
    }
  }

  void ExpectFileAgrees(const char* when) {
    ASSERT_EQ(FlushCache(), 0) << when;
    const DataFileVerification v = VerifyDataFile(true);
    EXPECT_TRUE(v.Agrees()) << when << ": " << v.firstProblem;
  }

  void Reopen() {
    Close();
    ASSERT_EQ(OpenDatabase(structure), 0);
  }

  TbFileSpec structure{};
  int16_t lastError = 0;  // of the last save
  ItemsByRecord rows;  // what each live record holds
};
