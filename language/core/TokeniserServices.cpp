/*
 * Gives the tokeniser service hook its standard table, whose functions each refuse at once with an
 * error, null or false.
 */
#include "language/core/TokeniserServices.h"

namespace {
constexpr int16_t kNoTokeniser = -1;

int16_t NoTokens(const MethodCall*, TbHandle* tokens, TbHandle, int32_t, uint16_t) {
  *tokens = nullptr;
  return kNoTokeniser;
}
TbHandle NoText(TbHandle, int16_t) { return nullptr; }
bool NoFormula(TbHandle, int16_t) { return false; }
bool NoName(const unsigned char*) { return false; }
bool NoEditor(int16_t, TbHandle) { return false; }
bool NoTokenText(int16_t, const uint8_t*, unsigned char* text) {
  // The length byte is cleared so that a caller which ignores the result still reads an empty
  // text.
  text[0] = 0;
  return false;
}

}  // namespace

template <>
const TokeniserServices ServiceHook<TokeniserServices>::kStandard = {
    .tokenise = NoTokens,
    .lineText = NoText,
    .checkFormula = NoFormula,
    .isValidName = NoName,
    .editFormulaText = NoEditor,
    .tokenText = NoTokenText,
};
