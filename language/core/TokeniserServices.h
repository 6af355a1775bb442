// TokeniserServices: the method editor's tokeniser as the language core, the command library and the
// call-back reach it: a byte text (Macintosh characters) turned into one tokenised line, a line's
// tokens turned back into text, and the test of a new name. The method editor installs them;
// without it no text tokenises (error -1), no line or token has a text, no formula passes, no name is valid and no formula is edited, so a caller
// always fails clearly rather than run or store nothing as if it had worked.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct MethodCall;

// The error of tokenise for a text whose tokens do not fit in one line.
constexpr int16_t kTokeniseLineTooLong = -2;

// Flags of tokenise.
enum : uint16_t {
  kTokeniseNoProcessTable = 1,  // fields of the default table keep table number 0
};

struct TokeniserServices {
  // One line of text (the first length bytes of the handle) tokenised for the call's default table (the
  // running process's without a call) into a new line handle (the 16-byte head, the tokens) in
  // *tokens: 0, or an error with *tokens null.
  int16_t (*tokenise)(const MethodCall* context, TbHandle* tokens, TbHandle text, int32_t length,
                      uint16_t flags) = nullptr;
  // A new handle of the line's text in its normalised spelling (Macintosh characters, no length byte).
  TbHandle (*lineText)(TbHandle line, int16_t defaultTable) = nullptr;
  // The line passes the formula check: its tokens are sound and it holds no unknown word and no
  // unbalanced parenthesis, brace or bracket.
  bool (*checkFormula)(TbHandle line, int16_t defaultTable) = nullptr;
  // The length-prefixed text is one valid name of the language.
  bool (*isValidName)(const unsigned char* name) = nullptr;
  // The formula editor on a formula held as text (table 0: the process's default table); when
  // accepted the handle holds the edited text. Without an editor it declines.
  bool (*editFormulaText)(int16_t table, TbHandle text) = nullptr;
  // The text of one token (a copied token record) for the default table into a length-prefixed
  // text of at most 255 characters; false without a writer.
  bool (*tokenText)(int16_t defaultTable, const uint8_t* token, unsigned char* text) = nullptr;
};
template <>
const TokeniserServices ServiceHook<TokeniserServices>::kStandard;
