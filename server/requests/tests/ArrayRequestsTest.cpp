// The array requests on a real server, through the client's side: arrays written into a table's
// selection (new records for the elements beyond it) and read back with the record numbers; a
// selection, a named selection and a set made from record numbers and their numbers read back;
// the page of the records created in a transaction; malformed requests refused.
#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientSelectionArrays.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/VariableReferences.h"
#include "server/requests/tests/TestServer.h"

namespace {

// Builds an array value whose element 1 holds values[0], so {10, 20, 30} fills elements 1 to 3.
// The caller owns the result and releases it with DisposeValue.
LangValue LongArray(const std::vector<int32_t>& values) {
  LangValue a{};
  DeclareArray(a, kLangLongArray, int32_t(values.size()), true, 0, true);
  for (size_t i = 0; i < values.size(); ++i) {
    LangValue v{};
    v.tag = kLangLong;
    v.longValue = values[i];
    // SetArrayElement is given no index: the element it writes is the one named here, so this call
    // has to come before it on every turn.
    SetElementContext(1, int32_t(i + 1), -1);
    SetArrayElement(a, v);
  }
  return a;
}

// Elements 1 to N as longs.
std::vector<int32_t> Elements(const LangValue& a) {
  std::vector<int32_t> values;
  // A value that is no array gives an empty list, so a comparison fails instead of reading a count
  // that is not there.
  if (!IsLangArrayType(a.tag)) return values;
  for (int32_t i = 1; i <= a.array.count; ++i) {
    LangValue v;
    GetArrayElement(a, i, -1, true, v);
    // -999 stands for an element that is neither long nor real, so a wrong type shows up as a
    // wrong number in the comparison.
    values.push_back(v.tag == kLangLong ? v.longValue : v.tag == kLangReal ? int32_t(v.real) : -999);
    DisposeValue(v);
  }
  return values;
}

// A failure comes back as a list holding just the error code. The tests expect two numbers, so an
// error cannot pass for a right answer and its code is printed.
std::vector<int32_t> Numbers(int16_t table, const std::string& name) {
  std::vector<int32_t> records;
  const int16_t error = ClientSelectionRecordNumbers(table, name, &records);
  if (error != 0) return {error};
  return records;
}

// GoogleTest builds a new fixture for each test, so each has its own server and its record numbers
// start again from 0.
class ArrayRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started);
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  }
  void TearDown() override {
    CloseAllServerConnections();
    EXPECT_EQ(server.Stop(), 0);
  }
  TestServer server{{.fieldType = kFieldLong}};
};

