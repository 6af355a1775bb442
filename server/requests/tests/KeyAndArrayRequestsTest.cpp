// The requests of a query with an array of values, a key looked up in a field's index, a field's
// values over the selection into one array, a list's rows fetched at once and the subrecords of a
// record not loaded, on a real server
// through the client's side, with tables of malformed requests. Table 1 holds 20 records whose
// fields are computed from their numbers (Row below); records 4 and 13 are deleted.
#include <algorithm>
#include <functional>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientListRows.h"
#include "app/connection/ClientSearch.h"
#include "app/connection/ClientSelectionArrays.h"
#include "app/connection/ClientSubrecords.h"
#include "app/connection/RecordForm.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/VariableReferences.h"
#include "server/records/QueryCriteria.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/values/ByteBuffer.h"

namespace {

// Field numbers, counted from 1 in the order of the types in kFields. They are neither the
// kField... type codes nor the kLang... value tags, though the names are alike: kText is field 8,
// kFieldText its type and kLangText the tag of a value.
enum : int16_t { kLong = 1, kAlpha, kReal, kDate, kBoolean, kInteger, kTime, kText, kSub };
const TestServerSettings kFields{.fieldTypes = {kFieldLong, kFieldAlpha, kFieldReal, kFieldDate, kFieldBoolean,
                                                kFieldInteger, kFieldTime, kFieldText, kFieldSubtable}};
// The tables of those fields, the alphanumeric one 20 characters long, in the server and here.
void Describe() {
  TestServer::DescribeTables(kFields);
  // The length is set on every table after the descriptors exist. Because the server and this
  // process run the same function, both work out the same place for each field in a record.
  for (int16_t t = 1; t <= TestServer::kTables; ++t) SetFieldWord(TableDescriptor(t), kAlpha, kFieldEntryAlphaLength, 20);
}
// Gives the server the function rather than the list of types, since the list alone does not carry
// the text length.
const TestServerSettings kSettings{.describe = Describe};
constexpr int32_t kRecords = 20;
// Where leaves these out, so no expected result may contain them. SetUp deletes them after all the
// records are made; deleted earlier, their numbers could be taken by later records.
const std::vector<int32_t> kDeleted = {4, 13};

// Each value follows from the record number, so an expected result is computed, not stored. Long
// repeats every ten records: 7 belongs to records 1 and 11. Alpha repeats every five, Integer
// every four and Time every five, while Real and Date differ in each of the 20 records.
struct Row {
  int32_t number;
  int32_t Long() const { return number * 7 % 10; }
  std::string Alpha() const { return "N" + std::to_string(number % 5); }
  double Real() const { return number / 2.0; }
  LangDatePayload Date() const { return {int16_t(1 + number % 28), int16_t(1 + number % 12), int16_t(2000 + number % 3)}; }
  bool Boolean() const { return number % 2 == 1; }
  int16_t Integer() const { return int16_t(number % 4); }
  int32_t Time() const { return number * 60 % 300; }
  std::string Text() const { return "text " + std::to_string(number); }
};

// Gives the live records that satisfy the condition in ascending order, so front() is the lowest
// of them, which the key lookups depend on.
std::vector<int32_t> Where(const std::function<bool(const Row&)>& keep) {
  std::vector<int32_t> found;
  for (int32_t r = 0; r < kRecords; ++r)
    if (std::find(kDeleted.begin(), kDeleted.end(), r) == kDeleted.end() && keep(Row{r})) found.push_back(r);
  return found;
}

// Builds a short string: the length in byte 0, then the characters. The length must fit one byte,
// and the caller keeps the texts short.
LangValue Text(const std::string& s) {
  LangValue v;
  v.tag = kLangShortString;
  v.string[0] = uint8_t(s.size());
  std::memcpy(v.string + 1, s.data(), s.size());
  return v;
}

// An array of the kind (and width, for string arrays) holding the values; texts go in as fixed
// strings.
LangValue ArrayOf(uint8_t tag, const std::vector<LangValue>& values, int16_t width = 0) {
  LangValue a;
  // A string array is declared by the tag of its elements together with their width; the other
  // kinds are declared by the array's own tag.
  EXPECT_TRUE(DeclareArray(a, tag == kLangStringArray ? kLangFixedString : tag, int32_t(values.size()), true, width, true));
  for (size_t i = 0; i < values.size(); ++i) {
    LangValue v = values[i];
    // Short strings are turned into fixed strings before they are stored. The bytes are read from
    // the untouched original and include the length byte, hence the size plus 1: "N1" copies three
    // bytes.
    if (v.tag == kLangShortString) {
      v.tag = kLangFixedString;
      v.fixed.capacity = 255;
      std::memcpy(v.fixed.string, values[i].string, size_t(values[i].string[0]) + 1);
    }
    // Chooses the element the next call writes. Elements count from 1, so value i goes to element
    // i + 1. The finished array belongs to the caller, who disposes of it.
    SetElementContext(1, int32_t(i + 1), -1);
    SetArrayElement(a, v);
  }
  return a;
}

LangValue Long(int32_t n) {
  LangValue v;
  v.tag = kLangLong;
  v.longValue = n;
  return v;
}

LangValue Real(double d) {
  LangValue v;
  v.tag = kLangReal;
  v.real = d;
  return v;
}

// Drops the pages the client holds and asks for the state again, so that the record numbers come
// from the server and not from before the request. They are sorted because the callers compare
// which records were found, not their order.
std::vector<int32_t> Selection(int16_t table = 1) {
  ClientTableContext* s = ClientTable(table);
  s->pages.clear();
  EXPECT_TRUE(ClientRefreshSelectionInfo());
  std::vector<int32_t> records;
  for (int32_t p = 0; p < s->shared.count; ++p) records.push_back(ClientSelectionRecordNumber(p, table));
  std::sort(records.begin(), records.end());
  return records;
}

// Reads the three forms a text can take. A text value without a handle counts as empty, while a
// value of any other kind gives a visible "(no text)". The value stays the caller's to dispose of.
std::string TextOf(const LangValue& v) {
  if (v.tag == kLangShortString) return std::string(reinterpret_cast<const char*>(v.string + 1), v.string[0]);
  if (v.tag == kLangFixedString) return std::string(reinterpret_cast<const char*>(v.fixed.string + 1), v.fixed.string[0]);
  if (v.tag == kLangText && v.text.handle) return std::string(*v.text.handle, size_t(v.text.length));
  return v.tag == kLangText ? "" : "(no text)";
}

// Elements 1 to N as texts, for any kind of array.
std::vector<std::string> Elements(const LangValue& a) {
  std::vector<std::string> out;
  // The tag is tested before the count is read, so a value that is no array gives an empty list.
  // Element 0 is passed over.
  for (int32_t i = 1; IsLangArrayType(a.tag) && i <= a.array.count; ++i) {
    LangValue v;
    GetArrayElement(a, i, -1, true, v);
    switch (v.tag) {
      case kLangLong: case kLangTime: out.push_back(std::to_string(v.longValue)); break;
      case kLangInteger: out.push_back(std::to_string(v.integer)); break;
      case kLangReal: out.push_back(std::to_string(v.real)); break;
      case kLangBoolean: out.push_back(v.boolean ? "true" : "false"); break;
      // Day and month alone; a difference in the year would not show here.
      case kLangDate: out.push_back(std::to_string(v.date.day) + "/" + std::to_string(v.date.month)); break;
      // A value of an unexpected kind prints its tag, so a failed comparison tells what came
      // instead.
      default: out.push_back(TextOf(v) + (v.tag == kLangShortString || v.tag == kLangFixedString || v.tag == kLangText ? "" : " tag " + std::to_string(v.tag)));
    }
    // A text element may own a handle, so each one is released after its text has been copied out.
    DisposeValue(v);
  }
  return out;
}

class KeyAndArrayRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started);
    // The descriptors have to exist in this process before a record buffer can be laid out below.
    Describe();
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
    TbHandle d = TableDescriptor(1);
    // The records are made in ascending order in a new table, and the tests rely on record r
    // holding the values of Row{r}.
    for (int32_t r = 0; r < kRecords; ++r) {
      const Row row{r};
      ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 1));
      TbHandle b = NewRecordBuffer(d, true);
      LangValue date, boolean, integer, time;
      date.tag = kLangDate;
      date.date = row.Date();
      boolean.tag = kLangBoolean;
      boolean.boolean = row.Boolean();
      integer.tag = kLangInteger;
      integer.integer = row.Integer();
      time.tag = kLangTime;
      time.longValue = row.Time();
      LangValue text;
      text.tag = kLangText;
      text.text.length = int16_t(row.Text().size());
      text.text.handle = TbNewHandle(text.text.length);
      std::memcpy(*text.text.handle, row.Text().data(), row.Text().size());
      const LangValue values[] = {Long(row.Long()), Text(row.Alpha()), Real(row.Real()), date, boolean, integer, time, text};
      // The position in the array is the field number less 1, so the values must be listed in the
      // order of the fields. The ninth field, the subtable, is left without subrecords.
      for (int16_t f = 0; f < 8; ++f) ASSERT_TRUE(SetBufferField(d, b, int16_t(f + 1), values[f])) << f;
      // Released as soon as the buffer has been filled, and once per record, since each turn of
      // the loop makes a new handle.
      DisposeValue(text);
      // Passes the filled buffer to the client's table as its current record, which the save below
      // then sends. The buffer is not disposed of here.
      ASSERT_TRUE(ClientTakeRecordBuffer(1, b));
      ASSERT_EQ(ClientSaveCurrentRecord(1), 0);
      ClientUnloadCurrentRecord(1);
    }
    for (int32_t r : kDeleted) {
      ASSERT_TRUE(ClientLoadCurrentRecord(r, 1));
      ASSERT_EQ(ClientDeleteCurrentRecord(1), 0);
    }
    // As the tests below show, the first argument chooses where a query's result goes (0 the
    // selection, 1 a set, 3 a count alone), and the last is a limit, with 0 for none.
    ASSERT_EQ(ClientSetQuerySettings(0, "", 0), 0);
  }
  void TearDown() override {
    ForgetClientTables(CurrentProcessNumber());
    // The connections are closed before the server is told to stop.
    CloseAllServerConnections();
    EXPECT_EQ(server.Stop(), 0);
  }

  // A raw connection of its own, with a session, for requests the client library would not send.
  Reply Raw(int16_t code, const Fields& f) {
    TestClient raw;
    // A connection or session that fails gives the status -1, which matches none of the statuses
    // the tables expect, so the case fails instead of passing by chance. Each call opens a new
    // connection, so one refused request cannot affect the next.
    if (raw.Open(server) != 0 || raw.Session("Designer") != 0) return Reply{-1};
    return raw.Send(code, f);
  }

  TestServer server{kSettings};
};

