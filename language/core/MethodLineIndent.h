// MethodLineIndent: the indentation steps of a line of a tokenised method, by the first token of
// each line: block openings indent the lines after them, closings and the alternatives and branches
// stand back at their opening's level.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The line's level (never below 0). Without a running level every line before it is read. With one
// and restart, the same from line 1, the running level left at the start of the next line; without
// restart only the line is read, from the running level the line before left, which it advances.
int16_t GetMethodLineIndent(TbHandle lines, int16_t lineNumber, int16_t* runningLevel, bool restart);
