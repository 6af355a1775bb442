// A method run in a client program against a real server (a process of its own with a temporary
// data file): it creates records and saves them, selects the whole table, walks it reading the
// fields, changes one, deletes some, stacks, copies and narrows; the values it saw are checked on
// the client and the records on the server. A record another client holds loads locked and is not
// saved; with the server gone the first record command raises the lost-connection error.
#include <chrono>
#include <set>
#include <thread>
#include <utility>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/RecordForm.h"
#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/commands/tests/StackingLines.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineProcess.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "toolbox/system/ProgramKind.h"
#include "tests/PassesWhile.h"

namespace {

// Every table: a text field (the name), a long integer (the amount) and a subtable of a text and a
// long integer.
const TestServerSettings kSettings{.fieldTypes = {kFieldText, kFieldLong, kFieldSubtable}};

// The tests compare two views of the same data: RunOnClient runs lines as a method in the client
// and hands back the error and the named variables as text, while ServerRecords asks the server
// over a separate connection. A change that stayed in the client's memory would show in the first
// and be missing from the second.
class ClientRecordMethods : public ClientMethodFixture {
 protected:
  ClientRecordMethods() : ClientMethodFixture(kSettings) {}

  void SetUp() override {
    ClientMethodFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so without this check the
    // connection would be tried on a server that may not have started.
    if (HasFatalFailure()) return;
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  }

