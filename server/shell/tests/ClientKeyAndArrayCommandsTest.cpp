// The query with an array, the key look-up and the field values into an array, run by the same
// method in the server program (on a data file of its own in this process) and in a client program
// against a real server: what each leaves must be the same, and what the records hold says what
// that is. The method makes table 1's records itself: 20 records whose long field holds
// (7 x i) mod 10, whose alphanumeric field holds "N" and i mod 5 and whose real field holds i / 2.
#include <chrono>
#include <thread>

#include "app/connection/ClientDatabaseAccess.h"
#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/tests/LanguageFixture.h"
#include "server/engine/DataFile.h"
#include "server/engine/EngineProcess.h"
#include "server/index/CacheAllocation.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// Three tables of an indexed long, an indexed alphanumeric field of 20 characters and an indexed
// real, in the server, in the server program and in the client.
void DescribeFields() {
  // The same index flag and field types go to each of the tables; the alphanumeric width is not
  // among these settings, so the loop below writes it into field 2's entry once the tables exist.
  TestServer::DescribeTables({.fieldFlags = int16_t(kFieldFlagIndexed), .fieldTypes = {kFieldLong, kFieldAlpha, kFieldReal}});
  for (int16_t t = 1; t <= TestServer::kTables; ++t) SetFieldWord(TableDescriptor(t), 2, kFieldEntryAlphaLength, 20);
}
// The server process describes its tables with the function that SetUp calls here, so both sides
// agree on types, indexes and the width of 20. A field changed for one side alone would make the
// comparison meaningless.
const TestServerSettings kSettings{.describe = DescribeFields};
constexpr int32_t kRecords = 20;

// The modulo is spelled out with the integer division "\". For $i=13 the long is 91-(9*10)=1, the
// text "N"+(13-10)="N3" and the real 6.5. Each long value is thus held by two records, i and i+10,
// and each text by four. The file is new, so a record's number equals its $i, which the expected
// lists rely on.
const std::vector<std::string> kMakeRecords = {
    "For($i;0;19)", "%NEW CURRENT RECORD%([1])", "[1:1]:=($i*7)-((($i*7)\\10)*10)",
    "[1:2]:=\"N\"+%TO TEXT%($i-(($i\\5)*5))", "[1:3]:=$i/2", "%STORE CURRENT RECORD%([1])", "End for"};

// The selection's record numbers in the order of the real field, into <>vList.
const std::vector<std::string> kListSelection = {
    "%ORDER BY%([1:3];>)", "<>vList:=\"\"", "For($k;1;%SELECTION SIZE%([1]))",
    "%JUMP TO SELECTION POSITION%([1];$k)",
    "<>vList:=<>vList+%TO TEXT%(%CURRENT RECORD NUMBER%([1]))+\" \"", "End for"};

// Writes the numbers in the form kListSelection builds in the method, each followed by a space,
// the last one too: {3, 18} gives "3 18 ", and no records give an empty text.
std::string List(const std::vector<int32_t>& records) {
  std::string list;
  for (int32_t r : records) list += std::to_string(r) + " ";
  return list;
}

// Works out the expected records from i alone, without asking the engine. The ascending order
// matches kListSelection, which sorts by the real field i/2 and so also lists the records by
// rising i.
std::vector<int32_t> Where(bool (*keep)(int32_t i)) {
  std::vector<int32_t> found;
  for (int32_t i = 0; i < kRecords; ++i)
    if (keep(i)) found.push_back(i);
  return found;
}

class ClientKeyAndArrayCommands : public LanguageFixture {
 protected:
  void SetUp() override {
    // The application services installed before Prepare are put back after it, so that the fixture
    // keeps those it started with, whatever Prepare installs.
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
    // Taken before any run, because OnServerProgram and OnClient both switch this process-wide
    // flag and leave it false. TearDown puts it back last.
    wasServer = ProgramIsServer();
    LanguageFixture::SetUp();
    DescribeFields();
  }
  void TearDown() override {
    CloseAllServerConnections();
    LanguageFixture::TearDown();
    SetProgramIsServer(wasServer);
  }

