// The set and named-selection commands run by methods over a real data file, and set documents
// written to and read from real files.
#include <fstream>

#include "language/commands/tests/CommandFixture.h"

namespace {

class SetCommandsTest : public CommandFixture {
 protected:
  // Six people aged 10 to 60 (records 0 to 5), the whole table selected.
  static std::vector<std::string> Six() {
    // Record n holds the age 10 * (n + 1), so the tests can tell from an age which record was
    // chosen: 50 is record 4.
    return {"For($i;1;6)", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"P\"+%TO TEXT%($i)", "[1:2]:=$i*10",
            "%STORE CURRENT RECORD%([1])", "End for", "%SELECT WHOLE TABLE%([1])"};
  }
  // Lines that walk the selection and join its ages in selection order, each followed by a space,
  // as in "40 60 ". An empty selection leaves an empty text. The walk moves the current record, so
  // commands after it must choose their record again.
  static std::vector<std::string> Ages(const std::string& into) {
    return {into + ":=\"\"", "%SELECTION TO FIRST%([1])", "For($i;1;%SELECTION SIZE%([1]))",
            into + ":=" + into + "+%TO TEXT%([1:2])+\" \"", "%SELECTION STEP FORWARD%([1])", "End for"};
  }
  // The six records and the commands form one method, so the sets and selections made on the way
  // stay within one process. Each call stores six more records, which matters to a test that
  // counts them after a second call.
  Outcome RunWith(const std::vector<std::string>& commands, const std::vector<std::string>& names) {
    std::vector<std::string> lines = Six();
    lines.insert(lines.end(), commands.begin(), commands.end());
    return RunLines(lines, names);
  }
};

TEST_F(SetCommandsTest, SetsFromSelectionsAndRecordsCombinedAndUsed) {
  // "old" gets the ages 40, 50 and 60. The whole table is selected again before the jumps, so that
  // positions 2 and 5 mean the ages 20 and 50 and not places among the three found. United that
  // makes 20, 40, 50 and 60, the intersection is 50, and the difference is 40 and 60.
  std::vector<std::string> commands{
      "%QUERY BY CRITERIA%([1:2];\">\";30)", "%CREATE SET FROM SELECTION%([1];\"old\")",
      "%SELECT WHOLE TABLE%([1])", "%CREATE EMPTY SET%([1];\"picked\")", "%JUMP TO SELECTION POSITION%([1];2)",
      "%ADD CURRENT RECORD TO SET%([1];\"picked\")", "in2:=%IS RECORD IN SET%(\"picked\")",
      "%JUMP TO SELECTION POSITION%([1];5)", "%ADD CURRENT RECORD TO SET%([1];\"picked\")",
      "in5old:=%IS RECORD IN SET%(\"old\")", "%JUMP TO SELECTION POSITION%([1];1)",
      "out1:=%IS RECORD IN SET%(\"old\")", "nOld:=%COUNT SET RECORDS%(\"old\")",
      "nPicked:=%COUNT SET RECORDS%(\"picked\")", "%UNITE SETS%(\"old\";\"picked\";\"u\")",
      "%INTERSECT SETS%(\"old\";\"picked\";\"i\")", "%SUBTRACT SETS%(\"old\";\"picked\";\"d\")",
      "nU:=%COUNT SET RECORDS%(\"u\")", "nI:=%COUNT SET RECORDS%(\"i\")", "nD:=%COUNT SET RECORDS%(\"d\")",
      "%USE SET%(\"d\")"};
  for (const std::string& l : Ages("useD")) commands.push_back(l);
  // The selection is now the difference, 40 and 60, so position 2 is the record aged 60. Taking it
  // out of the copy leaves 20, 40 and 50.
  commands.insert(commands.end(), {"%COPY SET%(\"u\";\"u2\")", "%JUMP TO SELECTION POSITION%([1];2)",
                                   "%REMOVE CURRENT RECORD FROM SET%([1];\"u2\")", "nU2:=%COUNT SET RECORDS%(\"u2\")",
                                   "%USE SET%(\"u2\")"});
  for (const std::string& l : Ages("useU2")) commands.push_back(l);
  std::map<std::string, std::string> expected{
      {"in2", "true"}, {"in5old", "true"}, {"out1", "false"}, {"nOld", "3"}, {"nPicked", "2"},
      {"nU", "4"},     {"nI", "1"},        {"nD", "2"},       {"useD", "40 60 "}, {"nU2", "3"},
      {"useU2", "20 40 50 "}};
  // The names to fetch are taken from the expected values, so a new expectation needs no second
  // list.
  std::vector<std::string> names;
  for (const auto& e : expected) names.push_back(e.first);
  Outcome o = RunWith(commands, names);
  EXPECT_EQ(o.error, 0);
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values[name], value) << name;
}

