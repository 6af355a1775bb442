// Results stored through a command's parameters: pictures and BLOBs into variables, array elements
// and fields, texts cut to their limit, numbers keeping a long a long. A routine of the test takes
// the place of the value-type command (whose syntax takes a variable, a field or a method
// parameter) for the time of each case, so that methods pass it real references.
#include <functional>

#include "language/commands/CommandSupport.h"
#include "language/commands/ParameterStorage.h"
#include "language/commands/VariableCommands.h"
#include "language/core/CommandDispatch.h"
#include "language/commands/tests/CommandFixture.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kCmdValueType = 295;

std::function<void(CommandCall&)>& Body() {
  static std::function<void(CommandCall&)> body;
  return body;
}
void TestRoutine(CommandCall& call) { Body()(call); }

TbHandle Bytes(int32_t n, char fill) {
  TbHandle h = NewMemHandle(n);
  std::memset(*h, fill, size_t(n));
  return h;
}

class ParameterStorageTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    RegisterCommandRoutine(kCmdValueType, TestRoutine);
  }
  void TearDown() override {
    RegisterVariableCommands();
    Body() = nullptr;
    CommandFixture::TearDown();
  }
  // Runs the lines with the routine doing body; "%STORE%(x)" calls it.
  Outcome With(std::function<void(CommandCall&)> body, std::vector<std::string> lines,
               const std::vector<std::string>& names) {
    Body() = std::move(body);
    for (std::string& l : lines)
      for (size_t at; (at = l.find("%STORE%")) != std::string::npos;) l.replace(at, 7, "%VALUE TYPE%");
    return RunLines(lines, names);
  }
};

// The first call stores a BLOB of 5 bytes (a picture into an element); the second answers the size
// of what the parameter holds of that kind, or -1.
int gCalls = 0;
void StoreThenMeasure(CommandCall& call) {
  int& calls = gCalls;
  const bool element = ParamReference(call, 0)->element >= 0;
  const uint8_t kind = element ? kLangPicture : kLangBlob;
  if (calls++ == 0) {
    SetHandleParameter(call, 1, Bytes(5, 'b'), kind);
    SetResultLong(call, GetParameterKind(call, 1));
    return;
  }
  LangValue whole;
  TbHandle h = GetHandleParameter(call, 1, kind, whole);
  SetResultLong(call, h ? TbGetHandleSize(h) : -1);
}

TEST_F(ParameterStorageTest, HandlesGoIntoVariablesOfAnyKindAndArraysOfTheirOwn) {
  struct Case {
    std::vector<std::string> before;
    const char* target;
    const char* kind;
    const char* size;
    int16_t error;
  } cases[] = {
      {{}, "v", "30", "5", 0},
      {{"v:=\"text\""}, "v", "30", "5", 0},
      {{"%DECLARE PICTURE ARRAY%(p;2)"}, "p{0}", "10", "5", 0},
      {{"%DECLARE PICTURE ARRAY%(p;2)"}, "p{2}", "10", "5", 0},
      {{"%DECLARE PICTURE ARRAY%(p;2)"}, "p{3}", "undefined", "undefined", 53},
      {{"%NEW CURRENT RECORD%([1])"}, "[1:7]", "undefined", "undefined", 64},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.before;
    lines.push_back(std::string("kind:=%STORE%(") + c.target + ")");
    lines.push_back(std::string("size:=%STORE%(") + c.target + ")");
    gCalls = 0;
    Outcome o = With(StoreThenMeasure, lines, {"kind", "size"});
    EXPECT_EQ(o.error, c.error) << c.target;
    EXPECT_EQ(o.values["kind"], c.kind) << c.target;
    EXPECT_EQ(o.values["size"], c.size) << c.target;
  }
}

TEST_F(ParameterStorageTest, TextsAreCutTo32000AndNumbersKeepALongALong) {
  struct Case {
    std::vector<std::string> lines;
    std::function<void(CommandCall&)> store;
    const char* expected;
  } cases[] = {
      {{"%STORE%(v)", "x:=%LENGTH%(v)"},
       [](CommandCall& call) {
         TbHandle text = Bytes(40000, 'a');
         SetParameterTextHandle(call, 1, text);
         DisposeMemHandle(text);
       },
       "32000"},
      {{"%STORE%(v)", "x:=v"}, [](CommandCall& call) { SetParameterText(call, 1, (const unsigned char*)"\003abc"); },
       "abc"},
      {{"%DECLARE STRING%(2;v)", "%STORE%(v)", "x:=v"},
       [](CommandCall& call) { SetParameterText(call, 1, (const unsigned char*)"\003abc"); }, "ab"},
      {{"v:=1.5", "k:=%STORE%(v)", "x:=%TO TEXT%(v)+\" \"+%TO TEXT%(k)"},
       [](CommandCall& call) { SetParameterLong(call, 1, 3); }, "3 1"},
      {{"%DECLARE LONG%(v)", "k:=%STORE%(v)", "x:=%TO TEXT%(v)+\" \"+%TO TEXT%(k)"},
       [](CommandCall& call) { SetParameterLong(call, 1, 3); }, "3 9"},
      {{"k:=%STORE%(v)", "x:=%TO TEXT%(k)+\" \"+%TO TEXT%(v)"},
       [](CommandCall& call) { SetParameterTime(call, 1, 3600); }, "11 01:00:00"},
      {{"k:=%STORE%(v)", "x:=%TO TEXT%(k)"},
       [](CommandCall& call) { SetParameterDate(call, 1, 2, 3, 2004); }, "4"},
      {{"%STORE%(v)", "x:=v"}, [](CommandCall& call) { SetParameterBoolean(call, 1, 1); }, "true"},
      {{"%STORE%(v)", "x:=v"}, [](CommandCall& call) { SetParameterReal(call, 1, 2.5); }, "2.5"},
  };
  for (Case& c : cases) {
    auto store = c.store;
    Outcome o = With(
        [store](CommandCall& call) {
          store(call);
          SetResultLong(call, GetParameterKind(call, 1));
        },
        c.lines, {"x"});
    EXPECT_EQ(o.error, 0) << c.lines.back();
    EXPECT_EQ(o.values["x"], c.expected) << c.lines.back();
  }
}

// A method's own parameter takes the value in its slot; a slot beyond the call's parameters is
// left alone.
TEST_F(ParameterStorageTest, MethodParametersTakeValuesInTheirSlots) {
  Body() = [](CommandCall& call) { SetParameterText(call, 1, (const unsigned char*)"\004four"); };
  Method("callee", {"%VALUE TYPE%($1)", "got:=$1", "%VALUE TYPE%($3)", "n:=%COUNT PARAMETERS%"}, 2);
  Outcome o = RunLines({"M:callee(1)"}, {"got", "n"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["got"], "four");
  EXPECT_EQ(o.values["n"], "1");
}

}  // namespace
