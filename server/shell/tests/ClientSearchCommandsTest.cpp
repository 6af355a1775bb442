// The query, sort, set and selection-array commands run by methods of a client program against a
// real server (a process of its own, with the programs' hooks): table 1 holds records 0..59 whose
// one long field holds (37 x number) mod 50, records 5 and 59 deleted afterwards. What a method
// leaves is read back through the server's selection and compared with the same computation made
// over those records here.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <thread>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ServerRequestSender.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/SelectionArrayCommands.h"
#include "language/commands/SelectionSorting.h"
#include "server/engine/EngineLanguageServices.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "server/requests/tests/MethodStructure.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/tests/ServerSelection.h"
#include "forms/runtime/FormsRuntimeHooks.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/ModalDialogScreen.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/VSystem.h"
#include "tests/DialogClicks.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/StructureCounts.h"

namespace {

// 37 and 50 have no common factor, so records 0 to 49 hold 0 to 49 once each, in a scattered
// order, and records 50 to 59 repeat the values of records 0 to 9. Deleting 5 and 59 leaves 58
// records; 35 is then held by record 55 alone and 33 by record 9 alone.
constexpr int32_t kRecords = 60;
const std::vector<int32_t> kDeleted = {5, 59};

// Record 26 gives 26 * 37 = 962, and 962 mod 50 = 12. It is the one record with that value, which
// makes 12 a handy query for a selection of one.
int32_t ValueOf(int32_t record) { return (record * 37) % 50; }

std::vector<int32_t> LiveRecords() {
  std::vector<int32_t> live;
  for (int32_t r = 0; r < kRecords; ++r)
    if (std::find(kDeleted.begin(), kDeleted.end(), r) == kDeleted.end()) live.push_back(r);
  return live;
}

// The expected result of a query, computed without the server. The numbers come out ascending, so
// they are compared either with a sorted copy of the server's selection or with one whose order is
// known. For values below 10 this gives 0, 7, 11, 15, 19, 23, 34, 38, 42, 46, 50 and 57.
std::vector<int32_t> RecordsWhere(const std::function<bool(int32_t value)>& keep) {
  std::vector<int32_t> found;
  for (int32_t r : LiveRecords())
    if (keep(ValueOf(r))) found.push_back(r);
  return found;
}

// The command numbers of the shipped syntax list by name: %NAME% in a line becomes #number.
std::string Commands(const std::string& line) {
  // The list is read once, at the first call, and kept for the later ones. It must have been
  // prepared by then, which SetUpTestSuite sees to.
  static const std::map<std::string, int> numbers = [] {
    std::map<std::string, int> m;
    std::ifstream in(shipped_syntax::ShippedSyntaxList());
    std::string entry;
    // A command's number is the number of its line, counted from 1. Lines without a name before a
    // colon give no entry but still count, or the numbers after them would shift.
    for (int n = 1; std::getline(in, entry); ++n)
      if (size_t colon = entry.find(':'); colon != std::string::npos && colon > 0) m[entry.substr(0, colon)] = n;
    return m;
  }();
  std::string out;
  for (size_t i = 0; i < line.size();) {
    // Text outside the percent signs is copied as it is. A percent sign opens a name and needs a
    // closing one, so a line cannot hold a bare one of its own.
    if (line[i] != '%') {
      out += line[i++];
      continue;
    }
    const size_t end = line.find('%', i + 1);
    const auto found = numbers.find(line.substr(i + 1, end - i - 1));
    // An unknown name fails the test here, by name. The text still gets #0, so the rest of the
    // line is assembled and the failure is not hidden by a crash on the missing entry.
    EXPECT_NE(found, numbers.end()) << "no command named " << line.substr(i + 1, end - i - 1);
    out += "#" + std::to_string(found == numbers.end() ? 0 : found->second);
    i = end + 1;
  }
  return out;
}

// Carries the result from the method's process back to Run, which clears it before starting the
// process.
int16_t gError = 0;
// The body of the process that Run starts. The method name is a Pascal string, its length byte 6
// followed by the six letters, and matches the name under which Run adds the lines. The pending
// error is taken while the task scope still exists.
void RunSearch() {
  LanguageTaskScope scope;
  bool started = false;
  RunMethodByName(reinterpret_cast<const unsigned char*>("\x06" "Search"), &started);
  gError = PendingRuntimeError();
}

class ClientSearchCommands : public ::testing::Test {
 protected:
  // The server's one field is long and indexed. SetUp describes the same field to the client, so
  // both sides agree on what a value is and whether an index can serve it.
  static TestServerSettings LongField() {
    TestServerSettings s;
    s.fieldType = kFieldLong;
    s.fieldFlags = int16_t(kFieldFlagIndexed);
    return s;
  }

  static void SetUpTestSuite() {
    // The shipped command syntax, without keeping the folders it installs for the other tests.
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
  }

  void SetUp() override {
    ASSERT_TRUE(server.started);
    // The test program must act as a client here, since the server runs in a process of its own.
    SetProgramIsServer(false);
    InitSchedulerSettings();
    // The client knows the server's structure: three tables of one indexed long field.
    SetStructureCounts(std::vector<int16_t>(TestServer::kTables, 1));
    // Tables count from 1 and each gets its descriptor by hand. The count of one field per table,
    // set just before, has to agree with these descriptors.
    for (int16_t t = 1; t <= TestServer::kTables; ++t) {
      TbHandle fields = NewTableDescriptor(t, 1);
      SetFieldType(fields, 1, kFieldLong);
      SetFieldWord(fields, 1, kFieldEntryFlags, int16_t(kFieldFlagIndexed));
      SetTableDescriptor(t, fields);
    }
    // The methods are opened and the connection made before any record is saved, as the loop below
    // already talks to the server.
    ASSERT_TRUE(structure.Open());
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
    // All sixty records are saved before the first deletion, so the loop's number is also the
    // record's number and ValueOf holds for it.
    for (int32_t r = 0; r < kRecords; ++r) {
      ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 1));
      // The contents are written as the client sends them: two words of 1, then the long value of
      // the field.
      ClientSetCurrentRecordContents(1, Fields().W(1).W(1).L(ValueOf(r)).bytes);
      ASSERT_EQ(ClientSaveCurrentRecord(1), 0);
      // Unloading ends the work on this record before the next new one is made.
      ClientUnloadCurrentRecord(1);
    }
    // The deletions leave one gap in the middle of the table and one at its end, so the tests meet
    // both kinds.
    for (int32_t r : kDeleted) {
      ASSERT_TRUE(ClientLoadCurrentRecord(r, 1));
      ASSERT_EQ(ClientDeleteCurrentRecord(1), 0);
    }
  }

  void TearDown() override {
    // Also after a failed assertion: the program's own system, which maps extensions to file types.
    if (gVSystem == &fSystem) gVSystem = fSavedSystem;
    SetAlertsAllowed(false);
    // The client's own table state is dropped first, then the connections, then the scheduler. The
    // server is stopped last, when no client is left on it, and must end with 0.
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
    DisposeSchedulerTables();
    EXPECT_EQ(server.Stop(), 0);
  }

  // Runs the lines as a method in a new process of this client; the runtime error it ended with.
  // With events, the scheduler fetches the posted events and routes them to the process's windows.
  int16_t Run(const std::vector<std::string>& lines, bool events = false) {
    // The lines are turned into numbered commands and stored as method 1, replacing what an
    // earlier call in the same test stored there.
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(Commands(l));
    structure.Add(1, "Search", assembled);
    // Cleared so that an error of the previous run is not reported again.
    gError = 0;
    const int16_t process =
        NewLanguageProcess(RunSearch, 4, 512 * 1024, reinterpret_cast<const unsigned char*>("\x06" "Search"));
    EXPECT_GT(process, 0);
    // The method's process gets its turns from this loop alone, so the test drives the scheduler
    // until the method ends. The limit of 60 seconds turns a method that hangs into a failure
    // instead of a test that does not return.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ProcessIsAlive(process) && std::chrono::steady_clock::now() < end) {
      RunSchedulerPass(events);
      // Without events the method mostly waits for the server, and the short sleep leaves the
      // processor to it between passes. With events the loop goes straight on to the next pass.
      if (!events) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_FALSE(ProcessIsAlive(process)) << "the method ran to its end";
    return gError;
  }

  // The records of table t's selection on the server, as the method left it.
  static std::vector<int32_t> ServerSelection(int16_t table = 1) { return ServerSelectionOf(table); }

  // Takes its argument by value, so the caller's list keeps its order. It is used where a test
  // checks which records were selected and not how they are arranged.
  static std::vector<int32_t> Sorted(std::vector<int32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  // An interprocess variable's number (reals and longs), NaN when it holds none.
  static double Number(const std::string& name) {
    // One byte holds the length, which leaves 31 for the name, including its leading <>.
    unsigned char p[32];
    p[0] = uint8_t(name.size());
    std::memcpy(p + 1, name.data(), name.size());
    LangValue v;
    GetNamedVariable(kScopeInterprocess, p, v, 0);
    const double n = v.tag == kLangLong ? double(v.longValue) : v.tag == kLangReal ? v.real
                     : v.tag == kLangBoolean ? double(v.boolean) : NAN;
    DisposeValue(v);
    return n;
  }

  // An interprocess variable's text, "<none>" when it holds none.
  static std::string Text(const std::string& name) {
    unsigned char p[32];
    p[0] = uint8_t(name.size());
    std::memcpy(p + 1, name.data(), name.size());
    LangValue v;
    GetNamedVariable(kScopeInterprocess, p, v, 0);
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    // The characters belong to the value, so they are copied into a string before the value is
    // disposed of.
    std::string text = LangValueText(v, &chars, &length) ? std::string(reinterpret_cast<const char*>(chars), size_t(length))
                                                          : std::string("<none>");
    DisposeValue(v);
    return text;
  }

  // Declared before the method structure, so the server is constructed first and destroyed last.
  // SetUp checks that it did start before using it.
  TestServer server{LongField()};
  MethodStructure structure;
  // A replacement for the program's system in the tests that open dialogs. TearDown puts the saved
  // one back only if this one is still installed, so the null saved pointer of the other tests is
  // not used.
  VSystem fSystem;
  VSystem* fSavedSystem = nullptr;
};