// A query with a set or a named selection as its destination leaves the selection as it was.
TEST_F(SetCommandsTest, QueriesDeliverIntoSetsAndNamedSelections) {
  // Destination 1 is a set, 2 a named selection and 0 the current selection again. The first query
  // finds 30 to 60, four records, while the selection keeps its six; the second finds 10 and 20,
  // which show once the named selection is used.
  std::vector<std::string> commands{"%SET QUERY DESTINATION%(1;\"hits\")", "%QUERY BY CRITERIA%([1:2];\">\";20)",
                                    "kept:=%SELECTION SIZE%([1])", "hits:=%COUNT SET RECORDS%(\"hits\")",
                                    "%SET QUERY DESTINATION%(2;\"named\")", "%QUERY BY CRITERIA%([1:2];\"<\";30)",
                                    "%SET QUERY DESTINATION%(0)", "%USE NAMED SELECTION%(\"named\")"};
  // The variable "named" and the named selection of that name do not disturb each other.
  for (const std::string& l : Ages("named")) commands.push_back(l);
  Outcome o = RunWith(commands, {"kept", "hits", "named"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["kept"], "6");
  EXPECT_EQ(o.values["hits"], "4");
  EXPECT_EQ(o.values["named"], "10 20 ");
}

TEST_F(SetCommandsTest, MissingSetsAndSetsOfDifferentTables) {
  // Error 39 stands for a set that does not exist and 35 for sets of different tables. The last
  // case, deleting a set that exists, must end without an error.
  struct Case {
    const char* line;
    int16_t error;
  } cases[] = {
      {"n:=%COUNT SET RECORDS%(\"none\")", 39},
      {"%USE SET%(\"none\")", 39},
      {"%COPY SET%(\"none\";\"x\")", 39},
      {"%UNITE SETS%(\"people\";\"cities\";\"x\")", 35},
      {"%DELETE SET%(\"people\")", 0},
  };
  for (const Case& c : cases) {
    // Both sets are made anew for each case, as each runs in its own process. "cities" belongs to
    // table 2 and is empty, yet uniting it with a set of table 1 is still refused.
    Outcome o = RunWith({"%CREATE SET FROM SELECTION%([1];\"people\")", "%CREATE EMPTY SET%([2];\"cities\")", c.line},
                        {});
    EXPECT_EQ(o.error, c.error) << c.line;
  }
  Outcome gone = RunWith({"%CREATE EMPTY SET%([1];\"s\")", "%DELETE SET%(\"s\")", "n:=%COUNT SET RECORDS%(\"s\")"}, {});
  EXPECT_EQ(gone.error, 39) << "a deleted set is gone";
}

// Arrays of record numbers and of Booleans into selections and sets, and back.
TEST_F(SetCommandsTest, ArraysToSelectionsAndSetsAndBack) {
  // The selection follows the order of the array, not that of the records: 4, 0, 2 gives the ages
  // 50, 10, 30.
  std::vector<std::string> commands{"%DECLARE LONG ARRAY%(r;3)", "r{1}:=4", "r{2}:=0", "r{3}:=2",
                                    "%ARRAY TO SELECTION%([1];r)"};
  for (const std::string& l : Ages("chosen")) commands.push_back(l);
  // Record numbers fill an array from element 1, with -1 in element 0. Booleans use the record
  // number itself as the index, so element 0 is record 0 and six records give an array of size 5.
  // From 4, 0 and 2 the elements 0 and 4 are therefore true and 1 is false. When no set is named,
  // the array goes into "UserSet".
  commands.insert(commands.end(), {"%SELECTION TO RECORD NUMBERS%([1];back)", "b0:=back{0}", "b1:=back{1}",
                                   "bn:=%ARRAY SIZE%(back)", "%DECLARE BOOLEAN ARRAY%(f;5)", "f{1}:=(1=1)",
                                   "f{5}:=(1=1)", "%ARRAY TO SET%([1];f)", "nUser:=%COUNT SET RECORDS%(\"UserSet\")",
                                   "%ARRAY TO SET%([1];r;\"fromLongs\")", "%SET TO BOOLEAN ARRAY%(g;\"fromLongs\")",
                                   "gn:=%ARRAY SIZE%(g)", "g0:=g{0}", "g1:=g{1}", "g4:=g{4}"});
  std::map<std::string, std::string> expected{{"chosen", "50 10 30 "}, {"b0", "-1"},   {"b1", "4"},
                                              {"bn", "3"},             {"nUser", "2"}, {"gn", "5"},
                                              {"g0", "true"},          {"g1", "false"}, {"g4", "true"}};
  std::vector<std::string> names;
  for (const auto& e : expected) names.push_back(e.first);
  Outcome o = RunWith(commands, names);
  EXPECT_EQ(o.error, 0);
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values[name], value) << name;
  // A text array holds neither record numbers nor Booleans, and the command refuses it with error
  // 54.
  Outcome bad = RunWith({"%DECLARE TEXT ARRAY%(t;1)", "%ARRAY TO SELECTION%([1];t)"}, {});
  EXPECT_EQ(bad.error, 54);
}