  // The server's records of table 1 as (name, amount), read by a client connection of the test's.
  std::multiset<std::pair<std::string, int32_t>> ServerRecords() {
    // A multiset compares without regard to the order of the selection and still counts two equal
    // records as two. When the observer cannot connect the result is empty, which fails a
    // comparison with expected records.
    std::multiset<std::pair<std::string, int32_t>> records;
    TestClient observer;
    if (observer.Open(server) != 0 || observer.Session("Designer") != 0) return records;
    const Reply all = observer.Send(kRequestSelectAll, Fields().W(1));
    const Reply page = observer.Send(kRequestSelectionPage, Fields().W(1).L(0));
    // The select-all reply gives the number of records, and the page is a run of four-byte record
    // numbers, so five records take 20 bytes and the last is read at offset 16. The loop stops at
    // the smaller of the two counts, so records beyond this first page are not read.
    for (int32_t i = 0; i < all.Long() && size_t(i) < page.data.size() / 4; ++i) {
      const Reply loaded = observer.Load(1, page.Long(size_t(i) * 4), true);
      // The packed record starts after the first 10 bytes of the reply. A reply no longer than
      // that carries no record and is skipped, which leaves it out of the result.
      TbHandle d = GetTableDescriptor(1);
      TbHandle buffer = loaded.data.size() > 10 ? UnpackRecordBuffer(d, loaded.data.data() + 10,
                                                                      int32_t(loaded.data.size() - 10))
                                                : nullptr;
      if (!buffer) continue;
      LangValue name, amount;
      GetBufferField(d, buffer, 1, &name);
      GetBufferField(d, buffer, 2, &amount);
      // The unary plus makes a plain value of the member, so that no reference to the member
      // itself is passed on to the pair.
      records.insert({Describe(name), +amount.longValue});
      DisposeValue(name);
      DisposeRecordBuffer(d, buffer);
    }
    return records;
  }

};

TEST_F(ClientRecordMethods, AMethodCreatesSelectsReadsChangesAndDeletesTheServersRecords) {
  // The loop makes P1 to P6 with amounts 10 to 60, stored as record numbers 0 to 5, hence the last
  // number 5 and the sum 210. Each store leaves a selection of the one new record, so the size is
  // 1 until the whole table is selected. The Repeat loop steps past the end, where no record is
  // loaded. Position 3 is P3, whose amount goes from 30 to 333: the old value stays 30 until the
  // store, and only the amount counts as modified, not the name.
  const std::vector<std::string> lines = {
      "%SELECT WHOLE TABLE%([1])", "<>vStart:=%SELECTION SIZE%([1])",
      "For($i;1;6)", "%NEW CURRENT RECORD%([1])", "<>vNew:=%IS NEW RECORD%([1])",
      "[1:1]:=\"P\"+%TO TEXT%($i)", "[1:2]:=$i*10", "%STORE CURRENT RECORD%([1])", "End for",
      "<>vLastNumber:=%CURRENT RECORD NUMBER%([1])", "<>vAfterSave:=%SELECTION SIZE%([1])",
      "%SELECT WHOLE TABLE%([1])", "<>vSize:=%SELECTION SIZE%([1])", "<>vCount:=%RECORD COUNT%([1])",
      "<>vSum:=0", "<>vNames:=\"\"",
      "Repeat", "<>vSum:=<>vSum+[1:2]", "<>vNames:=<>vNames+[1:1]", "%SELECTION STEP FORWARD%([1])",
      "Until (%IS AFTER SELECTION%([1]))",
      "<>vPastEnd:=%IS RECORD LOADED%([1])",
      "%FIELD VALUES TO ARRAY%([1:2];vAmounts)", "<>vFourth:=vAmounts{4}", "<>vSixth:=vAmounts{6}",
      "%SELECTION TO LAST%([1])", "<>vLast:=[1:1]", "%SELECTION STEP BACK%([1])", "<>vPrevious:=[1:2]",
      "%JUMP TO SELECTION POSITION%([1];3)", "<>vThird:=[1:1]", "<>vPosition:=%SELECTED RECORD NUMBER%([1])",
      "<>vUnchanged:=%IS RECORD MODIFIED%([1])",
      "[1:2]:=333", "<>vModified:=%IS RECORD MODIFIED%([1])", "<>vOld:=%OLD VALUE%([1:2])",
      "<>vAmountModified:=%IS FIELD MODIFIED%([1:2])", "<>vNameModified:=%IS FIELD MODIFIED%([1:1])",
      "%STORE CURRENT RECORD%([1])", "<>vLocked:=%IS LOCKED ELSEWHERE%([1])",
      "%SELECTION TO FIRST%([1])", "%REMOVE CURRENT RECORD%([1])",
      "%JUMP TO RECORD NUMBER%([1];5)", "<>vJumped:=[1:1]", "%REMOVE CURRENT RECORD%([1])",
      "<>vAfterDelete:=%RECORD COUNT%([1])",
      "%SELECT WHOLE TABLE%([1])", "<>vSize2:=%SELECTION SIZE%([1])",
      "%TRUNCATE SELECTION%([1];2)", "<>vTruncated:=%SELECTION SIZE%([1])", "<>vFirstKept:=[1:1]",
      "%STACK CURRENT RECORD%([1])", "%JUMP TO RECORD NUMBER%([1];3)", "<>vOther:=[1:1]",
      "%UNSTACK CURRENT RECORD%([1])", "<>vUnstacked:=[1:1]",
      "%COPY AS NEW RECORD%([1])", "<>vCopyIsNew:=%IS NEW RECORD%([1])", "[1:1]:=\"Copy\"",
      "%STORE CURRENT RECORD%([1])", "<>vCopyCount:=%RECORD COUNT%([1])",
      "%NARROW SELECTION TO CURRENT%([1])", "<>vNarrowed:=%SELECTION SIZE%([1])",
      "%RELEASE CURRENT RECORD%([1])", "<>vReleased:=%IS RECORD LOADED%([1])"};
  // In the second half P1 is removed as the first of the selection and P6 by its record number 5,
  // which leaves four. Truncating to 2 keeps P2 and P3 with P2 current; P2 is stacked, number 3
  // loads P4, and unstacking brings P2 back. The copy of P2 is stored as a fifth record, and
  // narrowing leaves it alone in the selection.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"<>vStart", "0"},        {"<>vNew", "true"},         {"<>vLastNumber", "5"},   {"<>vAfterSave", "1"},
      {"<>vSize", "6"},         {"<>vCount", "6"},          {"<>vSum", "210"},        {"<>vNames", "P1P2P3P4P5P6"},
      {"<>vPastEnd", "false"},  {"<>vFourth", "40"},       {"<>vSixth", "60"},
      {"<>vAmountModified", "true"}, {"<>vNameModified", "false"},  {"<>vLast", "P6"},          {"<>vPrevious", "50"},    {"<>vThird", "P3"},
      {"<>vPosition", "3"},     {"<>vUnchanged", "false"},  {"<>vModified", "true"},  {"<>vOld", "30"},
      {"<>vLocked", "false"},   {"<>vJumped", "P6"},        {"<>vAfterDelete", "4"},  {"<>vSize2", "4"},
      {"<>vTruncated", "2"},    {"<>vFirstKept", "P2"},     {"<>vOther", "P4"},       {"<>vUnstacked", "P2"},
      {"<>vCopyIsNew", "true"}, {"<>vCopyCount", "5"},      {"<>vNarrowed", "1"},     {"<>vReleased", "false"}};
  // The names to read are taken from the expected pairs, so a new check needs one entry only.
  std::vector<std::string> names;
  for (const auto& e : expected) names.push_back(e.first);
  const Outcome o = RunOnClient(lines, names);
  EXPECT_EQ(o.error, 0);
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values.at(name), value) << name;
  // P1 and P6 are gone and P3 has its new amount. "Copy" has 20 because it was made from P2 and
  // only its name was changed before the store.
  const std::multiset<std::pair<std::string, int32_t>> onServer = {
      {"P2", 20}, {"P3", 333}, {"P4", 40}, {"P5", 50}, {"Copy", 20}};
  EXPECT_EQ(ServerRecords(), onServer) << "the server holds what the client's method left";
}

