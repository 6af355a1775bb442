// Calls whose arguments the caller's compiled lines read as numbers run without a parameter block
// until a line of the callee needs one: commands given the callee's parameters find them as the
// general steps leave them.
#include "language/commands/tests/CommandFixture.h"
#include "language/core/LanguageCoreState.h"

namespace {

class CallsOfNumbers : public CommandFixture {
 protected:
  Outcome RunBothWays(bool compiled) {
    CurrentLanguageCoreState().compiledLinesOff = !compiled;
    Outcome o = Run("test", {"s", "n", "last"});
    CurrentLanguageCoreState().compiledLinesOff = false;
    return o;
  }
};

TEST_F(CallsOfNumbers, CommandsOnTheCalleesParametersSeeWhatTheGeneralStepsLeave) {
  struct Case {
    const char* what;
    std::vector<std::string> callee;
    const char* sum;  // s, where known
  } cases[] = {
      {"a declared long parameter", {"%DECLARE LONG%($1)", "$0:=$1*2"}, "460"},
      {"a declared real result", {"%DECLARE REAL%($0)", "$0:=$1/2"}, nullptr},
      {"the count of parameters", {"n:=%COUNT PARAMETERS%", "$0:=$1+n"}, nullptr},
      {"a parameter declared by its number", {"%DECLARE TEXT%(${1})", "$0:=%VALUE TYPE%($1)"}, "40"},
      {"a parameter declared after compiled reads", {"$0:=$1*3", "%DECLARE LONG%($1)", "$0:=$0+$1"}, nullptr},
      {"a result declared after it was assigned", {"$0:=$1", "%DECLARE LONG%($0)", "$0:=$0+0.5"}, nullptr},
  };
  // The second caller's loop body is the call line alone, whose turns run apart from the batch's loop.
  const std::vector<std::string> callers[] = {
      {"s:=0", "For ($i;1;20)", "$r:=M:callee($i+0.6)", "s:=s+$r", "last:=$r", "End for"},
      {"s:=0", "For ($i;1;20)", "last:=M:callee($i+0.6)", "End for", "s:=last"},
  };
  for (const std::vector<std::string>& caller : callers) {
    for (const Case& c : cases) {
      Method("callee", c.callee, 2);
      Method("test", caller);
      const Outcome general = RunBothWays(false);
      const Outcome compiled = RunBothWays(true);
      EXPECT_EQ(general.error, 0) << c.what;
      EXPECT_EQ(compiled.error, general.error) << c.what;
      EXPECT_EQ(compiled.values, general.values) << c.what;
      if (c.sum && &caller == &callers[0]) EXPECT_EQ(compiled.values.at("s"), c.sum) << c.what;
    }
  }
}

}  // namespace