  // The lambda holds references to the locals here, which is sound because it runs during the
  // scheduler passes below, before this function returns. The error and the variables are read
  // inside the spawned process, while its context is still the current one.
  Outcome RunLines(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "both", assembled);
    Outcome outcome;
    const int16_t process = Spawn([&](LanguageTask*) {
      bool started = false;
      // The literal is split because a hexadecimal escape takes in as many hex digits as follow:
      // in one piece, "\x04b" would be read as the single character 0x4B instead of the length 4
      // and the letter b.
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x04" "both"), &started);
      outcome.error = PendingRuntimeError();
      for (const std::string& v : variables) outcome.values[v] = Read(v);
      if (!ProgramIsServer()) ForgetClientTables(CurrentProcessNumber());
    });
    EXPECT_GT(process, 0);
    // The bound makes a method that hangs fail the test instead of blocking it. Every 16th pass
    // sleeps 200 microseconds, which leaves a server in another process time to answer; over
    // 200000 passes that is 12500 sleeps, at least 2.5 seconds in total.
    for (int i = 0; i < 200000 && ProcessIsAlive(process); ++i) {
      RunSchedulerPass(false);
      if (i % 16 == 15) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_FALSE(ProcessIsAlive(process)) << "the method ran to its end";
    return outcome;
  }

  // The method in the server program, over a data file made afresh here.
  Outcome OnServerProgram(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    // Set before the data file is created, so that creation, table synchronization and the method
    // all run as the server program.
    SetProgramIsServer(true);
    TempFolder data;
    TbFileSpec spec{};
    TbPathToFileSpec((data / "Data.Q9D").c_str(), &spec);
    EXPECT_EQ(CreateNewDataFile(spec), 0);
    EXPECT_EQ(SynchronizeTablesWithStructure(), 0);
    Outcome o = RunLines(lines, variables);
    // The data file is closed before the engine's processes and cache are released. The temporary
    // folder is removed when the function returns, after the file in it was closed.
    CloseDataFile();
    SetCurrentProcessForContext(0);
    ReleaseAllEngineProcesses();
    ReleaseCache();
    SetProgramIsServer(false);
    return o;
  }

  // The method in a client program against the test's server, each time on records made afresh.
  Outcome OnClient(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    SetProgramIsServer(false);
    // A new server for each call means empty tables, so record numbers start from 0 again as they
    // do in OnServerProgram. With a shared server, the records of an earlier case would shift the
    // numbers and add matches.
    TestServer fresh{kSettings};
    EXPECT_TRUE(fresh.started);
    if (!fresh.started) return {};
    EXPECT_EQ(OpenProcessConnection(fresh.Address().c_str(), "Designer", ""), 0);
    Outcome o = RunLines(lines, variables);
    // The client's connections are closed before the server is stopped, and the server must then
    // end with 0.
    CloseAllServerConnections();
    EXPECT_EQ(fresh.Stop(), 0);
    return o;
  }

  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::map<std::string, std::string> expected;  // some of what both must leave
    int16_t error = 0;
  };

  // Each case in both programs: the same error and the same variables, which hold what is expected.
  void Compare(const std::vector<Case>& cases, const std::vector<std::string>& variables) {
    // The client is held against the server program in full, while the literal expectations are
    // checked on the server program's values alone; since the two must be equal, they cover the
    // client as well. A case may expect just a few of the variables, yet the rest must still
    // agree.
    for (const Case& c : cases) {
      std::vector<std::string> lines = kMakeRecords;
      lines.insert(lines.end(), c.lines.begin(), c.lines.end());
      Outcome server = OnServerProgram(lines, variables);
      const Outcome client = OnClient(lines, variables);
      EXPECT_EQ(server.error, c.error) << c.what;
      EXPECT_EQ(client.error, server.error) << c.what;
      EXPECT_EQ(client.values, server.values) << c.what;
      for (const auto& [name, value] : c.expected) EXPECT_EQ(server.values[name], value) << c.what << ": " << name;
    }
  }

  bool wasServer = false;
};