TEST_F(ClientRecordMethods, ARecordAnotherClientHoldsLoadsLockedAndIsNotSaved) {
  // The first record of the new data file gets number 0, which the rest of the test uses. It is
  // released at the end so that the client does not keep the lock the other client is about to
  // take.
  ASSERT_EQ(RunOnClient({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Held\"", "[1:2]:=1", "%STORE CURRENT RECORD%([1])",
                         "%RELEASE CURRENT RECORD%([1])"},
                        {})
                .error,
            0);
  // The word at offset 8 of a load's reply tells whether the record is locked elsewhere: 0 means
  // this client got it. The holder stays connected to the end of the test, so the lock is still
  // there when the client loads and tries to store.
  TestClient holder;
  ASSERT_EQ(holder.Open(server), 0);
  ASSERT_EQ(holder.Session("other"), 0);
  ASSERT_EQ(holder.Load(1, 0).Word(8), 0) << "the other client holds record 0";
  // The owner's process number is not known beforehand, so the method only compares it with 0. The
  // station is copied into a <> variable because the test reads its results from those.
  const Outcome o = RunOnClient({"%JUMP TO RECORD NUMBER%([1];0)", "<>vLocked:=%IS LOCKED ELSEWHERE%([1])",
                                 "<>vName:=[1:1]", "[1:2]:=2", "%STORE CURRENT RECORD%([1])",
                                 "%RECORD LOCK OWNER%([1];vOwner;vUser;vStation;vProcess)", "<>vHeld:=vOwner>0",
                                 "<>vStation:=vStation"},
                                {"<>vLocked", "<>vName", "<>vHeld", "<>vStation"});
  EXPECT_EQ(o.values.at("<>vLocked"), "true");
  EXPECT_EQ(o.values.at("<>vHeld"), "true") << "the server's process that holds it";
  EXPECT_EQ(o.values.at("<>vStation"), "station") << "the holder's station, as the server knows it";
  EXPECT_EQ(o.values.at("<>vName"), "Held") << "read all the same";
  // The amount is still 1 although the method set it to 2, so the store did not reach the data
  // file.
  EXPECT_EQ(ServerRecords(), (std::multiset<std::pair<std::string, int32_t>>{{"Held", 1}}));
}