TEST_F(KeyAndArrayRequests, AQueryWithAnArrayFindsTheRecordsHoldingItsElements) {
  LangValue date;
  date.tag = kLangDate;
  date.date = Row{6}.Date();
  LangValue yes;
  yes.tag = kLangBoolean;
  yes.boolean = 1;
  LangValue two;
  two.tag = kLangInteger;
  two.integer = 2;
  struct Case {
    const char* what;
    int16_t field;
    LangValue array;
    std::vector<int32_t> found;
  };
  // Worked from Row: the longs 3 and 7 give records 1, 9, 11 and 19, and 99 adds nothing. "N1" and
  // "n3" give 1, 3, 6, 8, 11, 16 and 18, with 13 missing because it is deleted. The reals 1.5 and
  // 9 give records 3 and 18. The time 120 is looked up through an array of longs and gives 2, 7,
  // 12 and 17.
  std::vector<Case> cases = {
      {"longs, one no record holds", kLong, ArrayOf(kLangLongArray, {Long(3), Long(7), Long(99)}),
       Where([](const Row& r) { return r.Long() == 3 || r.Long() == 7; })},
      {"texts, without regard to case", kAlpha, ArrayOf(kLangTextArray, {Text("N1"), Text("n3")}),
       Where([](const Row& r) { return r.Alpha() == "N1" || r.Alpha() == "N3"; })},
      {"strings of a width", kAlpha, ArrayOf(kLangStringArray, {Text("N0")}, 5),
       Where([](const Row& r) { return r.Alpha() == "N0"; })},
      {"reals", kReal, ArrayOf(kLangRealArray, {Real(1.5), Real(9)}),
       Where([](const Row& r) { return r.Real() == 1.5 || r.Real() == 9; })},
      {"dates", kDate, ArrayOf(kLangDateArray, {date}),
       Where([](const Row& r) { return r.Date().day == Row{6}.Date().day && r.Date().month == Row{6}.Date().month &&
                                       r.Date().year == Row{6}.Date().year; })},
      {"Booleans", kBoolean, ArrayOf(kLangBooleanArray, {yes}), Where([](const Row& r) { return r.Boolean(); })},
      {"integers", kInteger, ArrayOf(kLangIntegerArray, {two}), Where([](const Row& r) { return r.Integer() == 2; })},
      {"times through a long array", kTime, ArrayOf(kLangLongArray, {Long(120)}),
       Where([](const Row& r) { return r.Time() == 120; })},
      {"an empty array", kLong, ArrayOf(kLangLongArray, {}), {}},
  };
  for (Case& c : cases) {
    // The query reads the whole table, whatever the selection held before.
    ASSERT_EQ(ClientSelectionFromRecordNumbers(1, "", 0, {0}), 0);
    // The returned count and the selection are checked apart, since a right count could come with
    // wrong records.
    EXPECT_EQ(ClientQueryWithArray(1, c.field, c.array), int32_t(c.found.size())) << c.what;
    EXPECT_EQ(Selection(), c.found) << c.what;
    DisposeValue(c.array);
  }
}

