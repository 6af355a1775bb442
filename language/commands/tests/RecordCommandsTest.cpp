// The current record and selection commands run by methods against a real data file.
#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/StackingLines.h"
#include "server/engine/RecordLocks.h"

namespace {

class RecordCommandsTest : public CommandFixture {
 protected:
  // Five people aged 10, 20, 30, 40 and 50, saved one by one into an emptied table (the cases of
  // one test share the data file).
  std::vector<std::string> FivePeople() {
    return {"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])", "For($i;1;5)", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"P\"+%TO TEXT%($i)", "[1:2]:=$i*10",
            "%STORE CURRENT RECORD%([1])", "End for", "%SELECT WHOLE TABLE%([1])"};
  }
  // The state of the people table as variables suffixed with the step: the 1-based selected record
  // number, whether a record is loaded and its age, before and after the selection.
  static std::vector<std::string> State(const std::string& step) {
    return {"pos" + step + ":=%SELECTED RECORD NUMBER%([1])", "ld" + step + ":=%IS RECORD LOADED%([1])",
            "age" + step + ":=0", "If (ld" + step + ")", "age" + step + ":=[1:2]", "End if",
            "bf" + step + ":=%IS BEFORE SELECTION%([1])", "af" + step + ":=%IS AFTER SELECTION%([1])"};
  }
  void Expect(const Outcome& o, const std::map<std::string, std::string>& expected) {
    EXPECT_EQ(o.error, 0);
    for (const auto& [name, value] : expected) EXPECT_EQ(o.values.at(name), value) << name;
  }
  static std::vector<std::string> Names(const std::map<std::string, std::string>& expected) {
    std::vector<std::string> names;
    for (const auto& e : expected) names.push_back(e.first);
    return names;
  }
};

TEST_F(RecordCommandsTest, SavedRecordsFormTheWholeTableAndLoadAtEachPosition) {
  std::vector<std::string> lines = FivePeople();
  lines.insert(lines.end(), {"size:=%SELECTION SIZE%([1])", "first:=[1:2]", "%SELECTION TO LAST%([1])",
                             "last:=[1:2]", "name:=[1:1]", "count:=%RECORD COUNT%([1])"});
  Outcome o = RunLines(lines, {"size", "first", "last", "name", "count"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["size"], "5");
  EXPECT_EQ(o.values["first"], "10");
  EXPECT_EQ(o.values["last"], "50");
  EXPECT_EQ(o.values["name"], "P5");
  EXPECT_EQ(o.values["count"], "5");
}

// Moving through the selection step by step, past both ends and by position.
TEST_F(RecordCommandsTest, MovingThroughTheSelection) {
  struct Step {
    const char* command;
    const char* position;
    const char* loaded;
    const char* age;
    const char* before;
    const char* after;
  } steps[] = {
      {"%SELECTION TO LAST%([1])", "5", "true", "50", "false", "false"},
      {"%SELECTION STEP FORWARD%([1])", "6", "false", "0", "false", "true"},
      {"%SELECTION STEP FORWARD%([1])", "6", "false", "0", "false", "true"},
      {"%SELECTION STEP BACK%([1])", "5", "true", "50", "false", "false"},
      {"%SELECTION TO FIRST%([1])", "1", "true", "10", "false", "false"},
      {"%SELECTION STEP BACK%([1])", "0", "false", "0", "true", "false"},
      {"%SELECTION STEP FORWARD%([1])", "1", "true", "10", "false", "false"},
      {"%JUMP TO SELECTION POSITION%([1];3)", "3", "true", "30", "false", "false"},
      {"%JUMP TO SELECTION POSITION%([1];9)", "3", "true", "30", "false", "false"},
      {"%JUMP TO SELECTION POSITION%([1];0)", "0", "false", "0", "false", "false"},
      {"%SELECTION STEP FORWARD%([1])", "1", "true", "10", "false", "false"},
  };
  std::vector<std::string> lines = FivePeople();
  std::vector<std::string> names;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const std::string n = std::to_string(i);
    lines.push_back(steps[i].command);
    for (const std::string& l : State(n)) lines.push_back(l);
    for (const char* v : {"pos", "ld", "age", "bf", "af"}) names.push_back(v + n);
  }
  Outcome o = RunLines(lines, names);
  EXPECT_EQ(o.error, 0);
  for (size_t i = 0; i < std::size(steps); ++i) {
    const std::string n = std::to_string(i);
    const Step& s = steps[i];
    EXPECT_EQ(o.values["pos" + n], s.position) << "step " << i << " " << s.command;
    EXPECT_EQ(o.values["ld" + n], s.loaded) << "step " << i << " " << s.command;
    EXPECT_EQ(o.values["age" + n], s.age) << "step " << i << " " << s.command;
    EXPECT_EQ(o.values["bf" + n], s.before) << "step " << i << " " << s.command;
    EXPECT_EQ(o.values["af" + n], s.after) << "step " << i << " " << s.command;
  }
}

// A selection narrowed to a new record is empty: before and after at once, at the last and the
// first alike.
TEST_F(RecordCommandsTest, AnEmptySelection) {
  std::vector<std::string> lines = FivePeople();
  lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", "new:=%IS NEW RECORD%([1])",
                             "%NARROW SELECTION TO CURRENT%([1])", "size:=%SELECTION SIZE%([1])",
                             "%SELECTION TO LAST%([1])"});
  for (const std::string& l : State("e")) lines.push_back(l);
  std::map<std::string, std::string> expected{{"new", "true"}, {"size", "0"}, {"pose", "0"},  {"lde", "false"},
                                              {"bfe", "true"}, {"afe", "true"}};
  Expect(RunLines(lines, Names(expected)), expected);
}

