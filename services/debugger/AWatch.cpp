#include "services/debugger/AWatch.h"

#include "services/debugger/ADebugWindow.h"

#include "language/core/DebuggerEvaluation.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbMemory.h"
#include "services/debugger/AStack.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/DebugEvaluation.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/SwapWalker.h"
#include "platform/porting/TbErrors.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VStreamVIT.h"

namespace {
constexpr int16_t kMostSubtableLevels = 5;
// The watch views' texts: item 2 comes before a failed expression's error number.
constexpr int16_t kWatchTextsList = 852, kEvaluationErrorText = 2;
}  // namespace

AWatchExpression::AWatchExpression(const std::string& text) : AWatch(kWatchExpression) { SetText(text); }

AWatchExpression::~AWatchExpression() { DisposeMemHandleRef(&fTokens); }

std::unique_ptr<AWatchExpression> AWatchExpression::FromTokens(TbHandle tokens) {
  auto item = std::make_unique<AWatchExpression>();
  item->fTokens = tokens;
  item->fText = DebugLineText(tokens, 0);
  return item;
}

void AWatchExpression::SetText(const std::string& text) {
  DisposeMemHandleRef(&fTokens);
  fTokens = TokeniseDebugText(text, nullptr);
  const std::string laidOut = DebugLineText(fTokens, 0);
  fText = laidOut.empty() ? text : laidOut;
}

// The table the expression is read in (0 alone: none), then its tokens; tokens written in the
// other byte order are turned to this machine's.
int32_t AWatchExpression::ReadContent(VStreamVIT& stream, int32_t) {
  int16_t table = 0;
  int32_t err = stream.GetWord(&table);
  if (!err && table != 0) {
    int16_t field = 0, levels = 0;
    err = stream.GetWord(&field);
    if (!err) err = stream.GetWord(&levels);
    if (!err && (levels < 0 || levels > kMostSubtableLevels)) err = -1;
    for (int16_t i = 0; i < levels && !err; ++i) err = stream.GetWord(&field);
  }
  int32_t length = 0;
  if (!err) err = stream.GetLong(&length);
  if (err) return err;
  const int64_t remaining = stream.GetRemaining();
  if (length < 0 || (remaining >= 0 && length > remaining)) return kStreamVITEndOfData;
  DisposeMemHandleRef(&fTokens);
  fText.clear();
  if (length == 0) return 0;
  TbHandle tokens = NewMemHandle(length);
  if (!tokens) return kTbMemFullErr;
  err = stream.ReadBytes(*tokens, length);
  if (!err && stream.IsSwapped() && SwapTokenizedCode(kSwapToHost, length, *tokens)) err = -1;
  if (err) {
    TbDisposeHandle(tokens);
    return err;
  }
  fTokens = tokens;
  fText = DebugLineText(fTokens, 0);
  return 0;
}

int32_t AWatchExpression::WriteContent(VStreamVIT& stream) const {
  int32_t err = stream.PutWord(0);
  const int32_t length = fTokens ? TbGetHandleSize(fTokens) : 0;
  if (!err) err = stream.PutLong(length);
  if (!err && length > 0) err = stream.WriteBytes(*fTokens, length);
  return err;
}

// A parameter written as the parameter item it watches: whole, by its number.
int32_t AWatchParameter::WriteContent(VStreamVIT& stream) const {
  int32_t err = stream.PutLong(-1);
  if (!err) err = stream.PutLong(-1);
  return err ? err : stream.PutWord(fNumber);
}

bool AWatchExpression::IsSafe() const { return fTokens && IsSafeFormula(fTokens); }

// An expression that fails says so, with the error's number, where its value would be.
// What the expression runs may put up a window, which takes the process's debugger window from the
// screen: it comes back, the user being still at the stop.
bool AWatchExpression::GetValueText(AStack* stack, MethodCall* frame, std::string* text) {
  text->clear();
  int16_t error = 0;
  if (!fTokens) return false;
  const bool onScreen = DebugWindowOnScreen();
  const bool evaluated = EvaluateInLevel(stack, frame, fTokens, text, &error, ValueTextFlags());
  if (onScreen && !DebugWindowOnScreen()) ShowDebugWindowAgain();
  if (evaluated) return true;
  if (error == 0) return false;
  unsigned char prefix[256] = {0};
  TbGetIndString(prefix, kWatchTextsList, kEvaluationErrorText);
  *text = std::string(reinterpret_cast<const char*>(prefix + 1), prefix[0]) + std::to_string(error);
  return true;
}

AWatchParameter::AWatchParameter(int16_t number) : fNumber(number) {
  SetText("$" + std::to_string(number));
}

bool EvaluateInLevel(AStack* stack, MethodCall* frame, TbHandle line, std::string* text, int16_t* error, uint16_t flags) {
  LanguageTask* task = CurrentLanguageTask();
  VQ9Variables* savedLocals = task->localVariables;
  MethodCall* savedCall = task->currentCall;
  if (stack && frame && stack->IndexOfFrame(frame) >= 0) {
    task->localVariables = stack->GetLocals(frame);
    task->currentCall = frame;
  }
  LangValue value;
  const int16_t failed = line ? EvaluateForDebugger(frame, line, value) : 0;
  const bool ok = line && failed == 0;
  if (error) *error = failed;
  if (ok) *text = DebugValueText(value, flags);
  task->localVariables = savedLocals;
  task->currentCall = savedCall;
  // A pointer to a local of another call than the shown one says whose, as a variable's row does.
  if (ok) *text += PointedCallSuffix(value, stack, frame);
  DisposeValue(value);
  return ok;
}