TEST_F(KeyAndArrayRequests, AQueryWithAnArrayDeliversAsTheSettingsSay) {
  LangValue array = ArrayOf(kLangLongArray, {Long(1), Long(2)});
  // Long is 1 for records 3 and 13 and 2 for records 6 and 16; with 13 deleted that leaves three
  // records. The selection set next holds 0 and 1, neither of them a match, so a count that
  // replaced the selection would be noticed.
  const std::vector<int32_t> found = Where([](const Row& r) { return r.Long() == 1 || r.Long() == 2; });
  ASSERT_EQ(ClientSelectionFromRecordNumbers(1, "", 0, {0, 1}), 0);
  ASSERT_EQ(ClientSetQuerySettings(3, "", 0), 0);
  EXPECT_EQ(ClientQueryWithArray(1, kLong, array), int32_t(found.size())) << "a count only";
  EXPECT_EQ(Selection(), (std::vector<int32_t>{0, 1})) << "the selection as it was";
  ASSERT_EQ(ClientSetQuerySettings(1, "found", 0), 0);
  EXPECT_EQ(ClientQueryWithArray(1, kLong, array), int32_t(found.size()));
  EXPECT_EQ(ClientCountSetRecords("found"), int32_t(found.size())) << "a server set";
  ASSERT_EQ(ClientSetQuerySettings(1, "$found", 0), 0);
  EXPECT_EQ(ClientQueryWithArray(1, kLong, array), int32_t(found.size()));
  EXPECT_EQ(ClientCountSetRecords("$found"), int32_t(found.size())) << "a set the client keeps";
  // Three records match, so a limit of 2 must cut the result.
  ASSERT_EQ(ClientSetQuerySettings(0, "", 2), 0);
  EXPECT_EQ(ClientQueryWithArray(1, kLong, array), 2) << "the limit";
  ASSERT_EQ(ClientSetQuerySettings(0, "", 0), 0);
  DisposeValue(array);
}