TEST_F(SetCommandsTest, NamedSelectionsKeepAndGiveBackASelection) {
  // The query finds 10, 20 and 30 and the sort turns them to 30, 20, 10. Selecting the whole table
  // in between makes sure that the order read afterwards comes from the named selection.
  std::vector<std::string> commands{"%QUERY BY CRITERIA%([1:2];\"<\";40)", "%ORDER BY%([1:2];<)",
                                    "%COPY NAMED SELECTION%([1];\"young\")", "%SELECT WHOLE TABLE%([1])",
                                    "%USE NAMED SELECTION%(\"young\")"};
  for (const std::string& l : Ages("used")) commands.push_back(l);
  // The third argument reads the numbers from the named selection: its first record has the age
  // 30, which is record 2. Using the cut selection brings its three records back.
  commands.insert(commands.end(), {"%SELECTION TO RECORD NUMBERS%([1];kept;\"young\")", "k1:=kept{1}",
                                   "%CUT NAMED SELECTION%([1];\"cut\")", "afterCut:=%SELECTION SIZE%([1])",
                                   "%USE NAMED SELECTION%(\"cut\")", "fromCut:=%SELECTION SIZE%([1])",
                                   "%CLEAR NAMED SELECTION%(\"young\")"});
  std::map<std::string, std::string> expected{{"used", "30 20 10 "}, {"k1", "2"}, {"fromCut", "3"}};
  std::vector<std::string> names;
  for (const auto& e : expected) names.push_back(e.first);
  Outcome o = RunWith(commands, names);
  EXPECT_EQ(o.error, 0);
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values[name], value) << name;
}

// A set saved as a document comes back whole; a document's bit count is held to the table's
// records and to what the file holds; a document shorter than its header is a file error.
TEST_F(SetCommandsTest, SetDocumentsRoundTripAndUntrustedCountsAreBounded) {
  const std::string saved = fFolder / "old.set";
  // The document is loaded under another name, so the count of 3 comes from the file and not from
  // the set "old" that is still there.
  Outcome o = RunWith({"%QUERY BY CRITERIA%([1:2];\">\";30)", "%CREATE SET FROM SELECTION%([1];\"old\")",
                       "%SAVE SET DOCUMENT%(\"old\";\"" + saved + "\")", "okSave:=OK",
                       "%LOAD SET DOCUMENT%([1];\"again\";\"" + saved + "\")", "okLoad:=OK",
                       "n:=%COUNT SET RECORDS%(\"again\")", "%USE SET%(\"again\")"},
                      {"okSave", "okLoad", "n"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["okSave"], "1");
  EXPECT_EQ(o.values["okLoad"], "1");
  EXPECT_EQ(o.values["n"], "3");

  // The bytes are eight of header, with the bit count in the last four, high byte first, and then
  // the bits. In huge.set one byte offers 8 bits but the table has 6 records, so 6 count. In
  // few.set the count of 2 wins over the 16 bits present, and 0xFFFFFFF0 is -16 as a signed number
  // and gives an empty set.
  struct Forged {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* count;
    int16_t error;
  } forged[] = {
      // A bit count far beyond the file and the table: only the byte the file holds is read.
      {"huge.set", {0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}, "6", 0},
      {"negative.set", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF}, "0", 0},
      {"few.set", {0, 0, 0, 0, 0, 0, 0, 2, 0xFF, 0xFF}, "2", 0},
      {"short.set", {0, 0, 0, 0}, "undefined", -39},
  };
  for (const Forged& f : forged) {
    // A fresh fixture leaves the table with just the six records RunWith stores. Without it they
    // would add up from run to run, and the byte 0xFF of huge.set would count 8 records, not 6.
    CommandFixture::TearDown();
    CommandFixture::SetUp();
    const std::string path = fFolder / f.name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the method loads it. The size is passed because the data hold zeros.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.bytes.data()),
                                                std::streamsize(f.bytes.size()));
    Outcome l = RunWith({"%LOAD SET DOCUMENT%([1];\"f\";\"" + path + "\")", "n:=%COUNT SET RECORDS%(\"f\")"}, {"n"});
    EXPECT_EQ(l.error, f.error) << f.name;
    // For short.set the error ends the method before the count is assigned, so n stays
    // "undefined".
    EXPECT_EQ(l.values["n"], f.count) << f.name;
  }
}

}  // namespace
