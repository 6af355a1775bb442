// Base64Commands: a text is taken by its characters; an input that is no Base64 decodes to nothing.
#include "services/xml/Base64Commands.h"

#include <cstring>

#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbMemory.h"
#include "services/web/WebText.h"
#include "services/xml/SoapValues.h"
#include "services/xml/XmlCommandValues.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdEncodeBase64 = 895,
  kCmdDecodeBase64 = 896,
};

void CmdBase64(CommandCall& call) {
  const uint8_t kind = GetParameterKind(call, 1);
  if (kind != kLangBlob && kind != kLangText && kind != kLangShortString && kind != kLangFixedString) return;
  const std::string input = ParamToText(call, 1);
  std::string output;
  if (call.command == kCmdEncodeBase64) output = Base64Encode(input);
  else if (!DecodeBase64(input, &output)) output.clear();
  TbHandle h = NewMemHandleQuiet(int32_t(output.size()));
  if (!h) return;
  if (!output.empty()) std::memcpy(*h, output.data(), output.size());
  SetParameterBlob(call, 1, h);
}

}  // namespace

void RegisterBase64Commands() {
  RegisterCommandRoutine(kCmdEncodeBase64, CmdBase64);
  RegisterCommandRoutine(kCmdDecodeBase64, CmdBase64);
}