// Table, field and a value in the value stream, as the client sends them.
Fields ArrayRequest(int16_t table, int16_t field, const LangValue& value) {
  ByteBuffer b;
  InitWriteBuffer(&b, false, false);
  WriteBufferValue(&b, value);
  Fields f;
  // The bytes are put into the request before the buffer that holds them is disposed of.
  f.W(table).W(field).Put(GetWriteBufferData(&b), size_t(GetWriteBufferPosition(&b)));
  DisposeWriteBuffer(&b);
  return f;
}

TEST_F(KeyAndArrayRequests, MalformedQueriesWithAnArrayAreRefused) {
  LangValue longs = ArrayOf(kLangLongArray, {Long(1)});
  LangValue reals = ArrayOf(kLangRealArray, {Real(1)});
  const LangValue single = Long(1);
  // Both variants start from a well-formed request: one gets an extra word at the end, the other
  // loses its last three bytes, so that the value ends in the middle.
  Fields trailing = ArrayRequest(1, kLong, longs);
  trailing.W(0);
  Fields cut = ArrayRequest(1, kLong, longs);
  cut.bytes.resize(cut.bytes.size() - 3);
  struct Case {
    const char* what;
    Fields data;
    int16_t status;
  } cases[] = {
      {"an array of another kind than the field's", ArrayRequest(1, kLong, reals), kBadRequestData},
      {"a value that is no array", ArrayRequest(1, kLong, single), kBadRequestData},
      {"a field beyond the table's", ArrayRequest(1, 40, longs), kBadRequestData},
      {"field 0", ArrayRequest(1, 0, longs), kBadRequestData},
      {"a table outside the structure", ArrayRequest(9, kLong, longs), kBadTable},
      {"bytes after the array", trailing, kBadRequestData},
      {"an array cut short", cut, kBadRequestData},
      {"no array at all", Fields().W(1).W(kLong), kBadRequestData},
  };
  // Table 9 is answered with the status for a bad table and the other cases with the one for bad
  // data, so the table also fixes which error belongs to which mistake.
  for (Case& c : cases) EXPECT_EQ(Raw(kRequestQueryWithArray, c.data).status, c.status) << c.what;
  DisposeValue(longs);
  DisposeValue(reals);
}

