// Commands 260 and 368 as the dispatcher runs them in a language process: a method fills the data
// file and declares the arrays, the command runs with its parameter blocks (a field reference and
// an array variable by reference per pair), and a second method of the same process reads the
// arrays back.
#include <string>
#include <vector>

#include "language/commands/ACVCritArray.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/core/CommandCall.h"
#include "language/core/CommandDispatch.h"

namespace {

const char* const kNames[] = {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay"};
const int kAges[] = {31, 12, 47, 25, 60, 18};

class SelectionArrayRoutines : public CommandFixture {
 protected:
  // One parameter: a field reference, a variable reference or a value.
  struct Param {
    ValueReference reference;
    LangValue value;
    bool isValue = false;
  };
  static Param Field(int16_t field, int16_t pathStep = 0) {
    Param p;
    p.reference.kind = kReferenceField;
    p.reference.field.table = kPeople;
    p.reference.field.field = field;
    p.reference.field.pathLength = pathStep != 0 ? 1 : 0;
    p.reference.field.path[0] = pathStep;
    return p;
  }
  static Param Variable(const std::string& name) {
    Param p;
    p.reference.kind = kReferenceVariable;
    CStringToPString(name, p.reference.name);
    p.reference.scope = kScopeProcess;
    return p;
  }
  static Param Number(int32_t n) {
    Param p;
    p.isValue = true;
    p.value.tag = kLangLong;
    p.value.longValue = n;
    return p;
  }

  // Fills the table, declares the arrays (one element each, "-" and -1), runs the command with the
  // parameters and lists the arrays; the error the command left.
  Outcome RunCommand(int16_t command, std::vector<Param> params) {
    std::vector<std::string> fill;
    for (size_t i = 0; i < std::size(kNames); ++i)
      fill.insert(fill.end(), {"%NEW CURRENT RECORD%([1])", std::string("[1:1]:=\"") + kNames[i] + "\"",
                               "[1:2]:=" + std::to_string(kAges[i]), "%STORE CURRENT RECORD%([1])"});
    fill.insert(fill.end(), {"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1:2])", "%DECLARE LONG ARRAY%(ages;1)",
                             "ages{1}:=-1", "%DECLARE TEXT ARRAY%(names;1)", "names{1}:=\"-\"", "plain:=1"});
    Method("fill", fill, 1);
    Method("list", {"out:=\"\"", "For($i;1;%ARRAY SIZE%(ages))", "out:=out+%TO TEXT%(ages{$i})+\" \"", "End for",
                    "out:=out+\"/ \"", "For($i;1;%ARRAY SIZE%(names))", "out:=out+names{$i}+\" \"", "End for"},
           2);
    Outcome outcome;
    RunInProcess([&](LanguageTask*) {
      bool started = false;
      unsigned char name[32];
      CStringToPString("fill", name);
      RunMethodByName(name, &started);
      std::vector<ParamBlock*> blocks;
      for (Param& p : params)
        blocks.push_back(p.isValue ? reinterpret_cast<ParamBlock*>(&p.value)
                                   : reinterpret_cast<ParamBlock*>(&p.reference));
      CurrentCommandNumber = command;
      DispatchCommand(blocks.data(), int16_t(blocks.size()));
      outcome.error = PendingRuntimeError();
      PendingRuntimeError() = 0;
      CStringToPString("list", name);
      RunMethodByName(name, &started);
      outcome.values["out"] = Read("out");
    });
    return outcome;
  }
};

TEST_F(SelectionArrayRoutines, FieldsOfTheSelectionFillTheArrays) {
  struct Case {
    const char* what;
    int16_t command;
    std::vector<Param> params;
    int16_t error;
    const char* out;
  } cases[] = {
      {"every selected record", 260, {Field(kAge), Variable("ages"), Field(kName), Variable("names")}, 0,
       "12 18 25 31 47 60 / Bob Fay Dee Ann Cid Eve "},
      {"positions 2 to 4", 368, {Number(2), Number(4), Field(kAge), Variable("ages"), Field(kName), Variable("names")},
       0, "18 25 31 / Fay Dee Ann "},
      {"a range past the end", 368, {Number(5), Number(9), Field(kName), Variable("names")}, 0, "-1 / Cid Eve "},
      {"an inverted range", 368, {Number(5), Number(3), Field(kAge), Variable("ages"), Field(kName), Variable("names")},
       0, "/ "},
      {"a subtable field", 260, {Field(kAge), Variable("ages"), Field(kKids), Variable("names")}, 2, "-1 / - "},
      {"a field inside a subtable", 260, {Field(kKids, kKidAge), Variable("ages")}, 2, "-1 / - "},
      {"a value for the field", 260, {Number(2), Variable("ages")}, 2, "-1 / - "},
      {"a value for the array", 260, {Field(kAge), Number(2)}, 30, "-1 / - "},
      {"a variable that is no array", 260, {Field(kAge), Variable("plain")}, 76, "-1 / - "},
      {"no pair", 260, {}, 30, "-1 / - "},
      {"one array twice", 260, {Field(kName), Variable("names"), Field(kName), Variable("names")}, 0,
       "-1 / Bob Fay Dee Ann Cid Eve "},
  };
  for (Case& c : cases) {
    Outcome o = RunCommand(c.command, c.params);
    EXPECT_EQ(o.error, c.error) << c.what;
    EXPECT_EQ(o.values["out"], c.out) << c.what;
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// Variable lines made from the parameters' references: a field naming no table is the owner
// table's, the whole variable is read whatever element was named, a variable of two lines is read
// once and shared, and the arrays filled go back into their variables; a variable that holds no
// array is refused.
TEST_F(SelectionArrayRoutines, VariableLinesReadTheirVariablesOnceAndStoreThemBack) {
  Outcome outcome;
  Method("fill", {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])",
                  "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Bob\"", "[1:2]:=12", "%STORE CURRENT RECORD%([1])",
                  "%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1:2])", "%DECLARE LONG ARRAY%(ages;1)",
                  "%DECLARE TEXT ARRAY%(names;1)", "plain:=1"},
         1);
  Method("list", {"out:=%TO TEXT%(%ARRAY SIZE%(ages))+\" \"+%TO TEXT%(ages{1})+\" \"+names{2}"}, 2);
  bool shared = false, plainRefused = false, readFirst = true;
  int16_t table = 0, error = -1;
  int32_t element = 0;
  RunInProcess([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x04" "fill"), &started);
    Param age = Field(kAge), name = Field(kName), ages = Variable("ages"), names = Variable("names");
    age.reference.field.table = 0;
    ages.reference.element = 1;
    ACVCritArray lines(kPeople);
    lines.AddVariableLineFromToken(ages.reference, age.reference);
    lines.AddVariableLineFromToken(names.reference, name.reference);
    lines.AddVariableLineFromToken(Variable("ages").reference, age.reference);
    table = lines.Line(0).table;
    element = lines.Line(0).variable.element;
    readFirst = lines.Line(0).loaded != 0;
    if (!lines.ReadVariables()) return;
    shared = lines.Line(0).array == lines.Line(2).array && lines.Line(1).arrayKind == kLangTextArray;
    error = lines.SelectionToArrays(0, 1000, false);
    lines.WriteVariables();
    ACVCritArray other(kPeople);
    other.AddVariableLineFromToken(Variable("plain").reference, age.reference);
    plainRefused = !other.ReadVariables();
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x04" "list"), &started);
    outcome.values["out"] = Read("out");
  });
  EXPECT_EQ(table, kPeople) << "a field naming no table is the owner table's";
  EXPECT_EQ(element, -1) << "the whole variable";
  EXPECT_FALSE(readFirst) << "a variable line is read by ReadVariables only";
  EXPECT_TRUE(shared) << "one array for the two lines of one variable";
  EXPECT_EQ(error, 0);
  EXPECT_EQ(outcome.values["out"], "2 12 Ann") << "the arrays stored back";
  EXPECT_TRUE(plainRefused);
}

}  // namespace