TEST_F(ClientRecordMethods, SubrecordsAreAppendedSavedAndReadBackThroughTheServer) {
  // [1:3:2] means table 1, field 3, subfield 2, of the current subrecord; appending makes the new
  // subrecord the current one. The parent is released and selected again after each store, so the
  // values read next come from the server and not from the record still in memory. In the second
  // round only a subfield changes, 9 to 10, and storing the parent has to carry that change too.
  const Outcome o = RunOnClient(
      {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Parent\"", "%APPEND SUBRECORD%([1:3])", "[1:3:1]:=\"Abe\"",
       "[1:3:2]:=7", "%APPEND SUBRECORD%([1:3])", "[1:3:1]:=\"Ida\"", "[1:3:2]:=9", "%STORE CURRENT RECORD%([1])",
       "%RELEASE CURRENT RECORD%([1])", "%SELECT WHOLE TABLE%([1])", "<>vParent:=[1:1]",
       "<>vCount:=%COUNT SUBRECORDS%([1:3])", "%FIRST SUBRECORD%([1:3])", "<>vFirst:=[1:3:1]",
       "%NEXT SUBRECORD%([1:3])", "<>vSecondAge:=[1:3:2]", "[1:3:2]:=10", "%STORE CURRENT RECORD%([1])",
       "%RELEASE CURRENT RECORD%([1])", "%SELECT WHOLE TABLE%([1])", "%FIRST SUBRECORD%([1:3])",
       "%NEXT SUBRECORD%([1:3])", "<>vChanged:=[1:3:2]"},
      {"<>vParent", "<>vCount", "<>vFirst", "<>vSecondAge", "<>vChanged"});
  EXPECT_EQ(o.error, 0);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"<>vParent", "Parent"}, {"<>vCount", "2"}, {"<>vFirst", "Abe"}, {"<>vSecondAge", "9"}, {"<>vChanged", "10"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values.at(name), value) << name;
}