// The commands that change the selection: narrowing, truncating and jumping to a record number.
TEST_F(RecordCommandsTest, NarrowTruncateAndJump) {
  struct Case {
    std::vector<std::string> commands;
    const char* size;
    const char* age;
    const char* record;
    int16_t error = 0;
  } cases[] = {
      {{"%JUMP TO SELECTION POSITION%([1];4)", "%NARROW SELECTION TO CURRENT%([1])"}, "1", "40", "3"},
      {{"%TRUNCATE SELECTION%([1];3)", "%SELECTION TO LAST%([1])"}, "3", "30", "2"},
      {{"%TRUNCATE SELECTION%([1];9)"}, "5", "10", "0"},
      {{"%TRUNCATE SELECTION%([1];0)"}, "0", "0", "-1"},
      {{"%JUMP TO RECORD NUMBER%([1];2)"}, "1", "30", "2"},
      // An invalid number is reported (the pending error stops the method) and changes nothing.
      {{"%JUMP TO RECORD NUMBER%([1];99)"}, "undefined", "undefined", "undefined", -10503},
      {{"%JUMP TO RECORD NUMBER%([1];-1)"}, "undefined", "undefined", "undefined", -10503},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = FivePeople();
    lines.insert(lines.end(), c.commands.begin(), c.commands.end());
    lines.insert(lines.end(), {"size:=%SELECTION SIZE%([1])", "age:=0", "If (%IS RECORD LOADED%([1]))",
                               "age:=[1:2]", "End if", "record:=%CURRENT RECORD NUMBER%([1])"});
    Outcome o = RunLines(lines, {"size", "age", "record"});
    EXPECT_EQ(o.error, c.error) << c.commands[0];
    EXPECT_EQ(o.values["size"], c.size) << c.commands[0];
    EXPECT_EQ(o.values["age"], c.age) << c.commands[0];
    EXPECT_EQ(o.values["record"], c.record) << c.commands[0];
  }
}