TEST_F(ClientKeyAndArrayCommands, AQueryWithAnArrayFindsWhatTheServerProgramFinds) {
  auto listed = [](std::vector<std::string> lines) {
    // OK is saved before the listing lines are added, so <>vOK holds what the query left and not
    // what the sort or the jumps after it might set.
    lines.push_back("<>vOK:=OK");
    lines.insert(lines.end(), kListSelection.begin(), kListSelection.end());
    return lines;
  };
  // For the longs 3 and 7 the matching i are 9, 19 and 1, 11, so the list is "1 9 11 19 "; 99 adds
  // nothing. With the count as destination, the long 2 is held by records 6 and 16, so the
  // variable gets 2 while the selection keeps its 20 records. The last two cases pair an array
  // with a field of another type and must end in error 54 in both programs.
  const std::vector<Case> cases = {
      {"longs, one no record holds",
       listed({"%DECLARE LONG ARRAY%(aWanted;3)", "aWanted{1}:=3", "aWanted{2}:=7", "aWanted{3}:=99",
               "%QUERY WITH ARRAY%([1:1];aWanted)"}),
       {{"<>vList", List(Where([](int32_t i) { return i * 7 % 10 == 3 || i * 7 % 10 == 7; }))}}},
      {"texts, without regard to case",
       listed({"%DECLARE TEXT ARRAY%(aWanted;2)", "aWanted{1}:=\"N1\"", "aWanted{2}:=\"n3\"",
               "%QUERY WITH ARRAY%([1:2];aWanted)"}),
       {{"<>vList", List(Where([](int32_t i) { return i % 5 == 1 || i % 5 == 3; }))}}},
      {"strings of a width",
       listed({"%DECLARE STRING ARRAY%(5;aWanted;1)", "aWanted{1}:=\"N0\"", "%QUERY WITH ARRAY%([1:2];aWanted)"}),
       {{"<>vList", List(Where([](int32_t i) { return i % 5 == 0; }))}}},
      {"reals",
       listed({"%DECLARE REAL ARRAY%(aWanted;2)", "aWanted{1}:=1.5", "aWanted{2}:=9",
               "%QUERY WITH ARRAY%([1:3];aWanted)"}),
       {{"<>vList", "3 18 "}}},
      {"an empty array", listed({"%DECLARE LONG ARRAY%(aWanted;0)", "%QUERY WITH ARRAY%([1:1];aWanted)"}),
       {{"<>vList", ""}}},
      {"the whole table, whatever the selection",
       listed({"%SELECT WHOLE TABLE%([1])", "%DECLARE LONG ARRAY%(aWanted;1)", "aWanted{1}:=0",
               "%QUERY WITH ARRAY%([1:1];aWanted)", "%DECLARE LONG ARRAY%(aWanted;1)", "aWanted{1}:=4",
               "%QUERY WITH ARRAY%([1:1];aWanted)"}),
       {{"<>vList", List(Where([](int32_t i) { return i * 7 % 10 == 4; }))}}},
      {"a count into the destination's variable",
       listed({"%SELECT WHOLE TABLE%([1])", "%DECLARE LONG ARRAY%(aWanted;1)", "aWanted{1}:=2",
               "%SET QUERY DESTINATION%(3;<>vCount)", "%QUERY WITH ARRAY%([1:1];aWanted)",
               "%SET QUERY DESTINATION%(0)"}),
       {{"<>vCount", "2"}, {"<>vList", List(Where([](int32_t) { return true; }))}}},
      {"a real array for a long field", listed({"%DECLARE REAL ARRAY%(aWanted;1)", "%QUERY WITH ARRAY%([1:1];aWanted)"}),
       {}, 54},
      {"a text array for a real field", listed({"%DECLARE TEXT ARRAY%(aWanted;1)", "%QUERY WITH ARRAY%([1:3];aWanted)"}),
       {}, 54},
  };
  Compare(cases, {"<>vList", "<>vOK", "<>vCount"});
}

