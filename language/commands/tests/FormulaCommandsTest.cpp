// The methods a formula may call: set from a text array, read back in the same order, and each name
// tested as the enabler tests it (the wildcard at the end of an entry allows every name it begins).
#include <gtest/gtest.h>

#include "language/commands/tests/CommandFixture.h"
#include "language/core/ACommandEnabler.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/ProgramKind.h"

namespace {

class FormulaCommandsTest : public CommandFixture {
 protected:
  // The commands act only outside the server, so the program is made a client after the fixture's
  // own setup.
  void SetUp() override {
    CommandFixture::SetUp();
    SetAlertsAllowed(false);
    SetProgramIsServer(false);
  }
  void TearDown() override {
    // The program kind outlives a single test and is therefore put back before the fixture is
    // taken down.
    SetProgramIsServer(true);
    CommandFixture::TearDown();
  }
};

bool Allowed(const char* name) {
  // The enabler takes a name with its length in the first byte and no terminator: "Totals" becomes
  // 6 and six letters. A name may have 255 characters at most.
  unsigned char pascal[256];
  pascal[0] = uint8_t(std::strlen(name));
  std::memcpy(pascal + 1, name, pascal[0]);
  return GetCommandEnabler()->IsMethodAllowed(pascal);
}

TEST_F(FormulaCommandsTest, TheListIsSetFromATextArrayAndReadBack) {
  EXPECT_FALSE(Allowed("Totals")) << "no method is allowed before a list is set";
  // The third entry is empty and still counts, so the list read back has three elements.
  Outcome o = RunLines({"%DECLARE TEXT ARRAY%(names;3)", "names{1}:=\"Totals\"", "names{2}:=\"Tax@\"",
                        "names{3}:=\"\"", "%SET FORMULA COMMAND LIST%(names)", "%DECLARE TEXT ARRAY%(back;0)",
                        "%GET FORMULA COMMAND LIST%(back)", "n:=%ARRAY SIZE%(back)", "b1:=back{1}", "b2:=back{2}"},
                       {"n", "b1", "b2"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["n"], "3");
  EXPECT_EQ(o.values["b1"], "Totals");
  EXPECT_EQ(o.values["b2"], "Tax@");
  // Case is ignored. "Tax@" allows TaxRate and also Tax, as the wildcard may stand for nothing;
  // "Ta" is shorter than the part before it, and "Total" is not the whole of "Totals".
  const struct {
    const char* name;
    bool allowed;
  } kCases[] = {{"Totals", true}, {"totals", true}, {"TaxRate", true}, {"Tax", true}, {"Total", false},
                {"Ta", false}};
  for (const auto& c : kCases) EXPECT_EQ(Allowed(c.name), c.allowed) << c.name;
  // The receiving array starts with two elements, so a size of 0 shows that reading shrinks it.
  Outcome emptied =
      RunLines({"%DECLARE TEXT ARRAY%(none;0)", "%SET FORMULA COMMAND LIST%(none)", "%DECLARE TEXT ARRAY%(back;2)",
                "%GET FORMULA COMMAND LIST%(back)", "n:=%ARRAY SIZE%(back)"},
               {"n"});
  EXPECT_EQ(emptied.values["n"], "0");
  EXPECT_FALSE(Allowed("Totals"));
}

TEST_F(FormulaCommandsTest, AParameterThatIsNoArrayIsAnError) {
  Outcome o = RunLines({"x:=1", "%SET FORMULA COMMAND LIST%(x)"}, {});
  EXPECT_NE(o.error, 0);
}

TEST_F(FormulaCommandsTest, TheServerDoesNothing) {
  // The command is accepted without an error, yet the name stays refused.
  SetProgramIsServer(true);
  Outcome o = RunLines({"%DECLARE TEXT ARRAY%(names;1)", "names{1}:=\"Totals\"", "%SET FORMULA COMMAND LIST%(names)"}, {});
  EXPECT_EQ(o.error, 0);
  EXPECT_FALSE(Allowed("Totals"));
}

}  // namespace