TEST_F(KeyAndArrayRequests, AKeyIsLookedUpInTheFieldsIndex) {
  LangValue date;
  date.tag = kLangDate;
  date.date = Row{9}.Date();
  LangValue fixed;
  fixed.tag = kLangFixedString;
  fixed.fixed.capacity = 255;
  // Three bytes: the length 2, then "n3". The hexadecimal escape ends by itself before the "n",
  // which is no hexadecimal digit.
  std::memcpy(fixed.fixed.string, "\x02n3", 3);
  struct Case {
    const char* what;
    int16_t field;
    LangValue key;
    std::vector<int32_t> holding;
  } cases[] = {
      {"a long", kLong, Long(7), Where([](const Row& r) { return r.Long() == 7; })},
      {"a long no record holds", kLong, Long(12), {}},
      {"a text, without regard to case", kAlpha, fixed, Where([](const Row& r) { return r.Alpha() == "N3"; })},
      {"a real", kReal, Real(8.5), Where([](const Row& r) { return r.Real() == 8.5; })},
      {"a date", kDate, date, Where([](const Row& r) { return r.Date().day == Row{9}.Date().day &&
                                                               r.Date().month == Row{9}.Date().month &&
                                                               r.Date().year == Row{9}.Date().year; })},
  };
  // When several records hold the key, the lowest number is expected: 7 is held by 1 and 11 and
  // gives 1, and "n3" gives 3. A key that no record holds gives -1.
  for (const Case& c : cases)
    EXPECT_EQ(ClientFindKey(1, c.field, c.key), c.holding.empty() ? -1 : c.holding.front()) << c.what;
  EXPECT_EQ(Selection(), std::vector<int32_t>{}) << "the selection is left as it was";

  // The request carries a value area of fixed size. A long fills its first four bytes and the rest
  // stays zero.
  uint8_t value[kFindKeyValueBytes] = {0};
  const int32_t seven = 7;
  std::memcpy(value, &seven, 4);
  // The layout is the value area, the kind, the field and last the table as a negative number, so
  // table 1 is sent as -1.
  const auto request = [&](int16_t kind, int16_t field, int16_t negated) {
    return Fields().Put(value, sizeof value).W(kind).W(field).W(negated);
  };
  // The kind has to agree with the field's type. A table sent as 1 or -9 is refused as a bad
  // table, the remaining faults as bad data. The case one byte short replaces the last word by a
  // single byte.
  struct Malformed {
    const char* what;
    Fields data;
    int16_t status;
  } malformed[] = {
      {"well formed", request(kFieldLong, kLong, -1), 0},
      {"a kind other than the field's type", request(kFieldReal, kLong, -1), kBadRequestData},
      {"a field beyond the table's", request(kFieldLong, 40, -1), kBadRequestData},
      {"a table not negated", request(kFieldLong, kLong, 1), kBadTable},
      {"a table outside the structure", request(kFieldLong, kLong, -9), kBadTable},
      {"a subtable's kind", request(kFieldSubtable, kSub, -1), kBadRequestData},
      {"a text field's kind", request(kFieldText, kText, -1), 0},
      {"one byte short", Fields().Put(value, sizeof value).W(kFieldLong).W(kLong).Put("\xff", 1), kBadRequestData},
      {"a byte more", request(kFieldLong, kLong, -1).Put("", 1), kBadRequestData},
  };
  for (Malformed& m : malformed) EXPECT_EQ(Raw(kRequestFindKey, m.data).status, m.status) << m.what;
  // The reply's first four bytes are the record number, here 1, the lower of the two that hold 7.
  EXPECT_EQ(Raw(kRequestFindKey, request(kFieldLong, kLong, -1)).Long(),
            Where([](const Row& r) { return r.Long() == 7; }).front());
}

