// LineCheck: the checks of tokenised lines: the message the method editor shows for a line (an
// unknown word, unbalanced parentheses, braces or character brackets, a misplaced keyword: the item
// of string list 872, 0 for none), and the validation of a stored line stream against damage.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VSharedUniString.h"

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
  kLineMissing = 32707,
};

constexpr int16_t kLineMessagesList = 872;
constexpr int16_t kLineTooLongMessage = 13;  // before every other message: the line cannot be stored

// One command call open at a point of a line; the enclosing call is the next entry of the stack.
class CCurrentCommand : public VObject {
 public:
  CCurrentCommand(std::unique_ptr<CCurrentCommand> enclosing, int32_t start, int16_t command)
      : fEnclosing(std::move(enclosing)), fStart(start), fCommand(command) {}
  std::unique_ptr<CCurrentCommand> fEnclosing;
  int32_t fParentheses = 0;  // opened since the command
  int32_t fStart;            // of the command's token in the styled text
  int16_t fCommand;
};

// The command whose call is open where the caret stands (a position in the styled text); 0 for none.
int16_t CommandAtCaret(const CParser& parser, int32_t caret);
// The message item for a line of these token kinds in order; 0 when none holds.
int16_t LineMessage(const std::vector<uint8_t>& kinds);
int16_t LineMessage(const CParser& parser);
// The line check over the parser's tokens: with wantSyntax the syntax line of the command whose
// parameters hold the caret (a position in the styled text), else the message's text of list 872.
// True when the text is not empty.
bool CheckLine(const CParser& parser, VSharedUniString& text, int32_t caret, bool* hasSyntax, bool wantSyntax);
// Every record of the stream up to its end: the first failure's code, or 0.
int16_t ValidateLine(TbHandle defaultTable, TbHandle line);
// Every line of the project method until the first failure; the code is loaded afresh and the
// copy a client's cache file holds of it is dropped, so the next use reads it again.
int16_t ValidateMethod(TbHandle defaultTable, int16_t methodNumber);
// A formula passes: a valid stream that draws no message.
bool CheckFormula(TbHandle defaultTable, TbHandle line);
