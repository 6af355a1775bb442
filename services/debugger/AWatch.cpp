#include "services/debugger/AWatch.h"

#include "language/core/LanguageTask.h"
#include "platform/porting/TbMemory.h"
#include "services/debugger/AStack.h"
#include "services/debugger/DebugEvaluation.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStreamVIT.h"

AWatchExpression::AWatchExpression(const std::string& text) : AWatch(kWatchExpression) { SetText(text); }

AWatchExpression::~AWatchExpression() { DisposeMemHandleRef(&fTokens); }

void AWatchExpression::SetText(const std::string& text) {
  DisposeMemHandleRef(&fTokens);
  fTokens = TokeniseDebugText(text, nullptr);
  const std::string laidOut = DebugLineText(fTokens, 0);
  fText = laidOut.empty() ? text : laidOut;
}

int32_t AWatchExpression::ReadContent(VStreamVIT& stream, int32_t) {
  unsigned char text[256] = {0};
  const int32_t err = stream.GetString(text, 255);
  if (!err) SetText(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
  return err;
}

int32_t AWatchExpression::WriteContent(VStreamVIT& stream) const {
  unsigned char text[256];
  const size_t n = fText.size() > 255 ? 255 : fText.size();
  text[0] = uint8_t(n);
  fText.copy(reinterpret_cast<char*>(text + 1), n);
  return stream.PutString(text);
}

bool AWatchExpression::GetValueText(AStack* stack, MethodCall* frame, std::string* text) {
  text->clear();
  return fTokens && EvaluateInLevel(stack, frame, fTokens, text);
}

AWatchParameter::AWatchParameter(int16_t number) : fNumber(number) {
  SetText("$" + std::to_string(number));
}

bool EvaluateInLevel(AStack* stack, MethodCall* frame, TbHandle line, std::string* text) {
  LanguageTask* task = CurrentLanguageTask();
  VQ9Variables* savedLocals = task->localVariables;
  MethodCall* savedCall = task->currentCall;
  if (stack && frame && stack->IndexOfFrame(frame) >= 0) {
    task->localVariables = stack->GetLocals(frame);
    task->currentCall = frame;
  }
  LangValue value;
  const bool ok = EvaluateDebugLine(line, frame, value);
  if (ok) *text = DebugValueText(value);
  DisposeValue(value);
  task->localVariables = savedLocals;
  task->currentCall = savedCall;
  return ok;
}