TEST_F(KeyAndArrayRequests, AFieldsValuesOverTheSelectionComeAsOneArray) {
  // Deliberately not in ascending order. The longs of 9, 2 and 17 are 3, 4 and 9; in the order of
  // the record numbers they would be 4, 3 and 9, so a server that sorted the records would fail.
  const std::vector<int32_t> chosen = {9, 2, 17};
  ASSERT_EQ(ClientSelectionFromRecordNumbers(1, "", 0, chosen), 0);
  // Applies one column's function to the chosen records in their order, which gives the elements
  // the array should have.
  const auto values = [&](const std::function<std::string(const Row&)>& of) {
    std::vector<std::string> out;
    for (int32_t r : chosen) out.push_back(of(Row{r}));
    return out;
  };
  struct Case {
    const char* what;
    int16_t field;
    uint8_t arrayTag;
    int16_t width;
    uint8_t tag;  // of the array that comes back
    std::vector<std::string> elements;
  } cases[] = {
      {"longs in the selection's order", kLong, kLangLongArray, 0, kLangLongArray,
       values([](const Row& r) { return std::to_string(r.Long()); })},
      {"alphanumeric values as texts", kAlpha, kLangTextArray, 0, kLangTextArray,
       values([](const Row& r) { return r.Alpha(); })},
      {"alphanumeric values as strings of the width", kAlpha, kLangStringArray, 12, kLangStringArray,
       values([](const Row& r) { return r.Alpha(); })},
      {"texts", kText, kLangUndefined, 0, kLangTextArray, values([](const Row& r) { return r.Text(); })},
      {"integers", kInteger, kLangIntegerArray, 0, kLangIntegerArray,
       values([](const Row& r) { return std::to_string(r.Integer()); })},
      {"Booleans", kBoolean, kLangBooleanArray, 0, kLangBooleanArray,
       values([](const Row& r) { return std::string(r.Boolean() ? "true" : "false"); })},
  };
  // The tag that comes back is checked on its own, because for the text field no array kind is
  // asked for and a text array is still expected.
  for (const Case& c : cases) {
    LangValue array;
    EXPECT_EQ(ClientFieldValuesToArray(1, c.field, c.arrayTag, c.width, &array), 0) << c.what;
    EXPECT_EQ(array.tag, c.tag) << c.what;
    EXPECT_EQ(Elements(array), c.elements) << c.what;
    DisposeValue(array);
  }
  ASSERT_EQ(ClientSelectionFromRecordNumbers(1, "", 0, {}), 0);
  LangValue empty;
  EXPECT_EQ(ClientFieldValuesToArray(1, kLong, kLangLongArray, 0, &empty), 0);
  // The array keeps its kind without elements, so a caller can tell an empty result from a value
  // that was never filled.
  EXPECT_EQ(empty.tag, kLangLongArray) << "an empty selection gives an empty array";
  EXPECT_EQ(Elements(empty), std::vector<std::string>{});
  DisposeValue(empty);

  // The field goes out as a negative number, and the same number sent positive is refused as an
  // index the field has not. Type and array kind take one byte each, the other parts a word.
  const auto request = [](int16_t table, int16_t field, uint8_t type, uint8_t kind, int16_t width) {
    return Fields().W(table).W(field).Put(&type, 1).Put(&kind, 1).W(width);
  };
  struct Malformed {
    const char* what;
    Fields data;
    int16_t status;
  } malformed[] = {
      {"well formed", request(1, -kLong, kFieldLong, kLangLongArray, 0), 0},
      {"an index the field has not", request(1, kLong, kFieldLong, kLangLongArray, 0), kBadRequestData},
      {"a type other than the field's", request(1, -kLong, kFieldReal, kLangRealArray, 0), kBadRequestData},
      {"a subtable", request(1, -kSub, kFieldSubtable, kLangLongArray, 0), kBadRequestData},
      {"a field beyond the table's", request(1, -40, kFieldLong, kLangLongArray, 0), kBadRequestData},
      {"a width beyond 255", request(1, -kAlpha, kFieldAlpha, kLangStringArray, 300), kBadRequestData},
      {"a table outside the structure", request(9, -kLong, kFieldLong, kLangLongArray, 0), kBadTable},
      {"a byte more", request(1, -kLong, kFieldLong, kLangLongArray, 0).Put("", 1), kBadRequestData},
      {"short", Fields().W(1).W(-kLong), kBadRequestData},
  };
  for (Malformed& m : malformed) EXPECT_EQ(Raw(kRequestFieldValuesToArray, m.data).status, m.status) << m.what;
  // Raw would open a new connection for the second request. This check needs both on the same one.
  TestClient raw;
  ASSERT_EQ(raw.Open(server), 0);
  ASSERT_EQ(raw.Session("Designer"), 0);
  const Reply done = raw.SendLong(kRequestFieldValuesToArray, request(1, -kLong, kFieldLong, kLangLongArray, 0),
                                  kTrailingCounted);
  EXPECT_EQ(done.status, 0);
  EXPECT_FALSE(done.data.empty()) << "the value follows the server's work";
  // If part of the value were still unread, its bytes would be taken for the answer to this
  // request.
  EXPECT_EQ(raw.Send(kRequestServerDate).status, 0) << "the connection goes on after the value";
}

