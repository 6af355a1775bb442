// The commands that tell a method its situation, and the error method, as methods call them.
#include "language/commands/tests/CommandFixture.h"

namespace {

class MethodContextCommandsTest : public CommandFixture {};

// A project method runs outside any form event: every phase test answers false.
TEST_F(MethodContextCommandsTest, PhasesOfAProjectMethodAreAllFalse) {
  std::vector<std::string> lines, names;
  for (const char* c : {"IS ENTERING PHASE", "IS DURING PHASE", "IS LEAVING PHASE", "IS FORM EVENT 5", "IS FORM EVENT 6",
                        "IS FORM EVENT 7", "IS FORM EVENT 10", "IS FORM EVENT 11", "IS FORM EVENT 12"}) {
    names.push_back("p" + std::to_string(names.size()));
    lines.push_back(names.back() + ":=%" + c + "%");
  }
  Outcome o = RunLines(lines, names);
  EXPECT_EQ(o.error, 0);
  for (const std::string& n : names) EXPECT_EQ(o.values[n], "false") << n;
}

// The tests' record form keeps no change maps (every field of its buffers reads as changed), so the
// test sees the change of an assigned field, of a table and of a subtable, but not an unchanged one.
TEST_F(MethodContextCommandsTest, ModifiedFieldsTriggerEventAndMethodNames) {
  Method("callee", {"<>inner:=%CURRENT METHOD NAME%"}, 2);
  std::map<std::string, std::string> expected{{"ageChanged", "true"}, {"kid", "true"},     {"noRecord", "false"},
                                              {"trigger", "0"},         {"outer", "test"}, {"inner", "callee"}};
  Outcome o = RunLines({"noRecord:=%IS FIELD MODIFIED%([2:1])", "%NEW CURRENT RECORD%([1])", "[1:2]:=5",
                        "ageChanged:=%IS FIELD MODIFIED%([1:2])", "%APPEND SUBRECORD%([1:6])", "[1:6:2]:=3",
                        "kid:=%IS FIELD MODIFIED%([1:6:2])", "trigger:=%TRIGGER EVENT%",
                        "outer:=%CURRENT METHOD NAME%", "M:callee", "inner:=<>inner"},
                       {"ageChanged", "kid", "noRecord", "trigger", "outer", "inner"});
  EXPECT_EQ(o.error, 0);
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values[name], value) << name;
}

// The error method runs for a runtime error and the method goes on; an empty name removes it.
TEST_F(MethodContextCommandsTest, TheErrorMethodHandlesErrorsUntilRemoved) {
  Method("handler", {"<>seen:=ERROR"}, 2);
  Outcome o = RunLines({"%SET ERROR METHOD%(\"handler\")", "name:=%ERROR METHOD NAME%", "x:=%TABLE NAME%(9)",
                        "seen:=<>seen", "went:=1", "%SET ERROR METHOD%(\"\")", "none:=%ERROR METHOD NAME%",
                        "y:=%TABLE NAME%(9)", "notReached:=1"},
                       {"name", "seen", "went", "none", "notReached"});
  EXPECT_EQ(o.error, 53);
  EXPECT_EQ(o.values["name"], "handler");
  EXPECT_EQ(o.values["seen"], "53");
  EXPECT_EQ(o.values["went"], "1");
  EXPECT_EQ(o.values["none"], "");
  EXPECT_EQ(o.values["notReached"], "undefined");
}

}  // namespace