// A query ending in * is held open and the next line adds a criterion to it; the line without *
// runs it. The joining signs are & for and, | for or, and # for except: values below 25 except 3,
// for instance. A query that stands complete replaces the selection, while the one in selection
// narrows it, which leaves 21 to 29 in that case.
TEST_F(ClientSearchCommands, QueriesByCriteriaFindWhatTheRecordsHold) {
  struct Case {
    std::vector<std::string> lines;
    std::function<bool(int32_t)> keep;
  };
  const Case cases[] = {
      {{"%QUERY BY CRITERIA%([1];[1:1];=;12)"}, [](int32_t v) { return v == 12; }},
      {{"%QUERY BY CRITERIA%([1:1];\">\";30)"}, [](int32_t v) { return v > 30; }},
      {{"%QUERY BY CRITERIA%([1:1];\"<=\";7)"}, [](int32_t v) { return v <= 7; }},
      {{"%QUERY BY CRITERIA%([1:1];#;0)"}, [](int32_t v) { return v != 0; }},
      {{"%QUERY BY CRITERIA%([1:1];>=;10;*)", "%QUERY BY CRITERIA%([1];&;[1:1];<;20)"},
       [](int32_t v) { return v >= 10 && v < 20; }},
      {{"%QUERY BY CRITERIA%([1:1];<;5;*)", "%QUERY BY CRITERIA%(|;[1:1];>;45)"},
       [](int32_t v) { return v < 5 || v > 45; }},
      {{"%QUERY BY CRITERIA%([1:1];<;25;*)", "%QUERY BY CRITERIA%(#;[1:1];=;3)"},
       [](int32_t v) { return v < 25 && v != 3; }},
      {{"%QUERY BY CRITERIA%([1:1];>;20)", "%QUERY BY CRITERIA IN SELECTION%([1:1];<;30)"},
       [](int32_t v) { return v > 20 && v < 30; }},
      {{"%QUERY BY INDEX%([1:1];=;17)"}, [](int32_t v) { return v == 17; }},
      {{"%DECLARE LONG ARRAY%(aWanted;3)", "aWanted{1}:=4", "aWanted{2}:=44", "aWanted{3}:=99",
        "%QUERY WITH ARRAY%([1:1];aWanted)"},
       [](int32_t v) { return v == 4 || v == 44; }},
      {{"%QUERY BY CRITERIA%([1:1];=;999)"}, [](int32_t) { return false; }},
  };
  // The wanted values of the array case are 4, 44 and 99. Record 42 holds the first, record 12 the
  // second, and 99 is held by none, so two records are expected.
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    lines.push_back("<>vOK:=OK");
    EXPECT_EQ(Run(lines), 0) << c.lines.front();
    // The arrangement is not part of what a query promises here, so both sides are compared in
    // ascending order.
    EXPECT_EQ(Sorted(ServerSelection()), RecordsWhere(c.keep)) << c.lines.back();
  }
}

// As the cases show, destination 0 is the current selection, 1 a set, 2 a named selection and 3 a
// variable. With a destination other than 0 the query must leave the selection alone, so where a
// case does not use the result afterwards, the selection is still the one record holding 12.
TEST_F(ClientSearchCommands, QueriesDeliverToTheDestinationAndStopAtTheLimit) {
  const std::vector<int32_t> twelve = RecordsWhere([](int32_t v) { return v == 12; });
  // Twelve records: ten among 0 to 49, and records 50 and 57, which repeat the values 0 and 9.
  const std::vector<int32_t> low = RecordsWhere([](int32_t v) { return v < 10; });
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<int32_t> selection;  // the selection the method leaves
    double count;                    // <>vCount as the method leaves it
  };
  // Where a case has nothing to count it stores -1 itself, so that a count left by an earlier case
  // cannot pass for its own. The limit cases expect the first three matches in record order: 0, 7
  // and 11.
  const Case cases[] = {
      {"a variable counts",
       {"%SET QUERY DESTINATION%(3;<>vCount)", "%QUERY BY CRITERIA%([1:1];<;10)"}, twelve, double(low.size())},
      {"a server set",
       {"%SET QUERY DESTINATION%(1;\"found\")", "%QUERY BY CRITERIA%([1:1];<;10)",
        "<>vCount:=%COUNT SET RECORDS%(\"found\")", "%USE SET%(\"found\")"},
       low, double(low.size())},
      {"a local set",
       {"%SET QUERY DESTINATION%(1;\"$found\")", "%QUERY BY CRITERIA%([1:1];<;10)",
        "<>vCount:=%COUNT SET RECORDS%(\"$found\")", "%USE SET%(\"$found\")"},
       low, double(low.size())},
      {"a named selection",
       {"%SET QUERY DESTINATION%(2;\"picked\")", "%QUERY BY CRITERIA%([1:1];<;10)", "<>vCount:=-1",
        "%USE NAMED SELECTION%(\"picked\")"},
       low, -1},
      {"a limit", {"%SET QUERY LIMIT%(3)", "%QUERY BY CRITERIA%([1:1];<;10)", "<>vCount:=-1"},
       {low.begin(), low.begin() + 3}, -1},
      {"a formula into a variable", {"%SET QUERY DESTINATION%(3;<>vCount)", "%QUERY%([1];1=1)"}, twelve,
       double(LiveRecords().size())},
      {"a formula into a local set",
       {"%SET QUERY DESTINATION%(1;\"$f\")", "%QUERY%([1];[1:1]<10)", "<>vCount:=%COUNT SET RECORDS%(\"$f\")",
        "%USE SET%(\"$f\")"},
       low, double(low.size())},
      {"a formula into a server set",
       {"%SET QUERY DESTINATION%(1;\"f\")", "%QUERY%([1];[1:1]<10)", "<>vCount:=%COUNT SET RECORDS%(\"f\")",
        "%USE SET%(\"f\")"},
       low, double(low.size())},
      {"a formula into a named selection",
       {"%SET QUERY DESTINATION%(2;\"pf\")", "%QUERY%([1];[1:1]<10)", "<>vCount:=-1",
        "%USE NAMED SELECTION%(\"pf\")"},
       low, -1},
      {"a formula stopped at the limit", {"%SET QUERY LIMIT%(3)", "%QUERY%([1];[1:1]<10)", "<>vCount:=-1"},
       {low.begin(), low.begin() + 3}, -1},
  };
  for (const Case& c : cases) {
    // Each case starts from no destination, no limit and the single record 26 selected, so a
    // selection changed by mistake is seen.
    std::vector<std::string> lines = {"%SET QUERY DESTINATION%(0)", "%SET QUERY LIMIT%(0)",
                                      "%QUERY BY CRITERIA%([1:1];=;12)"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    // Set back again before the method ends, so neither setting is in force when the selection is
    // read.
    lines.insert(lines.end(), {"%SET QUERY DESTINATION%(0)", "%SET QUERY LIMIT%(0)"});
    EXPECT_EQ(Run(lines), 0) << c.what;
    EXPECT_EQ(Sorted(ServerSelection()), c.selection) << c.what;
    EXPECT_EQ(Number("<>vCount"), c.count) << c.what;
  }
}

