#include "services/debugger/DebugEvaluation.h"

#include <cstring>

#include "language/core/CodeTexts.h"
#include "language/core/DebuggerEvaluation.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/TokeniserServices.h"
#include "language/core/ValueDisplayTexts.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

TbHandle TokeniseDebugText(const std::string& text, const MethodCall* frame) {
  if (text.empty()) return nullptr;
  TbHandle source = NewMemHandle(int32_t(text.size()));
  if (!source) return nullptr;
  std::memcpy(*source, text.data(), text.size());
  TbHandle line = nullptr;
  if (Installed<TokeniserServices>().tokenise(frame, &line, source, int32_t(text.size()), 0) != 0) line = nullptr;
  TbDisposeHandle(source);
  return line;
}

std::string DebugLineText(TbHandle line, int16_t defaultTable) {
  TbHandle text = nullptr;
  int32_t length = 0;
  CodeToMacText(line, defaultTable, &text, &length);
  std::string out = text && length > 0 ? std::string(*text, size_t(length)) : std::string();
  if (text) TbDisposeHandle(text);
  return out;
}

bool EvaluateDebugLine(TbHandle line, MethodCall* frame, LangValue& value) {
  return line && EvaluateForDebugger(frame, line, value) == 0;
}

std::string DebugValueText(const LangValue& value) {
  unsigned char text[256];
  ValueToText(value, kWholeValue, text, 255, 0);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}