TEST_F(KeyAndArrayRequests, AListsRowsComeInOneRequest) {
  const std::vector<int32_t> chosen = {3, 0, 11, 19};
  ASSERT_EQ(ClientSelectionFromRecordNumbers(1, "", 0, chosen), 0);
  std::vector<ClientListRow> rows;
  const std::vector<ClientListField> fields = {{1, kAlpha}, {1, kLong}, {1, kText}, {1, kDate}, {1, kReal}};
  // Asks for five rows from position 1 of a selection of four. Positions 1 to 3 give records 0, 11
  // and 19; the last two rows lie past the end, and they still come back, with record -1 and empty
  // values.
  ASSERT_EQ(ClientFetchListRows(1, 1, 5, fields, &rows), 0);
  ASSERT_EQ(rows.size(), 5u);
  for (size_t i = 0; i < rows.size(); ++i) {
    const size_t position = i + 1;
    const ClientListRow& row = rows[i];
    ASSERT_EQ(row.records.size(), 1u);
    ASSERT_EQ(row.values.size(), fields.size());
    if (position >= chosen.size()) {
      EXPECT_EQ(row.records[0], -1) << "row " << i << " lies past the selection";
      EXPECT_EQ(TextOf(row.values[0]), "") << i;
      // The unary plus makes a temporary, so the macro, which takes its arguments by reference,
      // does not bind to the member itself.
      EXPECT_EQ(+row.values[1].longValue, 0) << i;
      continue;
    }
    const Row expected{chosen[position]};
    EXPECT_EQ(row.records[0], expected.number) << i;
    EXPECT_EQ(TextOf(row.values[0]), expected.Alpha()) << i;
    EXPECT_EQ(row.values[1].tag, kLangLong) << i;
    EXPECT_EQ(+row.values[1].longValue, expected.Long()) << i;
    EXPECT_EQ(TextOf(row.values[2]), expected.Text()) << i;
    EXPECT_EQ(row.values[3].date.day, expected.Date().day) << i;
    EXPECT_EQ(row.values[3].date.year, expected.Date().year) << i;
    EXPECT_EQ(+row.values[4].real, expected.Real()) << i;
  }
  // The rows own their values and the vector is used again below, so they are released first.
  DisposeListRows(&rows);

  // The selection's state comes with the rows: a change another process made shows.
  ClientTable(1)->shared.count = 99;
  // The count was set to a wrong 99 just before. It can become 4 again only if this reply brings
  // the selection's state with it.
  ASSERT_EQ(ClientFetchListRows(1, 0, 1, {{1, kLong}}, &rows), 0);
  EXPECT_EQ(ClientTable(1)->shared.count, int32_t(chosen.size()));
  DisposeListRows(&rows);

  // The fixed part of the request: the number of fields, the list's table, the first row and the
  // number of rows. A pair of table and field must follow for each field counted, so a count of 3
  // with one pair is refused.
  const auto request = [](int16_t count, int16_t table, int32_t first, int32_t n) {
    return Fields().W(count).W(table).L(first).L(n);
  };
  struct Malformed {
    const char* what;
    Fields data;
    int16_t status;
  } malformed[] = {
      {"well formed", request(1, 1, 0, 2).W(1).W(kLong), 0},
      {"no field", request(0, 1, 0, 2), kBadRequestData},
      {"more fields than the bytes hold", request(3, 1, 0, 2).W(1).W(kLong), kBadRequestData},
      {"a subtable", request(1, 1, 0, 2).W(1).W(kSub), kBadRequestData},
      {"a field beyond the table's", request(1, 1, 0, 2).W(1).W(40), kBadRequestData},
      {"a field's table outside the structure", request(1, 1, 0, 2).W(9).W(1), kBadRequestData},
      {"a list's table outside the structure", request(1, 9, 0, 2).W(1).W(kLong), kBadTable},
      {"a negative first row", request(1, 1, -1, 2).W(1).W(kLong), kBadRequestData},
      {"too many rows", request(1, 1, 0, kMaxPrefetchRows + 1).W(1).W(kLong), kBadRequestData},
  };
  // An unknown table is answered in two ways: as the list's own table it is a bad table, as the
  // table of a field it is bad data.
  for (Malformed& m : malformed) EXPECT_EQ(Raw(kRequestPrefetchRows, m.data).status, m.status) << m.what;
  const Reply two = Raw(kRequestPrefetchRows, request(1, 1, 0, 2).W(1).W(kLong));
  // The reply adds up as one type byte for the single field, two rows of 8 bytes, one table record
  // and a closing word. The table record therefore starts at 1 + 16 = 17.
  ASSERT_EQ(two.data.size(), 1u + 2 * 8 + kPrefetchTableRecordBytes + 2);
  EXPECT_EQ(two.data[0], kLangLong) << "the field's type code";
  EXPECT_EQ(two.Word(17), 1) << "the table's record follows the rows";
  // 20 records were made and 2 deleted, so 18 is expected, read just after the table's number,
  // which takes bytes 17 and 18.
  EXPECT_EQ(two.Long(19), kRecords - int32_t(kDeleted.size())) << "the table's record count";
  EXPECT_EQ(two.Word(17 + kPrefetchTableRecordBytes), 0) << "table 0 ends them";
}