TEST_F(ClientKeyAndArrayCommands, AKeyIsFoundAsTheServerProgramFindsIt) {
  // The result is a record number or -1. Where several records hold the key, the lowest number is
  // expected: 7 is in records 1 and 11 and gives 1, "n3" is in 3, 8, 13 and 18 and gives 3. A key
  // that is found comes back as the record spells it, "N3"; one that is not found stays as given.
  const std::vector<Case> cases = {
      {"a long", {"vKey:=7", "<>vFound:=%FIND KEY%([1:1];vKey)"}, {{"<>vFound", "1"}}},
      {"a long no record holds", {"vKey:=12", "<>vFound:=%FIND KEY%([1:1];vKey)"}, {{"<>vFound", "-1"}}},
      {"a text: the key as stored comes back",
       {"vKey:=\"n3\"", "<>vFound:=%FIND KEY%([1:2];vKey)", "<>vKey:=vKey"},
       {{"<>vFound", "3"}, {"<>vKey", "N3"}}},
      {"a text no record holds", {"vKey:=\"n9\"", "<>vFound:=%FIND KEY%([1:2];vKey)", "<>vKey:=vKey"},
       {{"<>vFound", "-1"}, {"<>vKey", "n9"}}},
      {"a real", {"vKey:=8.5", "<>vFound:=%FIND KEY%([1:3];vKey)"}, {{"<>vFound", "17"}}},
      {"the selection is left as it was",
       {"%SELECT WHOLE TABLE%([1])", "vKey:=7", "<>vFound:=%FIND KEY%([1:1];vKey)",
        "<>vCount:=%SELECTION SIZE%([1])"},
       {{"<>vFound", "1"}, {"<>vCount", "20"}}},
      {"a value that does not convert", {"vKey:=(1=1)", "<>vFound:=%FIND KEY%([1:1];vKey)"}, {}, 18},
  };
  Compare(cases, {"<>vFound", "<>vKey", "<>vCount"});
}

TEST_F(ClientKeyAndArrayCommands, AFieldsValuesComeIntoAnArrayAsInTheServerProgram) {
  auto values = [](const std::string& field, const std::string& declaration) {
    std::vector<std::string> lines = {"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1:3];<)"};
    if (!declaration.empty()) lines.push_back(declaration);
    // The literals are wrapped in std::string because a range-for over a braced list needs one
    // element type, and the first element is already a std::string. OK is saved directly after the
    // command under test, before the size and the values are read.
    for (const std::string& l : {"%FIELD VALUES TO ARRAY%(" + field + ";<>aValues)", std::string("<>vOK:=OK"),
                                 std::string("<>vSize:=%ARRAY SIZE%(<>aValues)"), std::string("<>vValues:=\"\""),
                                 std::string("For($k;1;%ARRAY SIZE%(<>aValues))"),
                                 std::string("<>vValues:=<>vValues+%TO TEXT%(<>aValues{$k})+\" \""),
                                 std::string("End for")})
      lines.push_back(l);
    return lines;
  };
  std::string descending;
  // The method sorts by the real field downwards, so the values run from record 19 to record 0:
  // 133 mod 10 = 3, then 126 mod 10 = 6, then 9, and so on down to 0.
  for (int32_t i = kRecords - 1; i >= 0; --i) descending += std::to_string(i * 7 % 10) + " ";
  // The text array is declared with 3 elements and must have 20 afterwards, so its size follows
  // the selection. In the last case a query with an array of no elements empties the selection,
  // and the array must end with size 0.
  const std::vector<Case> cases = {
      {"longs into a long array", values("[1:1]", "%DECLARE LONG ARRAY%(<>aValues;0)"),
       {{"<>vValues", descending}, {"<>vSize", "20"}, {"<>vOK", "1"}}},
      {"texts into an undefined variable", values("[1:2]", ""), {{"<>vSize", "20"}, {"<>vOK", "1"}}},
      {"texts into a text array", values("[1:2]", "%DECLARE TEXT ARRAY%(<>aValues;3)"), {{"<>vSize", "20"}}},
      {"an empty selection",
       {"%DECLARE LONG ARRAY%(<>aValues;0)", "%QUERY WITH ARRAY%([1:1];<>aValues)",
        "%FIELD VALUES TO ARRAY%([1:1];<>aValues)",
        "<>vSize:=%ARRAY SIZE%(<>aValues)"},
       {{"<>vSize", "0"}}},
  };
  Compare(cases, {"<>vValues", "<>vSize", "<>vOK"});
}

}  // namespace
