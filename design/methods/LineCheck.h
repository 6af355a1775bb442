// LineCheck: the checks of tokenised lines: the message the method editor shows for a line (an
// unknown word, unbalanced parentheses, braces or character brackets, a misplaced keyword: the item
// of string list 872, 0 for none), and the validation of a stored line stream against damage.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

class CParser;

// Validation codes.
enum : int16_t {
  kLineValid = 0,
  kLineUnreadable = 32700,
  kLineBadCommand = 32701,
  kLineBadKind = 32702,
  kLineBadOperator = 32703,
  kLineBadConstant = 32704,
  kLineBadField = 32705,
  kLineBadParameter = 32706,
};

constexpr int16_t kLineMessagesList = 872;

// The message item for a line of these token kinds in order; 0 when none holds.
int16_t LineMessage(const std::vector<uint8_t>& kinds);
int16_t LineMessage(const CParser& parser);
// Every record of the stream up to its end: the first failure's code, or 0.
int16_t ValidateLine(TbHandle defaultTable, TbHandle line);
// A formula passes: a valid stream that draws no message.
bool CheckFormula(TbHandle defaultTable, TbHandle line);