TEST_F(KeyAndArrayRequests, TheSubrecordsOfARecordNotLoadedComeAsTheServerStoresThem) {
  TbHandle d = TableDescriptor(1);
  // A subrecord has fields of its own, so they are set and read with this descriptor and not with
  // that of table 1.
  TbHandle subtable = DescriptorSubtable(d, kSub);
  ASSERT_TRUE(ClientLoadCurrentRecord(2, 1));
  TbHandle buffer = ClientCurrentRecordBuffer(1);
  for (const char* name : {"Abe", "Ida", "Kim"}) {
    TbHandle sub = AddSubrecord(d, buffer, kSub);
    ASSERT_TRUE(sub);
    LangValue text;
    text.tag = kLangText;
    text.text.length = int16_t(std::strlen(name));
    text.text.handle = TbNewHandle(text.text.length);
    std::memcpy(*text.text.handle, name, std::strlen(name));
    ASSERT_TRUE(SetBufferField(subtable, sub, 1, text));
    // Ten times the length of the name, which is 30 for each of the three.
    ASSERT_TRUE(SetBufferField(subtable, sub, 2, Long(int32_t(std::strlen(name)) * 10)));
    DisposeValue(text);
  }
  ASSERT_EQ(ClientSaveCurrentRecord(1), 0);
  // With the record unloaded, the subrecords cannot be taken from a buffer on this side and have
  // to be fetched.
  ClientUnloadCurrentRecord(1);

  // Starts at a value other than 0, so the check below proves that the call set it.
  int16_t error = -1;
  TbHandle first = ClientFetchSubrecords(1, 2, kSub, &error);
  EXPECT_EQ(error, 0);
  std::vector<std::string> names;
  // Follows the chain from its first subrecord. The name is released on every turn because it may
  // own a handle; the age is a plain number. The chain itself is disposed of once, after the walk,
  // since each step needs the subrecord before it.
  for (TbHandle s = first; s; s = NextSubrecordOf(s)) {
    LangValue name, age;
    GetBufferField(subtable, s, 1, &name);
    GetBufferField(subtable, s, 2, &age);
    names.push_back(TextOf(name) + ":" + std::to_string(age.longValue));
    DisposeValue(name);
  }
  DisposeSubrecordChain(subtable, first);
  EXPECT_EQ(names, (std::vector<std::string>{"Abe:30", "Ida:30", "Kim:30"}));
  EXPECT_FALSE(ClientCurrentRecordBuffer(1)) << "the record stays not loaded";
  // An empty chain does not tell why it is empty, so the error has to: 0 for record 3, which has
  // no subrecords, and another value for record 4, which is deleted.
  EXPECT_EQ(ClientFetchSubrecords(1, 3, kSub, &error), nullptr);
  EXPECT_EQ(error, 0) << "a record without subrecords";
  EXPECT_EQ(ClientFetchSubrecords(1, 4, kSub, &error), nullptr);
  EXPECT_NE(error, 0) << "a deleted record";

  // The request is the table as a word, the record as a long and the field as a word. The field
  // must be a subtable of that table, and the record must not be negative.
  struct Malformed {
    const char* what;
    Fields data;
    int16_t status;
  } malformed[] = {
      {"well formed", Fields().W(1).L(2).W(kSub), 0},
      {"a field that is no subtable", Fields().W(1).L(2).W(kLong), kBadRequestData},
      {"a field beyond the table's", Fields().W(1).L(2).W(40), kBadRequestData},
      {"a negative record", Fields().W(1).L(-1).W(kSub), kBadRequestData},
      {"a table outside the structure", Fields().W(9).L(2).W(kSub), kBadTable},
      {"short", Fields().W(1).L(2), kBadRequestData},
  };
  for (Malformed& m : malformed) EXPECT_EQ(Raw(kRequestSubrecords, m.data).status, m.status) << m.what;
  EXPECT_EQ(Raw(kRequestSubrecords, Fields().W(1).L(2).W(kSub)).Long(), 3) << "the count first";
  // Record 5000 passes the check of the request's form, so the refusal has to come from looking
  // for the record. The test fixes that there is an error, not which one.
  EXPECT_NE(Raw(kRequestSubrecords, Fields().W(1).L(5000).W(kSub)).status, 0) << "a record never made";
}

}  // namespace
