#include "language/callback/ComponentCallCommand.h"

#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"

namespace {

constexpr int16_t kCmdCallComponent = 699;

// The selector is the text's first four bytes read big-endian; a shorter text is padded with zeros.
TbTypeCode SelectorOf(const unsigned char* text) {
  uint32_t code = 0;
  for (int i = 1; i <= 4; ++i) code = code << 8 | (i <= text[0] ? text[i] : 0);
  return TbTypeCode(code);
}

// component name; selector; value: the answer as a long (a real in a real result).
void CmdCallComponent(CommandCall& call) {
  unsigned char name[256], selector[256];
  GetParamText(call, 1, name);
  GetParamText(call, 2, selector);
  const int32_t value = GetParamLong(call, 3);
  const int16_t answer = CallComponentEntry(name, SelectorOf(selector), value);
  SetResultLong(call, answer);
}

}  // namespace

int16_t CallComponentEntry(const unsigned char*, TbTypeCode, int32_t) { return kNoComponentAnswer; }

void RegisterComponentCallCommand() { RegisterCommandRoutine(kCmdCallComponent, CmdCallComponent); }