// A formula is tested by the client on every record the table holds: those numbered past the count
// of records (after deletions) too.
TEST_F(ClientSearchCommands, AFormulaQueryTestsTheRecordsFields) {
  struct Case {
    const char* line;
    std::function<bool(int32_t)> keep;
  };
  // Each starts from the records whose values are below 30; a query by formula and a query in
  // selection test those only.
  for (const Case& c : {Case{"%QUERY%([1];[1:1]<10)", [](int32_t v) { return v < 10; }},
                        Case{"%QUERY%([1];([1:1]>40)|([1:1]=3))", [](int32_t v) { return v > 40 || v == 3; }},
                        Case{"%QUERY BY FORMULA%([1];([1:1]>20)|([1:1]=3))",
                             [](int32_t v) { return v < 30 && (v > 20 || v == 3); }},
                        Case{"%QUERY IN SELECTION%([1];([1:1]\\2)*2=[1:1])", [](int32_t v) { return v < 30 && v % 2 == 0; }}}) {
    EXPECT_EQ(Run({"%QUERY BY CRITERIA%([1:1];<;30)", c.line}), 0) << c.line;
    EXPECT_EQ(Sorted(ServerSelection()), RecordsWhere(c.keep)) << c.line;
  }
}

// The formula reads the method's own variables, of each kind, as the records are tested.
TEST_F(ClientSearchCommands, AFormulaQueryReadsTheMethodsVariables) {
  const std::vector<int32_t> low = RecordsWhere([](int32_t v) { return v < 10; });
  // The three spellings are a process variable, an interprocess variable and a local one of the
  // method. The variable stands on the left of the comparison, so the formula starts with it and
  // not with the field.
  for (const char* name : {"vLimit", "<>vLimit", "$limit"}) {
    const std::string n = name;
    EXPECT_EQ(Run({n + ":=10", "%QUERY%([1];" + n + ">[1:1])"}), 0) << name;
    EXPECT_EQ(Sorted(ServerSelection()), low) << name;
  }
}

TEST_F(ClientSearchCommands, AFormulaQueryReadsEveryRecordOfTheTable) {
  for (const char* line : {"%QUERY%([1];1=1)", "%QUERY BY FORMULA%([1];1=1)"}) {
    // The first query selects every live record, as none holds 999. A formula that is true for any
    // record must then give back exactly the 58 live ones.
    EXPECT_EQ(Run({"%QUERY BY CRITERIA%([1:1];#;999)", line}), 0) << line;
    EXPECT_EQ(Sorted(ServerSelection()), LiveRecords()) << line;
  }
  // A formula that no record satisfies leaves an empty selection and no error.
  EXPECT_EQ(Run({"%QUERY BY CRITERIA%([1:1];<;20)", "%QUERY IN SELECTION%([1];1=0)"}), 0);
  EXPECT_EQ(ServerSelection(), std::vector<int32_t>{});
}

TEST_F(ClientSearchCommands, SortsOrderTheServersSelection) {
  const std::vector<int32_t> below = RecordsWhere([](int32_t v) { return v < 30; });
  // Orders are compared by value and not by record number, because records holding equal values,
  // such as 0 and 50, may come in either order.
  auto values = [](const std::vector<int32_t>& records) {
    std::vector<int32_t> v;
    for (int32_t r : records) v.push_back(ValueOf(r));
    return v;
  };
  std::vector<int32_t> ascending = values(below);
  std::sort(ascending.begin(), ascending.end());
  const std::vector<int32_t> descending(ascending.rbegin(), ascending.rend());
  struct Case {
    const char* line;
    const std::vector<int32_t>& values;
  };
  std::vector<int32_t> byTens = values(below);  // the tens descending, then the value ascending
  // For values below 30 this puts 20 to 29 first, then 10 to 19, then 0 to 9, ascending within
  // each ten. It is the order of the two-level expression sort, whose first level is the value
  // divided by 10 without remainder.
  std::sort(byTens.begin(), byTens.end(), [](int32_t a, int32_t b) { return a / 10 != b / 10 ? a / 10 > b / 10 : a < b; });
  for (const Case& c : {Case{"%ORDER BY%([1];[1:1];>)", ascending}, Case{"%ORDER BY%([1:1];<)", descending},
                        Case{"%ORDER BY INDEX%([1:1];<)", descending}, Case{"%ORDER BY INDEX%([1:1])", ascending},
                        Case{"%ORDER BY EXPRESSION%([1];[1:1])", ascending},
                        Case{"%ORDER BY EXPRESSION%([1];[1:1]\\10;<;[1:1];>)", byTens}}) {
    // The query before each sort restores the same records in unsorted order, so a sort that did
    // nothing could not pass on the order of the previous case.
    EXPECT_EQ(Run({"%QUERY BY CRITERIA%([1:1];<;30)", c.line}), 0) << c.line;
    EXPECT_EQ(values(ServerSelection()), c.values) << c.line;
  }
}

TEST_F(ClientSearchCommands, StatisticsRunOverTheSelection) {
  struct Case {
    const char* query;
    std::function<bool(int32_t)> keep;
  };
  // A large selection, a selection of one record and an empty one. For the empty one the sum,
  // mean, maximum and minimum are all expected to be 0, with no error.
  for (const Case& c : {Case{"%QUERY BY CRITERIA%([1:1];>=;10)", [](int32_t v) { return v >= 10; }},
                        Case{"%QUERY BY CRITERIA%([1:1];=;12)", [](int32_t v) { return v == 12; }},
                        Case{"%QUERY BY CRITERIA%([1:1];=;999)", [](int32_t) { return false; }}}) {
    ASSERT_EQ(Run({c.query, "<>vSum:=%SUM%([1:1])", "<>vMean:=%MEAN VALUE%([1:1])", "<>vMax:=%MAXIMUM%([1:1])",
                   "<>vMin:=%MINIMUM%([1:1])"}),
              0)
        << c.query;
    std::vector<double> v;
    for (int32_t r : RecordsWhere(c.keep)) v.push_back(ValueOf(r));
    const double n = double(v.size());
    const double sum = std::accumulate(v.begin(), v.end(), 0.0);
    EXPECT_DOUBLE_EQ(Number("<>vSum"), sum) << c.query;
    // The empty list is tested first, here and in the next two lines: the mean would divide by
    // zero, and the largest or smallest element would be read from an empty range.
    EXPECT_DOUBLE_EQ(Number("<>vMean"), v.empty() ? 0 : sum / n) << c.query;
    EXPECT_DOUBLE_EQ(Number("<>vMax"), v.empty() ? 0 : *std::max_element(v.begin(), v.end())) << c.query;
    EXPECT_DOUBLE_EQ(Number("<>vMin"), v.empty() ? 0 : *std::min_element(v.begin(), v.end())) << c.query;
  }
}

