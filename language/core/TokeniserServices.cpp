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

const TokeniserServices kDefaults{NoTokens, NoText, NoFormula, NoName};
TokeniserServices gServices = kDefaults;
}  // namespace

void InstallTokeniserServices(const TokeniserServices& s) {
  gServices.tokenise = s.tokenise ? s.tokenise : kDefaults.tokenise;
  gServices.lineText = s.lineText ? s.lineText : kDefaults.lineText;
  gServices.checkFormula = s.checkFormula ? s.checkFormula : kDefaults.checkFormula;
  gServices.isValidName = s.isValidName ? s.isValidName : kDefaults.isValidName;
}

const TokeniserServices& CurrentTokeniserServices() { return gServices; }
