// CompiledState: the server is asked through the client's request door; a client without a server
// (the design tests, a local structure) reads the structure file itself with the server's rules, so
// that both give one answer.
#include "language/core/CompiledState.h"

#include <cstring>

#include "app/network/ClientServerProtocol.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CompilerBinding.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/RuntimeSupport.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Combines three sources: a request to the server, resources in the current structure file, and
// two fields of the shared language state, the pending switch and the preferred start.
// ShouldRunCompiled joins them when a database opens, and FinishCompile sets the same switch after
// a compile. The local readings use the current pseudo resource file, so the structure must be
// selected before they are called.
LanguageCoreState& State() { return CurrentLanguageCoreState(); }

constexpr TbTypeCode kCompiledVariablesType = TbFourCC("VART");
constexpr TbTypeCode kMethodTextType = TbFourCC("CCQ9");
constexpr TbTypeCode kOtherMachineCodeType = TbFourCC("MX86");

int32_t ReadBigEndian(TbHandle h) {
  if (!h || !*h || TbGetHandleSize(h) < 4) return 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

// The request's 32-bit answer; false when none came. noServer tells a client without a server.
bool AskLong(int16_t request, int32_t* value, bool* noServer) {
  TbHandle reply = nullptr;
  const int16_t status = Installed<ClientRecordServices>().request(request, nullptr, 0, &reply);
  *noServer = status == kNoServer;
  // Status 0 is not enough: a reply shorter than four bytes counts as no answer, and value then
  // keeps what the caller stored in it.
  const bool answered = status == 0 && reply && TbGetHandleSize(reply) >= 4;
  if (answered) std::memcpy(value, *reply, 4);
  if (reply) TbDisposeHandle(reply);
  return answered;
}

int32_t LocalStartChoice() {
  const int32_t state = CompiledStateOfStructure();
  return state == kCompiledCodeAloneState || (state == kCompiledAndInterpretedState && StartChoiceIsCompiled()) ? 1
                                                                                                               : 0;
}

}  // namespace

int32_t CompiledStateOfStructure() {
  // With VART 0 present, no CCQ9 gives state 1, CCQ9 beside an MX86 gives 2, and CCQ9 without
  // machine code gives 0.
  if (CurPseudoResFile() <= 0 || !Get1PseudoResource(kCompiledVariablesType, 0)) return kNoCompiledCodeState;
  if (CountPseudoResources(kMethodTextType, true) == 0) return kCompiledCodeAloneState;
  if (CountPseudoResources(kOtherMachineCodeType, true) > 0 || CountPseudoResources(kNativeCodeType, true) > 0)
    return kCompiledAndInterpretedState;
  return kNoCompiledCodeState;
}

int32_t QueryCompiledState() {
  int32_t value = 0;
  bool noServer = false;
  if (AskLong(kRequestCompiledState, &value, &noServer)) return value;
  // The local file stands in only when there is no server; a server that fails to answer gives
  // state 3, which HasCompiledCode treats as no.
  return noServer ? CompiledStateOfStructure() : kUnknownCompiledState;
}

bool HasCompiledCode() {
  const int32_t state = QueryCompiledState();
  return state != kNoCompiledCodeState && state != kUnknownCompiledState;
}

int32_t QueryStartChoice() {
  int32_t value = 0;
  bool noServer = false;
  if (AskLong(kRequestStartCompiled, &value, &noServer)) return value;
  return noServer ? LocalStartChoice() : 0;
}

void ClearPendingSwitch() { State().pendingModeSwitch = false; }
bool IsSwitchPending() { return State().pendingModeSwitch; }
void SetPreferredStartMode(int32_t mode) { State().preferredStartMode = mode; }

bool ShouldRunCompiled() {
  // Cleared first, so that states other than compiled and interpreted leave no switch from an
  // earlier opening.
  ClearPendingSwitch();
  const int32_t state = QueryCompiledState();
  const int32_t compileTime = ReadBigEndian(Get1PseudoResource(kCompiledStateType, kCompileTimeId));
  switch (state) {
    case kCompiledCodeAloneState:
      return true;
    case kCompiledAndInterpretedState: {
      // A missing or short compile time reads as 0, and then no switch is offered.
      State().pendingModeSwitch = compileTime != 0;
      const int32_t preferred = State().preferredStartMode;
      if (preferred == 0) return QueryStartChoice() == 1;
      return preferred == 2;
    }
    default:
      return false;
  }
}

void FinishCompile(bool success) {
  ACompiler* compiler = GetCompiler();
  if (compiler && compiler->structureFile > 0) {
    UpdatePseudoResFile(compiler->structureFile);
    FlushResourceFiles();
    if (!success) compiler->CleanCompiledCode();
  }
  // Set last, because CleanCompiledCode clears the same flag on its way.
  State().pendingModeSwitch = success;
}