// Deleting the current record or the whole selection, checked against the ages left in the file.
TEST_F(RecordCommandsTest, RemovingRecords) {
  struct Case {
    std::vector<std::string> commands;
    const char* count;
    const char* ages;
  } cases[] = {
      {{"%JUMP TO SELECTION POSITION%([1];2)", "%REMOVE CURRENT RECORD%([1])"}, "4", "10 30 40 50 "},
      {{"%TRUNCATE SELECTION%([1];2)", "%REMOVE SELECTION RECORDS%([1])"}, "3", ""},
      {{"%REMOVE SELECTION RECORDS%([1])"}, "0", ""},
      {{"%RELEASE CURRENT RECORD%([1])", "%REMOVE CURRENT RECORD%([1])"}, "4", "20 30 40 50 "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = FivePeople();
    lines.insert(lines.end(), c.commands.begin(), c.commands.end());
    lines.insert(lines.end(), {"count:=%RECORD COUNT%([1])", "%SELECT WHOLE TABLE%([1])", "ages:=\"\"",
                               "For($i;1;%SELECTION SIZE%([1]))", "ages:=ages+%TO TEXT%([1:2])+\" \"",
                               "%SELECTION STEP FORWARD%([1])", "End for"});
    // The whole table comes in record-number order, and numbers freed by earlier cases are taken
    // again: the truncated case names what it removes by the two first ages of its selection.
    lines.insert(lines.begin() + ptrdiff_t(FivePeople().size()),
                 {"%SELECTION TO FIRST%([1])", "gone:=%TO TEXT%([1:2])+\" \"", "%SELECTION STEP FORWARD%([1])",
                  "gone:=gone+%TO TEXT%([1:2])+\" \"", "%SELECTION TO FIRST%([1])"});
    Outcome o = RunLines(lines, {"count", "ages", "gone"});
    std::string expected = c.ages;
    if (expected.empty() && std::string(c.count) == "3") {
      for (int age = 10; age <= 50; age += 10)
        if (o.values["gone"].find(std::to_string(age) + " ") == std::string::npos) expected += std::to_string(age) + " ";
    }
    EXPECT_EQ(o.error, 0) << c.commands.back();
    EXPECT_EQ(o.values["count"], c.count) << c.commands.back();
    EXPECT_EQ(o.values["ages"], expected) << c.commands.back();
  }
}

// A change kept off by reloading, a stacked record coming back, and a copy saved as a new record.
TEST_F(RecordCommandsTest, ReloadStackAndCopy) {
  std::vector<std::string> lines = FivePeople();
  lines.insert(lines.end(), {"[1:2]:=99", "changed:=%IS RECORD MODIFIED%([1])", "%RELOAD CURRENT RECORD%([1])",
                             "reloaded:=[1:2]", "%STACK CURRENT RECORD%([1])", "%SELECTION TO LAST%([1])",
                             "%UNSTACK CURRENT RECORD%([1])", "unstacked:=[1:2]", "%UNSTACK CURRENT RECORD%([1])",
                             "still:=[1:2]", "%COPY AS NEW RECORD%([1])", "copy:=%IS NEW RECORD%([1])",
                             "[1:1]:=\"Copy\"", "%STORE CURRENT RECORD%([1])", "count:=%RECORD COUNT%([1])",
                             "copied:=[1:2]", "%SELECT WHOLE TABLE%([1])", "first:=[1:1]"});
  std::map<std::string, std::string> expected{{"changed", "true"}, {"reloaded", "10"}, {"unstacked", "10"},
                                              {"still", "10"},     {"copy", "true"},    {"count", "6"},
                                              {"copied", "10"},    {"first", "P1"}};
  Expect(RunLines(lines, Names(expected)), expected);
}

// The stacking lines a client's method runs against a server (server/shell's record methods), here
// in the server program: the same values, and the record's lock kept for the process for as long as
// an entry of the stack holds it (a second entry of the same record gives nothing back when it is
// unstacked), checked while the method waits at each step.
TEST_F(RecordCommandsTest, ARecordStackedTwiceKeepsItsLockUntilTheLastEntryComesBack) {
  Outcome made = RunLines({"For($i;1;3)", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"S\"+%TO TEXT%($i)", "[1:2]:=$i",
                           "%STORE CURRENT RECORD%([1])", "End for", "%RELEASE CURRENT RECORD%([1])", "<>vGoOn:=0",
                           "<>vStep:=0"},
                          {});
  ASSERT_EQ(made.error, 0);
  Method("stacking", stacking_lines::kLines);
  Outcome outcome;
  const int16_t process = Spawn([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x08stacking"), &started);
    outcome.error = PendingRuntimeError();
    for (const auto& [name, value] : stacking_lines::kValues) outcome.values[name] = Read(name);
  });
  ASSERT_GT(process, 0);
  for (const stacking_lines::Step& step : stacking_lines::kSteps) {
    ASSERT_TRUE(Pass([&] { return Read("<>vStep") == step.reached || !ProcessIsAlive(process); }));
    ASSERT_EQ(Read("<>vStep"), step.reached) << step.what;
    EXPECT_EQ(GetRecordLockOwner(1, 0) == process, step.held) << "record 0's lock when " << step.what;
    stacking_lines::GoOn(step.next);
  }
  ASSERT_TRUE(Pass([&] { return !ProcessIsAlive(process); }));
  EXPECT_EQ(outcome.error, 0);
  for (const auto& [name, value] : stacking_lines::kValues) EXPECT_EQ(outcome.values[name], value) << name;
}

// Without a table parameter the default table serves; without one the commands raise error 5,
// stacking without a record raises 42.
TEST_F(RecordCommandsTest, TableParameterErrors) {
  struct Case {
    const char* line;
    int16_t error;
  } cases[] = {
      {"%SELECTION SIZE%", 5},
      {"%SELECT WHOLE TABLE%", 5},
      {"%TRUNCATE SELECTION%(2)", 1},
      {"%STACK CURRENT RECORD%([1])", 42},
      {"%COPY AS NEW RECORD%([1])", 0},
      {"x:=%IS NEW RECORD%", 0},
  };
  for (const Case& c : cases) {
    Outcome o = RunLines({"%RELEASE CURRENT RECORD%([1])", c.line}, {});
    EXPECT_EQ(o.error, c.error) << c.line;
  }
}

TEST_F(RecordCommandsTest, ReadOnlyAccessForOneTableOrAll) {
  std::map<std::string, std::string> expected{{"one", "true"}, {"other", "false"}, {"all", "true"},
                                              {"back", "false"}};
  Outcome o = RunLines({"%TABLE ACCESS READ ONLY%([1])", "one:=%IS READ ONLY TABLE%([1])",
                        "other:=%IS READ ONLY TABLE%([2])", "%TABLE ACCESS READ ONLY%(*)",
                        "all:=%IS READ ONLY TABLE%([3])", "%TABLE ACCESS READ WRITE%(*)",
                        "back:=%IS READ ONLY TABLE%([1])"},
                       Names(expected));
  Expect(o, expected);
}

}  // namespace
