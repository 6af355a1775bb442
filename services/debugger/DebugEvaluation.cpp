#include "services/debugger/DebugEvaluation.h"

#include <cstring>

#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/RealTextConversion.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TokeniserServices.h"
#include "language/core/ValueTexts.h"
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
  if (!line) return {};
  TbHandle text = Installed<TokeniserServices>().lineText(line, defaultTable);
  if (!text) return {};
  std::string out(*text, size_t(TbGetHandleSize(text)));
  TbDisposeHandle(text);
  return out;
}

bool EvaluateDebugLine(TbHandle line, MethodCall* frame, LangValue& value) {
  value = LangValue{};
  if (!line) return false;
  int16_t& pending = PendingRuntimeError();
  const int16_t saved = pending;
  pending = 0;
  TbHandle savedLine = frame ? frame->currentLine : nullptr;
  LanguageTask* task = CurrentLanguageTask();
  const int16_t table = frame ? frame->defaultTable : (task ? task->defaultTable : 0);
  EvaluateLine(line, frame ? frame->recordContext : nullptr, frame ? frame->formData : nullptr, kValueMode, &value,
               table, frame ? frame->formEvent : 0, frame ? frame->entryContext : nullptr,
               frame ? frame->paramCount : 0, frame ? frame->params : nullptr, frame);
  if (frame) frame->currentLine = savedLine;
  const bool ok = pending == 0;
  pending = saved;
  if (!ok) {
    DisposeValue(value);
    value = LangValue{};
  }
  return ok;
}

std::string DebugValueText(const LangValue& value) {
  unsigned char text[256] = {0};
  switch (value.tag) {
    case kLangUndefined: return {};
    case kLangBoolean: return value.boolean ? "True" : "False";
    case kLangInteger: return std::to_string(value.integer);
    case kLangLong:
    case kLangTime: return std::to_string(value.longValue);
    case kLangLong8: return std::to_string(value.long8);
    case kLangReal:
      RealToText(value.real, text, true);
      break;
    case kLangDate:
      return std::to_string(value.date.day) + "/" + std::to_string(value.date.month) + "/" +
             std::to_string(value.date.year);
    default:
      GetValueText255(value, text);
      break;
  }
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}
