// The subrecord selectors in the server program, through the one entry, over a data file with a
// subtable: records of people saved with their children and read back from the file as the
// current record, then their children counted and the children's fields read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "language/callback/EngineCallBack.h"
#include "language/callback/SelectorDatabase.h"
#include "language/commands/SubrecordChains.h"
#include "language/commands/tests/TestRecordForm.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/LanguageTask.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/tests/EngineFixture.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbMemory.h"

namespace {

constexpr intptr_t kUnwritten = -77;
constexpr int16_t kPeople = 1;
constexpr int16_t kName = 1;
constexpr int16_t kKids = 2;
constexpr int16_t kKidName = 1;
constexpr int16_t kKidAge = 2;
constexpr int16_t kKidsNumber = 100;

class SubrecordSelectors : public EngineFixture {
 protected:
  // Table 1 of people: a name and a subtable of children, each with a name and an age.
  void SetUp() override {
    EngineFixture::SetUp();
    SetProgramIsServer(true);
    TbDisposeHandle(GetTableDescriptor(kPeople));
    TbHandle people = NewTableDescriptor(kPeople, 2);
    SetFieldType(people, kName, kFieldAlpha);
    SetFieldWord(people, kName, kFieldEntryAlphaLength, 20);
    SetFieldType(people, kKids, kFieldSubtable);
    kids = NewTableDescriptor(0, 2);
    SetFieldType(kids, kKidName, kFieldAlpha);
    SetFieldWord(kids, kKidName, kFieldEntryAlphaLength, 10);
    SetFieldType(kids, kKidAge, kFieldLong);
    SetDescriptorSubtable(people, kKids, kids);
    SetFieldWord(people, kKids, kFieldEntrySubtableNumber, kKidsNumber);
    std::memcpy(*people + kDescriptorHasSubtables, "\x01", 1);
    command_records::LayOut(people);
    command_records::LayOut(kids);
    SetTableDescriptor(kPeople, people);
    SetTableFieldList(kPeople, people);
    SetSubtableDescriptor(kKidsNumber, kids);
    command_records::Install();
    SetCurrentProcessForContext(kProcess);
    withoutKids = Save("Single", {});
    withKids = Save("Parent", {{"Ann", 9}, {"Ben", 7}, {"Cy", 2}});
    ASSERT_GE(withKids, 0);
    ASSERT_GE(withoutKids, 0);
  }

  void TearDown() override {
    ServerSelectorDatabase().load(kPeople, kNoCurrentRecord);
    ReleaseAllEngineProcesses();
    InstallHook<RecordFormServices>(RecordFormServices{});
    SetSubtableDescriptor(kKidsNumber, nullptr);
    TbDisposeHandle(kids);
    SetProgramIsServer(false);
    EngineFixture::TearDown();
  }

  static LangValue Alpha(const std::string& text) {
    LangValue v{};
    v.tag = kLangShortString;
    v.string[0] = uint8_t(text.size());
    text.copy(reinterpret_cast<char*>(v.string + 1), text.size());
    return v;
  }
  static LangValue Long(int32_t n) {
    LangValue v{};
    v.tag = kLangLong;
    v.longValue = n;
    return v;
  }

  // A new record of people with those children, saved to the data file; its number.
  int32_t Save(const std::string& name, const std::vector<std::pair<std::string, int32_t>>& children) {
    if (!Build(name, children) || ServerSelectorDatabase().save(kPeople) != 0) return -1;
    return TableState(kPeople)->currentRecord;
  }

  // A new current record of people with those children.
  bool Build(const std::string& name, const std::vector<std::pair<std::string, int32_t>>& children) {
    const SelectorDatabase& db = ServerSelectorDatabase();
    const RecordFormServices& form = Installed<RecordFormServices>();
    db.load(kPeople, kNewCurrentRecord);
    TbHandle people = GetTableDescriptor(kPeople);
    TbHandle record = TableState(kPeople)->recordData;
    if (!record) return false;
    form.setFieldValue(people, record, kName, Alpha(name));
    TbHandle head = nullptr, last = nullptr;
    for (const auto& [kidName, age] : children) {
      TbHandle sub = form.newSubrecord(kids);
      form.setFieldValue(kids, sub, kKidName, Alpha(kidName));
      form.setFieldValue(kids, sub, kKidAge, Long(age));
      if (last) SetSubrecordLink(last, kLinkAll, sub);
      else head = sub;
      last = sub;
    }
    if (head) form.setFirstSubrecord(people, record, kKids, head);
    return true;
  }

  // The record read afresh from the data file as the current one.
  void MakeCurrent(int32_t record) {
    const SelectorDatabase& db = ServerSelectorDatabase();
    db.load(kPeople, kNoCurrentRecord);
    ASSERT_TRUE(db.load(kPeople, record));
    ASSERT_NE(TableState(kPeople)->recordData, nullptr);
  }