// The sets of each case's method: "low" (values below 10) and "mid" (below 25) on the server,
// "$low" and "$mid" kept by the client; the selection is then every record.
const std::vector<std::string> kSets = {
    "%QUERY BY CRITERIA%([1:1];<;10)", "%CREATE SET FROM SELECTION%([1];\"low\")",
    "%CREATE SET FROM SELECTION%([1];\"$low\")", "%QUERY BY CRITERIA%([1:1];<;25)",
    "%CREATE SET FROM SELECTION%([1];\"mid\")", "%CREATE SET FROM SELECTION%([1];\"$mid\")",
    "%QUERY BY CRITERIA%([1:1];#;999)"};

TEST_F(ClientSearchCommands, SetsOnTheServerAndInTheClient) {
  const std::vector<int32_t> low = RecordsWhere([](int32_t v) { return v < 10; });
  const std::vector<int32_t> mid = RecordsWhere([](int32_t v) { return v < 25; });
  // The values from 10 to 24 are what remains when "low" is taken out of "mid": 30 records less 12
  // gives 18.
  const std::vector<int32_t> between = RecordsWhere([](int32_t v) { return v >= 10 && v < 25; });
  // The last query of the shared lines selects the whole table, so its first record, number 0, is
  // the current one when the case's own lines begin.
  const std::vector<int32_t> first = {LiveRecords().front()};
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<int32_t> selection;
    double count;  // <>vCount
    int16_t error = 0;
  };
  // Server and local sets are mixed on purpose. Uniting the two local sets into "r" on the server
  // counts 30, because "$low" lies wholly within "$mid". Record 0 is a member of "mid", so adding
  // it changes nothing and removing it drops the first of the expected records. With the deleted
  // set the count raises error 39, the assignment does not happen and the 7 stored before stays.
  const Case cases[] = {
      {"a server set used", {"%USE SET%(\"low\")", "<>vCount:=%COUNT SET RECORDS%(\"low\")"}, low, double(low.size())},
      {"a local set used", {"%USE SET%(\"$mid\")", "<>vCount:=%COUNT SET RECORDS%(\"$mid\")"}, mid,
       double(mid.size())},
      {"server sets subtracted", {"%SUBTRACT SETS%(\"mid\";\"low\";\"r\")", "%USE SET%(\"r\")", "<>vCount:=0"},
       between, 0},
      {"local sets intersected",
       {"%INTERSECT SETS%(\"$mid\";\"$low\";\"$r\")", "%USE SET%(\"$r\")", "<>vCount:=0"}, low, 0},
      {"local sets united into a server set",
       {"%UNITE SETS%(\"$low\";\"$mid\";\"r\")", "<>vCount:=%COUNT SET RECORDS%(\"r\")",
        "%USE SET%(\"$low\")"},
       low, double(mid.size())},
      {"a server set copied into the client",
       {"%COPY SET%(\"mid\";\"$copy\")", "%USE SET%(\"$copy\")", "<>vCount:=%COUNT SET RECORDS%(\"$copy\")"},
       mid, double(mid.size())},
      {"the current record added", {"%CREATE EMPTY SET%([1];\"$one\")", "%ADD CURRENT RECORD TO SET%([1];\"$one\")",
        "%USE SET%(\"$one\")", "<>vCount:=%IS RECORD IN SET%(\"$one\")"},
       first, 1},
      {"the current record removed",
       {"%ADD CURRENT RECORD TO SET%([1];\"mid\")", "%REMOVE CURRENT RECORD FROM SET%([1];\"mid\")",
        "<>vCount:=%IS RECORD IN SET%(\"mid\")", "%USE SET%(\"mid\")"},
       std::vector<int32_t>(mid.begin() + (mid.front() == first.front() ? 1 : 0), mid.end()), 0},
      {"a deleted set", {"<>vCount:=7", "%DELETE SET%(\"low\")", "<>vCount:=%COUNT SET RECORDS%(\"low\")"},
       LiveRecords(), 7, 39},
  };
  for (const Case& c : cases) {
    // Sets are made afresh for each case, since some cases change or delete them.
    std::vector<std::string> lines = kSets;
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Run(lines), c.error) << c.what;
    EXPECT_EQ(Sorted(ServerSelection()), c.selection) << c.what;
    EXPECT_EQ(Number("<>vCount"), c.count) << c.what;
  }
}

TEST_F(ClientSearchCommands, NamedSelectionsKeepSelectionsOnTheServer) {
  const std::vector<int32_t> low = RecordsWhere([](int32_t v) { return v < 10; });
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<int32_t> selection;
    int16_t error = 0;  // the server's reply reported
  };
  // Copying keeps the selection and cutting leaves it empty, and using the name brings back the
  // records in both cases. Once cleared, the name cannot be used: the server's error is reported
  // and the selection stays at the record holding 12.
  const Case cases[] = {
      {"copied and used", {"%COPY NAMED SELECTION%([1];\"kept\")", "%QUERY BY CRITERIA%([1:1];=;12)",
                           "%USE NAMED SELECTION%(\"kept\")"}, low},
      {"cut", {"%CUT NAMED SELECTION%([1];\"kept\")"}, {}},
      {"cut and used", {"%CUT NAMED SELECTION%([1];\"kept\")", "%USE NAMED SELECTION%(\"kept\")"}, low},
      {"cleared before its use",
       {"%COPY NAMED SELECTION%([1];\"kept\")", "%QUERY BY CRITERIA%([1:1];=;12)",
        "%CLEAR NAMED SELECTION%(\"kept\")", "%USE NAMED SELECTION%(\"kept\")"},
       RecordsWhere([](int32_t v) { return v == 12; }), -9977},
  };
  for (const Case& c : cases) {
    // Every case starts with the twelve records below 10 as the selection.
    std::vector<std::string> lines = {"%QUERY BY CRITERIA%([1:1];<;10)"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Run(lines), c.error) << c.what;
    EXPECT_EQ(Sorted(ServerSelection()), c.selection) << c.what;
  }
}

// An interprocess array's elements from the first asked, as numbers.
std::vector<double> ArrayNumbers(const std::string& name, int32_t from) {
  unsigned char p[32];
  p[0] = uint8_t(name.size());
  std::memcpy(p + 1, name.data(), name.size());
  LangValue array;
  GetNamedVariable(kScopeInterprocess, p, array, 0);
  std::vector<double> numbers;
  // Starts at 0 when the caller wants element 0 as well. If the variable is not an array the loop
  // does not run, so a missing array reads as an empty one.
  for (int32_t i = from; IsLangArrayType(array.tag) && i <= array.array.count; ++i) {
    LangValue element;
    GetArrayElement(array, i, -1, true, element);
    numbers.push_back(element.tag == kLangLong      ? double(element.longValue)
                      : element.tag == kLangReal    ? element.real
                      : element.tag == kLangBoolean ? double(element.boolean)
                                                    : NAN);
    DisposeValue(element);
  }
  return numbers;  // the array read is the variable's own (a shallow copy)
}

