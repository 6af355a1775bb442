// StackingLines: the method lines of the tests of a stacked record (the server program's record
// commands and a client's method against a real server), and the values both must read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "language/core/NamedVariables.h"

namespace stacking_lines {

// The lines the stacking tests share: record 0 changed and stacked twice, another record loaded, the
// top entry unstacked and a third record loaded, the lower entry unstacked and stored. The method
// stops at each step (<>vStep 1, 3 and 5) until it is told to go on, so that another client can try
// to take record 0 meanwhile; a method that goes on by itself sets <>vGoOn.
inline const std::vector<std::string> kLines = {
    "%JUMP TO RECORD NUMBER%([1];0)", "[1:2]:=100", "%STACK CURRENT RECORD%([1])", "%STACK CURRENT RECORD%([1])",
    "%JUMP TO RECORD NUMBER%([1];1)", "<>vOther:=[1:1]",
    "<>vStep:=1", "While (<>vStep=1) & (<>vGoOn=0)", "$t:=%TO TEXT%(<>vStep)", "End while",
    "%UNSTACK CURRENT RECORD%([1])", "<>vInner:=[1:2]", "%JUMP TO RECORD NUMBER%([1];2)",
    "<>vStep:=3", "While (<>vStep=3) & (<>vGoOn=0)", "$t:=%TO TEXT%(<>vStep)", "End while",
    "%UNSTACK CURRENT RECORD%([1])", "<>vBack:=[1:1]", "<>vAmount:=[1:2]",
    "<>vModified:=%IS RECORD MODIFIED%([1])", "<>vLocked:=%IS LOCKED ELSEWHERE%([1])",
    "<>vNumber:=%CURRENT RECORD NUMBER%([1])", "%STORE CURRENT RECORD%([1])",
    "<>vStep:=5", "While (<>vStep=5) & (<>vGoOn=0)", "$t:=%TO TEXT%(<>vStep)", "End while",
    "%RELEASE CURRENT RECORD%([1])", "<>vStep:=7"};
// What a method reads with those lines, in the server program and in a client alike.
inline const std::vector<std::pair<std::string, std::string>> kValues = {
    {"<>vOther", "S2"},     {"<>vInner", "100"},  {"<>vBack", "S1"},  {"<>vAmount", "100"},
    {"<>vModified", "true"}, {"<>vLocked", "false"}, {"<>vNumber", "0"}};

// The steps the method stops at: the step it tells (<>vStep), the one it is told to go on with,
// whether record 0 is the method's (locked for it) there, and what holds then.
struct Step {
  const char* reached;
  double next;
  bool held;
  const char* what;
};
inline const Step kSteps[] = {{"1", 2, true, "stacked twice while another record is current"},
                              {"3", 4, true, "its upper entry unstacked, its lower still stacked"},
                              {"5", 6, true, "unstacked and current again"},
                              {"7", 8, false, "released"}};

inline void GoOn(double step) {
  LangValue v;
  v.tag = kLangReal;
  v.real = step;
  SetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x07<>vStep"), v, 0);
}

}  // namespace stacking_lines
