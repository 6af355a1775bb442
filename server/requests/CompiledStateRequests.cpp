// The structure's compiled state as the server sees it: 0 without compiled code ('VART' 0 absent),
// 1 compiled code alone (no method's text left), 2 compiled and interpreted code (native code
// present), 0 for compiled variables without either; and whether the database starts compiled: a
// structure of compiled code alone always does, one of both kinds when the server's choice ('Q9Q9'
// 4) is 1.
#include "language/core/StoredResources.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "app/network/ClientServerProtocol.h"

namespace {

constexpr TbTypeCode kCompiledVariablesType = TbFourCC("VART");
constexpr TbTypeCode kMethodTextType = TbFourCC("CCQ9");
constexpr TbTypeCode kNativeCodeType = TbFourCC("MX86");
// The native code of this machine, beside the other machine's ('MX64', the compiler library's package).
constexpr TbTypeCode kThisMachineCodeType = TbFourCC("MX64");
constexpr TbTypeCode kProgramSettingsType = TbFourCC("Q9Q9");
constexpr int16_t kStartChoiceId = 4;

enum : int32_t {
  kNoCompiledCode = 0,
  kCompiledCodeAlone = 1,
  kCompiledAndInterpreted = 2,
};

int32_t CompiledState() {
  CPseudoResFile* structure = gStructurePseudoResFile;
  if (!structure || structure->GetResourceSize(kCompiledVariablesType, 0) < 0) return kNoCompiledCode;
  if (structure->CountResources(kMethodTextType, true) == 0) return kCompiledCodeAlone;
  if (structure->CountResources(kNativeCodeType, true) > 0 || structure->CountResources(kThisMachineCodeType, true) > 0)
    return kCompiledAndInterpreted;
  return kNoCompiledCode;
}

int32_t ServerStartChoice() {
  int32_t value = 0;
  return ReadResourceData(kProgramSettingsType, kStartChoiceId, &value, int32_t(sizeof value), true) == 0 ? value : 0;
}

void CompiledStateRequest(const uint8_t*, int32_t) { ServerReplyLong(CompiledState()); }

void StartCompiledRequest(const uint8_t*, int32_t) {
  const int32_t state = CompiledState();
  ServerReplyLong(state == kCompiledCodeAlone || (state == kCompiledAndInterpreted && ServerStartChoice() == 1) ? 1 : 0);
}

}  // namespace

void InstallCompiledStateRequestHandlers() {
  SetServerRequestHandler(kRequestCompiledState, CompiledStateRequest);
  SetServerRequestHandler(kRequestStartCompiled, StartCompiledRequest);
}