TEST_F(ClientSearchCommands, SelectionsAndSetsFromArraysAndBack) {
  const std::vector<int32_t> low = RecordsWhere([](int32_t v) { return v < 10; });
  // Record numbers begin with the -1 that the command puts in element 0. The Boolean list has an
  // entry for each of the numbers 0 to 59, including the deleted ones, whose entries stay 0.
  std::vector<double> lowNumbers = {-1}, lowBits(size_t(kRecords), 0);
  for (int32_t r : low) {
    lowNumbers.push_back(r);
    lowBits[size_t(r)] = 1;
  }
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<int32_t> selection;  // in its order
    std::vector<double> array;       // <>aOut from element `from`
    int32_t from = 1;
    int16_t error = 0;
  };
  // Arrays of numbers give a selection in the array's own order, 7, 2, 30, while a set has no
  // order and comes back ascending, 8 and 9 from 9 and 8. A deleted record in a number array
  // refuses the whole command and leaves the selection, whereas a Boolean array with elements 4, 5
  // and 6 true just leaves out 5. A named destination leaves the current selection unchanged.
  const Case cases[] = {
      {"record numbers in their order, element 0 -1",
       {"%DECLARE LONG ARRAY%(<>aIn;3)", "<>aIn{1}:=7", "<>aIn{2}:=2", "<>aIn{3}:=30", "%ARRAY TO SELECTION%([1];<>aIn)",
        "%SELECTION TO RECORD NUMBERS%([1];<>aOut)"},
       {7, 2, 30}, {-1, 7, 2, 30}, 0},
      {"the selection's record numbers", {"%SELECTION TO RECORD NUMBERS%([1];<>aOut)"}, low, lowNumbers, 0},
      {"a deleted record refused",
       {"%DECLARE LONG ARRAY%(<>aOut;0)", "%DECLARE LONG ARRAY%(<>aIn;2)", "<>aIn{1}:=7", "<>aIn{2}:=5",
        "%ARRAY TO SELECTION%([1];<>aIn)"},
       low, {}, 1, -10503},
      {"a Boolean array's true elements, deleted ones left out",
       {"%DECLARE BOOLEAN ARRAY%(<>aIn;10)", "<>aIn{4}:=(1=1)", "<>aIn{5}:=(1=1)", "<>aIn{6}:=(1=1)",
        "%ARRAY TO SELECTION%([1];<>aIn)", "%DECLARE LONG ARRAY%(<>aOut;0)"},
       {4, 6}, {}},
      {"into a named selection",
       {"%DECLARE REAL ARRAY%(<>aIn;2)", "<>aIn{1}:=3", "<>aIn{2}:=1", "%ARRAY TO SELECTION%([1];<>aIn;\"n\")",
        "%SELECTION TO RECORD NUMBERS%([1];<>aOut;\"n\")"},
       low, {3, 1}},
      {"into a local set",
       {"%DECLARE LONG ARRAY%(<>aIn;2)", "<>aIn{1}:=9", "<>aIn{2}:=8", "%ARRAY TO SET%([1];<>aIn;\"$s\")",
        "%USE SET%(\"$s\")", "%DECLARE LONG ARRAY%(<>aOut;0)"},
       {8, 9}, {}},
      {"into UserSet",
       {"%DECLARE LONG ARRAY%(<>aIn;1)", "<>aIn{1}:=11", "%ARRAY TO SET%([1];<>aIn)", "%USE SET%",
        "%DECLARE LONG ARRAY%(<>aOut;0)"},
       {11}, {}},
      {"a server set as a Boolean array",
       {"%CREATE SET FROM SELECTION%([1];\"low\")", "%SET TO BOOLEAN ARRAY%(<>aOut;\"low\")"}, low, lowBits, 0},
      {"a local set as a Boolean array",
       {"%CREATE SET FROM SELECTION%([1];\"$low\")", "%SET TO BOOLEAN ARRAY%(<>aOut;\"$low\")"}, low, lowBits, 0},
  };
  for (const Case& c : cases) {
    // The interprocess arrays outlive each run, so the cases that expect nothing in <>aOut declare
    // it with no elements instead of relying on what the last case left.
    std::vector<std::string> lines = {"%QUERY BY CRITERIA%([1:1];<;10)"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Run(lines), c.error) << c.what;
    // Compared without sorting, because the order given by the array is part of the result.
    EXPECT_EQ(ServerSelection(), c.selection) << c.what;
    EXPECT_EQ(ArrayNumbers("<>aOut", c.from), c.array) << c.what;
  }
}

// The selection's values into arrays (the routines of 260 and 368, which methods reach through the
// call-back): the server reads them in the selection's order.
TEST_F(ClientSearchCommands, TheSelectionsValuesComeIntoArrays) {
  // The query is built and run through the client's calls, without a method: one criterion, value
  // less than 10, then run. The run answers the number of records found, twelve.
  CriterionLine line;
  line.field = 1;
  line.table = 1;
  line.op = kQueryLess;
  line.kind = kFieldLong;
  line.value.tag = kLangLong;
  line.value.longValue = 10;
  ClientAddQueryCriterion(1, line);
  const std::vector<int32_t> low = RecordsWhere([](int32_t v) { return v < 10; });
  ASSERT_EQ(ClientRunQuery(1), int32_t(low.size()));
  // The server's selection is put in descending order first, so the arrays can show that values
  // follow the selection and not the record numbers: 9, 9, 8, 7 and so on down to 0, 0.
  ClientAddSortCriterion(1, 1, 0, false);
  ASSERT_EQ(ClientSortSelection(1), 0);
  std::vector<double> descending;
  for (int32_t r : low) descending.push_back(ValueOf(r));
  std::sort(descending.rbegin(), descending.rend());
  struct Case {
    const char* what;
    int32_t first, last;  // positions from 1, 0 for the whole selection
    std::vector<double> values;
  };
  // Positions 2 to 4 give 9, 8 and 7. A range from 11 to 40 is cut at the twelfth record and gives
  // the last two values, both 0. A range whose end lies before its start gives an empty array and
  // no error.
  const Case cases[] = {
      {"the whole selection", 0, 0, descending},
      {"positions 2 to 4", 2, 4, {descending.begin() + 1, descending.begin() + 4}},
      {"past the end", 11, 40, {descending.begin() + 10, descending.end()}},
      {"a range the wrong way round", 4, 2, {}},
  };
  for (const Case& c : cases) {
    LangValue array;
    // Each case declares a new array of no elements, which the command sizes to the number of
    // values, and disposes of it after reading.
    ASSERT_TRUE(DeclareArray(array, kLangLongArray, 0, false, 0, true));
    std::vector<FieldArrayPair> pairs(1);
    pairs[0].table = 1;
    pairs[0].field = 1;
    pairs[0].array = &array;
    CritArrayReport report;
    // A first position of 0 marks the case that goes to the command without a range.
    const int16_t error = c.first == 0 ? CmdSelectionToArrays(pairs, &report)
                                       : CmdSelectionRangeToArrays(c.first, c.last, pairs, &report);
    EXPECT_EQ(error, 0) << c.what;
    std::vector<double> got;
    for (int32_t i = 1; i <= array.array.count; ++i) {
      LangValue element;
      GetArrayElement(array, i, -1, true, element);
      got.push_back(double(element.longValue));
    }
    DisposeValue(array);
    EXPECT_EQ(got, c.values) << c.what;
  }
}

// A formula of the test: the current record's field, as the client holds it, modulo 10.
bool LastDigit(TbHandle, int16_t table, LangValue* value) {
  // Returns false when the field cannot be read or is not a long, so no digit is made from
  // something that is not a number.
  if (!ReadCurrentField(table, 1, *value) || value->tag != kLangLong) return false;
  value->longValue %= 10;
  return true;
}

// A sort with a formula is the client's: it evaluates the criteria record by record and hands the
// server, which keeps the selection as an ordered list, the new order.
TEST_F(ClientSearchCommands, AFormulaSortIsTheClientsAndTheServerKeepsItsOrder) {
  // The installed services are kept so they can be put back right after the sort, before any check
  // that could end the test. The replacement has just the formula call that the sort needs.
  const EngineLanguageServices language = Installed<EngineLanguageServices>();
  InstallHook<EngineLanguageServices>(EngineLanguageServices{.evaluateFormula = LastDigit});
  // The handle's contents do not matter: LastDigit ignores it, and it only marks the criterion as
  // a formula.
  TbHandle formula = TbNewHandle(4);
  ASSERT_EQ(ClientSelectAllRecords(1), int32_t(LiveRecords().size()));
  std::vector<std::pair<int32_t, int32_t>> expected;  // (last digit, -value)
  // Negating the value makes an ascending sort of the pairs put larger values first within a
  // digit. For digit 0 the values are 40, 30, 20, 10, 0, 0.
  for (int32_t r : LiveRecords()) expected.push_back({ValueOf(r) % 10, -ValueOf(r)});
  std::sort(expected.begin(), expected.end());
  // The first criterion is the formula, ascending; the second is field 1, descending. The leading
  // 1 or 0 of each is its direction, as the two expected orders show.
  const bool sorted = SortSelection(1, {SortCriterion{1, 0, 0, 0, formula}, SortCriterion{0, 1, 1, 1, nullptr}}, false,
                                    false, false);
  InstallHook<EngineLanguageServices>(language);
  TbDisposeHandle(formula);
  EXPECT_TRUE(sorted);
  std::vector<std::pair<int32_t, int32_t>> seen;
  for (int32_t r : ServerSelection()) seen.push_back({ValueOf(r) % 10, -ValueOf(r)});
  EXPECT_EQ(seen, expected) << "by the last digit, then the value descending";

  // With no formula among the criteria the same call leaves the sorting to the server. This also
  // replaces the order just handed over.
  ASSERT_TRUE(SortSelection(1, {SortCriterion{1, 1, 1, 1, nullptr}}, false, false, false));
  std::vector<int32_t> values;
  for (int32_t r : ServerSelection()) values.push_back(ValueOf(r));
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "fields alone: the server's sort";
}

