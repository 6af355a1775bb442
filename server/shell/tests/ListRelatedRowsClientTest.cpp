// A list of people whose rows show their city's code, a field of the related table, on a client of
// a real server: once the fields are learned each pass fetches its rows in one request, installs
// each row's person and city as the current records while the row is drawn, and the client's field
// access answers both from the fetched rows.
#include <memory>
#include <string>

#include "app/dataentry/ListTableRows.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/VDBPrefetcher.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "server/requests/tests/RelatedTables.h"
#include "server/shell/tests/RelatedClientFixture.h"
#include "tests/TemporaryStructure.h"

namespace {

using namespace related_tables;

constexpr int16_t kPeopleList = 11;

uint64_t RequestsSent() {
  const ServerConnection* c = CurrentServerConnection();
  return c ? c->requestCount : 0;
}

// What one pass over every person shows: the person's identifier and the city's code ("" when the
// cell is drawn empty).
struct Pass {
  std::vector<std::string> ids, codes;
  uint64_t requests = 0;
  int32_t cached = 0, loaded = 0;
};

std::string Shown(bool got, const LangValue& v) {
  if (!got) return "";
  // A long integer field reads as a number, or as the raw long the cache holds.
  if (v.tag == kLangReal) return std::to_string(int64_t(v.real));
  return v.tag == kLangLong ? std::to_string(v.longValue) : "<tag " + std::to_string(v.tag) + ">";
}

Pass DrawPeople() {
  Pass pass;
  ListTableRows rows(kPeople, kPeopleList, true);
  const uint64_t before = RequestsSent();
  rows.BeginRows(0, kPersons);
  for (int32_t row = 0; row < kPersons; ++row) {
    LangValue id, code;
    const bool gotId = rows.RowValue(row, 0, kId, &id);
    const bool gotCode = rows.RowValue(row, kCities, kCode, &code);
    pass.ids.push_back(Shown(gotId, id));
    pass.codes.push_back(Shown(gotCode, code));
    if (gotId) DisposeValue(id);
    if (gotCode) DisposeValue(code);
  }
  rows.EndRows();
  pass.requests = RequestsSent() - before;
  pass.cached = rows.CachedRows();
  pass.loaded = rows.LoadedRows();
  return pass;
}

// The client's structure file keeps the list's learned layout between passes.
class ListRelatedRows : public RelatedClientFixture {
 protected:
  ListRelatedRows() : RelatedClientFixture(TestServerSettings{}) {}
  void SetUp() override {
    RelatedClientFixture::SetUp();
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
  }
  void TearDown() override {
    fStructure.reset();
    RelatedClientFixture::TearDown();
  }

  std::unique_ptr<TemporaryStructure> fStructure;
};

TEST_F(ListRelatedRows, EachPassFetchesItsRowsAndTheirRelatedRecordsInOneRequest) {
  ASSERT_EQ(SelectEveryRecord(kPeople), kPersons);
  // The first pass knows no field: its rows are loaded one by one, and both fields are learned.
  const Pass first = DrawPeople();
  EXPECT_EQ(first.loaded, kPersons);
  for (int pass = 0; pass < 2; ++pass) {
    const Pass p = DrawPeople();
    EXPECT_EQ(p.requests, 1u) << "pass " << pass << ": one request for every row and its city";
    EXPECT_EQ(p.cached, kPersons) << pass;
    EXPECT_EQ(p.loaded, 0) << pass;
    for (int32_t row = 0; row < kPersons; ++row) {
      const int32_t person = GetSelectionRecordNumber(row, kPeople);
      bool found = false;
      for (int32_t c = 0; c < kCityCount; ++c) found = found || CodeOf(c) == CityOf(person);
      EXPECT_EQ(p.ids[size_t(row)], std::to_string(IdOf(person))) << "row " << row;
      // A person whose city the table lacks has no city record: its field reads blank, as any
      // field of a table without a current record.
      EXPECT_EQ(p.codes[size_t(row)], found ? std::to_string(CityOf(person)) : "0") << "row " << row;
    }
  }
  EXPECT_EQ(CurrentRecordOf(kPeople), kNoRecord) << "the rows' records are given back after the pass";
  EXPECT_EQ(CurrentRecordOf(kCities), kNoRecord);
  EXPECT_EQ(SelectionSizeOf(kPeople), kPersons);
}

// A row in use is the current record of the list's table and of its related table, read-only and
// unmodified; a field the fetch did not bring loads the record itself.
TEST_F(ListRelatedRows, ARowInUseIsTheCurrentRecordOfEachRelatedTable) {
  ASSERT_EQ(SelectEveryRecord(kPeople), kPersons);
  DrawPeople();
  VDBPrefetcher prefetcher(kPeopleList, kPeople);
  CurrentPrefetcherScope scope(&prefetcher);
  ASSERT_TRUE(prefetcher.Fetch(0, kPersons));
  ASSERT_TRUE(prefetcher.UseRow(3));
  const int32_t person = GetSelectionRecordNumber(3, kPeople);
  EXPECT_EQ(CurrentRecordOf(kPeople), person);
  EXPECT_EQ(SelectionPositionOf(kPeople), 3);
  EXPECT_TRUE(CurrentRecordReadOnly(kPeople)) << "a row installed from the cache carries the locked mark";
  EXPECT_FALSE(CurrentRecordModified(kPeople));
  EXPECT_EQ(CurrentRecordOf(kCities), prefetcher.RowRecord(3, kCities));
  EXPECT_TRUE(prefetcher.ServesTable(kPeople));
  const uint64_t before = RequestsSent();
  LangValue city;
  ASSERT_TRUE(ReadCurrentField(kPeople, kCity, city)) << "the buffer asked for loads the record";
  EXPECT_EQ(+city.longValue, CityOf(person));
  EXPECT_GT(RequestsSent(), before);
  EXPECT_FALSE(prefetcher.ServesTable(kPeople)) << "the loaded record is no longer the cache's";
  prefetcher.ReleaseInstalled();
  EXPECT_EQ(CurrentRecordOf(kPeople), kNoRecord);
}

// A table an entry of the process holds keeps its record while the rows are drawn.
TEST_F(ListRelatedRows, ATableInEntryKeepsItsRecordWhileTheRowsAreDrawn) {
  ASSERT_EQ(SelectEveryRecord(kPeople), kPersons);
  DrawPeople();
  ASSERT_TRUE(LoadCurrentRecord(2, kCities));
  RecordEntryContext entry(kCities, 2, true);
  const Pass p = DrawPeople();
  EXPECT_EQ(CurrentRecordOf(kCities), 2) << "the entered city stays current";
  for (int32_t row = 0; row < kPersons; ++row) {
    const int32_t person = GetSelectionRecordNumber(row, kPeople);
    EXPECT_EQ(p.ids[size_t(row)], std::to_string(IdOf(person))) << "row " << row;
  }
}

}  // namespace