// A formula on a subtable field matches the parent record when one of its subrecords satisfies it.
TEST_F(ClientRecordMethods, AFormulaOnASubtableFieldMatchesTheParentOfASubrecordThatHolds) {
  // Ann has subrecords with 7 and 9, Bob one with 3, and Cy none. The query for 9 must look past
  // Ann's first subrecord. In the query above 2 both of Ann's subrecords match, yet she counts
  // once, so the size is 2 and not 3. The amount [1:2] is not set in any of the three records, so
  // comparing it with 0 finds them all.
  const Outcome o = RunOnClient(
      {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "%APPEND SUBRECORD%([1:3])", "[1:3:2]:=7",
       "%APPEND SUBRECORD%([1:3])", "[1:3:2]:=9", "%STORE CURRENT RECORD%([1])", "%RELEASE CURRENT RECORD%([1])",
       "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Bob\"", "%APPEND SUBRECORD%([1:3])", "[1:3:2]:=3",
       "%STORE CURRENT RECORD%([1])", "%RELEASE CURRENT RECORD%([1])", "%NEW CURRENT RECORD%([1])",
       "[1:1]:=\"Cy\"", "%STORE CURRENT RECORD%([1])", "%RELEASE CURRENT RECORD%([1])",
       "%QUERY%([1];[1:3:2]=9)", "<>vNine:=%SELECTION SIZE%([1])", "<>vName:=[1:1]",
       "%QUERY%([1];[1:3:2]>2)", "<>vAbove:=%SELECTION SIZE%([1])", "%QUERY%([1];[1:2]=0)",
       "<>vPlain:=%SELECTION SIZE%([1])"},
      {"<>vNine", "<>vName", "<>vAbove", "<>vPlain"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("<>vNine"), "1") << "Ann, by her second subrecord";
  EXPECT_EQ(o.values.at("<>vName"), "Ann");
  EXPECT_EQ(o.values.at("<>vAbove"), "2") << "Ann and Bob, not Cy who has none";
  EXPECT_EQ(o.values.at("<>vPlain"), "3") << "a formula on the record itself";
}

// Commands 239, 240 and 241 start, validate and cancel the process's transaction.
TEST_F(ClientRecordMethods, AValidatedTransactionKeepsItsRecordsAndACancelledOneDropsThem) {
  // The same record is asked for its number twice, before and after the validation: inside the
  // transaction it has a provisional number, and afterwards 0, the first number of the empty
  // table. It is released before the second transaction starts, so the current record at the
  // cancel is the one called "Dropped".
  const Outcome o = RunOnClient(
      {"#239", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Kept\"", "[1:2]:=1", "%STORE CURRENT RECORD%([1])",
       "<>vInside:=%CURRENT RECORD NUMBER%([1])", "#240", "<>vValidated:=%CURRENT RECORD NUMBER%([1])",
       "%RELEASE CURRENT RECORD%([1])", "#239", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Dropped\"", "[1:2]:=2",
       "%STORE CURRENT RECORD%([1])", "#241", "<>vCount:=%RECORD COUNT%([1])", "<>vLoaded:=%IS RECORD LOADED%([1])"},
      {"<>vInside", "<>vValidated", "<>vCount", "<>vLoaded"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("<>vInside"), "18000000") << "a record made in the transaction";
  EXPECT_EQ(o.values.at("<>vValidated"), "0") << "the number the server gave it";
  EXPECT_EQ(o.values.at("<>vCount"), "1");
  EXPECT_EQ(o.values.at("<>vLoaded"), "false") << "the cancelled record is not current";
  // The observer's view shows that the cancelled record is absent from the server too, not just
  // from the client's selection.
  EXPECT_EQ(ServerRecords(), (std::multiset<std::pair<std::string, int32_t>>{{"Kept", 1}}));
}

// The sequence number on a client is the server's counter: asked twice for one record it is one
// number, a record saved without asking moves the counter too, and the next record asks the next.
// The server program gives the same numbers for the same lines (the table-state command tests).
TEST_F(ClientRecordMethods, TheSequenceNumberIsTheServersOncePerRecord) {
  // Record A asks twice and gets 1 both times. B is stored without asking and uses up 2, so C gets
  // 3. Table 2 has a counter of its own and starts at 1. The last line reads the data segment flag
  // on an ordinary server, which gives the false that the next test sets against its true.
  const Outcome o = RunOnClient(
      {"%NEW CURRENT RECORD%([1])", "<>vFirst:=%NEXT SEQUENCE NUMBER%([1])",
       "<>vAgain:=%NEXT SEQUENCE NUMBER%([1])", "[1:1]:=\"A\"", "%STORE CURRENT RECORD%([1])",
       "%NEW CURRENT RECORD%([1])", "[1:1]:=\"B\"", "%STORE CURRENT RECORD%([1])",
       "%NEW CURRENT RECORD%([1])", "<>vThird:=%NEXT SEQUENCE NUMBER%([1])", "[1:1]:=\"C\"",
       "%STORE CURRENT RECORD%([1])", "<>vOther:=%NEXT SEQUENCE NUMBER%([2])",
       "<>vProblem:=%DATA SEGMENT PROBLEM%"},
      {"<>vFirst", "<>vAgain", "<>vThird", "<>vOther", "<>vProblem"});
  EXPECT_EQ(o.error, 0);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"<>vFirst", "1"}, {"<>vAgain", "1"}, {"<>vThird", "3"}, {"<>vOther", "1"}, {"<>vProblem", "false"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values.at(name), value) << name;
}

TEST_F(ClientRecordMethods, TheDataSegmentProblemIsTheServersFlag) {
  // The settings are copied because kSettings is shared by all the tests. The preparation sets the
  // error in the server's memory, so a client that answered from its own state would not see it.
  TestServerSettings flagged = kSettings;
  flagged.prepare = [] {
    if (SegmentInfo* s = Segment(1)) s->error = 1;
  };
  TestServer other{flagged};
  ASSERT_TRUE(other.started);
  // The fixture has already connected to its own server. That connection must be closed before the
  // new one is opened, or the method could still be answered by the server without the flag.
  CloseAllServerConnections();
  ASSERT_EQ(OpenProcessConnection(other.Address().c_str(), "Designer", ""), 0);
  const Outcome o = RunOnClient({"<>vProblem:=%DATA SEGMENT PROBLEM%"}, {"<>vProblem"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("<>vProblem"), "true");
}

TEST_F(ClientRecordMethods, AStackedRecordStaysTheMethodsWhileOtherRecordsLoad) {
  // The records get the numbers 0 to 2 and the amounts 1 to 3. The last record is released so that
  // no lock is left from this method. <>vGoOn and <>vStep are set to 0 before the second method
  // starts, because the test follows its progress through <>vStep from outside.
  ASSERT_EQ(RunOnClient({"For($i;1;3)", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"S\"+%TO TEXT%($i)", "[1:2]:=$i",
                         "%STORE CURRENT RECORD%([1])", "End for", "%RELEASE CURRENT RECORD%([1])", "<>vGoOn:=0",
                         "<>vStep:=0"},
                        {})
                .error,
            0);
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  // This asks as another client whether record 0 is taken: 1 when someone else holds it, 0 when
  // this client got it. The unlock follows at once, as otherwise the probe itself would keep the
  // record from the method.
  auto othersLock = [&](int32_t record) {
    const int16_t elsewhere = other.Load(1, record).Word(8);
    other.Send(kRequestUnlockRecord, Fields().L(record).W(1));
    return elsewhere;
  };
  std::vector<std::string> assembled;
  for (const std::string& l : stacking_lines::kLines) assembled.push_back(command_names::Commands(l));
  AddMethod(1, "stacking", assembled);
  Outcome outcome;
  // RunOnClient gives its result when the method is over, but here the test has to look at the
  // lock between the steps, so the method gets a process of its own. The error and the variables
  // are read inside that process, before it ends. The name passed is preceded by its length: \x08
  // is followed by the eight letters of "stacking", and the escape ends before the s, which is not
  // a hexadecimal digit.
  const int16_t process = Spawn([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x08stacking"), &started);
    outcome.error = PendingRuntimeError();
    for (const auto& [name, value] : stacking_lines::kValues) outcome.values[name] = Read(name);
    ForgetClientTables(CurrentProcessNumber());
  });
  ASSERT_GT(process, 0);
  // The method's process advances only while the test runs scheduler passes. The wait ends when
  // the step is reached, when the process has died, or after 20000 passes. One pass in 16 is
  // followed by a sleep of a millisecond, at most 1250 in all, which gives the server's process
  // time to answer. The final comparison tells a reached step from the other two endings.
  auto until = [&](const std::string& step) {
    for (int i = 0; i < 20000 && ProcessIsAlive(process) && Read("<>vStep") != step; ++i) {
      RunSchedulerPass(false);
      if (i % 16 == 15) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Read("<>vStep") == step;
  };
  // The method waits at each step until GoOn gives it the next value, so the lock has to be probed
  // before that call; afterwards the method may already have stacked, loaded or released something
  // else.
  for (const stacking_lines::Step& s : stacking_lines::kSteps) {
    ASSERT_TRUE(until(s.reached)) << s.what;
    EXPECT_EQ(othersLock(0), s.held ? 1 : 0) << "another client takes record 0 when " << s.what;
    stacking_lines::GoOn(s.next);
  }
  // After the last step the method runs to its end here. Its outcome may be read only once the
  // process is gone, since that process fills it in.
  RunPassesWhile([&] { return ProcessIsAlive(process); }, false);
  EXPECT_EQ(outcome.error, 0);
  for (const auto& [name, value] : stacking_lines::kValues) EXPECT_EQ(outcome.values[name], value) << name;
  EXPECT_EQ(ServerRecords(), (std::multiset<std::pair<std::string, int32_t>>{{"S1", 100}, {"S2", 2}, {"S3", 3}}))
      << "the unstacked record was stored with its change";
}

// A code no request uses, served by the test's server only: the serving process's automatic relation
// switches, as the relation commands of the methods it runs read them.
constexpr int16_t kSwitchesProbe = 195;
// Both switches travel in one word, many-to-one in the high byte and one-to-many in the low byte:
// on and off give 0x0100, off and on give 0x0001.
void ReplySwitches(const uint8_t*, int32_t) {
  const EngineProcess& p = CurrentEngineProcess();
  ServerReplyWord(int16_t(p.manyToOneAutomatic << 8 | p.oneToManyAutomatic));
}

TEST_F(ClientRecordMethods, TheAutomaticRelationSwitchesReachTheClientsProcessOnTheServer) {
  TestServerSettings probed = kSettings;
  // The handler is installed by the preparation, so it exists in this server only and the
  // fixture's own server does not know the code.
  probed.prepare = [] { SetServerRequestHandler(kSwitchesProbe, ReplySwitches); };
  TestServer other{probed};
  ASSERT_TRUE(other.started);
  CloseAllServerConnections();
  ASSERT_EQ(OpenProcessConnection(other.Address().c_str(), "Designer", ""), 0);
  // The question goes over the current process's own connection, so it is answered by the server's
  // process that serves this client. A missing reply or one of the wrong size gives -1, which no
  // case expects and which cannot be taken for both switches being off.
  auto served = [] {
    TbHandle reply = SendServerRequestOn(*CurrentServerConnection(), kSwitchesProbe, nullptr, 0, 0, 0);
    int16_t word = -1;
    if (reply && TbGetHandleSize(reply) == 2) std::memcpy(&word, *reply, 2);
    if (reply) TbDisposeHandle(reply);
    return word;
  };
  // Both switches are off on the new connection, so a value seen later was brought there by the
  // client's method.
  EXPECT_EQ(served(), 0);
  // (1=1) and (1=0) are true and false written as comparisons. The third case gives one argument
  // only and expects the one-to-many switch to stay off.
  struct Case {
    const char* line;
    int16_t served;
    const char* manyToOne;
    const char* oneToMany;
  } cases[] = {{"%SET AUTOMATIC RELATIONS%((1=1);(1=0))", 0x0100, "true", "false"},
               {"%SET AUTOMATIC RELATIONS%((1=0);(1=1))", 0x0001, "false", "true"},
               {"%SET AUTOMATIC RELATIONS%((1=1))", 0x0100, "true", "false"},
               {"%SET AUTOMATIC RELATIONS%((1=0);(1=0))", 0, "false", "false"}};
  for (const Case& c : cases) {
    // Each method first turns both switches off, so no case depends on the one before it. vMany
    // and vOne start as false, which makes them booleans and means that a "true" can only come
    // from the command that reads the switches.
    const Outcome o = RunOnClient({"%SET AUTOMATIC RELATIONS%((1=0);(1=0))", c.line, "vMany:=(1=0)", "vOne:=(1=0)",
                                   "%GET AUTOMATIC RELATIONS%(vMany;vOne)", "<>vMany:=vMany", "<>vOne:=vOne"},
                                  {"<>vMany", "<>vOne"});
    EXPECT_EQ(o.error, 0) << c.line;
    EXPECT_EQ(o.values.at("<>vMany"), c.manyToOne) << c.line;
    EXPECT_EQ(o.values.at("<>vOne"), c.oneToMany) << c.line;
    EXPECT_EQ(served(), c.served) << c.line << ": the server's process has the method's switches";
  }
}

TEST_F(ClientRecordMethods, WithTheServerGoneARecordCommandRaisesTheLostConnectionError) {
  // The server is stopped while the client's connection is still open, so the client learns of the
  // loss only from the command that needs the server.
  ASSERT_EQ(server.Stop(), 0);
  struct Case {
    const char* line;
  } cases[] = {{"%SELECT WHOLE TABLE%([1])"}, {"<>vSize:=%SELECTION SIZE%([1])"}, {"%NEW CURRENT RECORD%([1])"}};
  // <>vAfter is set to 0 before the command and to 1 after it; 0 at the end proves that the error
  // ended the method at that line. Setting it in each method keeps one case's value out of the
  // next. The three lines are a selection command, a function inside an assignment and the making
  // of a new record.
  for (const Case& c : cases) {
    const Outcome o = RunOnClient({"<>vAfter:=0", c.line, "<>vAfter:=1"}, {"<>vAfter"});
    EXPECT_EQ(o.error, kNoServer) << c.line;
    EXPECT_EQ(o.values.at("<>vAfter"), "0") << c.line << ": the method stopped there";
  }
}

}  // namespace