// The other locks given back through the server, table by table, each keeping its current record.
TEST_F(ClientSearchCommands, OtherLocksAreGivenBackTableByTable) {
  // The release stands between two queries: the last one must still run without error and give the
  // records below 3, so the table is still usable after its other locks are given back.
  for (const char* line : {"%RELEASE OTHER LOCKS%([1])", "%RELEASE OTHER LOCKS%(*)"}) {
    EXPECT_EQ(Run({"%QUERY BY CRITERIA%([1:1];=;12)", line, "%QUERY BY CRITERIA%([1:1];<;3)"}), 0) << line;
    EXPECT_EQ(Sorted(ServerSelection()), RecordsWhere([](int32_t v) { return v < 3; })) << line;
  }
}

// A set saved as a document by a client and loaded again: a server set into a local one and back.
TEST_F(ClientSearchCommands, SetDocumentsRoundTripOnAClient) {
  TempFolder folder;
  const std::string path = folder / "low.set";
  const std::vector<int32_t> low = RecordsWhere([](int32_t v) { return v < 10; });
  struct Case {
    const char* what;
    const char* saved;
    const char* loaded;
  };
  for (const Case& c : {Case{"a server set into a local one", "low", "$again"},
                        Case{"a local set into a server one", "$low", "again"}}) {
    // The query for 12 between saving and loading changes the selection, so the twelve records at
    // the end can come from nothing but the loaded set. Its name differs from the saved one for
    // the same reason. OK is copied right after each document command, before another command can
    // change it.
    const std::vector<std::string> lines = {
        "%QUERY BY CRITERIA%([1:1];<;10)", std::string("%CREATE SET FROM SELECTION%([1];\"") + c.saved + "\")",
        std::string("%SAVE SET DOCUMENT%(\"") + c.saved + "\";\"" + path + "\")", "<>vSaved:=OK",
        "%QUERY BY CRITERIA%([1:1];=;12)",
        std::string("%LOAD SET DOCUMENT%([1];\"") + c.loaded + "\";\"" + path + "\")", "<>vLoaded:=OK",
        std::string("<>vCount:=%COUNT SET RECORDS%(\"") + c.loaded + "\")", std::string("%USE SET%(\"") + c.loaded + "\")"};
    EXPECT_EQ(Run(lines), 0) << c.what;
    EXPECT_EQ(Number("<>vSaved"), 1) << c.what;
    EXPECT_EQ(Number("<>vLoaded"), 1) << c.what;
    EXPECT_EQ(Number("<>vCount"), double(low.size())) << c.what;
    EXPECT_EQ(Sorted(ServerSelection()), low) << c.what;
  }
}

// Without a connection to the server every command of these that needs it raises the lost
// connection's error rather than answering as if done.
TEST_F(ClientSearchCommands, WithoutTheServerTheCommandsRaiseTheLostConnection) {
  // Closed here on purpose, after SetUp has filled the table. The methods themselves still run,
  // since they belong to the client.
  CloseAllServerConnections();
  for (const char* line : {"%QUERY BY CRITERIA%([1:1];=;12)", "%QUERY%([1];[1:1]<10)", "%ORDER BY%([1:1];<)",
                           "<>vSum:=%SUM%([1:1])", "%CREATE SET FROM SELECTION%([1];\"s\")",
                           "<>vCount:=%COUNT SET RECORDS%(\"s\")", "%COPY NAMED SELECTION%([1];\"n\")",
                           "%DECLARE LONG ARRAY%(<>aIn;1)\n%ARRAY TO SELECTION%([1];<>aIn)",
                           "%RELEASE OTHER LOCKS%([1])", "%SET INDEX SCAN LIMIT%(25)"}) {
    std::vector<std::string> lines;
    // Splits an entry at its line breaks into the method's lines. The array case needs two: the
    // declaration, which gives the second line its argument, and the command that must reach the
    // server.
    for (std::string rest = line;;) {
      const size_t end = rest.find('\n');
      lines.push_back(rest.substr(0, end));
      if (end == std::string::npos) break;
      rest = rest.substr(end + 1);
    }
    EXPECT_EQ(Run(lines), kNoServer) << line;
  }
}

// The current record counts with the value the client holds for it, saved or not.
TEST_F(ClientSearchCommands, StatisticsCountTheCurrentRecordAsTheClientHoldsIt) {
  const std::vector<int32_t> low = RecordsWhere([](int32_t v) { return v < 10; });
  double sum = 0;
  for (int32_t r : low) sum += ValueOf(r);
  // The first match is record 0, whose value is 0. The values below 10 add up to 54, with 0 and 9
  // counted twice, so the expected sum is 54 - 0 + 1000 = 1054.
  const double first = ValueOf(low.front());  // the current record after the query
  // The field is assigned but the record is not saved, so the server still stores 0 for it. The
  // results have to use the 1000 held by the client.
  ASSERT_EQ(Run({"%QUERY BY CRITERIA%([1:1];<;10)", "[1:1]:=1000", "<>vSum:=%SUM%([1:1])",
                 "<>vMax:=%MAXIMUM%([1:1])"}),
            0);
  EXPECT_DOUBLE_EQ(Number("<>vSum"), sum - first + 1000);
  EXPECT_DOUBLE_EQ(Number("<>vMax"), 1000);
}

// The index-scan limit a client's method sets goes to its process on the server.
TEST_F(ClientSearchCommands, TheIndexScanLimitReachesTheServer) {
  // The query after the command shows that the connection still works with the limit set and that
  // the result is the same as without it.
  EXPECT_EQ(Run({"%SET INDEX SCAN LIMIT%(25)", "%QUERY BY CRITERIA%([1:1];=;12)",
                 "<>vCount:=%SELECTION SIZE%([1])"}),
            0);
  EXPECT_EQ(Number("<>vCount"), double(RecordsWhere([](int32_t v) { return v == 12; }).size()));
}

// A key is looked up in the field's index on the server: the first live record holding it, or
// none (-1) when no record holds it, the selection left as it was.
TEST_F(ClientSearchCommands, AKeyIsFoundThroughTheServersIndex) {
  // 12, 30 and 49 are held by records 26, 40 and 27. 35 was held by 5 and 55, and with 5 deleted
  // the answer must be 55. 77 is held by none and gives -1.
  for (int32_t key : {12, 30, 35, 49, 77}) {
    const std::vector<int32_t> holding = RecordsWhere([key](int32_t v) { return v == key; });
    const int32_t expected = holding.empty() ? -1 : holding.front();
    ASSERT_EQ(Run({"%SELECT WHOLE TABLE%([1])", "vKey:=" + std::to_string(key), "<>vFound:=%FIND KEY%([1:1];vKey)",
                   "<>vCount:=%SELECTION SIZE%([1])"}),
              0)
        << key;
    EXPECT_EQ(Number("<>vFound"), expected) << key;
    // The selection made before the lookup, all 58 live records, must still have that size
    // afterwards.
    EXPECT_EQ(Number("<>vCount"), double(kRecords - kDeleted.size())) << key;
  }
}