// The steps build on each other: the four records made first, numbered 0 to 3, are the ones later
// selected, named, put in a set and deleted.
TEST_F(ArrayRequests, ArraysAndSelectionsTravelBothWays) {
  LangValue written = LongArray({10, 20, 30});
  ASSERT_EQ(ClientArraysToSelection(1, {{1, 1, kLangLongArray, 0, &written}}), 0);
  EXPECT_EQ(ClientTable(1)->shared.count, 3) << "a new record for every element beyond the empty selection";
  LangValue values{}, records{};
  // Field 0 asks for record numbers instead of a field's values. The range 0 to 99 reaches past
  // the selection, and the arrays come back with its three elements.
  ASSERT_EQ(ClientFieldsToArrays(1, 0, 99, {{1, 1, kLangLongArray, 0, &values}, {0, 1, kLangLongArray, 0, &records}}), 0);
  EXPECT_EQ(Elements(values), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(Elements(records), (std::vector<int32_t>{0, 1, 2}));

  // The selection still holds three records, so the first three elements overwrite them and 41
  // goes into a new record, number 3.
  LangValue more = LongArray({11, 21, 31, 41});
  ASSERT_EQ(ClientArraysToSelection(1, {{1, 1, kLangLongArray, 0, &more}}), 0);
  // Positions count from 0 with both ends included: 1 to 2 gives 21 and 31. The array, which held
  // three elements, is left with two.
  ASSERT_EQ(ClientFieldsToArrays(1, 1, 2, {{1, 1, kLangLongArray, 0, &values}}), 0);
  EXPECT_EQ(Elements(values), (std::vector<int32_t>{21, 31})) << "positions 1 and 2 only";

  // The third argument is the kind: 0 for the current selection, 1 for a named one, 2 for a set.
  // Giving 3 before 0 shows that the order is kept, not sorted.
  ASSERT_EQ(ClientSelectionFromRecordNumbers(1, "", 0, {3, 0}), 0);
  EXPECT_EQ(ClientTable(1)->shared.count, 2);
  EXPECT_EQ(Numbers(1, ""), (std::vector<int32_t>{3, 0}));
  ASSERT_EQ(ClientSelectionFromRecordNumbers(1, "chosen", 1, {1, 2}), 0);
  EXPECT_EQ(Numbers(1, "chosen"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(ClientTable(1)->shared.count, 2) << "a named selection leaves the selection as it was";
  ASSERT_EQ(ClientSelectionFromRecordNumbers(1, "picked", 2, {0, 3}), 0);
  EXPECT_EQ(ClientCountSetRecords("picked"), 2);
  ASSERT_TRUE(ClientLoadCurrentRecord(3, 1));
  ASSERT_EQ(ClientDeleteCurrentRecord(1), 0);
  // One deleted number refuses the whole list, though the other record still exists. "chosen"
  // holds 1 and 2, neither of them in this list, so it can be checked unchanged afterwards.
  for (int16_t kind : {0, 1, 2})
    EXPECT_EQ(ClientSelectionFromRecordNumbers(1, kind ? "deleted" : "", kind, {0, 3}), kBadRequestData)
        << "a deleted record's number, kind " << kind;
  EXPECT_EQ(Numbers(1, "chosen"), (std::vector<int32_t>{1, 2})) << "nothing changed";

  std::vector<int32_t> page;
  EXPECT_EQ(ClientTransactionSelectionPage(1, 0, &page), 0);
  EXPECT_TRUE(page.empty()) << "no transaction, no records of one";
  for (LangValue* a : {&written, &values, &records, &more}) DisposeValue(*a);
}

TEST_F(ArrayRequests, MalformedRequestsAreRefused) {
  LangValue written = LongArray({5});
  // Leaves one record in the table, so number 5000 in the cases below lies well beyond it.
  ASSERT_EQ(ClientArraysToSelection(1, {{1, 1, kLangLongArray, 0, &written}}), 0);
  DisposeValue(written);
  TestClient raw;
  ASSERT_EQ(raw.Open(server), 0);
  ASSERT_EQ(raw.Session("Designer"), 0);
  // This connection has a session apart from the one that wrote the array, so it selects the
  // records for itself.
  raw.Send(kRequestSelectAll, Fields().W(1));
  const std::string noName(1, '\0');
  // W adds two bytes and L four. The counts are what several cases falsify: 400 pairs are
  // announced with no pair following, or three record numbers with one sent. In the name case the
  // length byte says 255 in a field of 81 bytes.
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
    int16_t status;
  } cases[] = {
      {"a field beyond the table's", kRequestFieldsToArrays, Fields().L(0).L(9).W(1).W(1).W(7).W(1).W(kLangLongArray).W(0),
       kBadRequestData},
      {"a kind that is no array", kRequestFieldsToArrays, Fields().L(0).L(9).W(1).W(1).W(1).W(1).W(kLangLong).W(0),
       kBadRequestData},
      {"more pairs than the bytes hold", kRequestFieldsToArrays, Fields().L(0).L(9).W(1).W(400), kBadRequestData},
      {"a table outside the structure", kRequestFieldsToArrays, Fields().L(0).L(9).W(9).W(1).W(1).W(1).W(kLangLongArray).W(0),
       kBadTable},
      {"a value that is no array", kRequestArraysToSelection, Fields().W(1).W(1).W(1).W(1).Put("\x09\x01\0\0\0", 5),
       kBadRequestData},
      {"lines beyond the bytes", kRequestArraysToSelection, Fields().W(1).W(300).W(1).W(1), kBadRequestData},
      {"a record number beyond the table", kRequestRecordNumbersToSelection,
       Fields().W(1).Name("", 81).W(0).L(1).L(5000), kBadRequestData},
      {"a count the numbers do not match", kRequestRecordNumbersToSelection,
       Fields().W(1).Name("", 81).W(0).L(3).L(0), kBadRequestData},
      {"a named selection without a name", kRequestRecordNumbersToSelection, Fields().W(1).Name("", 81).W(1).L(0),
       kBadRequestData},
      {"an unknown kind", kRequestRecordNumbersToSelection, Fields().W(1).Name("x", 81).W(7).L(0), kBadRequestData},
      {"a name longer than its field", kRequestSelectionRecordNumbers, Fields().W(1).Put("\xFF", 1).Name("", 80),
       kBadRequestData},
  };
  // The cases share one connection, so a refusal must also leave it able to answer the next
  // request.
  for (Case& c : cases) EXPECT_EQ(raw.Send(c.code, c.data).status, c.status) << c.what;
  EXPECT_NE(raw.Send(kRequestSelectionRecordNumbers, Fields().W(1).Name("nothing", 81)).status, 0)
      << "a named selection that does not exist";

  ASSERT_EQ(raw.Send(kRequestStartTransaction, Fields().W(0)).status, 0);
  const Reply made = raw.Send(kRequestSaveNewRecord, Fields().W(1).W(1).W(1).L(77));
  ASSERT_EQ(made.status, 0);
  ASSERT_GE(made.Long(), 18000000) << "a record made in a transaction has a number of it";
  // The selection now holds the record saved before the transaction as well as the new one, which
  // gives the page something to leave out.
  ASSERT_EQ(raw.Send(kRequestSelectAll, Fields().W(1)).status, 0);
  const Reply page = raw.Send(kRequestTransactionSelectionPage, Fields().W(1).L(0));
  // Four bytes are a single record number. Without this check a second number would go unnoticed,
  // as the next line compares one.
  EXPECT_EQ(page.data.size(), 4u);
  EXPECT_EQ(page.Long(), made.Long()) << "the record made in the transaction, alone of the selection";
  raw.Send(kRequestCancelTransaction);
}

}  // namespace