  static EngineBlock Call(int16_t selector, int16_t table, int16_t field, intptr_t at272 = kUnwritten,
                          intptr_t at276 = 0) {
    EngineBlock block;
    block.table = table;
    block.field = field;
    block.first = at272;
    block.second = at276;
    DispatchEngineCallBack(selector, &block);
    EXPECT_EQ(block.formMarker, 1) << selector;
    return block;
  }

  static constexpr int16_t kProcess = 2;
  LanguageTaskScope task;
  TbHandle kids = nullptr;
  int32_t withKids = -1;
  int32_t withoutKids = -1;
};

TEST_F(SubrecordSelectors, CountsTheSubrecordsOfTheCurrentRecordsField) {
  const struct {
    bool kids;  // which record is current
    int16_t table;
    int16_t field;
    int16_t error;
    intptr_t count;  // at 272
  } cases[] = {
      {true, kPeople, kKids, 0, 3},
      {false, kPeople, kKids, 0, 0},
      {true, kPeople, kName, 0, 0},  // no subtable field
      {true, kPeople, 0, 0, 0},
      {true, 0, kKids, kEngineBadTable, kUnwritten},
      {true, 4, kKids, kEngineBadTable, kUnwritten},
  };
  for (const auto& c : cases) {
    MakeCurrent(c.kids ? withKids : withoutKids);
    const EngineBlock block = Call(kSelCountSubrecords, c.table, c.field);
    EXPECT_EQ(block.error, c.error) << c.table << "/" << c.field << " kids " << c.kids;
    EXPECT_EQ(block.first, c.count) << c.table << "/" << c.field << " kids " << c.kids;
  }
  ServerSelectorDatabase().load(kPeople, kNoCurrentRecord);
  EXPECT_EQ(Call(kSelCountSubrecords, kPeople, kKids).first, 0) << "no current record";
}

TEST_F(SubrecordSelectors, ReadsAFieldOfTheNthSubrecordIntoItsPlace) {
  MakeCurrent(withKids);
  const struct {
    int16_t field;
    intptr_t subrecord;  // at 276, from 1
    int16_t subfield;    // at 272
    intptr_t type;       // answered at 272
    std::string name;    // the alpha place
    intptr_t age;        // the long integer place
  } cases[] = {
      {kKids, 1, kKidName, kFieldAlpha, "Ann", 0},
      {kKids, 3, kKidName, kFieldAlpha, "Cy", 0},
      {kKids, 2, kKidAge, kFieldLong, "", 7},
      {kKids, 3, kKidAge, kFieldLong, "", 2},
      {kKids, 4, kKidName, 5, "", 0},  // past the last subrecord
      {kKids, 0, kKidName, 5, "", 0},
      {kKids, 1, 3, 5, "", 0},  // the subtable has two fields
      {kKids, 1, 0, 5, "", 0},
      {kName, 1, kKidName, 5, "", 0},  // no subtable field
  };
  for (const auto& c : cases) {
    const EngineBlock block = Call(kSelGetSubrecordField, kPeople, c.field, c.subfield, c.subrecord);
    const std::string at = std::to_string(c.subrecord) + "." + std::to_string(c.subfield);
    EXPECT_EQ(block.error, 0) << at;
    EXPECT_EQ(block.first, c.type) << at;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.secondText + 1), block.secondText[0]), c.name) << at;
    EXPECT_EQ(block.fifth, c.age) << at;
  }
  EXPECT_EQ(Call(kSelGetSubrecordField, 9, kKids, kKidName, 1).error, kEngineBadTable);
  MakeCurrent(withoutKids);
  EXPECT_EQ(Call(kSelGetSubrecordField, kPeople, kKids, kKidName, 1).first, 5) << "a record without children";
}

// A client reads the subrecords of the record it loaded: here the buffer the client's record services
// hand out is the same record's.
TEST_F(SubrecordSelectors, AClientCountsAndReadsTheSubrecordsOfTheRecordItHolds) {
  MakeCurrent(withKids);
  const ClientRecordServices saved = Installed<ClientRecordServices>();
  ClientRecordServices client = saved;
  client.currentRecordBuffer = [](int16_t table) { return TableState(table)->recordData; };
  InstallHook<ClientRecordServices>(client);
  SetProgramIsServer(false);
  EXPECT_EQ(Call(kSelCountSubrecords, kPeople, kKids).first, 3);
  const EngineBlock age = Call(kSelGetSubrecordField, kPeople, kKids, kKidAge, 2);
  EXPECT_EQ(age.error, 0);
  EXPECT_EQ(age.first, kFieldLong);
  EXPECT_EQ(age.fifth, 7);
  client.currentRecordBuffer = [](int16_t) -> TbHandle { return nullptr; };
  InstallHook<ClientRecordServices>(client);
  EXPECT_EQ(Call(kSelCountSubrecords, kPeople, kKids).first, 0) << "no record loaded";
  SetProgramIsServer(true);
  InstallHook<ClientRecordServices>(saved);
}

}  // namespace