// A method on a client fills arrays with the field's values of its selection, whole or a range of
// positions, in one exchange with the server.
TEST_F(ClientSearchCommands, AMethodCopiesTheSelectionsFieldIntoArrays) {
  std::vector<double> descending;
  for (int32_t r : RecordsWhere([](int32_t v) { return v < 10; })) descending.push_back(ValueOf(r));
  std::sort(descending.rbegin(), descending.rend());
  // The fourth value is read by index below, so a shorter list must end the test here.
  ASSERT_GE(descending.size(), 4u);
  // The query leaves twelve records, sorted to 9, 9, 8, 7 and so on. Element 1 of the part is
  // position 2 of the selection and element 3 is position 4, so they must be 9 and 7. The range
  // from 4 to 2 gives an empty array.
  ASSERT_EQ(Run({"%QUERY BY CRITERIA%([1:1];<;10)", "%ORDER BY%([1:1];<)", "%DECLARE LONG ARRAY%(<>aAll;0)",
                 "%DECLARE LONG ARRAY%(<>aPart;0)", "%DECLARE LONG ARRAY%(<>aNone;0)",
                 "%SELECTION TO ARRAYS%([1:1];<>aAll)", "%SELECTION RANGE TO ARRAYS%(2;4;[1:1];<>aPart)",
                 "%SELECTION RANGE TO ARRAYS%(4;2;[1:1];<>aNone)", "<>vAll:=%ARRAY SIZE%(<>aAll)",
                 "<>vPart:=%ARRAY SIZE%(<>aPart)", "<>vNone:=%ARRAY SIZE%(<>aNone)", "<>vFirst:=<>aAll{1}",
                 "<>vSecond:=<>aPart{1}", "<>vFourth:=<>aPart{3}"}),
            0);
  EXPECT_EQ(Number("<>vAll"), double(descending.size()));
  EXPECT_EQ(Number("<>vPart"), 3);
  EXPECT_EQ(Number("<>vNone"), 0);
  EXPECT_EQ(Number("<>vFirst"), descending[0]);
  EXPECT_EQ(Number("<>vSecond"), descending[1]);
  EXPECT_EQ(Number("<>vFourth"), descending[3]);
}

// Given no criteria, QUERY and QUERY IN SELECTION open the query editor, and QUERY BY INDEX the search
// by indexed fields; cancelled, they select nothing and OK is 0. SELECT DOCUMENT answers the file
// chosen, or nothing when cancelled.
TEST_F(ClientSearchCommands, TheCommandsGivenNoCriteriaAskTheUser) {
  InstallFormsRuntimeHooks();
  // The current system is saved before it is replaced, and TearDown puts it back even if a check
  // below ends the test early.
  fSavedSystem = gVSystem;
  gVSystem = &fSystem;
  SetAlertsAllowed(true);
  ASSERT_EQ(Run({"%QUERY BY CRITERIA%([1:1];<;10)"}), 0);
  const std::vector<int32_t> low = Sorted(ServerSelection());
  for (const char* command : {"%QUERY%([1])", "%QUERY IN SELECTION%([1])"}) {
    // The Escape key is posted before the method starts and waits in the queue until the editor is
    // open and the scheduler, run with events, hands it over.
    TbPostEvent(kTbKeyDown, 0x1B);
    // OK is copied to the variable after the command. The 7 stored first shows that the method got
    // that far: if it had stopped at the command, 7 would remain instead of 0.
    EXPECT_EQ(Run({"<>vOK:=7", command, "<>vOK:=OK"}, true), 0) << command;
    EXPECT_EQ(Number("<>vOK"), 0) << command << " cancelled";
    EXPECT_EQ(Sorted(ServerSelection()), low) << command;
    EXPECT_EQ(TbGetWindowList(), nullptr) << command << ": the editor closed";
  }
  DisplayInjectKeyDown(0x1B, 0);
  // The command is given neither a field nor a table here, so the default table is set first.
  EXPECT_EQ(Run({"%DEFAULT TABLE%([1])", "<>vOK:=7", "%QUERY BY INDEX%", "<>vOK:=OK"}, true), 0);
  EXPECT_EQ(Number("<>vOK"), 0) << "the search by indexed fields cancelled";
  EXPECT_EQ(Sorted(ServerSelection()), low);

  TempFolder folder;
  const std::string chosen = folder / "chosen.txt";
  // The temporary stream closes at the end of this statement, so the file is on the disk when the
  // dialog lists the folder.
  std::ofstream(chosen) << "x";
  // Types the file's name and then Return, which accepts it.
  for (char k : std::string("chosen.txt\r")) DisplayInjectKeyDown(uint8_t(k), 0);
  EXPECT_EQ(Run({"<>vName:=%SELECT DOCUMENT%(\"" + folder.Path() + "\";\".txt\";\"Pick\")", "<>vOK:=OK",
                 "<>vDocument:=Document"},
                true),
            0);
  EXPECT_EQ(Number("<>vOK"), 1) << "a document was chosen";
  // The command answers the name alone, while the Document variable holds the full path.
  EXPECT_EQ(Text("<>vName"), "chosen.txt");
  EXPECT_EQ(Text("<>vDocument"), chosen);
  DisplayInjectKeyDown(0x1B, 0);
  EXPECT_EQ(Run({"<>vName:=%SELECT DOCUMENT%(7;\".txt\")", "<>vOK:=OK"}, true), 0);
  EXPECT_EQ(Number("<>vOK"), 0) << "the dialog cancelled";
}

}  // namespace

namespace {

// A client's method builds a field's index on the server and drops it again; the client's
// structure follows each answer.
TEST_F(ClientSearchCommands, AClientsMethodBuildsAndDropsAFieldsIndexOnTheServer) {
  TbHandle d = GetTableDescriptor(1);
  ASSERT_NE(d, nullptr);
  // Reads the flags again at each call, so it reflects what the last command did to the client's
  // descriptor.
  const auto indexed = [&] { return (uint16_t(FieldWord(d, 1, kFieldEntryFlags)) & kFieldFlagIndexed) != 0; };
  // The lines write False as (1=0) and True as (1=1). The descriptor made in SetUp has the indexed
  // flag but was given no index number, so there is nothing to drop and the flag stays.
  ASSERT_EQ(Run({"%SET FIELD INDEX%([1:1];(1=0);*)"}), 0) << "an index of no number is left as it is";
  EXPECT_TRUE(indexed());
  // Changed on the client alone. The command then finds a field without an index and asks the
  // server to build one.
  SetFieldWord(d, 1, kFieldEntryFlags, 0);  // the client thinks the field unindexed
  ASSERT_EQ(Run({"%SET FIELD INDEX%([1:1];(1=1);*)"}), 0);
  EXPECT_TRUE(indexed()) << "built";
  // The number is taken from the server's answer, and it is what makes the next drop possible,
  // unlike the first one.
  const int16_t index = FieldWord(d, 1, kFieldEntryIndex);
  EXPECT_GE(index, 0) << "the number the server gave";
  ASSERT_EQ(Run({"%SET FIELD INDEX%([1:1];(1=0);*)"}), 0);
  EXPECT_FALSE(indexed()) << "dropped";
  EXPECT_EQ(FieldWord(d, 1, kFieldEntryIndex), -1);
  ASSERT_EQ(Run({"%SET FIELD INDEX%([1:1];(1=1);*)"}), 0) << "and built again";
  EXPECT_TRUE(indexed());
  const std::vector<int32_t> holding = RecordsWhere([](int32_t v) { return v == 12; });
  // The lookup goes through the index just rebuilt and must find record 26, the holder of 12.
  ASSERT_EQ(Run({"%SELECT WHOLE TABLE%([1])", "vKey:=12", "<>vFound:=%FIND KEY%([1:1];vKey)"}), 0);
  EXPECT_EQ(Number("<>vFound"), holding.empty() ? -1 : holding.front()) << "the new index answers";
}

}  // namespace

