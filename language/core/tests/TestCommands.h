// TestCommands: a few built-in commands of the tests' own, registered in the language core's command
// table, and the syntax list that describes them (one line per command number).
#pragma once

#include <string>
#include <vector>

enum : int16_t {
  kTestSum = 1,        // L;L -> their sum
  kTestSet = 2,        // V;e: the variable takes the value
  kTestRaise = 3,      // L: raises that runtime error
  kTestCount = 4,      // {e} -> how many parameters
  kTestOptional = 5,   // L;A' -> count x 100 + the text's length
  kTestEvaluate = 6,   // Z: the code evaluated twice, each value logged
  kTestYield = 7,      // yields to the scheduler
  kTestAlternative = 8,  // L|A -> 1 for a number, 2 for a text
  kTestField = 9,      // F -> table x 1000 + field
  kTestLog = 10,       // e: appends the value's text to the log
  kTestStop = 11,      // the abort command: pending error 2000
  kTestParameter = 12,  // y -> the parameter's number, or 0 for a variable
  kTestNoCommand = 13,  // a line of the list without a routine
  kTestInterrupt = 14,  // L: 1 asks the process to abort, 2 turns trace mode on, 3 asks for the debugger
  kTestForget = 15,     // A: the process variable of that name removed
  kTestStar = 16,       // X|(L';B';*') -> 10 x the number given + 1 with the star
  kTestErrorMethod = 155,
};

void RegisterTestCommands();
std::string TestSyntaxList();
// What kTestLog wrote, in order.
std::vector<std::string>& TestLog();