namespace {

// ORDER BY given no criteria opens the order-by editor on the client over the table's fields: the
// field chosen there, with its order turned by a click on the line's order mark, is what the server
// sorts its selection by; OK is refused while there is no criterion, and a cancel sorts nothing.
class OrderByEditorOnAClient : public ClientSearchCommands {
 protected:
  struct Line { int16_t v, h; };
  // Runs ORDER BY([1]) after a query while drive acts on the editor once it is open.
  void SortAsked(const std::function<void(DialogContext*)>& drive) {
    // Run cannot be used here, because it returns only when the method has ended, and the editor
    // must be worked while the method waits in it. The method is therefore stored and started in
    // the same way, and the passes are made in steps.
    structure.Add(1, "Search", {Commands("%QUERY BY CRITERIA%([1:1];<;30)"), "<>vOK:=7",
                                Commands("%ORDER BY%([1])"), "<>vOK:=OK"});
    gError = 0;
    const int16_t process =
        NewLanguageProcess(RunSearch, 4, 512 * 1024, reinterpret_cast<const unsigned char*>("\x06" "Search"));
    ASSERT_GT(process, 0);
    ASSERT_TRUE(Pass([] { return TbGetWindowList() != nullptr; })) << "the editor did not open";
    DialogContext* c = GetWindowDialogContext(TbGetWindowList());
    ASSERT_NE(c, nullptr);
    // A failed ASSERT inside the callback leaves just the callback. The editor may then stay open,
    // and the wait below ends at its time limit with a failure of its own.
    drive(c);
    EXPECT_TRUE(Pass([process] { return !ProcessIsAlive(process); })) << "the method ran to its end";
    EXPECT_EQ(gError, 0);
  }
  static bool Pass(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end) RunSchedulerPass(true);
    // Asked once more after the loop, so a condition met by the very last pass still counts.
    return done();
  }
  static HierList* List(DialogContext* c, const char* name) {
    // The dialog variable holds a reference number and not a pointer, so the list is looked up
    // from it at each call.
    return HierListFromReference(uint32_t(GetDialogVariableLong(c, name)));
  }
  // A click at the line's middle, or dx pixels left of its right edge.
  static void ClickLine(DialogContext* c, const char* list, int32_t line, int16_t fromRight = 0) {
    TbRect r{};
    // The geometry exists once the list has been laid out, which is why callers wait for that
    // before the first click.
    ASSERT_TRUE(GetHierListLineGeometry(List(c, list), line, &r, nullptr)) << list << " line " << line;
    // Without an offset the click lands 20 pixels inside the left edge, on the line's text side.
    // The click is posted and takes effect in a later pass, so callers follow it with a wait.
    PostDialogClick(c, int16_t((r.top + r.bottom) / 2), fromRight ? int16_t(r.right - fromRight) : int16_t(r.left + 20));
  }
  static void ClickObject(DialogContext* c, const char* name) {
    unsigned char p[32];
    // The object's name is passed as a Pascal string; it may have at most 31 characters.
    p[0] = uint8_t(std::strlen(name));
    std::memcpy(p + 1, name, p[0]);
    const TbRect r = GetDialogObjectRect(c, p);
    PostDialogClick(c, int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
  }
  // The first field selected once the list is on the screen, then added with "bOne".
  static void AddFirstField(DialogContext* c) {
    // Each step waits for the result of the one before it: layout, then selection, then the new
    // criterion. The button acts on the selected line, so clicking it before the selection is made
    // would add nothing.
    ASSERT_TRUE(Pass([c] { return List(c, "tFields")->laidOut != 0; }));
    ClickLine(c, "tFields", 1);
    ASSERT_TRUE(Pass([c] { return List(c, "tFields")->selectedLine == 1; }));
    ClickObject(c, "bOne");
    ASSERT_TRUE(Pass([c] { return Lines(c, "tSortedFields") == 1; })) << "the field became a criterion";
  }
  static int32_t Lines(DialogContext* c, const char* name) {
    HierList* list = List(c, name);
    // A missing list gives -1, which matches none of the counts the tests wait for.
    if (!list) return -1;
    // The lines are brought up to date first, so that the count includes items just added or
    // removed.
    UpdateHierListLines(list);
    return list->lineCount;
  }
  void SetUp() override {
    // The server, the records and the connection come first; the dialog hooks and the replaced
    // system are put on top. TearDown goes the other way, clearing the dialog screen before the
    // base class restores the system and stops the server.
    ClientSearchCommands::SetUp();
    InstallFormsRuntimeHooks();
    fSavedSystem = gVSystem;
    gVSystem = &fSystem;
    SetAlertsAllowed(true);
    ClearModalDialogScreen();
  }
  void TearDown() override {
    ClearModalDialogScreen();
    ClientSearchCommands::TearDown();
  }
};

TEST_F(OrderByEditorOnAClient, TheChosenFieldAndOrderSortTheServersSelection) {
  ASSERT_EQ(Run({"%QUERY BY CRITERIA%([1:1];<;30)"}), 0);
  std::vector<int32_t> descending;
  // The expected order is by value, as records with equal values may come in either order.
  for (int32_t r : RecordsWhere([](int32_t v) { return v < 30; })) descending.push_back(ValueOf(r));
  std::sort(descending.rbegin(), descending.rend());
  SortAsked([&](DialogContext* c) {
    EXPECT_EQ(Lines(c, "tFields"), 1) << "the table's one field";
    EXPECT_EQ(Lines(c, "tSortedFields"), 0);
    // The literal is split because b is a hexadecimal digit: written as one piece, the escape
    // would take it in and the length byte 3 would be lost.
    EXPECT_FALSE(IsDialogObjectEnabled(c, reinterpret_cast<const unsigned char*>("\x03" "bOK")))
        << "no criterion yet";
    AddFirstField(c);
    // Tries to add the same field twice more, once as it stands and once after selecting it again.
    // The list of criteria must keep its one line.
    ClickObject(c, "bOne");
    ClickLine(c, "tFields", 1);
    ClickObject(c, "bOne");
    EXPECT_TRUE(Pass([c] { return List(c, "tFields")->selectedLine == 1; }));
    EXPECT_EQ(Lines(c, "tSortedFields"), 1) << "a field already a criterion is not added twice";
    EXPECT_TRUE(IsDialogObjectEnabled(c, reinterpret_cast<const unsigned char*>("\x03" "bOK")));
    // 13 pixels from the right edge is where the line shows its order mark; a click there turns
    // the order instead of just selecting the line.
    ClickLine(c, "tSortedFields", 1, 13);
    // The item's reference holds the order, and 0 stands for descending. It is checked before OK
    // is clicked, so the sort cannot start with the old order.
    ASSERT_TRUE(Pass([c] { return GetHierListItemReference(GetHierListLineItem(List(c, "tSortedFields"), 1)) == 0; }))
        << "the click on the order mark turned it to descending";
    ClickObject(c, "bOK");
  });
  EXPECT_EQ(Number("<>vOK"), 1);
  std::vector<int32_t> values;
  for (int32_t r : ServerSelection()) values.push_back(ValueOf(r));
  EXPECT_EQ(values, descending) << "sorted on the server by the field, descending";

  ASSERT_EQ(Run({"%QUERY BY CRITERIA%([1:1];<;30)"}), 0);
  // Kept in the order the query gives, unsorted, so that any sort made in spite of the cancel
  // would show in the comparison at the end.
  const std::vector<int32_t> before = ServerSelection();
  SortAsked([&](DialogContext* c) {
    AddFirstField(c);
    ClickLine(c, "tSortedFields", 1);
    // The Delete key removes the selected criterion, so the selection has to be in place before
    // the key is posted.
    ASSERT_TRUE(Pass([c] { return List(c, "tSortedFields")->selectedLine == 1; }));
    TbPostEvent(kTbKeyDown, 127);
    EXPECT_TRUE(Pass([c] { return Lines(c, "tSortedFields") == 0; })) << "Delete took the criterion out";
    EXPECT_FALSE(IsDialogObjectEnabled(c, reinterpret_cast<const unsigned char*>("\x03" "bOK")));
    // Two clicks on the same spot, posted one right after the other, are taken as a double click.
    ClickLine(c, "tFields", 1);
    ClickLine(c, "tFields", 1);
    EXPECT_TRUE(Pass([c] { return Lines(c, "tSortedFields") == 1; })) << "a double click adds the field";
    // Cancelled with a criterion in the list, so the editor had something to sort by and still
    // must not do it.
    ClickObject(c, "bCancel");
  });
  EXPECT_EQ(Number("<>vOK"), 0) << "cancelled";
  EXPECT_EQ(ServerSelection(), before) << "a cancel sorts nothing";
}

}  // namespace
